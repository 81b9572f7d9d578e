#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "OrdenTab.h"
#include "Recordset.h"
#include "SimFixture.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using Dialogs::Answer;

// The tariff position applied to the form, with its data from a velna-sim of the test's own
// (sim/data: 8471.30.12.000B has statistical unit 07, specific unit 01 and value suffixes;
// 0101.21.00.100W has unit 01 and neither specific unit nor suffixes).
class FItemAplicaPosicionTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({2041, 2043, 2101});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, DUMMFIN) "
                                    "VALUES ('01', 'Kilogramo', ?, ?)"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
        nox(QStringLiteral("N"), {{QStringLiteral("MARTFOB"), QStringLiteral("F")}});
    }

    FItem &formConPosicion()
    {
        FItem &f = form();
        f.AcCarttyp->setText(QStringLiteral("N"));
        BMain::MuestraEstadoCampo(f.AcIespnce, QStringLiteral("O"));
        return f;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemAplicaPosicionTest);

// The first position of the item: regrouped, its units and suffix buttons shown, the lists
// of the former position emptied without a question, the item not marked by the change.
TEST_P(FItemAplicaPosicionTest, FirstPositionIsAppliedWithItsUnits)
{
    FItem &f = formConPosicion();
    new QTreeWidgetItem(f.LVInfAd, QStringList{QStringLiteral("ZZ")});
    new QTreeWidgetItem(f.LVVen, QStringList{QStringLiteral("V1")});
    tecleaCampo(f.AcIespnce, QStringLiteral("84713012000B"));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(f.AcIespnce->text(), u"8471.30.12.000B");
    EXPECT_EQ(f.gIespnceAnt, u"8471.30.12.000B");
    EXPECT_EQ(f.LaCartuntestDesc->text(), u"07");
    EXPECT_EQ(f.gAraCall->CArtUntEst, u"07");
    EXPECT_EQ(f.LaCartundeDesc->text(), u"01");
    EXPECT_EQ(f.LaCartdeDesc->text(), u"Kilogramo");
    EXPECT_EQ(f.gAraCall->CArtUnDE, u"01");
    EXPECT_EQ(f.AcQartunde->tag(), u"0");
    EXPECT_EQ(f.gAraCall->DescZUR, u"Máquinas ficticias de proceso de datos, portátiles");
    EXPECT_TRUE(f.gAraCall->PosTieneSuf);
    EXPECT_TRUE(f.BSufijos->isEnabled());
    EXPECT_TRUE(f.BSufItem->isEnabled());
    EXPECT_TRUE(f.cmdDesc->isEnabled());
    EXPECT_EQ(f.LVInfAd->topLevelItemCount(), 0);
    EXPECT_EQ(f.LVVen->topLevelItemCount(), 0);
    EXPECT_FALSE(modificado(f));
    EXPECT_TRUE(f.isEnabled());
}

// Without a specific unit (none for the position, or an export): the specific quantity does
// not apply, nor does the sub-items'; without suffixes both suffix buttons are off.
TEST_P(FItemAplicaPosicionTest, NoSpecificUnitAndNoSuffixes)
{
    const struct
    {
        const char *caso;
        const char *impexp;
        const char *posicion;
        bool sufijos;
    } cases[] = {
        {"position without one", "I", "0101.21.00.100W", false},
        {"export", "E", "8471.30.12.000B", true},
    };
    for (const auto &c : cases) {
        Constantes::gImpExp = QLatin1String(c.impexp);
        FItem &f = formConPosicion();
        f.gAraCall->SufijosIng = QStringLiteral("A-");
        tecleaCampo(f.AcIespnce, QLatin1String(c.posicion));
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << c.caso;
        EXPECT_TRUE(f.LaCartundeDesc->text().isEmpty()) << c.caso;
        EXPECT_EQ(f.AcQartunde->tag(), u"-100") << c.caso;
        EXPECT_EQ(f.AcSCantEsp->typeUse(), Entrel::UseNotApplicable) << c.caso;
        EXPECT_EQ(f.gAraCall->CArtUnDE, u"*") << c.caso;
        EXPECT_EQ(f.BSufijos->isEnabled(), c.sufijos) << c.caso;
        EXPECT_EQ(f.gAraCall->PosTieneSuf, c.sufijos) << c.caso;
        EXPECT_TRUE(f.cmdDesc->isEnabled()) << c.caso;
        EXPECT_TRUE(f.gAraCall->SufijosIng.isEmpty()) << c.caso;
    }
}

// A refused position shows its message, leaves the form as it was, and still marks the
// cancellations (not the sub-items' statistical values) for a new check; a specific unit
// missing from UMM is refused with 2101.
TEST_P(FItemAplicaPosicionTest, RefusedPositionsInvalidateOnlyTheCancellations)
{
    FItem &f = formConPosicion();
    auto *cancelacion = new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("c")});
    cancelacion->setData(0, Qt::UserRole, Constantes::gSi);
    auto *subitem = new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("s")});
    subitem->setText(11, Constantes::gSi);
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000Z"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2041});
    EXPECT_EQ(cancelacion->data(0, Qt::UserRole).toString(), Constantes::gNo);
    EXPECT_EQ(subitem->text(11), Constantes::gSi);
    EXPECT_TRUE(f.gIespnceAnt.isEmpty());

    // A direct caller (another field's handler) runs with the focus elsewhere: the refused
    // text left in the field is not checked again when the form is disabled.
    f.AcIespnce->setIsTextOk(true);
    m_dialogs->clear();
    db().Execute(QStringLiteral("DELETE FROM UMM"));
    QString posicion = QStringLiteral("8471.30.12.000B");
    QString errText = QStringLiteral("0");
    EXPECT_FALSE(f.AplicaPosicion(posicion, errText));
    EXPECT_EQ(errText, u"2101");
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_TRUE(f.gIespnceAnt.isEmpty());
    EXPECT_TRUE(f.isEnabled());
}

// A changed position asks about the data of the former one: sub-items (No keeps them without
// their suffixes), complementary data and advantages, and drawback cancellations (Yes removes
// only the drawback rows).
TEST_P(FItemAplicaPosicionTest, ChangedPositionAsksAboutTheFormerData)
{
    FItem &f = formConPosicion();
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
    ASSERT_EQ(f.gIespnceAnt, u"8471.30.12.000B");
    auto *subitem = new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("s")});
    subitem->setText(10, QStringLiteral("A-"));
    new QTreeWidgetItem(f.LVInfAd, QStringList{QStringLiteral("ZZ")});
    for (const char *marca : {"S", "N", "S"}) {
        auto *fila = new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("c")});
        fila->setText(9, QLatin1String(marca));
    }
    f.gAraCall->CStaDbk = QStringLiteral("S");
    BatchFnc::MarcaItemModificado(false);
    m_dialogs->answerMessage(Answer::No);  // 721: keep the sub-items
    m_dialogs->answerMessage(Answer::No);  // 722: keep complementary data and advantages
    m_dialogs->answerMessage(Answer::Yes); // 922: remove the drawback cancellations
    tecleaCampo(f.AcIespnce, QStringLiteral("0101.21.00.100W"));
    const auto preguntas = m_dialogs->messages();
    ASSERT_EQ(preguntas.size(), 3);
    EXPECT_EQ(preguntas[0].text, u"¿Desea eliminar la información de los sub ítems?");
    EXPECT_EQ(preguntas[1].text, u"¿Desea eliminar la información complementaria y las ventajas?");
    EXPECT_EQ(preguntas[2].text,
              u"¿Desea eliminar la información sobre las cancelaciones de drawback?");
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 1);
    EXPECT_TRUE(subitem->text(10).isEmpty());
    EXPECT_EQ(f.LVInfAd->topLevelItemCount(), 1);
    ASSERT_EQ(f.lstCancel->topLevelItemCount(), 1);
    EXPECT_EQ(f.lstCancel->topLevelItem(0)->text(9), u"N");
    EXPECT_TRUE(modificado(f));
    EXPECT_EQ(f.gIespnceAnt, u"0101.21.00.100W");

    // Yes to the sub-items: emptied, totals cleared.
    m_dialogs->clear();
    f.lblTOTFOB->setText(QStringLiteral("10,00"));
    f.gAraCall->CStaDbk.clear();
    m_dialogs->answerMessage(Answer::Yes); // 721
    m_dialogs->answerMessage(Answer::No);  // 722
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 0);
    EXPECT_EQ(f.gAraCall->CArtSBItem, Constantes::gNo);
    EXPECT_TRUE(f.lblTOTFOB->text().isEmpty());
    EXPECT_EQ(m_dialogs->messages().size(), 2);
}

// Deleting the sub-items applies the item type's NOX row again; without one the change stops
// with text 437 after the sub-items went, and the former position stays the item's.
TEST_P(FItemAplicaPosicionTest, NoIndicatorRowAfterDeletingTheSubitemsStopsTheChange)
{
    FItem &f = formConPosicion();
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
    ASSERT_EQ(f.gIespnceAnt, u"8471.30.12.000B");
    new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("s")});
    f.AcCarttyp->setText(QStringLiteral("T"));
    m_dialogs->clear();
    m_dialogs->answerMessage(Answer::Yes); // 721: delete the sub-items
    QString posicion = QStringLiteral("0101.21.00.100W");
    QString errText;
    EXPECT_FALSE(f.AplicaPosicion(posicion, errText));
    const auto cajas = m_dialogs->messages();
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_EQ(cajas[1].text, u"No se encuentra la destinación en NOX.");
    EXPECT_EQ(cajas[1].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 0);
    EXPECT_EQ(f.gIespnceAnt, u"8471.30.12.000B");
    EXPECT_TRUE(f.isEnabled());
}

// A specific quantity typed for a position with a specific unit does not outlive the change to
// a position without one: the closed field is emptied, and the stored item holds no quantity.
TEST_P(FItemAplicaPosicionTest, APositionWithoutSpecificUnitEmptiesTheSpecificQuantity)
{
    FItem &f = formConPosicion();
    f.gAraCall->Nart = QStringLiteral("0001");
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
    tecleaCampo(f.AcQartunde, QStringLiteral("15"));
    ASSERT_EQ(f.AcQartunde->value().toDecimal(), Decimal(15));
    tecleaCampo(f.AcIespnce, QStringLiteral("0101.21.00.100W"));
    EXPECT_EQ(f.AcQartunde->typeUse(), Entrel::UseNotApplicable);
    EXPECT_TRUE(f.AcQartunde->text().isEmpty());

    ASSERT_TRUE(f.Actualiza_ART());
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT QARTDE, CARTUNDE FROM ART WHERE IDDT = ? AND "
                                          "NART = '0001'"),
                           {Id}, rs));
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.value(0).isNull() || rs.value(0).toDecimal().isZero())
        << rs.value(0).toText().toStdString();
}

// The check disables the form while it runs; the focus stays on the field the Tab went to,
// so that the origin typed next lands in "Origen País/Prov.", not in the item type.
TEST_P(FItemAplicaPosicionTest, TheFocusStaysWhereTheTabWentWhileThePositionIsChecked)
{
    FItem &f = formConPosicion();
    // A plain item: the fields between the position and the origin do not apply.
    for (Entrel *campo : {f.AcIespnalgat, f.AcLista, f.AcCartuso, f.AcCtc})
        BMain::MuestraEstadoCampo(campo, QStringLiteral("P"));
    for (QPushButton *boton : {f.cmdDesc, f.BSufijos, f.BDescMerca})
        boton->setFocusPolicy(Qt::ClickFocus);
    BMain::MuestraEstadoCampo(f.AcCartpayori, QStringLiteral("O"));
    tecleaCampo(f.AcIespnce, QStringLiteral("0101.21.00.100W"));
    ASSERT_EQ(f.AcIespnce->text(), u"0101.21.00.100W");
    ASSERT_EQ(OrdenTab::nombre(QApplication::focusWidget()), u"AcCartpayori");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("203"));
    EXPECT_EQ(f.AcCartpayori->text(), u"203");
    EXPECT_EQ(f.AcCarttyp->text(), u"N") << "nothing typed into the item type";
}

} // namespace
