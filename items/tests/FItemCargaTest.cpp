/*
 * Stores items through the item form's own writers, opens them again by typing their number and
 * compares what the form then holds with what was stored. itemDorado fills a form, guarda writes
 * it in one transaction, abre opens a fresh form, and contenido turns a form into a map that
 * compara checks key by key. Tests on stored states, number lists and the associated item insert
 * their rows directly with SQL. The form and its description window are shared objects: itemDorado
 * and abre delete the current form, so references taken earlier must not be used afterwards.
 * Messages pile up in m_dialogs, so tests clear it before the step whose messages they count.
 */
#include "FItemCamposFixture.h"

#include "BMainFields.h"
#include "BatchFncDesc.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "EntrelList.h"
#include "FDescItem.h"
#include "SimFixture.h"
#include "UtilFnc.h"
#include "WhenModal.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using Dialogs::Answer;

// Turns a literal with a decimal point, such as "12.5", into a Decimal. The parse result is
// dereferenced unchecked, so the text must be a valid number.
Decimal decC(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Items of the open declaration stored through the form's writers and loaded back by typing
// their number. Type "N" carries a description and a label; type "G" neither. Position
// 8471.30.12.000B (velna-sim) has statistical unit 07, specific unit 01 and value suffixes.
class FItemCargaTest : public FItemCamposFixture
{
protected:
    // Builds the catalogue rows that the stored items refer to. The codes used here (types N and
    // G, units 01 and 07, label R001, advantage V1) come back in itemDorado, so a change in one
    // place needs the same change in the other.
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        // A skip or fatal failure in the base SetUp() merely returns from that method, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tests below expect 2010, 2030, 2031 and 2130 by number; a new expectation on another
        // message needs its number in this list.
        mensajes({437, 2010, 2020, 2021, 2030, 2031, 2041, 2043, 2101, 2130, 2131, 2134, 2242,
                  2243});
        // The host name is set before routeServices, which is given that same value.
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().setOperDate(QStringLiteral("15/05/2025"));
        // The validity range, 2000 to 3999, holds the operation date of 15/05/2025. The list is
        // passed whole to statements that have just these two placeholders, and by index where
        // another value comes first.
        const QList<Value> vigencia{Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))};
        for (const char *tipo : {"N", "G"}) {
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES ('TYPART', ?, ?, ?)"),
                         {tipo[0] == 'N' ? 1 : 2, QString::fromLatin1(tipo), QString::fromLatin1(tipo)});
            db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN) "
                                        "VALUES ('IC04', ?, ?, ?)"),
                         {QString::fromLatin1(tipo), vigencia[0], vigencia[1]});
        }
        // CNOXDESC and CNOXROTU are "S" for type N and "N" for type G. That difference is what
        // lets a later test expect no description on a type G item.
        nox(QStringLiteral("N"), {{QStringLiteral("CNOXDESC"), QStringLiteral("S")},
                                  {QStringLiteral("CNOXQBLQ"), QStringLiteral("2")},
                                  {QStringLiteral("CNOXROTU"), QStringLiteral("S")}});
        nox(QStringLiteral("G"), {{QStringLiteral("CNOXDESC"), QStringLiteral("N")},
                                  {QStringLiteral("CNOXROTU"), QStringLiteral("N")}});
        // The same two codes that itemDorado puts in LaCartuntestDesc (07) and LaCartundeDesc
        // (01), which are compared after the load.
        for (const char *unidad : {"01", "07"})
            db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, LUMMUNTMSR, DUMMEFF, "
                                        "DUMMFIN) VALUES (?, 'Unidad', ?, ?)"),
                         {QString::fromLatin1(unidad), vigencia[0], vigencia[1]});
        // Label R001 is the one carried by the first sub-item and by the item with its own
        // description.
        db().Execute(QStringLiteral("INSERT INTO RSR (ISTA, CRSRROT, DRSREFF, DRSRFIN, "
                                    "CRSRDROT) VALUES ('IC04', 'R001', ?, ?, 'MARCA')"),
                     vigencia);
        db().Execute(QStringLiteral("INSERT INTO VEN (CVEN, DVENEFF, DVENFIN, LVENLBL) "
                                    "VALUES ('V1', ?, ?, 'Ventaja uno')"),
                     vigencia);
        // Totals whose shares for an item of FOB 130 are the insurance and freight stored
        // below (10 and 20): the load checks the stored FOB against them and prorates again.
        db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 1300, MDDTASS = 100, MDDTFLE = 200 "
                                    "WHERE IDDT = ?"),
                     {Id});
    }

    // The description window is reached through a shared FDescItem::Default(), so it is deleted
    // here; otherwise its texts could reach the next test.
    void TearDown() override
    {
        delete FDescItem::Cargada();
        FItemCamposFixture::TearDown();
    }

    // A new item on the form with every field of its row, its lists and its results filled.
    FItem &itemDorado(const QString &nart, int nartext, bool conSubitems)
    {
        // The old form goes first, and m_form with it so that it is not left pointing at a deleted
        // object. The rows added below are appended to the form's lists, so they need a form that
        // starts without the previous item's rows.
        delete FItem::Cargada();
        m_form = nullptr;
        FItem &f = FItem::Default();
        // Mode 0 is insert; abre is called with 1 to modify and 2 to delete.
        f.gModo = 0;
        f.gAraCall->InitItem(Id);
        // An item has two numbers: Nart keys its rows in the tables, and AcNartext is the one
        // typed by the broker. The callers pass different ones (0001 with 7, 0002 with 8), so a
        // load that mixed them up would show.
        f.gAraCall->Nart = nart;
        // As the form proposes it in insert mode.
        f.AcNartext->setText(QStringLiteral("%1").arg(nartext, 4, 10, QLatin1Char('0')));
        f.AcCarttyp->setValue(QStringLiteral("N"));
        f.AcNartprdfin->setValue(QStringLiteral("3"));
        f.AcIespnce->setValue(QStringLiteral("8471.30.12.000B"));
        f.AcIespnalgat->setValue(QStringLiteral("8471.30.12"));
        f.AcLista->setValue(QStringLiteral("L1"));
        f.AcCartuso->setValue(QStringLiteral("N"));
        f.AcQartkgrnet->setValue(decC("12.5"));
        f.AcCartpayori->setValue(QStringLiteral("203"));
        f.AcCartpayprc->setValue(QStringLiteral("204"));
        f.AcCartuntdcl->setValue(QStringLiteral("07"));
        f.AcQartuntdcl->setValue(decC("5"));
        f.AcQartuntest->setValue(decC("5"));
        f.AcMartfob->setValue(decC("130"));
        // Insurance and freight must be the FOB's share of the declaration's totals, because the
        // load prorates them again: 130 / 1300 = 0.1, so 100 gives 10 and 200 gives 20. Any other
        // pair would differ after the load.
        f.AcMartass->setValue(decC("10"));
        f.AcMartfle->setValue(decC("20"));
        f.AcMartjuded->setValue(decC("1"));
        f.AcMartajuinc->setValue(decC("2"));
        // The unit price has to be the FOB divided by the declared quantity, 130 / 5 = 26, since
        // it too is worked out again on loading.
        f.AcMartunitar->setValue(decC("26"));
        f.AcMartpreofi->setValue(decC("3"));
        f.AcCartuntofi->setValue(QStringLiteral("DOL"));
        f.AcMartcoefic->setValue(decC("0.5"));
        f.AcMartinstmp->setValue(decC("4"));
        f.AcMartinscon->setValue(decC("5"));
        f.AcQartunde->setValue(decC("6"));
        f.LaCartuntestDesc->setText(QStringLiteral("07"));
        f.LaCartundeDesc->setText(QStringLiteral("01"));
        f.acCartPagReg->setValue(QStringLiteral("S"));
        f.acCartCalDst->setValue(QStringLiteral("N"));

        CAraCall &ara = *f.gAraCall;
        ara.CArtPro = QStringLiteral("P");
        ara.CArtNorma = QStringLiteral("NORMA 1");
        ara.CArtRegla = QStringLiteral("R7");
        ara.CArtCirvis = QStringLiteral("C");
        ara.MArtBasImp = Value(decC("1100.45"));
        ara.MArtBasDiv = Value(decC("11.5"));
        ara.Martvalde = Value(decC("77.25"));
        ara.LArtTXT = Value(QStringLiteral("Texto del resultado"));
        ara.Dartimponi = QStringLiteral("15/03/2024");

        // A row built with the list as its parent is added to that list and owned by it, so
        // nothing here deletes it.
        new QTreeWidgetItem(f.LVVen, {QStringLiteral("V1"), QStringLiteral("Ventaja uno")});
        for (const auto &[codigo, valor, origen] :
             {std::tuple{"ZA", "SI", "D"}, std::tuple{"ZB", "12.5", "N"}}) {
            auto *fila = new QTreeWidgetItem(f.LVInfAd, {QLatin1String(codigo),
                                                         QLatin1String(valor)});
            // The origin has no column of its own: it travels in the user data of column 0, and
            // contenido reads it back under the key "tag".
            fila->setData(0, Qt::UserRole, QLatin1String(origen));
        }
        if (conSubitems) {
            ara.CArtSBItem = QStringLiteral("S");
            // With sub-items the EAN codes belong to the sub-items, so the item's own code is
            // emptied; the other branch does the reverse and gives the item a code and a
            // description.
            f.adcCodEAN->setText(QString());
            // Price times quantity gives the sub-item's FOB: 10,0000 x 2,00 = 20,00.
            subitem(f, {"10,0000", "2,00", "20,00", "2,00", "", "0007", "9,99", "2", "8", "",
                        "QB01-", "N", "7790001000012", "DESCRIPCION UNO", "R001", "ROJO"});
            // Here 36,6667 x 3,00 = 110,0001, which is 110,00 at two places. Several cells are
            // left empty so that the load is also checked on missing label, EAN and column 5
            // values.
            subitem(f, {"36,6667", "3,00", "110,00", "4,00", "", "", "104", "3", "1,5", "",
                        "QB02-", "N", "", "DESCRIPCION DOS", "", ""});
            // The totals are the sums of the two rows and agree with the header: quantity 2 + 3 =
            // 5, FOB 20 + 110 = 130, specific quantity 2 + 4 = 6. A row changed alone would break
            // that agreement.
            f.LaCantTotDesc->setText(QStringLiteral("5,00"));
            f.lblTOTFOB->setText(QStringLiteral("130,00"));
            f.LaCantEspTotDesc->setText(QStringLiteral("6,00"));
        } else {
            ara.CArtSBItem = QStringLiteral("N");
            f.adcCodEAN->setValue(QStringLiteral("7790001000029"));
            // These three texts live in the description window and not in the item form, so guarda
            // and contenido fetch them from FDescItem::Default() as well.
            FDescItem &d = FDescItem::Default();
            d.gDescArt = QStringLiteral("MAQUINA PORTATIL");
            d.gCodRotulo = QStringLiteral("R001");
            d.gValRotulo = QStringLiteral("AZUL");
        }
        return f;
    }

    // Adds one row, putting each cell in the column of its position. Fewer cells than columns are
    // allowed and leave the rest blank. Column 12 holds the EAN code, and 13 to 15 the
    // description, label code and label value.
    static void subitem(FItem &f, std::initializer_list<const char *> celdas)
    {
        auto *fila = new QTreeWidgetItem(f.LVSItem);
        int c = 0;
        for (const char *celda : celdas)
            fila->setText(c++, QString::fromUtf8(celda));
    }

    // The item stored as the store does: its row, its lists, its descriptions and labels.
    void guarda(FItem &f)
    {
        // All the writers run inside one transaction. A failing ASSERT_TRUE returns from this
        // method before CommitTrans(), and it does not stop the caller, so tests must look at
        // HasFatalFailure() before they go on.
        db().BeginTrans();
        ASSERT_TRUE(f.Actualiza_ART());
        ASSERT_TRUE(f.Actualiza_SRG());
        ASSERT_TRUE(f.Actualiza_CPL());
        ASSERT_TRUE(f.Actualiza_SBT());
        QList<BatchFnc::DescYRotulo> subitems;
        for (int i = 0; i < f.LVSItem->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = f.LVSItem->topLevelItem(i);
            // Columns 13, 14 and 15 are description, label code and label value, appended in list
            // order so that each entry's place in the list matches its sub-item's.
            subitems.append({fila->text(13), fila->text(14), fila->text(15)});
        }
        const FDescItem &d = FDescItem::Default();
        const BatchFnc::DescYRotulo propio{d.gDescArt, d.gCodRotulo, d.gValRotulo};
        BatchFnc::EscribeDescripciones(Id, f.gAraCall->Nart, subitems, propio);
        BatchFnc::EscribeRotulos(Id, f.gAraCall->Nart, subitems, propio);
        db().CommitTrans();
    }

    // Everything the broker and the store see of the item.
    static QMap<QString, QString> contenido(FItem &f)
    {
        // Keys are object names for the widgets and member names for the rest. Two widgets with
        // the same object name would share a key and hide one another, so a field added here needs
        // a name of its own.
        QMap<QString, QString> c;
        for (Entrel *campo :
             {f.AcCarttyp, f.AcNartprdfin, f.AcIespnce, f.AcIespnalgat, f.AcLista, f.AcCartuso,
              f.AcQartkgrnet, f.AcCartpayori, f.AcCartpayprc, f.AcCartuntdcl, f.AcQartuntdcl,
              f.AcQartuntest, f.adcCodEAN, f.AcMartass, f.AcMartfle, f.AcMartjuded,
              f.AcMartajuinc, f.AcMartunitar, f.AcMartpreofi, f.AcMartfob, f.AcCartuntofi,
              f.AcMartcoefic, f.AcMartinstmp, f.AcMartinscon, f.AcQartunde, f.acCartPagReg,
              f.acCartCalDst})
            c[campo->objectName()] = campo->text();
        for (QLabel *etiqueta : {f.LaCartuntestDesc, f.LaCartundeDesc, f.LaCantTotDesc,
                                 f.lblTOTFOB, f.LaCantEspTotDesc})
            c[etiqueta->objectName()] = etiqueta->text();
        const CAraCall &a = *f.gAraCall;
        // Amounts are formatted at six places on both sides, so 1100.45 set by hand and the same
        // amount read from a column with more or fewer decimals give the same text.
        auto numero = [](const Value &v) {
            return UtilFnc::LeeCampoDecimal(v).format(6);
        };
        c[QStringLiteral("Nart")] = a.Nart;
        c[QStringLiteral("CArtPro")] = a.CArtPro;
        c[QStringLiteral("CArtSBItem")] = a.CArtSBItem;
        c[QStringLiteral("Dartimponi")] = a.Dartimponi;
        c[QStringLiteral("CArtNorma")] = a.CArtNorma;
        c[QStringLiteral("CArtRegla")] = a.CArtRegla;
        c[QStringLiteral("CArtCirvis")] = a.CArtCirvis;
        c[QStringLiteral("MArtBasImp")] = numero(a.MArtBasImp);
        c[QStringLiteral("MArtBasDiv")] = numero(a.MArtBasDiv);
        c[QStringLiteral("Martvalde")] = numero(a.Martvalde);
        c[QStringLiteral("LArtTXT")] = UtilFnc::LeeCampoTexto(a.LArtTXT);
        const FDescItem &d = FDescItem::Default();
        c[QStringLiteral("gDescArt")] = d.gDescArt;
        c[QStringLiteral("gCodRotulo")] = d.gCodRotulo;
        c[QStringLiteral("gValRotulo")] = d.gValRotulo;

        // Flattens a list into the map: the row count under the list's name, then one entry per
        // cell, such as name[0].12 for column 12 of the first row. Numeric cells are parsed and
        // formatted at six places, so "2,00" equals "2,0000"; text cells are trimmed, so a blank
        // equals an empty cell.
        auto lista = [&c](const QTreeWidget *l, const QList<int> &numericas,
                          const QList<int> &textos, bool conEtiqueta) {
            // The count is stored as well, so that a lost or extra row fails even if its cells are
            // all empty.
            c[l->objectName()] = QString::number(l->topLevelItemCount());
            for (int i = 0; i < l->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *fila = l->topLevelItem(i);
                const QString clave = QStringLiteral("%1[%2].").arg(l->objectName()).arg(i);
                for (int col : numericas)
                    c[clave + QString::number(col)] =
                        Catalogo::ConvierteDecimal(fila->text(col)).format(6);
                for (int col : textos)
                    c[clave + QString::number(col)] = fila->text(col).trimmed();
                if (conEtiqueta)
                    c[clave + QStringLiteral("tag")] = fila->data(0, Qt::UserRole).toString();
            }
        };
        lista(f.LVVen, {}, {0, 1}, false);
        lista(f.LVInfAd, {}, {0, 1}, true);
        // Columns 4, 9 and 11 are in neither list, so a difference in them is not reported.
        lista(f.LVSItem, {0, 1, 2, 3, 6, 7, 8}, {5, 10, 12, 13, 14, 15}, false);
        return c;
    }

    // The form opened for a stored item in modify (1) or delete (2) mode, before the number.
    FItem &abre(int modo)
    {
        // The item form unloads its description window: set it once the old form is gone.
        delete FItem::Cargada();
        FDescItem &d = FDescItem::Default();
        // A value that no stored item has. If the load failed to replace or empty these texts,
        // "otro" would remain and the comparison would fail.
        d.gDescArt = d.gCodRotulo = d.gValRotulo = QStringLiteral("otro");
        return abreGuardado(modo);
    }

    // Compares value by value first, so that a failure names its field. A missing key reads as an
    // empty string and would pass for an expected empty value; the comparison of the key sets at
    // the end catches that, and extra keys too.
    static void compara(const QMap<QString, QString> &esperado,
                        const QMap<QString, QString> &leido)
    {
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            EXPECT_EQ(leido.value(it.key()).toStdString(), it.value().toStdString())
                << it.key().toStdString();
        EXPECT_EQ(leido.keys(), esperado.keys());
    }

    // Joins the text of the messages and error windows shown so far, for use in assertion output
    // when an unexpected dialog appears.
    std::string mostrados() const
    {
        QStringList textos;
        for (const auto &m : m_dialogs->messages())
            textos << m.text;
        for (const auto &e : m_dialogs->errorWindows())
            textos << e.shortDescription + QStringLiteral(" @ ") + e.detail;
        return textos.join(u" | ").toStdString();
    }

    // Answers the services that SetUp() routes to it. As a member it is destroyed after TearDown()
    // has run, so it is still there while the windows are being deleted.
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemCargaTest);

// One item with every list that it can hold, stored and opened again by its number: the form
// holds what was stored, and the modify-mode checks re-apply type and position silently.
TEST_P(FItemCargaTest, AStoredItemOpensAgainAsItWasStored)
{
    // The two passes use different item numbers (0001 and 0002, typed as 7 and 8), because the
    // first item is still in the tables when the second is stored.
    for (const bool conSubitems : {true, false}) {
        SCOPED_TRACE(conSubitems ? "with sub-items" : "with its own description");
        const QString nart = conSubitems ? QStringLiteral("0001") : QStringLiteral("0002");
        const int nartext = conSubitems ? 7 : 8;
        FItem &nuevo = itemDorado(nart, nartext, conSubitems);
        guarda(nuevo);
        if (HasFatalFailure())
            return;
        // The suffixes of an item without sub-items are its own row "0000".
        if (!conSubitems)
            db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL) "
                                        "VALUES (?, ?, '0000', 'QB01-')"),
                         {Id, nart});
        // Taken before abre(1), which deletes the form that nuevo refers to.
        const QMap<QString, QString> guardado = contenido(nuevo);

        FItem &f = abre(1);
        m_dialogs->clear();
        // Typed without leading zeros: "7" has to find the item stored as "0007".
        tecleaCampo(f.AcNartext, QString::number(nartext));
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mostrados();
        compara(guardado, contenido(f));
        // With sub-items the suffixes belong to each of them and the item's own text is empty;
        // without them it comes from the row "0000" inserted above.
        EXPECT_EQ(f.gAraCall->SufijosIng, conSubitems ? QString() : QStringLiteral("QB01-"));
        EXPECT_EQ(f.gIespnceAnt, u"8471.30.12.000B");
        EXPECT_EQ(f.gCodEANAnt, conSubitems ? QString() : QStringLiteral("7790001000029"));
        // The store left it not validated: loaded, it is a modified item.
        EXPECT_TRUE(modificado(f));
        EXPECT_FALSE(f.gNoUpdate);
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_TRUE(f.BAlmacenar->isEnabled());
        EXPECT_FALSE(FDescItem::Default().gVal);
        EXPECT_TRUE(f.BSufijos->isEnabled());
        EXPECT_EQ(f.TInfo->currentIndex(), FItem::TabMontos);
        if (conSubitems) {
            // The header quantities and FOB follow the sub-items; the EAN codes are theirs.
            for (Entrel *campo : {f.AcCartuntdcl, f.AcQartuntdcl, f.AcQartuntest, f.AcMartfob})
                EXPECT_EQ(campo->typeUse(), Entrel::UseShown) << campo->objectName().toStdString();
            EXPECT_EQ(f.adcCodEAN->typeUse(), Entrel::UseNotApplicable);
        }
    }
}

// A valid stored item opens unchanged; the item row is read by its number, a Null column is
// an empty text or 0, and "0000" is no associated item.
TEST_P(FItemCargaTest, TheStoredStateDecidesWhetherTheItemOpensModified)
{
    // CARTETA alone decides whether the item opens as modified, while gNoUpdate needs both states
    // to be "V": a valid item without a valid budget is unmodified but can still be updated.
    const struct
    {
        const char *caso;
        const char *eta, *studev;
        bool noUpdate, modificado;
    } cases[] = {
        {"valid with a valid budget", "V", "V", true, false},
        {"valid, budget not valid", "V", "X", false, false},
        {"not validated", "X", "V", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // Each pass inserts the same number 0004, so the row of the pass before has to go first.
        db().Execute(QStringLiteral("DELETE FROM ART"));
        // Columns left out, such as the net weight and the use, stay Null; the checks below expect
        // them to read as 0 and as an empty text.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                    "CARTSTUDEV, NARTPRDFIN, IESPNCE, MARTFOB) "
                                    "VALUES (?, '0004', '0004', 'G', ?, ?, '0000', "
                                    "'8471.30.12.000B', 40)"),
                     {Id, QString::fromLatin1(c.eta), QString::fromLatin1(c.studev)});
        FItem &f = abre(1);
        m_dialogs->clear();
        tecleaCampo(f.AcNartext, QStringLiteral("4"));
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mostrados();
        EXPECT_EQ(f.gAraCall->Nart, u"0004");
        EXPECT_EQ(f.gNoUpdate, c.noUpdate);
        EXPECT_EQ(modificado(f), c.modificado);
        EXPECT_EQ(f.BOk->isEnabled(), !c.modificado);
        EXPECT_TRUE(f.BAlmacenar->isEnabled());
        EXPECT_TRUE(f.BPresup->isEnabled());
        EXPECT_EQ(f.LaCartetaDesc->text(), c.modificado ? u"No validado" : u"Válido");
        EXPECT_TRUE(f.AcNartprdfin->text().isEmpty());
        EXPECT_TRUE(f.AcQartkgrnet->value().toDecimal().isZero());
        EXPECT_TRUE(f.AcCartuso->text().isEmpty());
        EXPECT_EQ(f.AcMartfob->value().toDecimal(), Decimal(40));
        // Type "G" has neither description nor label, whatever rows there are.
        EXPECT_TRUE(FDescItem::Default().gDescArt.isEmpty());
        EXPECT_TRUE(f.AcCtc->text().isEmpty());
    }
}

// The stored FOB is checked as it is loaded: when it passes, the insurance, freight,
// adjustments and unit price shown are worked out again from it and the item is not changed;
// when it no longer passes (above the declaration's FOB), its message shows, the stored shares
// stay and the item is no longer valid.
TEST_P(FItemCargaTest, TheSharesAreWorkedOutAgainFromTheStoredFobThatPassesItsCheck)
{
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 1000, MDDTASS = 100, MDDTFLE = 50 "
                                "WHERE IDDT = ?"),
                 {Id});
    // The first case takes its share of the totals: 100 / 1000 = 0.1, so insurance is 10 and
    // freight 5, and the unit price is 100 / 4 = 25. In the second, 1200 is above 1000, so message
    // 2130 appears and the stored figures stay.
    const struct
    {
        const char *caso;
        const char *tipo;
        int fob;
        QList<int> mensajes;
        int seguro, flete;
        const char *unitario;
    } casos[] = {
        {"within the declaration's FOB", "G", 100, {}, 10, 5, "25"},
        {"above the declaration's FOB", "N", 1200, {2130}, 99, 98, "24.5"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        // The stored 99, 98 and 24.5 match no proration of these totals, which makes it visible
        // whether the load replaced them or left them alone.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                    "CARTSTUDEV, IESPNCE, MARTFOB, MARTASS, MARTFLE, MARTUNITAR, "
                                    "QARTUNTDCL) VALUES (?, '0001', '0001', ?, 'V', 'V', "
                                    "'8471.30.12.000B', ?, 99, 98, 24.5, 4)"),
                     {Id, QString::fromLatin1(c.tipo), c.fob});
        // Delete mode is enough here: the FOB check and the proration run on loading in this mode
        // too.
        FItem &f = abre(2);
        m_dialogs->clear();
        tecleaCampo(f.AcNartext, QStringLiteral("1"));
        EXPECT_EQ(mensajesMostrados(), c.mensajes);
        EXPECT_EQ(f.AcMartass->value().toDecimal(), Decimal(c.seguro));
        EXPECT_EQ(f.AcMartfle->value().toDecimal(), Decimal(c.flete));
        EXPECT_EQ(f.AcMartunitar->value().toDecimal(), decC(c.unitario));
        EXPECT_EQ(f.AcMartfob->isTextOk(), c.mensajes.isEmpty());
        EXPECT_EQ(modificado(f), !c.mensajes.isEmpty());
    }
}

// An unknown number is refused with 2010 and loads nothing; in delete mode a loaded item is
// only shown, with its type locked and the focus on "Aceptar".
TEST_P(FItemCargaTest, TheNumberFieldRefusesUnknownItemsAndOnlyShowsInDeleteMode)
{
    // Creates the row with typed number 7; the statement that follows fills in the columns the
    // load needs.
    item(QStringLiteral("0001"), 7);
    db().Execute(QStringLiteral("UPDATE ART SET IESPNCE = '8471.30.12.000B', CARTTYP = 'N', "
                                "MARTFOB = 50 WHERE IDDT = ?"),
                 {Id});
    FItem &f = abre(1);
    tecleaCampo(f.AcNartext, QStringLiteral("9"));
    EXPECT_EQ(mensajesMostrados(), QList<int>{2010});
    EXPECT_FALSE(f.AcNartext->isTextOk());
    EXPECT_TRUE(f.AcIespnce->text().isEmpty());

    // abre deletes the previous form, so f must not be used from here on.
    FItem &g = abre(2);
    m_dialogs->clear();
    tecleaCampo(g.AcNartext, QStringLiteral("7"));
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mostrados();
    EXPECT_EQ(g.AcIespnce->text(), u"8471.30.12.000B");
    EXPECT_EQ(g.AcCarttyp->typeUse(), Entrel::UseShown);
    EXPECT_TRUE(g.BOk->hasFocus());
    // Delete mode does not re-apply the position.
    EXPECT_TRUE(g.LaCartuntestDesc->text().isEmpty());
}

// A second item chosen on the same form keeps nothing of the first one's lists.
TEST_P(FItemCargaTest, ASecondItemKeepsNothingOfTheFirst)
{
    guarda(itemDorado(QStringLiteral("0001"), 7, true));
    if (HasFatalFailure())
        return;
    delete FItem::Cargada();
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                "CARTSTUDEV, IESPNCE) VALUES (?, '0002', '0008', 'G', 'V', 'V', "
                                "'8471.30.12.000B')"),
                 {Id});
    FItem &f = abre(2);
    tecleaCampo(f.AcNartext, QStringLiteral("7"));
    // Proves that the first item did load its sub-items; without it, the zero counts below could
    // pass for the wrong reason.
    ASSERT_EQ(f.LVSItem->topLevelItemCount(), 2);
    // The first item has no stored cancellations, so a row is added by hand to show that choosing
    // another item empties this list as well.
    new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("c")});
    tecleaCampo(f.AcNartext, QStringLiteral("8"));
    EXPECT_EQ(f.gAraCall->Nart, u"0002");
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 0);
    EXPECT_EQ(f.LVVen->topLevelItemCount(), 0);
    EXPECT_EQ(f.LVInfAd->topLevelItemCount(), 0);
    EXPECT_EQ(f.lstCancel->topLevelItemCount(), 0);
    EXPECT_TRUE(f.lblTOTFOB->text().isEmpty());
}

// Sub-items that cannot be read leave the item closed: no partial list to store back.
TEST_P(FItemCargaTest, SubItemsThatCannotBeReadKeepTheItemClosed)
{
    guarda(itemDorado(QStringLiteral("0001"), 7, true));
    if (HasFatalFailure())
        return;
    // The item's row can still be read, but without this table the reading of its sub-items fails.
    // The load must then show one message, refuse the number and leave the list empty.
    db().Execute(QStringLiteral("DROP TABLE DSN"));
    FItem &f = abre(1);
    m_dialogs->clear();
    tecleaCampo(f.AcNartext, QStringLiteral("7"));
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_FALSE(f.AcNartext->isTextOk());
    EXPECT_EQ(f.LVSItem->topLevelItemCount(), 0);
    EXPECT_FALSE(f.BInsSbt->isEnabled());
}

// Both number lists: every item (or only the final-product ones) by number, with position,
// state and external identifier.
TEST_P(FItemCargaTest, TheNumberListsShowTheDeclarationsItems)
{
    FItem &f = abre(1);
    // With no items stored the request gets no SQL, yet the columns are still described, so
    // headers and widths can be checked without opening a list.
    EntrelListRequest vacia;
    f.AcNartext_ListRequest(vacia);
    EXPECT_TRUE(vacia.sql.isEmpty());
    QStringList cabeceras;
    QList<int> anchos;
    for (const EntrelColumn &c : vacia.columns) {
        cabeceras << c.header;
        anchos << c.width;
    }
    EXPECT_EQ(cabeceras, (QStringList{u"Posición Arancelaria"_qs, u"Item"_qs,
                                      u"Estado del Item"_qs, u"Ident. Externo"_qs}));
    EXPECT_EQ(anchos, (QList<int>{2500, 1000, 2000, 2500}));

    // 0010 goes in before 0009, so the order expected below cannot come from the order of
    // insertion. An empty external identifier is stored as Null and shows as an empty last cell.
    for (const auto &[nart, nartext, tipo, eta, iext] :
         {std::tuple{"0002", "0010", "G", "V", "E2"}, std::tuple{"0001", "0009", "N", "X", ""},
          std::tuple{"0003", "0011", "G", "X", ""}})
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                    "CARTSTUDEV, IESPNCE, IEXT) VALUES (?, ?, ?, ?, ?, 'X', "
                                    "'0101.21.00.100W', ?)"),
                     {Id, QString::fromLatin1(nart), QString::fromLatin1(nartext), QString::fromLatin1(tipo),
                      QString::fromLatin1(eta),
                      *iext ? Value(QString::fromLatin1(iext)) : Value::null()});
    // The list opens on F4 and shows its rows; Escape closes it.
    auto filasDe = [&](Entrel *campo) {
        campo->SetFocus();
        QTest::keyClick(campo->lineEdit(), Qt::Key_F4);
        QStringList filas;
        // If no list opens, the result stays empty and the comparison fails instead of following a
        // null popup.
        if (campo->listPopup() && campo->listPopup()->isVisible()) {
            // This is a reference into the popup, so the rows are copied to strings before Escape
            // closes it.
            const EntrelRows &lista = campo->listPopup()->rows();
            for (const QStringList &fila : lista.rows)
                filas << fila.join(u'|');
            QTest::keyClick(campo->listPopup(), Qt::Key_Escape);
        }
        // Lets the events left by the closing popup run before the next field's list is opened.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return filas;
    };
    EXPECT_EQ(filasDe(f.AcNartext),
              (QStringList{u"0101.21.00.100W|0009|No validado|"_qs,
                           u"0101.21.00.100W|0010|Válido|E2"_qs,
                           u"0101.21.00.100W|0011|No validado|"_qs}));
    BMain::MuestraEstadoCampo(f.AcNartprdfin, QStringLiteral("F"));
    // Item 0009, of type N, drops out; the two of type G remain.
    EXPECT_EQ(filasDe(f.AcNartprdfin), (QStringList{u"0101.21.00.100W|0010|Válido|E2"_qs,
                                                     u"0101.21.00.100W|0011|No validado|"_qs}));
}

// The associated item: a final-product item of the declaration, looked up on four digits.
TEST_P(FItemCargaTest, TheAssociatedItemIsAFinalProductItem)
{
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP) VALUES "
                                "(?, '0007', '0007', 'G'), (?, '0008', '0008', 'N')"),
                 {Id, Id});
    FItem &f = form();
    // Item 8 exists but has type N, so it gets 2031; item 5 does not exist, so it gets 2030; item
    // 7 has type G and is accepted. Only the accepted number marks the item as modified.
    const struct
    {
        const char *numero;
        int mensaje; // 0: accepted
    } cases[] = {{"8", 2031}, {"5", 2030}, {"7", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numero);
        m_dialogs->clear();
        // The flag outlives a pass, so it is lowered before typing; otherwise an earlier change
        // could be taken for this one's.
        BatchFnc::MarcaItemModificado(false);
        tecleaCampo(f.AcNartprdfin, QLatin1String(c.numero));
        EXPECT_EQ(mensajesMostrados(), c.mensaje ? QList<int>{c.mensaje} : QList<int>{});
        EXPECT_EQ(f.AcNartprdfin->isTextOk(), c.mensaje == 0);
        EXPECT_EQ(modificado(f), c.mensaje == 0);
    }
}

// "..." shows the position's description, in blocks joined by line breaks.
TEST_P(FItemCargaTest, TheDescriptionButtonShowsThePositionsText)
{
    FItem &f = form();
    tecleaCampo(f.AcCarttyp, QStringLiteral("N"));
    tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12.000B"));
    ASSERT_TRUE(f.cmdDesc->isEnabled());
    QString mostrado;
    // The click below does not return while the modal window is open, so the handler has to be in
    // place beforehand. It reads the text and then closes the window, without which the test would
    // wait there.
    const WhenModal ventana([&](QWidget *w) {
        mostrado = w->findChild<QPlainTextEdit *>()->toPlainText();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(f.cmdDesc, Qt::LeftButton);
    EXPECT_EQ(mostrado, u"Máquinas ficticias de proceso de datos, portátiles");
}

// The item's own suffixes and description take the place of its sub-items: the question
// first; emptied sub-items always leave the item modified with its cancellations to check
// again, a chooser that hands back the suffixes the item had changes nothing.
TEST_P(FItemCargaTest, ItemSuffixesAndDescriptionReplaceTheSubItems)
{
    FItem &f = form();
    f.AcCarttyp->setValue(QStringLiteral("N"));
    f.AcIespnce->setValue(QStringLiteral("7777.10.20.300Q"));
    // The position was set with setValue and not typed, so the test itself sets the suffix flag
    // and enables the two buttons.
    f.gAraCall->PosTieneSuf = true;
    f.BSufijos->setEnabled(true);
    f.BDescMerca->setEnabled(true);
    QTreeWidgetItem *cancelacion = nullptr;
    // Puts the form back to a known state before each click: with or without one sub-item, one
    // cancellation marked as checked, and suffixes "QB01-". Clearing lstCancel deletes the old
    // row, so cancelacion is pointed at the new one each time.
    auto prepara = [&](bool conSubitems) {
        // A window closed before may have left another one active.
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.LVSItem->clear();
        f.lstCancel->clear();
        f.gCatalogo->Codigos().Limpia();
        f.gCatalogo->Productos().Limpia();
        if (conSubitems) {
            // Thirteen cells only: the description and label columns are left blank.
            subitem(f, {"10,0000", "2,00", "20,00", " ", "", "", "", "2", "", "", "QB01-", "S",
                        "7790001000012"});
            f.lblTOTFOB->setText(QStringLiteral("20,00"));
            f.gAraCall->CArtSBItem = QStringLiteral("S");
            // The sub-item's product, as the catalogue check keeps it.
            MavritProducto producto;
            producto.Codigo = QStringLiteral("7790001000012");
            f.gCatalogo->Productos().AgregaItem(producto);
            f.gCatalogo->Codigos().Agrega(producto.Codigo, QString());
        }
        cancelacion = new QTreeWidgetItem(f.lstCancel, QStringList{QStringLiteral("c")});
        cancelacion->setData(0, Qt::UserRole, Constantes::gSi);
        f.gAraCall->SufijosIng = QStringLiteral("QB01-");
        // Done last, so that neither changes nor messages from the preparation are counted as
        // effects of the click.
        BatchFnc::MarcaItemModificado(false);
        m_dialogs->clear();
    };
    auto cancelaVentana = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); };

    const struct
    {
        QPushButton *boton;
        const char16_t *pregunta;
    } botones[] = {
        {f.BSufijos, u"Si Ingresa sufijos de valor se borrarán los subitems ¿Desea Continuar?"},
        {f.BDescMerca,
         u"Si Ingresa Descripcion de la mercaderia, se borrarán los subitems ¿Desea Continuar?"},
    };
    for (const auto &[boton, pregunta] : botones) {
        SCOPED_TRACE(boton->objectName().toStdString());
        // No: nothing changes, the focus goes back to the button.
        prepara(true);
        // The answer is given before the click, because the question is asked and answered while
        // the click is still being handled.
        m_dialogs->answerMessage(Answer::No);
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, pregunta);
        EXPECT_EQ(m_dialogs->messages()[0].title, u"Sufijos de Valor");
        EXPECT_EQ(f.LVSItem->topLevelItemCount(), 1);
        EXPECT_EQ(f.lblTOTFOB->text(), u"20,00");
        EXPECT_EQ(f.gCatalogo->Productos().Cantidad(), 1);
        EXPECT_FALSE(modificado(f));
        EXPECT_TRUE(boton->hasFocus());

        // Yes, then the window cancelled: the sub-items are gone for good.
        prepara(true);
        m_dialogs->answerMessage(Answer::Yes);
        {
            // The inner block limits the handler to this one click, so it cannot act on a later
            // window.
            const WhenModal ventana(cancelaVentana);
            QTest::mouseClick(boton, Qt::LeftButton);
        }
        EXPECT_EQ(f.LVSItem->topLevelItemCount(), 0);
        EXPECT_TRUE(f.lblTOTFOB->text().isEmpty());
        // Nothing of the removed sub-items' products is left to store with the item.
        EXPECT_EQ(f.gCatalogo->Productos().Cantidad(), 0);
        EXPECT_EQ(f.gCatalogo->Codigos().Cantidad(), 0);
        EXPECT_EQ(f.gAraCall->CArtSBItem, Constantes::gNo);
        EXPECT_TRUE(modificado(f));
        // Going from gSi to gNo is what sends the cancellation back to be checked, since it was
        // checked against sub-items that no longer exist.
        EXPECT_EQ(cancelacion->data(0, Qt::UserRole).toString(), Constantes::gNo);
        // Cancelling the window keeps the item's own suffixes, although the sub-items are already
        // gone by then.
        EXPECT_EQ(f.gAraCall->SufijosIng, u"QB01-");
    }

    // No sub-items: the chooser at once; handing back the same suffixes changes nothing.
    prepara(false);
    {
        const WhenModal ventana(cancelaVentana);
        QTest::mouseClick(f.BSufijos, Qt::LeftButton);
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_FALSE(modificado(f));
    EXPECT_EQ(cancelacion->data(0, Qt::UserRole).toString(), Constantes::gSi);

    // Other suffixes chosen: modified, cancellations to check again.
    prepara(false);
    {
        const WhenModal ventana([&](QWidget *w) {
            // Clicks a button of the chooser by object name, and first fails with that name if it
            // is missing or disabled.
            auto pulsa = [w](const char *nombre) {
                auto *b = w->findChild<QPushButton *>(QLatin1String(nombre));
                ASSERT_TRUE(b && b->isEnabled()) << nombre;
                b->click();
            };
            auto *automatico = w->findChild<QTreeWidget *>(QStringLiteral("lstAuto"));
            pulsa("cmdAuto");
            // Works through the groups from the top. The loop ends because each choice takes the
            // first group out of the list; a choice that left it there would repeat for ever.
            while (automatico->topLevelItemCount() > 0) {
                const QString grupo = automatico->topLevelItem(0)->text(0);
                // A group that accepts "none" is skipped that way. Otherwise a value is needed: 3
                // for group ZE and VERDE for the others, queued before cmdSel asks for it.
                if (w->findChild<QPushButton *>(QStringLiteral("cmdNinguna"))->isEnabled()) {
                    pulsa("cmdNinguna");
                } else {
                    m_dialogs->answerInput(grupo == u"ZE" ? QStringLiteral("3")
                                                          : QStringLiteral("VERDE"));
                    pulsa("cmdSel");
                }
            }
            pulsa("cmdValid");
        });
        QTest::mouseClick(f.BSufijos, Qt::LeftButton);
    }
    // The exact text depends on the groups offered, so the check is that it is neither empty nor
    // the old "QB01-".
    EXPECT_NE(f.gAraCall->SufijosIng, u"QB01-");
    EXPECT_FALSE(f.gAraCall->SufijosIng.isEmpty());
    EXPECT_TRUE(modificado(f));
    EXPECT_EQ(cancelacion->data(0, Qt::UserRole).toString(), Constantes::gNo);
}

// The item-level suffix text normalised by the position's checker.
TEST_P(FItemCargaTest, SetSufijosNeedsAPositionWithSuffixes)
{
    // SetSufijos takes its text by reference and rewrites it. For a position without suffixes it
    // throws error 9020 and leaves the text empty, so the caller cannot go on with the rejected
    // suffixes.
    FItem &f = form();
    f.AcIespnce->setValue(QStringLiteral("7777.10.20.300Q"));
    f.gAraCall->PosTieneSuf = false;
    QString sufijos = QStringLiteral("QB01-");
    try {
        f.SetSufijos(sufijos);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 9020);
        EXPECT_EQ(e.source(), u"SetSufijos - FItem.SetSufijos");
    }
    EXPECT_TRUE(sufijos.isEmpty());

    f.gAraCall->PosTieneSuf = true;
    // The failed call emptied the variable, so it is filled again. The text is a series of groups
    // each closed by "-", some with a value in brackets, as in ZE(3).
    sufijos = QStringLiteral("QB01-QC00-AD(ROJO)-ZE(3)-");
    f.SetSufijos(sufijos);
    EXPECT_FALSE(sufijos.isEmpty());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

} // namespace
