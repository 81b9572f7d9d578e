#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "EntrelList.h"

#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class FItemCamposTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDate desde(2000, 1, 1);
        const QDate hasta(3999, 1, 1);
        // Names out of code order, so that an order by name shows.
        for (const auto &[codigo, nombre, ala] :
             {std::tuple{"203", "Uruguay", "S"}, std::tuple{"200", "Argentina", "N"},
              std::tuple{"212", "Brasil", "S"}})
            db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, LPAYABR, CPAYALA, DPAYEFF, "
                                        "DPAYFIN) VALUES (?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(codigo), QString::fromLatin1(nombre),
                          QString::fromLatin1(ala), Value(desde), Value(hasta)});
        for (const auto &[codigo, nombre] : {std::pair{"902", "Salta"}, std::pair{"901", "Jujuy"}})
            db().Execute(QStringLiteral("INSERT INTO PRV (CPRV, LPRV, DPRVEFF, DPRVFIN) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(codigo), QString::fromLatin1(nombre), Value(desde),
                          Value(hasta)});
        db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, DUMMFIN) "
                                    "VALUES ('01', 'Kilogramo', ?, ?), ('07', 'Litro', ?, ?)"),
                     {Value(desde), Value(hasta), Value(desde), Value(hasta)});
        db().Execute(QStringLiteral("INSERT INTO DEV (CDEV, LDEV, DDEVEFF, DDEVFIN) "
                                    "VALUES ('DOL', 'Dólar', ?, ?)"),
                     {Value(desde), Value(hasta)});
        db().Execute(QStringLiteral("INSERT INTO EST (CESTCOD, LDESCRI) VALUES ('1', 'Nuevo')"));
        for (const auto &[opcion, tipo] : {std::pair{1, "N"}, std::pair{2, "D"}, std::pair{3, "G"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES ('TYPART', ?, ?, ?)"),
                         {opcion, QString::fromLatin1(tipo),
                          QStringLiteral("Tipo ") + QString::fromLatin1(tipo)});
        mensajes({2048, 2080, 2090, 2091, 2101, 2140, 2150});
    }

    // A cancellation row already verified and a sub-item whose statistical value is up to date.
    void filasVerificadas(FItem &f)
    {
        f.lstCancel->clear();
        f.LVSItem->clear();
        auto *cancelacion = new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("c")});
        cancelacion->setData(0, Qt::UserRole, Constantes::gSi);
        auto *subitem = new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("s")});
        subitem->setText(11, Constantes::gSi);
    }
    static bool cancelacionInvalidada(const FItem &f)
    {
        return f.lstCancel->topLevelItem(0)->data(0, Qt::UserRole).toString() == Constantes::gNo;
    }
    static bool edtInvalidado(const FItem &f)
    {
        return f.LVSItem->topLevelItem(0)->text(11) == Constantes::gNo;
    }
    // Opens the field's list with F4 and gives its rows' codes; Escape closes it.
    static QStringList codigosDeLaLista(Entrel *campo)
    {
        campo->SetFocus();
        QTest::keyClick(campo->lineEdit(), Qt::Key_F4);
        QStringList codigos;
        if (campo->listPopup() && campo->listPopup()->isVisible()) {
            const EntrelRows &filas = campo->listPopup()->rows();
            for (int i = 0; i < filas.rows.size(); ++i)
                codigos.append(filas.code(i));
            QTest::keyClick(campo->listPopup(), Qt::Key_Escape);
        }
        // The focus comes back to the field once the list has closed.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return codigos;
    }
};
ZEL_DB_TEST_SUITE(FItemCamposTest);

// Origin list: the countries by name, then, where the origin admits them, the provinces by
// name; no country, no list at all.
TEST_P(FItemCamposTest, OriginListOffersCountriesThenProvinces)
{
    FItem &f = form();
    f.gAyuCARTPayOri = 0;
    EXPECT_EQ(codigosDeLaLista(f.AcCartpayori), (QStringList{"200", "212", "203"}));
    f.gAyuCARTPayOri = 1;
    EXPECT_EQ(codigosDeLaLista(f.AcCartpayori), (QStringList{"200", "212", "203", "901", "902"}));
    db().Execute(QStringLiteral("DELETE FROM PAY"));
    EXPECT_TRUE(codigosDeLaLista(f.AcCartpayori).isEmpty());
}

// The other lists: by code where the catalogue orders them, agreement lists by the kind of
// the Naladisa/GATT position.
TEST_P(FItemCamposTest, CodeListsOfTheOtherFields)
{
    FItem &f = form();
    EXPECT_EQ(codigosDeLaLista(f.AcCartpayprc), (QStringList{"200", "203", "212"}));
    EXPECT_EQ(codigosDeLaLista(f.AcCarttyp), (QStringList{"N", "D", "G"}));
    EXPECT_EQ(codigosDeLaLista(f.acCartPagReg), (QStringList{"S", "N"}));
    EXPECT_EQ(codigosDeLaLista(f.AcCartuso), (QStringList{"1"}));
    EXPECT_EQ(codigosDeLaLista(f.AcCartuntdcl), (QStringList{"01", "07"}));
    EXPECT_EQ(codigosDeLaLista(f.AcCartuntofi), (QStringList{"DOL"}));
}

// What an accepted code marks for a new check, and that a refused one marks nothing.
TEST_P(FItemCamposTest, AcceptedCodesInvalidateTheirDependents)
{
    const struct
    {
        const char *campo;
        const char *estado;
        const char *codigo;
        int mensaje; // 0: accepted
        bool cancelaciones, edt, marca;
    } cases[] = {
        {"AcCartpayori", "F", "212", 0, true, true, true},
        {"AcCartpayori", "F", "200", 2091, false, false, false}, // Naladisa needs ALADI
        {"AcCartpayprc", "F", "203", 0, true, true, true},
        {"AcCartuso", "O", "1", 0, true, true, true},
        {"AcCartuso", "O", "9", 2080, false, false, false},
        {"acCartPagReg", "F", "S", 0, false, true, true},
        {"acCartCalDst", "F", "N", 0, false, true, true},
        {"AcCartuntdcl", "F", "07", 0, true, false, true},
        {"AcCartuntdcl", "F", "99", 2101, false, false, false},
        {"AcCartuntofi", "F", "DOL", 0, false, false, true},
        {"AcCartuntofi", "F", "XXX", 2140, false, false, false},
    };
    nox(QStringLiteral("N"), {});
    for (const auto &c : cases) {
        FItem &f = form();
        f.AcCarttyp->setText(QStringLiteral("N"));
        f.AcIespnalgat->setText(QStringLiteral("8471.30.12"));
        filasVerificadas(f);
        m_dialogs->clear();
        BatchFnc::MarcaItemModificado(false);
        auto *campo = f.findChild<Entrel *>(QLatin1String(c.campo));
        BMain::MuestraEstadoCampo(campo, QLatin1String(c.estado));
        // The list check of the field would refuse an unknown code before the form's check.
        campo->setValidateWithList(false);
        tecleaCampo(campo, QLatin1String(c.codigo));
        const std::string caso = std::string(c.campo) + ' ' + c.codigo;
        EXPECT_EQ(mensajesMostrados(), c.mensaje ? QList<int>{c.mensaje} : QList<int>{}) << caso;
        EXPECT_EQ(cancelacionInvalidada(f), c.cancelaciones) << caso;
        EXPECT_EQ(edtInvalidado(f), c.edt) << caso;
        EXPECT_EQ(modificado(f), c.marca) << caso;
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
}

// A code the broker erases: an optional field ("F") holds nothing to check and the item is
// changed; a mandatory one ("O", or made so by the form) is refused as an empty code, by its
// validator's message.
TEST_P(FItemCamposTest, AnErasedCodeIsCheckedOnlyWhereTheFieldIsMandatory)
{
    const struct
    {
        const char *campo;
        const char *estado;
        const char *anterior;
        int mensaje; // 0: accepted
    } cases[] = {
        {"AcCartpayori", "F", "212", 0},   {"AcCartpayori", "O", "212", 2090},
        {"AcCartpayprc", "F", "203", 0},   {"AcCartpayprc", "O", "203", 2090},
        {"acCartPagReg", "F", "S", 0},     {"acCartPagReg", "O", "S", 2150},
        {"acCartCalDst", "F", "N", 0},     {"AcCartuntdcl", "F", "07", 0},
        {"AcCartuntdcl", "O", "07", 2101}, {"AcCartuntofi", "F", "DOL", 0},
        {"AcCartuntofi", "O", "DOL", 2140}, {"AcLista", "F", "L1", 0},
        {"AcLista", "F", "L1", 2048}, // made mandatory by the Naladisa position
    };
    nox(QStringLiteral("N"), {});
    for (const auto &c : cases) {
        const std::string caso = std::string(c.campo) + ' ' + c.estado;
        FItem &f = form();
        f.AcCarttyp->setText(QStringLiteral("N"));
        auto *campo = f.findChild<Entrel *>(QLatin1String(c.campo));
        BMain::MuestraEstadoCampo(campo, QLatin1String(c.estado));
        if (c.mensaje == 2048)
            campo->setTypeUse(Entrel::UseMandatory);
        campo->setText(QLatin1String(c.anterior));
        campo->setIsTextOk(true);
        m_dialogs->clear();
        BatchFnc::MarcaItemModificado(false);
        tecleaCampo(campo, QString());
        EXPECT_EQ(mensajesMostrados(), c.mensaje ? QList<int>{c.mensaje} : QList<int>{}) << caso;
        EXPECT_EQ(campo->isTextOk(), c.mensaje == 0) << caso;
        // Leaving the agreement list marks the item whatever its check said.
        EXPECT_EQ(modificado(f), c.mensaje == 0 || campo == f.AcLista) << caso;
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
}

// The item type: the indicator rules applied, tabs 5 to 7 off whatever they say, tab 3 decided
// again for types "D" and "G", and the item not marked modified by the check.
TEST_P(FItemCamposTest, ItemTypeAppliesItsRulesAndDecidesTheCancellationTab)
{
    for (const char *tipo : {"N", "D", "G"})
        nox(QLatin1String(tipo), {{QStringLiteral("IAPU"), QStringLiteral("O")}});
    // The motive asks for certificates: the rules open tab 6, which the check closes again.
    db().Execute(QStringLiteral("UPDATE MOT SET CMOTCTC = 'S'"));
    db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, CSTRCANDDT, DSTREFF, DSTRFIN) "
                                "VALUES ('IC04', 'N', 'S', ?, ?), ('IC04', 'D', 'S', ?, ?), "
                                "('IC04', 'G', 'N', ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1)), Value(QDate(2000, 1, 1)),
                  Value(QDate(3999, 1, 1)), Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    const struct
    {
        const char *tipo;
        bool cancelaciones;
    } cases[] = {{"N", true}, {"D", false}, {"G", false}};
    for (const auto &c : cases) {
        FItem &f = form();
        f.TInfo->setTabEnabled(FItem::TabCancelaciones, true);
        BatchFnc::MarcaItemModificado(false);
        tecleaCampo(f.AcCarttyp, QLatin1String(c.tipo));
        EXPECT_TRUE(mensajesMostrados().isEmpty()) << c.tipo;
        for (int tab : {FItem::TabInfCatalogada, FItem::TabCtc, FItem::TabInsumos})
            EXPECT_FALSE(f.TInfo->isTabEnabled(tab)) << c.tipo << ' ' << tab;
        if (QLatin1String(c.tipo) != u"N") {
            EXPECT_EQ(f.TInfo->isTabEnabled(FItem::TabCancelaciones), c.cancelaciones) << c.tipo;
        }
        EXPECT_FALSE(modificado(f)) << c.tipo;
    }
}

// The fields take capitals, in which the codes are stored and compared: a type typed "d" is
// type "D", whose rules apply and whose leaving makes the associated item mandatory. A field
// with a help list or a search window shows its look-up button.
TEST_P(FItemCamposTest, FieldsTakeCapitalsAndCodeFieldsShowTheirLookUpButton)
{
    nox(QStringLiteral("D"), {});
    db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN) "
                                "VALUES ('IC04', 'D', ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    FItem &f = form();
    tecleaCampo(f.AcCarttyp, QStringLiteral("d"));
    EXPECT_EQ(f.AcCarttyp->text(), u"D");
    EXPECT_TRUE(mensajesMostrados().isEmpty());
    EXPECT_TRUE(f.AcCarttyp->isTextOk());
    EXPECT_EQ(f.AcNartprdfin->typeUse(), Entrel::UseMandatory);
    EXPECT_TRUE(f.AcNartprdfin->lineEdit()->hasFocus());

    for (Entrel *campo : {f.AcNartext, f.AcNartprdfin, f.AcCarttyp, f.AcIespnce, f.AcLista,
                          f.AcCartuso, f.AcCtc, f.AcCartpayori, f.AcCartpayprc, f.acCartPagReg,
                          f.acCartCalDst, f.AcCartuntdcl, f.AcCartuntofi, f.AcCzcp, f.AcCVen,
                          f.adcInfCat, f.AcICtc, f.ACNcm})
        EXPECT_TRUE(campo->buttonVisible()) << campo->objectName().toStdString();
}

// The state of the goods, the royalties and the distribution standard take only a code of their
// list: the field itself refuses another before the item's check sees it.
TEST_P(FItemCamposTest, CodeFieldsTakeOnlyACodeOfTheirList)
{
    for (const auto &[nombre, codigo] :
         {std::pair{"AcCartuso", "9"}, std::pair{"acCartPagReg", "X"},
          std::pair{"acCartCalDst", "X"}}) {
        SCOPED_TRACE(nombre);
        FItem &f = form();
        auto *campo = f.findChild<Entrel *>(QLatin1String(nombre));
        BMain::MuestraEstadoCampo(campo, QStringLiteral("O"));
        BatchFnc::MarcaItemModificado(false);
        m_dialogs->clear();
        tecleaCampo(campo, QLatin1String(codigo));
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, u"El valor ingresado no figura en la lista");
        EXPECT_TRUE(campo->lineEdit()->hasFocus());
        EXPECT_FALSE(campo->isTextOk());
        EXPECT_FALSE(modificado(f));
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
}

// Leaving the item type: "D" makes the associated item mandatory and goes there; any other
// type makes it not applicable. In delete mode the type is mandatory once entered.
TEST_P(FItemCamposTest, LeavingTheItemTypeDecidesTheAssociatedItem)
{
    FItem &f = form();
    BMain::MuestraEstadoCampo(f.AcCarttyp, QStringLiteral("V"));
    f.AcCarttyp->SetFocus();
    f.AcCarttyp->setText(QStringLiteral("D"));
    f.AcCarttyp->setIsTextOk(true);
    f.AcMartfob->SetFocus();
    EXPECT_EQ(f.AcNartprdfin->typeUse(), Entrel::UseMandatory);
    EXPECT_TRUE(f.AcNartprdfin->lineEdit()->hasFocus());

    f.AcCarttyp->setText(QStringLiteral("N"));
    f.AcCarttyp->SetFocus();
    f.AcMartfob->SetFocus();
    EXPECT_EQ(f.AcNartprdfin->typeUse(), Entrel::UseNotApplicable);

    f.gModo = 2;
    f.AcCarttyp->SetFocus();
    EXPECT_EQ(f.AcCarttyp->tag(), u"0");
}

// On an item with sub-items the declared unit keeps the net kilos in step: kilograms copy
// the declared quantity and lock them, another unit gives back their NOX state; without
// sub-items neither happens.
TEST_P(FItemCamposTest, DeclaredUnitKeepsTheNetKilosWithSubitems)
{
    nox(QStringLiteral("N"), {{QStringLiteral("QARTKGRNET"), QStringLiteral("O")}});
    FItem &f = form();
    f.AcCarttyp->setText(QStringLiteral("N"));
    f.AcQartuntdcl->setValue(Decimal(12));
    tecleaCampo(f.AcCartuntdcl, QStringLiteral("01"));
    EXPECT_TRUE(f.AcQartkgrnet->text().isEmpty()) << "no sub-items: nothing copied";
    EXPECT_EQ(f.AcQartkgrnet->typeUse(), Entrel::UseOptional);

    new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("s")});
    f.AcCartuntdcl->setIsTextOk(false);
    tecleaCampo(f.AcCartuntdcl, QStringLiteral("01"));
    EXPECT_EQ(f.AcQartkgrnet->text(), u"12,0000");
    EXPECT_EQ(f.AcQartkgrnet->typeUse(), Entrel::UseShown);

    tecleaCampo(f.AcCartuntdcl, QStringLiteral("07"));
    EXPECT_EQ(f.AcQartkgrnet->typeUse(), Entrel::UseMandatory);
    EXPECT_TRUE(mensajesMostrados().isEmpty());

    // Without its NOX row the unit is kept and message 437 is shown.
    f.AcCarttyp->setText(QStringLiteral("Z"));
    tecleaCampo(f.AcCartuntdcl, QStringLiteral("01"));
    tecleaCampo(f.AcCartuntdcl, QStringLiteral("07"));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"No se encuentra la destinación en NOX.");
    EXPECT_EQ(f.AcCartuntdcl->text(), u"07");
}

} // namespace
