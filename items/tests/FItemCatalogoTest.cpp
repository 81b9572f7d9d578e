#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "Entrel.h"
#include "SimFixture.h"

#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The catalogue tab and the catalogue look-ups of the item form, against a velna-sim of the
// test's own (sim/data/catalogo_*.txt: 7790000000017 is a product of 8471.30.12.000B,
// Naladisa 8471.30.12, origin 212, suffixes "AA(1)-AB(2)" with three named data;
// 7790000000031 one of 8517.12.31.000C with one datum).
class FItemCatalogoTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16, 72, 73});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // The form with the item's data of product 7790000000017 and the catalogue tab open.
    FItem &formCatalogo()
    {
        FItem &f = form();
        f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
        f.AcIespnalgat->setText(QStringLiteral("8471.30.12"));
        f.AcCartpayori->setText(QStringLiteral("212"));
        f.gAraCall->SufijosIng = QStringLiteral("AA(1)-AB(2)");
        f.gAraCall->PosTieneSuf = true;
        f.TInfo->setTabEnabled(FItem::TabInfCatalogada, true);
        f.adcInfCat->setTypeUse(Entrel::UseOptional);
        return f;
    }

    // A sub-item row with its suffixes (column 10) and EAN code (column 12).
    static void subitem(FItem &f, const QString &sufijos, const QString &ean)
    {
        auto *fila = new QTreeWidgetItem(f.LVSItem, QStringList{QStringLiteral("1")});
        fila->setText(10, sufijos);
        fila->setText(12, ean);
    }

    static QStringList filasInfCat(const FItem &f)
    {
        QStringList filas;
        for (int i = 0; i < f.lvwInfCat->topLevelItemCount(); ++i)
            filas << f.lvwInfCat->topLevelItem(i)->text(0) + u'=' +
                         f.lvwInfCat->topLevelItem(i)->text(1);
        return filas;
    }

    QStringList errores() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &box : m_dialogs->messages())
            textos << box.text;
        return textos;
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemCatalogoTest);

const QStringList DatosProducto17{"MARCA=NORTEÑA", "CODIGOPUBLICADOR=30712345679",
                                  "DESCRIPCION=COMPUTADORA PORTÁTIL DE 14 PULGADAS"};

// Choices that cannot show data: the error box of the tab, the value refused, no data shown.
TEST_P(FItemCatalogoTest, ChoicesWithoutAProductAreRefused)
{
    FItem &f = formCatalogo();
    subitem(f, QString(), QStringLiteral("7790000000017"));
    subitem(f, QString(), QString());
    subitem(f, QString(), QStringLiteral("7790000000099"));
    const struct
    {
        const char *numero;
        const char *error;
    } cases[] = {
        {"0000", "Error [72]: Mensaje 72"},            // the item has no code
        {"0009", "Error [-9999]: Sub Item inexistente"}, // no such row
        {"0002", "Error [72]: Mensaje 72"},            // the row has no code
        {"0003", "Error [72]: 72 - Mensaje 72"},       // the catalogue has no product
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        new QTreeWidgetItem(f.lvwInfCat, QStringList{QStringLiteral("VIEJO")});
        tecleaCampo(f.adcInfCat, QLatin1String(c.numero));
        EXPECT_EQ(errores(), QStringList{QString::fromUtf8(c.error)}) << c.numero;
        EXPECT_EQ(f.lvwInfCat->topLevelItemCount(), 0) << c.numero;
        EXPECT_TRUE(f.adcInfCat->lineEdit()->hasFocus()) << c.numero;
        EXPECT_TRUE(f.isEnabled()) << c.numero;
    }
}

// The item's own product enters the cache before the comparison: a mismatch is shown once,
// and the next check shows its data from the cache without asking the catalogue.
TEST_P(FItemCatalogoTest, ItemProductIsCachedEvenWhenItDiffers)
{
    FItem &f = formCatalogo();
    f.adcCodEAN->setText(QStringLiteral("7790000000017"));
    f.gAraCall->SufijosIng = QStringLiteral("AA(1)");
    tecleaCampo(f.adcInfCat, QStringLiteral("0000"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("Error [73]: Mensaje 73")});
    EXPECT_EQ(f.lvwInfCat->topLevelItemCount(), 0);
    EXPECT_NE(f.gCatalogo->Productos().Item(QStringLiteral("7790000000017")), nullptr);

    m_dialogs->clear();
    m_sim.stop();
    tecleaCampo(f.adcInfCat, QStringLiteral("0000"));
    EXPECT_TRUE(errores().isEmpty());
    EXPECT_EQ(filasInfCat(f), DatosProducto17);
}

// A sub-item's product is cached only after it matches: a mismatch asks the catalogue again
// next time; a match shows its data and stays for later checks. Removing the row, or taking
// it back into the entry line, drops its product from the cache.
TEST_P(FItemCatalogoTest, SubitemProductIsCachedOnlyWhenItMatches)
{
    FItem &f = formCatalogo();
    subitem(f, QStringLiteral("AA(1)-AB(2)"), QStringLiteral("7790000000017"));
    subitem(f, QString(), QStringLiteral("7790000000031"));

    tecleaCampo(f.adcInfCat, QStringLiteral("0002"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("Error [73]: Mensaje 73")});
    EXPECT_EQ(f.gCatalogo->Productos().Item(QStringLiteral("7790000000031")), nullptr);

    m_dialogs->clear();
    tecleaCampo(f.adcInfCat, QStringLiteral("0001"));
    EXPECT_TRUE(errores().isEmpty());
    EXPECT_EQ(filasInfCat(f), DatosProducto17);
    EXPECT_NE(f.gCatalogo->Productos().Item(QStringLiteral("7790000000017")), nullptr);
    const QString fecha = QDate::fromString(db().OperDate(), QStringLiteral("dd/MM/yyyy"))
                              .toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_catprod")),
              (SimServer::Grid{{QStringLiteral("20123456786"), fecha},
                               {QStringLiteral("7790000000017"), QString()}}));

    f.LVSItem->setCurrentItem(f.LVSItem->topLevelItem(0));
    f.BBajSbt_Click();
    EXPECT_EQ(f.gCatalogo->Productos().Item(QStringLiteral("7790000000017")), nullptr);

    // Taken back into the entry line (a double click answered Yes), likewise.
    f.AcIespnce->setText(QStringLiteral("8517.12.31.000C"));
    f.AcIespnalgat->setText(QStringLiteral("8517.12.31"));
    f.AcCartpayori->setText(QStringLiteral("310"));
    tecleaCampo(f.adcInfCat, QStringLiteral("0001"));
    EXPECT_NE(f.gCatalogo->Productos().Item(QStringLiteral("7790000000031")), nullptr);
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    QTreeWidgetItem *fila = f.LVSItem->topLevelItem(0);
    f.LVSItem->setCurrentItem(fila);
    fila->setSelected(true);
    f.LVSItem_DblClick();
    EXPECT_EQ(f.adcCodEANSBT->text(), u"7790000000031");
    EXPECT_EQ(f.gCatalogo->Productos().Item(QStringLiteral("7790000000031")), nullptr);
}

// The sub-item line's code: a matching product gives its suffixes to the calculation and
// enters the cache; a cached one is used without asking; a mismatch or an unknown code is
// shown and answers False, the form enabled again.
TEST_P(FItemCatalogoTest, SubitemLineCodeIsLookedUp)
{
    FItem &f = formCatalogo();
    EXPECT_TRUE(f.CargaInfoCatalogSBT()); // no code: nothing to do

    // The item's position, Naladisa position and origin must pass their checks first.
    f.adcCodEANSBT->setText(QStringLiteral("7790000000017"));
    f.AcIespnce->setText(QStringLiteral("0000.00.00.000Z"));
    EXPECT_FALSE(f.CargaInfoCatalogSBT());
    EXPECT_EQ(f.gCatalogo->Productos().Cantidad(), 0);
    EXPECT_TRUE(f.isEnabled());
    m_dialogs->clear();
    f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
    for (Entrel *campo : {f.AcIespnce, f.AcIespnalgat, f.AcCartpayori})
        campo->setTypeUse(Entrel::UseShown);

    const struct
    {
        const char *codigo;
        const char *error;
    } cases[] = {
        {"7790000000031", "Error [73]: Mensaje 73"},
        {"7790000000099", "Error [72]: 72 - Mensaje 72"},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        f.adcCodEANSBT->setText(QLatin1String(c.codigo));
        EXPECT_FALSE(f.CargaInfoCatalogSBT()) << c.codigo;
        EXPECT_EQ(errores(), QStringList{QString::fromUtf8(c.error)}) << c.codigo;
        EXPECT_EQ(f.gCatalogo->Productos().Item(QLatin1String(c.codigo)), nullptr) << c.codigo;
        EXPECT_TRUE(f.isEnabled()) << c.codigo;
    }

    m_dialogs->clear();
    f.gAraCall->SufijosIng.clear();
    f.adcCodEANSBT->setText(QStringLiteral("7790000000017"));
    EXPECT_TRUE(f.CargaInfoCatalogSBT());
    EXPECT_EQ(f.gAraCall->SufijosIng, u"AA(1)-AB(2)-") << "as the value-suffix checker writes them";
    EXPECT_NE(f.gCatalogo->Productos().Item(QStringLiteral("7790000000017")), nullptr);

    f.gAraCall->SufijosIng.clear();
    m_sim.stop();
    EXPECT_TRUE(f.CargaInfoCatalogSBT());
    EXPECT_EQ(f.gAraCall->SufijosIng, u"AA(1)-AB(2)-");
    EXPECT_TRUE(errores().isEmpty());
}

// The item takes a product's tariff position and suffixes; a position the check refuses
// answers False.
TEST_P(FItemCatalogoTest, ProductDataIsTakenIntoTheItem)
{
    db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, DUMMFIN) "
                                "VALUES ('01', 'Kilogramo', ?, ?)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    nox(QStringLiteral("N"), {{QStringLiteral("MARTFOB"), QStringLiteral("F")}});
    FItem &f = form();
    f.AcCarttyp->setText(QStringLiteral("N"));
    BMain::MuestraEstadoCampo(f.AcIespnce, QStringLiteral("O"));
    f.AcIespnalgat->setTypeUse(Entrel::UseNotApplicable);
    f.AcCartpayori->setTypeUse(Entrel::UseNotApplicable);

    ProductoCatalogado producto{QStringLiteral("7790000000017"), QStringLiteral("8471.30.12"),
                                QStringLiteral("84713012000B"), QStringLiteral("212"),
                                QStringLiteral("AA(1)-AB(2)"), {}, QString()};
    EXPECT_TRUE(f.SetInfoCatalog(producto));
    EXPECT_EQ(f.AcIespnce->text(), u"8471.30.12.000B");
    EXPECT_EQ(f.gAraCall->SufijosIng, u"AA(1)-AB(2)-");
    EXPECT_TRUE(f.AcIespnalgat->text().isEmpty());
    EXPECT_TRUE(f.AcCartpayori->text().isEmpty());

    producto.Posicion = QStringLiteral("0000.00.00.000Z");
    f.gAraCall->SufijosIng.clear();
    EXPECT_FALSE(f.SetInfoCatalog(producto));
    EXPECT_TRUE(f.gAraCall->SufijosIng.isEmpty());
}

} // namespace
