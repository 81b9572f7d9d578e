#include "FItemCamposFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "OrdenTab.h"
#include "TecleaCampo.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class FItemCamposMontosTest : public FItemCamposFixture
{
protected:
    // The units that drive the copies: D typed, E and S left by the tariff position.
    void unidades(const QString &d, const QString &e, const QString &s)
    {
        FItem &f = form();
        f.AcCartuntdcl->setText(d);
        f.AcCartuntdcl->setIsTextOk(true);
        f.LaCartuntestDesc->setText(e);
        f.LaCartundeDesc->setText(s);
    }
    static QString texto(const Entrel *campo) { return campo->text(); }
};
ZEL_DB_TEST_SUITE(FItemCamposMontosTest);

// Each quantity copies itself into the quantities whose unit is the same; the steps run in
// order, so a later one sees what an earlier one wrote.
TEST_P(FItemCamposMontosTest, QuantitiesAreCopiedBetweenEqualUnits)
{
    const struct
    {
        const char *caso;
        const char *d, *e, *s;
        const char *campo;
        const char *tecleado;
        // Declared, statistical, specific, net kilos afterwards ("" untouched).
        const char *dcl, *est, *esp, *kgr;
    } cases[] = {
        {"declared in kilograms is the net kilos", "01", "02", "", "AcQartuntdcl", "12,5", "12,50",
         "", "", "12,5000"},
        {"declared equal to the statistical unit", "05", "05", "", "AcQartuntdcl", "3", "3,00",
         "3,00", "", ""},
        {"statistical equal to the declared unit", "05", "05", "", "AcQartuntest", "4", "4,00",
         "4,00", "", ""},
        {"declared equal to the specific unit", "07", "02", "07", "AcQartuntdcl", "6", "6,00", "",
         "6,0000", ""},
        {"specific equal to the declared unit", "07", "02", "07", "AcQartunde", "8", "8,00", "",
         "8,0000", ""},
        {"specific equal to the statistical unit", "03", "07", "07", "AcQartunde", "9", "", "9,00",
         "9,0000", ""},
        {"no specific unit: nothing goes to or from it", "03", "04", "", "AcQartunde", "5", "", "",
         "5,0000", ""},
        {"statistical in kilograms gives the net kilos", "03", "01", "", "AcQartuntest", "7", "",
         "7,00", "", "7,0000"},
        {"net kilos into a declared quantity in kilograms", "01", "02", "", "AcQartkgrnet", "7",
         "7,00", "", "", "7,0000"},
    };
    for (const auto &c : cases) {
        FItem &f = form();
        for (Entrel *campo : {f.AcQartuntdcl, f.AcQartuntest, f.AcQartunde, f.AcQartkgrnet})
            campo->setText(QString());
        unidades(QLatin1String(c.d), QLatin1String(c.e), QLatin1String(c.s));
        BatchFnc::MarcaItemModificado(false);
        auto *campo = f.findChild<Entrel *>(QLatin1String(c.campo));
        tecleaCampo(campo, QLatin1String(c.tecleado));
        EXPECT_EQ(texto(f.AcQartuntdcl), QLatin1String(c.dcl)) << c.caso;
        EXPECT_EQ(texto(f.AcQartuntest), QLatin1String(c.est)) << c.caso;
        EXPECT_EQ(texto(f.AcQartunde), QLatin1String(c.esp)) << c.caso;
        EXPECT_EQ(texto(f.AcQartkgrnet), QLatin1String(c.kgr)) << c.caso;
        EXPECT_TRUE(modificado(f)) << c.caso;
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << c.caso;
    }
}

// The declared quantity gives the unit price; a quantity not above 0 is refused with 2135
// and changes nothing.
TEST_P(FItemCamposMontosTest, DeclaredQuantityGivesTheUnitPriceOrIsRefused)
{
    mensajes({2135});
    FItem &f = form();
    unidades(QStringLiteral("05"), QStringLiteral("02"), QString());
    f.AcMartfob->setValue(Decimal(100));
    f.AcMartfob->setIsTextOk(true);
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("3"));
    EXPECT_EQ(f.AcMartunitar->text(), u"33,33333");
    EXPECT_TRUE(mensajesMostrados().isEmpty());

    f.AcMartunitar->setText(QString());
    BatchFnc::MarcaItemModificado(false);
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("0"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2135});
    EXPECT_TRUE(f.AcMartunitar->text().isEmpty());
    EXPECT_FALSE(modificado(f));
    EXPECT_TRUE(f.AcQartuntdcl->lineEdit()->hasFocus()) << "the refused field keeps the focus";
}

// Cancellation rows are marked for a new check by an accepted declared quantity, not by a
// refused one.
TEST_P(FItemCamposMontosTest, AcceptedDeclaredQuantityInvalidatesTheCancellations)
{
    mensajes({2135});
    FItem &f = form();
    auto *fila = new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("x")});
    fila->setData(0, Qt::UserRole, Constantes::gSi);
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("0"));
    EXPECT_EQ(fila->data(0, Qt::UserRole).toString(), Constantes::gSi);
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("2"));
    EXPECT_EQ(fila->data(0, Qt::UserRole).toString(), Constantes::gNo);
}

// Net kilos: against a statistical quantity in kilograms (2122); while the item has sub-items
// (declared quantity read only) kilograms lock the net kilos and copy nothing.
TEST_P(FItemCamposMontosTest, NetKilosFollowTheStatisticalKilogramsAndLockWithSubitems)
{
    mensajes({2122, 2135});
    FItem &f = form();
    unidades(QStringLiteral("03"), QStringLiteral("01"), QString());
    f.AcQartuntest->setValue(Decimal(10));
    tecleaCampo(f.AcQartkgrnet, QStringLiteral("9"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2122});
    m_dialogs->clear();
    tecleaCampo(f.AcQartkgrnet, QStringLiteral("10"));
    EXPECT_TRUE(mensajesMostrados().isEmpty());
    EXPECT_TRUE(modificado(f));

    unidades(QStringLiteral("01"), QStringLiteral("02"), QString());
    f.AcQartuntdcl->setTypeUse(Entrel::UseShown);
    f.AcQartuntdcl->setValue(Decimal(4));
    tecleaCampo(f.AcQartkgrnet, QStringLiteral("6"));
    EXPECT_EQ(f.AcQartkgrnet->typeUse(), Entrel::UseShown);
    EXPECT_EQ(f.AcQartuntdcl->text(), u"4,00") << "nothing is copied while it is read only";
}

// The amounts' checks: a refused value shows its message; FOB marks the item modified even
// when refused, the coefficient whenever its text is not empty; the others only on
// acceptance.
TEST_P(FItemCamposMontosTest, AmountChecksAndWhatTheyMarkModified)
{
    const struct
    {
        const char *campo;
        const char *tecleado;
        int mensaje; // 0: accepted
        bool marca;
    } cases[] = {
        {"AcMartfob", "1500", 2130, true}, {"AcMartfob", "0", 2134, true},
        {"AcMartfob", "400", 0, true},     {"AcMartass", "150", 9074, false},
        {"AcMartass", "10", 0, true},      {"AcMartfle", "60", 9071, false},
        {"AcMartfle", "5", 0, true},       {"AcMartcoefic", "150", 2145, true},
        {"AcMartcoefic", "50", 0, true},   {"AcMartinstmp", "2", 0, true},
        {"AcMartpreofi", "3", 0, true},    {"AcMartunitar", "1", 0, true},
    };
    mensajes({2130, 2134, 9071, 9074, 2145});
    for (const auto &c : cases) {
        FItem &f = form();
        m_dialogs->clear();
        BatchFnc::MarcaItemModificado(false);
        auto *campo = f.findChild<Entrel *>(QLatin1String(c.campo));
        tecleaCampo(campo, QLatin1String(c.tecleado));
        const QString caso = QLatin1String(c.campo) + u' ' + QLatin1String(c.tecleado);
        EXPECT_EQ(mensajesMostrados(), c.mensaje ? QList<int>{c.mensaje} : QList<int>{})
            << caso.toStdString();
        EXPECT_EQ(modificado(f), c.marca) << caso.toStdString();
        if (c.mensaje)
            campo->setText(QString());
    }
}

// Entering an amount or a quantity brings tab "Montos" to the front.
TEST_P(FItemCamposMontosTest, EnteringAnAmountShowsItsTab)
{
    FItem &f = form();
    f.TInfo->setCurrentIndex(FItem::TabVentajas);
    f.AcQartkgrnet->SetFocus();
    EXPECT_EQ(f.TInfo->currentIndex(), int(FItem::TabMontos));
}

// Tab from the provenance, the last field above the tabs, goes into the first amount of the
// page shown, not onto the strip of tab captions: the FOB typed next is the FOB.
TEST_P(FItemCamposMontosTest, TabFromTheLastHeaderFieldGoesOnToTheFirstAmount)
{
    FItem &f = form();
    ASSERT_EQ(f.TInfo->currentIndex(), int(FItem::TabMontos));
    tecleaCampo(f.AcCartpayprc, QString());
    ASSERT_EQ(OrdenTab::nombre(QApplication::focusWidget()), u"AcMartfob");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
    EXPECT_EQ(f.AcMartfob->text(), u"1500");
}

// An accepted FOB spreads the declaration's insurance and freight by its share and recomputes
// the adjustments from the declaration's percentages; a refused one changes none of them.
TEST_P(FItemCamposMontosTest, AcceptedFobProratesInsuranceFreightAndAdjustments)
{
    mensajes({2130});
    FItem &f = form();
    f.gAraCall->PorcAJUINC = *Decimal::parseDot(QStringLiteral("0.1"));
    f.gAraCall->PorcAJUDED = *Decimal::parseDot(QStringLiteral("0.05"));
    f.AcQartuntdcl->setValue(Decimal(8));
    tecleaCampo(f.AcMartfob, QStringLiteral("400"));
    EXPECT_TRUE(mensajesMostrados().isEmpty());
    EXPECT_EQ(f.AcMartass->text(), u"40,00");
    EXPECT_EQ(f.AcMartfle->text(), u"20,00");
    EXPECT_TRUE(f.AcMartass->isTextOk());
    EXPECT_TRUE(f.AcMartfle->isTextOk());
    EXPECT_EQ(f.AcMartajuinc->text(), u"40,00");
    EXPECT_EQ(f.AcMartjuded->text(), u"20,00");
    EXPECT_EQ(f.AcMartunitar->text(), u"50,00000");

    tecleaCampo(f.AcMartfob, QStringLiteral("1500"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2130});
    EXPECT_EQ(f.AcMartass->text(), u"40,00") << "a refused FOB prorates nothing";
    EXPECT_EQ(f.AcMartajuinc->text(), u"40,00");
}

// An accepted declared quantity re-prorates insurance and freight; without percentages on the
// declaration the adjustments keep what they held; without a quantity above 0 there is no
// unit price.
TEST_P(FItemCamposMontosTest, AcceptedQuantityReproratesAndKeepsAdjustmentsWithoutPercentages)
{
    FItem &f = form();
    unidades(QStringLiteral("05"), QStringLiteral("02"), QString());
    f.AcMartfob->setValue(Decimal(250));
    f.AcMartfob->setIsTextOk(true);
    f.AcMartajuinc->setValue(Decimal(7));
    f.AcMartjuded->setValue(Decimal(3));
    f.AcMartass->setValue(Decimal(1));
    f.AcMartass->setIsTextOk(false);
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("3"));
    EXPECT_EQ(f.AcMartass->text(), u"25,00");
    EXPECT_EQ(f.AcMartfle->text(), u"12,50");
    EXPECT_TRUE(f.AcMartass->isTextOk());
    EXPECT_EQ(f.AcMartajuinc->text(), u"7,00");
    EXPECT_EQ(f.AcMartjuded->text(), u"3,00");
    EXPECT_EQ(f.AcMartunitar->text(), u"83,33333");
}

// A declaration without FOB has nothing to share: the item's insurance, freight, adjustments
// and unit price stay as they were instead of ending the program with a division by zero.
TEST_P(FItemCamposMontosTest, DeclarationWithoutFobLeavesTheProratedFieldsAlone)
{
    FItem &f = form();
    f.gAraCall->MDDTFOB = Decimal();
    f.gAraCall->PorcAJUINC = *Decimal::parseDot(QStringLiteral("0.1"));
    unidades(QStringLiteral("05"), QStringLiteral("02"), QString());
    f.AcMartfob->setValue(Decimal(250));
    f.AcMartfob->setIsTextOk(true);
    f.AcMartass->setValue(Decimal(9));
    f.AcMartfle->setValue(Decimal(4));
    f.AcMartajuinc->setValue(Decimal(2));
    tecleaCampo(f.AcQartuntdcl, QStringLiteral("5"));
    EXPECT_TRUE(mensajesMostrados().isEmpty());
    EXPECT_EQ(f.AcMartass->text(), u"9,00");
    EXPECT_EQ(f.AcMartfle->text(), u"4,00");
    EXPECT_EQ(f.AcMartajuinc->text(), u"2,00");
    EXPECT_EQ(f.AcMartunitar->text(), u"50,00000") << "the quantity's own check still sets it";
}

} // namespace
