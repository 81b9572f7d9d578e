#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "Recordset.h"

#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

class FItemIndicadoresTest : public FItemFixture
{
protected:
    static void subitem(FItem &form)
    {
        new QTreeWidgetItem(form.LVSItem, QStringList{QStringLiteral("1,00")});
    }
};
ZEL_DB_TEST_SUITE(FItemIndicadoresTest);

// Each NOX column gives its field the state of its letter.
TEST_P(FItemIndicadoresTest, NoxLettersBecomeFieldStates)
{
    const struct
    {
        const char *columna;
        const char *letra;
        const char *campo;
        const char *tag;
        int use;
    } cases[] = {
        {"IESPNCE", "O", "AcIespnce", "0", Entrel::UseMandatory},
        {"IESPNALGAT", "F", "AcIespnalgat", "1", Entrel::UseOptional},
        {"CARTUSO", "V", "AcCartuso", "-10", Entrel::UseShown},
        {"CARTPAYORI", "3", "AcCartpayori", "4", Entrel::UseMandatory},
        {"CARTPAYPRC", "P", "AcCartpayprc", "-100", Entrel::UseNotApplicable},
        {"CARTPAGREGS", "S", "acCartPagReg", "-11", Entrel::UseNotApplicable},
        {"CARTCALDST", "D", "acCartCalDst", "-12", Entrel::UseNotApplicable},
        {"CARTCODEAN", "C", "adcCodEAN", "-5", Entrel::UseNotApplicable},
        {"CLISTA", "Q", "AcLista", "-10000", Entrel::UseNotApplicable},
        {"MARTASS", "F", "AcMartass", "1", Entrel::UseOptional},
        {"MARTFLE", "O", "AcMartfle", "0", Entrel::UseMandatory},
        {"MARTCOEFIC", "P", "AcMartcoefic", "-100", Entrel::UseNotApplicable},
        {"MARTAJUINC", "F", "AcMartajuinc", "1", Entrel::UseOptional},
        {"MARTAJUDED", "V", "AcMartjuded", "-10", Entrel::UseShown},
        {"MARTPREOFI", "F", "AcMartpreofi", "1", Entrel::UseOptional},
        {"MARTPREOFI", "F", "AcCartuntofi", "1", Entrel::UseOptional},
        {"MARTUNITAR", "V", "AcMartunitar", "-10", Entrel::UseShown},
        {"CARTUNTDCL", "O", "AcCartuntdcl", "0", Entrel::UseMandatory},
        {"QARTUNTDCL", "F", "AcQartuntdcl", "1", Entrel::UseOptional},
        {"QARTKGRNET", "1", "AcQartkgrnet", "2", Entrel::UseMandatory},
        {"MARTINSTMP", "P", "AcMartinstmp", "-100", Entrel::UseNotApplicable},
        {"MARTINSCON", "F", "AcMartinscon", "1", Entrel::UseOptional},
        {"ISRG", "O", "AcCVen", "0", Entrel::UseMandatory},
    };
    QMap<QString, QString> letras;
    for (const auto &c : cases)
        letras[QLatin1String(c.columna)] = QLatin1String(c.letra);
    nox(QStringLiteral("N"), letras);
    FItem &form = formConTipo(QStringLiteral("N"));
    ASSERT_TRUE(form.AplicaTipoItem());
    for (const auto &c : cases) {
        EXPECT_EQ(tag(form, c.campo), QLatin1String(c.tag)) << c.columna;
        EXPECT_EQ(typeUse(form, c.campo), c.use) << c.columna;
    }
    // No column of their own: the statistical quantity is always mandatory and the item
    // number closed outside delete mode.
    EXPECT_EQ(tag(form, "AcQartuntest"), u"0");
    EXPECT_EQ(tag(form, "AcNartext"), u"-10");
    EXPECT_EQ(form.gAyuCARTPayOri, 1);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// Without a NOX row: message 437, header and amounts closed, the two cancellation inputs
// closed, the tabs as they were, False.
TEST_P(FItemIndicadoresTest, WithoutANoxRowTheFieldsLockAndTheTypeIsRefused)
{
    nox(QStringLiteral("N"), {{"CARTCODEAN", "F"}});
    FItem &form = formConTipo(QStringLiteral("N"));
    ASSERT_TRUE(form.AplicaTipoItem());
    ASSERT_TRUE(form.TInfo->isTabEnabled(FItem::TabInfCatalogada));
    form.AcCtc->setTag(QStringLiteral("1"));
    form.AcCarttyp->setText(QStringLiteral("T"));
    m_dialogs->clear();

    EXPECT_FALSE(form.AplicaTipoItem());
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"No se encuentra la destinación en NOX.");
    EXPECT_EQ(shown[0].title, u"Sistema Informático VELNA");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    for (const char *campo :
         {"AcNartext", "AcCarttyp", "AcIespnce", "AcIespnalgat", "AcLista", "AcCartuso",
          "AcCartpayori", "AcCartpayprc", "AcNartprdfin", "adcCodEAN", "AcMartfob", "AcMartass",
          "AcMartfle", "AcMartcoefic", "AcMartajuinc", "AcMartjuded", "AcCartuntofi",
          "AcMartpreofi", "AcMartunitar", "AcCartuntdcl", "AcQartuntdcl", "AcQartuntest",
          "AcQartkgrnet", "AcMartinstmp", "AcMartinscon", "AcQartunde", "acIddtApu", "acNartApu"})
        EXPECT_EQ(tag(form, campo), u"-10") << campo;
    // Nothing after the row: the certificate field and the tabs keep what they had.
    EXPECT_EQ(tag(form, "AcCtc"), u"1");
    EXPECT_TRUE(form.TInfo->isTabEnabled(FItem::TabInfCatalogada));
}

// The Naladisa/GATT letter "1" stands only for an export to a country that passes the check.
TEST_P(FItemIndicadoresTest, NaladisaOneNeedsAnExportToAValidCountry)
{
    db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, CPAYALA) "
                                "VALUES ('203', ?, ?, 'S')"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    nox(QStringLiteral("N"), {{"IESPNALGAT", "1"}});
    const struct
    {
        const char *caso;
        const char *impexp;
        const char *pais;
        const char *tag;
    } cases[] = {
        {"export, valid country", "E", "203", "2"},
        {"import", "I", "203", "1"},
        {"export, unknown country", "E", "999", "1"},
    };
    for (const auto &c : cases) {
        Constantes::gImpExp = QLatin1String(c.impexp);
        FItem &form = formConTipo(QStringLiteral("N"));
        form.gAraCall->CDdtPaiDst = QLatin1String(c.pais);
        ASSERT_TRUE(form.AplicaTipoItem()) << c.caso;
        EXPECT_EQ(tag(form, "AcIespnalgat"), QLatin1String(c.tag)) << c.caso;
        delete &form;
    }
}

// The EAN letter opens the sub-item EAN field and the catalogue tab, or closes both; the
// catalogue list is emptied either way.
TEST_P(FItemIndicadoresTest, EanLetterDrivesTheCatalogueTab)
{
    const struct
    {
        const char *letra; // nullptr: the column is empty
        bool tab;
        const char *tagSbt;
    } cases[] = {
        {"F", true, "1"},
        {"O", true, "1"},
        {"V", true, "1"},
        {"P", false, "-100"},
        {nullptr, false, "-100"}, // an empty column on an empty tag: code -10000
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        QMap<QString, QString> letras;
        if (c.letra)
            letras[QStringLiteral("CARTCODEAN")] = QLatin1String(c.letra);
        nox(QStringLiteral("N"), letras);
        FItem &form = formConTipo(QStringLiteral("N"));
        new QTreeWidgetItem(form.lvwInfCat, QStringList{QStringLiteral("x")});
        ASSERT_TRUE(form.AplicaTipoItem());
        const char *nombre = c.letra ? c.letra : "(empty)";
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabInfCatalogada), c.tab) << nombre;
        EXPECT_EQ(tag(form, "adcCodEANSBT"), QLatin1String(c.tagSbt)) << nombre;
        EXPECT_EQ(form.lvwInfCat->topLevelItemCount(), 0) << nombre;
        delete &form;
    }
}

// The tab columns: the FP option-2 code switches a tab off; cancellations stay on when the
// declaration named in IDAL may be cancelled by this one.
TEST_P(FItemIndicadoresTest, TabColumnsSwitchTheirTabs)
{
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT) VALUES ('CANBI', 'IC04')"));
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT) VALUES ('ECANBI', 'EC01')"));
    const struct
    {
        const char *caso;
        const char *icpl, *iapu, *isbt;
        const char *idal;
        bool tab1, tab3, tab4;
    } cases[] = {
        {"all on", "SI", "SI", "", "", true, true, true},
        {"all off", "NP", "NP", "NP", "04001IC04000009Z", false, false, false},
        {"cancellable declaration", "NP", "NP", "SI", "04001EC01000009Z", false, true, true},
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        db().Execute(QStringLiteral("UPDATE DDT SET IDAL = ?"), {QString::fromLatin1(c.idal)});
        nox(QStringLiteral("N"), {{"ICPL", c.icpl}, {"IAPU", c.iapu}, {"ISBT", c.isbt}});
        FItem &form = formConTipo(QStringLiteral("N"));
        new QTreeWidgetItem(form.LVInfAd, QStringList{QStringLiteral("A")});
        new QTreeWidgetItem(form.lstCancel, QStringList{QStringLiteral("B")});
        subitem(form);
        ASSERT_TRUE(form.AplicaTipoItem()) << c.caso;
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabInfAdicional), c.tab1) << c.caso;
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabCancelaciones), c.tab3) << c.caso;
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabSubitem), c.tab4) << c.caso;
        // A tab switched off loses its rows.
        EXPECT_EQ(form.LVInfAd->topLevelItemCount(), c.tab1 ? 1 : 0) << c.caso;
        EXPECT_EQ(form.lstCancel->topLevelItemCount(), c.tab3 ? 1 : 0) << c.caso;
        EXPECT_EQ(form.LVSItem->topLevelItemCount(), c.tab4 ? 1 : 0) << c.caso;
        delete &form;
    }
}

// The amount rules: delete mode closes them all; a mandatory FOB takes the amount use 1; an
// adjustment carried by the declaration closes its item field whatever the row says.
TEST_P(FItemIndicadoresTest, AmountRulesFollowModeAndDeclaration)
{
    nox(QStringLiteral("N"), {{"MARTFOB", "O"}, {"MARTAJUINC", "F"}, {"MARTAJUDED", "F"}});
    {
        FItem &form = formConTipo(QStringLiteral("N"));
        ASSERT_TRUE(form.AplicaTipoItem());
        EXPECT_EQ(typeUse(form, "AcMartfob"), Entrel::UseMandatoryAmount);
        EXPECT_EQ(tag(form, "AcMartfob"), u"0");
        EXPECT_EQ(tag(form, "AcMartajuinc"), u"1");
        EXPECT_EQ(tag(form, "AcMartjuded"), u"1");
        delete &form;
    }
    {
        db().Execute(QStringLiteral("UPDATE TPR SET MTPRAJUINC = 50"));
        FItem &form = formConTipo(QStringLiteral("N"));
        ASSERT_TRUE(form.AplicaTipoItem());
        EXPECT_EQ(tag(form, "AcMartajuinc"), u"-10");
        EXPECT_EQ(typeUse(form, "AcMartajuinc"), Entrel::UseShown);
        EXPECT_EQ(tag(form, "AcMartjuded"), u"1");
        delete &form;
    }
    {
        FItem &form = formConTipo(QStringLiteral("N"));
        form.gModo = 2;
        ASSERT_TRUE(form.AplicaTipoItem());
        EXPECT_EQ(tag(form, "AcNartext"), u"0");
        for (const char *campo : {"AcMartfob", "AcMartass", "AcQartuntest", "AcQartunde",
                                  "AcMartinscon", "AcCartuntofi"})
            EXPECT_EQ(tag(form, campo), u"-10") << campo;
        // Delete mode closes the cancellation and advantage inputs too.
        for (const char *campo : {"acIddtApu", "adcExpte", "AcCVen"})
            EXPECT_EQ(tag(form, campo), u"-10") << campo;
        for (QPushButton *b : {form.cmdInsCanc, form.cmdDelCanc, form.BInsVen, form.BBajaVen})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        delete &form;
    }
}

// With sub-items the quantities and FOB are shown only; net kilos only for unit "01". The
// declaration's adjustment percentages close the adjustment fields.
TEST_P(FItemIndicadoresTest, SubItemsAndPercentagesCloseTotals)
{
    nox(QStringLiteral("N"), {{"MARTFOB", "O"}, {"QARTKGRNET", "O"}, {"QARTUNTDCL", "O"},
                              {"MARTAJUINC", "F"}, {"MARTAJUDED", "F"}});
    const struct
    {
        const char *caso;
        bool subitems;
        const char *unidad;
        bool porcentajes;
        int fob, kilos, ajuste;
    } cases[] = {
        {"no sub-items", false, "01", false, Entrel::UseMandatoryAmount, Entrel::UseMandatory,
         Entrel::UseOptional},
        {"sub-items, unit 01", true, "01", false, Entrel::UseShown, Entrel::UseShown,
         Entrel::UseOptional},
        {"sub-items, other unit", true, "07", false, Entrel::UseShown, Entrel::UseMandatory,
         Entrel::UseOptional},
        {"percentages", false, "01", true, Entrel::UseMandatoryAmount, Entrel::UseMandatory,
         Entrel::UseShown},
    };
    for (const auto &c : cases) {
        FItem &form = formConTipo(QStringLiteral("N"));
        if (c.subitems)
            subitem(form);
        form.AcCartuntdcl->setText(QLatin1String(c.unidad));
        if (c.porcentajes) {
            form.gAraCall->PorcAJUINC = Value(Decimal(5));
            form.gAraCall->PorcAJUDED = Value(Decimal(2));
        }
        ASSERT_TRUE(form.AplicaTipoItem()) << c.caso;
        EXPECT_EQ(typeUse(form, "AcMartfob"), c.fob) << c.caso;
        EXPECT_EQ(typeUse(form, "AcQartkgrnet"), c.kilos) << c.caso;
        EXPECT_EQ(typeUse(form, "AcMartajuinc"), c.ajuste) << c.caso;
        EXPECT_EQ(typeUse(form, "AcMartjuded"), c.ajuste) << c.caso;
        const int cantidades = c.subitems ? Entrel::UseShown : Entrel::UseMandatory;
        EXPECT_EQ(typeUse(form, "AcQartuntest"), cantidades) << c.caso;
        EXPECT_EQ(typeUse(form, "AcQartuntdcl"), cantidades) << c.caso;
        // Set directly: the tag keeps the letter's code for a later empty letter.
        EXPECT_EQ(tag(form, "AcQartuntest"), u"0") << c.caso;
        delete &form;
    }
}

// The copy-suffixes button follows the position's suffixes only with sub-items or in delete
// mode; the entry fields of sub-items and complementary data become optional.
TEST_P(FItemIndicadoresTest, CopySuffixesButtonAndEntryFields)
{
    nox(QStringLiteral("N"), {});
    const struct
    {
        const char *caso;
        bool subitems;
        qint32 modo;
        bool sufijos;
        bool habilitado;
    } cases[] = {
        {"sub-items, suffixes", true, 1, true, true},
        {"sub-items, none", true, 1, false, false},
        {"delete mode, empty list, suffixes", false, 2, true, true},
        {"empty list, suffixes", false, 0, true, false},
    };
    for (const auto &c : cases) {
        FItem &form = formConTipo(QStringLiteral("N"));
        form.gModo = c.modo;
        if (c.subitems)
            subitem(form);
        form.gAraCall->PosTieneSuf = c.sufijos;
        form.cmdCopySuf->setEnabled(!c.habilitado);
        ASSERT_TRUE(form.AplicaTipoItem()) << c.caso;
        EXPECT_EQ(form.cmdCopySuf->isEnabled(), c.habilitado) << c.caso;
        for (const char *campo : {"acFob", "adcQsbtUntEst", "AcSCant", "AcSCantEsp", "AcMcpl",
                                  "AcCzcp"})
            EXPECT_EQ(tag(form, campo), u"1") << c.caso << campo;
        for (QPushButton *b : {form.BInsertar, form.BBaja, form.BInsSbt, form.BBajSbt})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        delete &form;
    }
}

// The certificate tabs: tab 6 follows the declaration's motive and the certificate field the
// subregime; a subregime without certificates empties the item's certificate. Tab 7, closed
// before the rules, is opened by none of them, whatever the subregime asks. Tab 5 keeps what
// the EAN rule gave it.
TEST_P(FItemIndicadoresTest, CertificateTabsFollowMotiveAndSubregime)
{
    nox(QStringLiteral("N"), {{"CARTCODEAN", "F"}});
    const struct
    {
        const char *caso;
        const char *cstarctc;
        const char *cmotctc;
        bool tab6, tab7;
        const char *ctc;
    } cases[] = {
        {"both", "S", "S", true, false, "1"},
        {"motive only", "N", "S", true, false, "-100"},
        {"subregime only", "S", "N", false, false, "1"},
        {"neither", "N", "N", false, false, "-100"},
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = ?"), {QString::fromLatin1(c.cstarctc)});
        db().Execute(QStringLiteral("UPDATE MOT SET CMOTCTC = ?"), {QString::fromLatin1(c.cmotctc)});
        FItem &form = formConTipo(QStringLiteral("N"));
        CCtc &ctc = form.gAraCall->CTC();
        ctc.ICTC = QStringLiteral("CTC0000000001");
        ctc.PosNCM = QStringLiteral("8471.30.00");
        ctc.UniMed = QStringLiteral("07");
        ASSERT_TRUE(form.AplicaTipoItem()) << c.caso;
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabCtc), c.tab6) << c.caso;
        EXPECT_EQ(form.TInfo->isTabEnabled(FItem::TabInsumos), c.tab7) << c.caso;
        EXPECT_TRUE(form.TInfo->isTabEnabled(FItem::TabInfCatalogada)) << c.caso;
        EXPECT_EQ(tag(form, "AcCtc"), QLatin1String(c.ctc)) << c.caso;
        const bool vacio = QLatin1String(c.cstarctc) == u"N";
        EXPECT_EQ(ctc.ICTC.isEmpty(), vacio) << c.caso;
        EXPECT_EQ(ctc.PosNCM.isEmpty(), vacio) << c.caso;
        EXPECT_EQ(ctc.UniMed.isEmpty(), vacio) << c.caso;
        delete &form;
    }
}

// Drawback destinations open the file and order fields of a cancellation as shown only.
TEST_P(FItemIndicadoresTest, CancellationInputsFollowTheDrawbackCode)
{
    nox(QStringLiteral("N"), {});
    for (const char *dbk : {"DB", "N"}) {
        FItem &form = formConTipo(QStringLiteral("N"));
        form.gAraCall->CStaDbk = QLatin1String(dbk);
        form.cmdInsCanc->setEnabled(false);
        ASSERT_TRUE(form.AplicaTipoItem());
        const QString esperado = QLatin1String(dbk) == u"DB" ? QStringLiteral("-10") : QStringLiteral("-100");
        EXPECT_EQ(tag(form, "adcExpte"), esperado) << dbk;
        EXPECT_EQ(tag(form, "adcNroOr"), esperado) << dbk;
        for (const char *campo : {"acIddtApu", "acNartApu", "acNSbtAPu", "acQartuntApu"})
            EXPECT_EQ(tag(form, campo), u"1") << dbk << campo;
        EXPECT_TRUE(form.cmdInsCanc->isEnabled());
        EXPECT_TRUE(form.cmdDelCanc->isEnabled());
        delete &form;
    }
}

// The description buttons open with the subregime's description or label flag; what the
// new type no longer carries (description, label or both) is dropped from the description
// window, so that the store writes no description or label rows the item may not have.
TEST_P(FItemIndicadoresTest, DescriptionButtonsAndKeptTextsFollowEntryAndFlags)
{
    const struct
    {
        const char *caso;
        const char *entrada;
        const char *desc, *rotu;
        bool abiertos, descripcion, rotulo;
    } cases[] = {
        {"entry, description", "S", "S", "N", true, true, false},
        {"entry, label", "S", "N", "S", true, false, true},
        {"entry, both", "S", "S", "S", true, true, true},
        {"entry, neither", "S", "N", "N", false, false, false},
        {"not an entry", "N", "S", "S", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM NOX"));
        db().Execute(QStringLiteral("UPDATE STA SET CSTAENT = ?"), {QString::fromLatin1(c.entrada)});
        nox(QStringLiteral("N"), {{"CNOXDESC", c.desc}, {"CNOXROTU", c.rotu}});
        FItem &form = formConTipo(QStringLiteral("N"));
        form.BDescMerca->setEnabled(!c.abiertos);
        form.BDescSub->setEnabled(!c.abiertos);
        FDescItem &d = FDescItem::Default();
        d.gDescArt = QStringLiteral("MAQUINA PORTATIL");
        d.gCodRotulo = QStringLiteral("R001");
        d.gValRotulo = QStringLiteral("AZUL");
        ASSERT_TRUE(form.AplicaTipoItem());
        EXPECT_EQ(form.BDescMerca->isEnabled(), c.abiertos);
        EXPECT_EQ(form.BDescSub->isEnabled(), c.abiertos);
        EXPECT_EQ(d.gDescArt, c.descripcion ? QStringLiteral("MAQUINA PORTATIL") : QString());
        EXPECT_EQ(d.gCodRotulo, c.rotulo ? QStringLiteral("R001") : QString());
        EXPECT_EQ(d.gValRotulo, c.rotulo ? QStringLiteral("AZUL") : QString());
        delete &form;
    }
}

// Callers that read the row themselves apply only the amounts, and never the specific
// quantity outside delete mode.
TEST_P(FItemIndicadoresTest, AmountsAloneLeaveTheSpecificQuantity)
{
    nox(QStringLiteral("N"), {{"MARTFOB", "F"}});
    FItem &form = formConTipo(QStringLiteral("N"));
    form.AcQartunde->setTag(QStringLiteral("0"));
    Recordset rs;
    QString fecha = db().OperDate();
    ASSERT_TRUE(db().ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"),
                                         QStringLiteral("IC04"), QStringLiteral("CARTTYP"),
                                         QStringLiteral("N"), fecha, QStringLiteral("DNOXEFF"),
                                         QStringLiteral("DNOXFIN"), rs));
    form.SetItemIndicadoresMon(rs);
    EXPECT_EQ(tag(form, "AcMartfob"), u"1");
    EXPECT_EQ(tag(form, "AcQartunde"), u"0");
    EXPECT_FALSE(rs.eof());
}

} // namespace
