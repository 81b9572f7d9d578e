/*
 * Stores an item form through its four writers and reads the rows back with SQL: Actualiza_ART
 * writes the item row, and Actualiza_SRG, Actualiza_CPL and Actualiza_SBT write one row per entry
 * of the advantages, complementary data and sub-item lists. The tests start from formLleno, a
 * filled form in insert mode, and change what their case is about; values without a control on the
 * form travel in gAraCall. gModo decides whether Actualiza_ART inserts (0) or rewrites (1) the
 * row. The last tests pin down failure: a writer that throws takes back its own rows and leaves
 * the caller's transaction usable, and a caller's rollback takes back the rows of all the writers.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "Entrel.h"
#include "Quelob.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>
#include <QLabel>
#include <QTreeWidget>

#include <functional>

namespace {

// The parsed result is dereferenced unchecked, so the text must be a valid number with a dot as
// decimal sign. The sub-item columns below use the comma form instead and don't pass through here.
Decimal decW(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

class ItemWritersTest : public FItemFixture
{
protected:
    // The form of a new item "0001" with every field of the row filled.
    FItem &formLleno()
    {
        FItem &form = formConTipo(QStringLiteral("N"));
        // Insert mode; tests that rewrite a row set 1 after this call.
        form.gModo = 0;
        form.gAraCall->Nart = QStringLiteral("0001");
        form.AcNartext->setText(QStringLiteral("7"));
        form.AcIespnce->setValue(QStringLiteral("0101.21.00.100A"));
        form.AcIespnalgat->setValue(QStringLiteral("0101.21.00"));
        form.AcLista->setValue(QStringLiteral("L1"));
        form.AcCartuso->setValue(QStringLiteral("N"));
        form.AcQartkgrnet->setValue(decW("12.5"));
        form.AcCartpayori->setValue(QStringLiteral("203"));
        form.AcCartpayprc->setValue(QStringLiteral("204"));
        form.AcCartuntdcl->setValue(QStringLiteral("07"));
        // The amounts differ from one another (40, 41, 10, 20, 1 to 6), so a value that lands in a
        // neighbour's column shows up.
        form.AcQartuntdcl->setValue(decW("40"));
        form.AcQartuntest->setValue(decW("41"));
        form.AcMartfob->setValue(decW("1234.56"));
        form.AcMartass->setValue(decW("10"));
        form.AcMartfle->setValue(decW("20"));
        form.AcMartjuded->setValue(decW("1"));
        form.AcMartajuinc->setValue(decW("2"));
        // The FOB value over the declared quantity: 1234.56 / 40 = 30.864.
        form.AcMartunitar->setValue(decW("30.864"));
        form.AcMartpreofi->setValue(decW("3"));
        form.AcCartuntofi->setValue(QStringLiteral("DOL"));
        form.AcMartcoefic->setValue(decW("0.5"));
        form.AcMartinstmp->setValue(decW("4"));
        form.AcMartinscon->setValue(decW("5"));
        form.AcQartunde->setValue(decW("6"));
        // The two units reach the row from these labels, as CARTUNTEST "07" and CARTUNDE "10".
        form.LaCartuntestDesc->setText(QStringLiteral("07"));
        form.LaCartundeDesc->setText(QStringLiteral("10"));
        form.acCartPagReg->setValue(QStringLiteral("S"));
        form.acCartCalDst->setValue(QStringLiteral("N"));
        form.adcCodEAN->setValue(QStringLiteral("7790001000012"));
        return form;
    }

    // The recordset comes back on its first row, so callers read value() at once and use moveNext
    // for the rows after it.
    Recordset fila(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return rs;
    }

    // A missing row is reported with EXPECT and an empty recordset returned, since the ASSERT
    // macros can't be used in a function that gives back a value. Callers that read many columns
    // test eof first.
    Recordset art(const QString &nart = QStringLiteral("0001"))
    {
        Recordset rs = fila(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                            {Id, nart});
        EXPECT_FALSE(rs.eof()) << "no ART row " << nart.toStdString();
        return rs;
    }

    // The table name is put into the SQL text, because an identifier can't be bound like a value.
    int cuenta(const QString &table)
    {
        return int(fila(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table))
                       .value(QStringLiteral("N"))
                       .toInt());
    }

    // The tree given as parent takes the new row into its list and owns it. The code in column 0
    // is what ends up in CSRG.
    static void ventaja(FItem &form, const QString &codigo)
    {
        new QTreeWidgetItem(form.LVVen, {codigo, QStringLiteral("etiqueta")});
    }
    // Code and value are visible columns (CCPL and MCPL in the table), while the origin hides in
    // the user data of column 0 and is stored as ICPLDIF.
    static void complementario(FItem &form, const QString &codigo, const QString &valor,
                               const QString &origen)
    {
        auto *row = new QTreeWidgetItem(form.LVInfAd, {codigo, valor});
        row->setData(0, Qt::UserRole, origen);
    }
    // A sub-item row: columns 0 to 15 of the list.
    static void subitem(FItem &form, const QStringList &columnas)
    {
        // Filled before it joins the list, so that a list with sorting on places the finished row;
        // from then on the list owns it.
        auto *row = new QTreeWidgetItem;
        for (int i = 0; i < columnas.size(); ++i)
            row->setText(i, columnas.at(i));
        form.LVSItem->addTopLevelItem(row);
    }
    // Thirteen columns with amounts as the list shows them, a comma for the decimals. The fixed
    // amounts differ so that they can be told apart in SBT: 9,99 becomes MSBTFOBDOL, 3,00
    // QSBTUNTEST and 8,00 QSBTVALST. The EAN comes last, in column 12, and is empty unless given.
    static QStringList sbt(const QString &precio, const QString &cantidad, const QString &fob,
                           const QString &especifica, const QString &ean = QString())
    {
        return {precio, cantidad, fob, especifica, QStringLiteral("EXT1"), QStringLiteral("R1"),
                QStringLiteral("9,99"), QStringLiteral("3,00"), QStringLiteral("8,00"),
                QString(), QStringLiteral("AA(1)"), QStringLiteral("N"), ean};
    }
};
ZEL_DB_TEST_SUITE(ItemWritersTest);

TEST_P(ItemWritersTest, InsertWritesEveryColumnOfTheForm)
{
    FItem &form = formLleno();
    form.gAraCall->Documentos()->Agrega(QStringLiteral("DOC1"), QStringLiteral("SI"), QString());
    // One complementary row is enough to make ICPL point to the declaration; the advantages and
    // benefits stay empty, so ISRG and IBNF are expected as Null.
    complementario(form, QStringLiteral("C1"), QStringLiteral("X"), QStringLiteral("N"));
    // The quota and agreement pairs are tested side by side: Q1 and A1 are stored in NARTCUPO and
    // CARTCUPO, while a "0" in CupoL and CodAcu becomes Null in NARTOCUPO and CARTOCUPO.
    form.gAraCall->CupoV = QStringLiteral("Q1");
    form.gAraCall->CodAcuV = QStringLiteral("A1");
    form.gAraCall->CupoL = QStringLiteral("0");
    form.gAraCall->CodAcu = QStringLiteral("0");

    ASSERT_TRUE(form.Actualiza_ART());

    Recordset rs = art();
    ASSERT_FALSE(rs.eof());
    const struct
    {
        const char *columna;
        // The type of the expected value also picks the comparison in the loop below, so a number
        // has to be given as a Decimal and not as text.
        Value esperado;
    } cases[] = {
        {"NARTEXT", "7"},
        {"CARTTYP", "N"},
        {"NARTPRDFIN", Value::null()},
        {"IESPNCE", "0101.21.00.100A"},
        {"IESPNALGAT", "0101.21.00"},
        {"LISTA", "L1"},
        {"CARTETA", "X"},
        {"CARTUSO", "N"},
        {"QARTKGRNET", decW("12.5")},
        {"CARTPAYORI", "203"},
        {"CARTPAYPRC", "204"},
        {"CARTUNTDCL", "07"},
        {"QARTUNTDCL", decW("40")},
        {"QARTUNTEST", decW("41")},
        {"MARTFOB", decW("1234.56")},
        {"MARTASS", decW("10")},
        {"MARTFLE", decW("20")},
        {"MARTAJUDED", decW("1")},
        {"MARTAJUINC", decW("2")},
        {"MARTUNITAR", decW("30.864")},
        {"MARTPREOFI", decW("3")},
        {"CARTUNTOFI", "DOL"},
        {"MARTCOEFIC", decW("0.5")},
        {"MARTINSTMP", decW("4")},
        {"MARTINSCON", decW("5")},
        // No sub-items: the declared quantity is all available.
        {"QARTUNTDSP", decW("40")},
        {"CARTUNTEST", "07"},
        {"CARTSTUDEV", "X"},
        {"CARTUNDE", "10"},
        {"QARTDE", decW("6")},
        {"IDDT", Id},
        {"NART", "0001"},
        {"IDVD", Id},
        {"ICPL", Id},
        {"IBNF", Value::null()},
        {"ISRG", Value::null()},
        {"CARTPAGREG", "S"},
        {"CARTCALDST", "N"},
        {"CARTCODEAN", "7790001000012"},
        {"NARTCUPO", "Q1"},
        {"CARTCUPO", "A1"},
        {"NARTOCUPO", Value::null()},
        {"CARTOCUPO", Value::null()},
        // Written by other steps of the store, never here.
        {"NARTAPU", Value::null()},
        {"IEXT", Value::null()},
        {"MARTCANDOL", Value::null()},
    };
    for (const auto &c : cases) {
        const Value leido = rs.value(QLatin1String(c.columna));
        if (c.esperado.isNull())
            EXPECT_TRUE(leido.isNull()) << c.columna << " = "
                                        << UtilFnc::LeeCampoTexto(leido).toStdString();
        else if (c.esperado.type() == Value::Type::Text)
            EXPECT_EQ(leido.toText(), c.esperado.toText()) << c.columna;
        else
            EXPECT_EQ(leido.toDecimal(), c.esperado.toDecimal()) << c.columna;
    }
    // The writer also copies the stored item type into the calculation object.
    EXPECT_EQ(form.gAraCall->Carttyp, u"N");
}

// The null conversions and the columns that follow the form's lists.
TEST_P(ItemWritersTest, EmptyFieldsAndListsStoreNullsWhereTheRowSaysSo)
{
    const struct
    {
        const char *caso;
        // Changes one thing on the filled form; the column named next to it shows the effect.
        std::function<void(FItem &)> prepara;
        const char *columna;
        Value esperado;
    } cases[] = {
        {"EAN 0", [](FItem &f) { f.adcCodEAN->setValue(QStringLiteral("0")); }, "CARTCODEAN",
         Value::null()},
        {"EAN empty", [](FItem &f) { f.adcCodEAN->setText(QString()); }, "CARTCODEAN",
         Value::null()},
        {"associated item", [](FItem &f) { f.AcNartprdfin->setText(QStringLiteral("3")); },
         "NARTPRDFIN", "3"},
        {"empty unit labels stay texts",
         [](FItem &f) {
             // An empty label is stored as an empty text, unlike an empty EAN, which becomes Null.
             f.LaCartuntestDesc->clear();
             f.LaCartundeDesc->clear();
         },
         "CARTUNDE", ""},
        {"sub-items hold the quantity",
         [](FItem &f) {
             // One sub-item over the full 40 leaves nothing available: QARTUNTDSP is 0 here,
             // against 40 for the same form without sub-items.
             subitem(f, sbt(QStringLiteral("1,00"), QStringLiteral("40,00"),
                            QStringLiteral("40,00"), QStringLiteral(" ")));
         },
         "QARTUNTDSP", Decimal()},
        {"advantages", [](FItem &f) { ventaja(f, QStringLiteral("V1")); }, "ISRG", Id},
        {"benefits",
         [](FItem &f) {
             // A blank concept will do, since IBNF depends on the list having an entry.
             f.gAraCall->Beneficios()->AgregaItem(std::make_shared<QuelobConcepto>());
         },
         "IBNF", Id},
        {"agreement without quota",
         [](FItem &f) {
             // The agreement code is stored even when no quota goes with it.
             f.gAraCall->CupoV.clear();
             f.gAraCall->CodAcuV = QStringLiteral("A9");
         },
         "CARTCUPO", "A9"},
        {"agreement 0", [](FItem &f) { f.gAraCall->CodAcu = QStringLiteral("0"); }, "CARTOCUPO",
         Value::null()},
        // Amounts not typed are 0, not Null: an item sheet prints Null as asterisks, and the
        // central system hands 0 back to the reprint.
        {"inputs for consumption not typed", [](FItem &f) { f.AcMartinscon->setText(QString()); },
         "MARTINSCON", Decimal()},
        {"adjustment to include not typed", [](FItem &f) { f.AcMartajuinc->setText(QString()); },
         "MARTAJUINC", Decimal()},
        {"adjustment to deduct not typed", [](FItem &f) { f.AcMartjuded->setText(QString()); },
         "MARTAJUDED", Decimal()},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        FItem &form = formLleno();
        // Rows of earlier cases stay in ART and the form inserts, so a repeated number would be
        // refused. The padding gives "0001", "0002" and so on.
        const QString nart = QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'));
        form.gAraCall->Nart = nart;
        c.prepara(form);
        ASSERT_TRUE(form.Actualiza_ART());
        const Value leido = art(nart).value(QLatin1String(c.columna));
        // Null, zero and text are judged apart. The zero branch asks for not Null as well, because
        // telling a stored 0 from a Null is the point of the last three cases.
        if (c.esperado.isNull())
            EXPECT_TRUE(leido.isNull()) << UtilFnc::LeeCampoTexto(leido).toStdString();
        else if (c.esperado.type() == Value::Type::Decimal)
            EXPECT_TRUE(!leido.isNull() && leido.toDecimal().isZero())
                << (leido.isNull() ? "Null" : UtilFnc::LeeCampoTexto(leido).toStdString());
        else
            EXPECT_EQ(UtilFnc::LeeCampoTexto(leido), c.esperado.toText())
                << (leido.isNull() ? "Null" : "");
        // Closes the loaded form, so that the next case starts from a new one without the lists
        // and texts this case left.
        delete FItem::Cargada();
    }
}

TEST_P(ItemWritersTest, ModifyRewritesTheRowInPlaceAndKeepsWhatItDoesNotWrite)
{
    item(QStringLiteral("0001"), 7);
    // Four columns with different fates: NARTAPU and IEXT aren't written by the form and must
    // survive, CARTETA goes from "V" to "X", and CARTCUPO is overwritten.
    db().Execute(QStringLiteral("UPDATE ART SET NARTAPU = '0009', IEXT = 'E1', CARTETA = 'V', "
                                "CARTCUPO = 'OLD' WHERE IDDT = ? AND NART = '0001'"),
                 {Id});
    FItem &form = formLleno();
    form.gModo = 1;
    // Differs from the 1234.56 of formLleno, so the check proves that the value of this store
    // arrived.
    form.AcMartfob->setValue(decW("99.5"));

    ASSERT_TRUE(form.Actualiza_ART());

    EXPECT_EQ(cuenta(QStringLiteral("ART")), 1);
    Recordset rs = art();
    EXPECT_EQ(rs.value(QStringLiteral("MARTFOB")).toDecimal(),
              decW("99.5"));
    EXPECT_EQ(rs.value(QStringLiteral("NARTAPU")).toText(), u"0009");
    EXPECT_EQ(rs.value(QStringLiteral("IEXT")).toText(), u"E1");
    // A valid item becomes not validated on every store.
    EXPECT_EQ(rs.value(QStringLiteral("CARTETA")).toText(), u"X");
    EXPECT_EQ(rs.value(QStringLiteral("CARTSTUDEV")).toText(), u"X");
    // The form carries no agreement, and a rewrite stores that as Null instead of keeping "OLD".
    EXPECT_TRUE(rs.value(QStringLiteral("CARTCUPO")).isNull());
}

TEST_P(ItemWritersTest, ModifyOfAMissingRowAnswersFalseAndWritesNothing)
{
    FItem &form = formLleno();
    // No item was created first, so the rewrite finds no row. It answers false without throwing
    // and doesn't fall back to an insert.
    form.gModo = 1;
    EXPECT_FALSE(form.Actualiza_ART());
    EXPECT_EQ(cuenta(QStringLiteral("ART")), 0);
}

TEST_P(ItemWritersTest, ARefusedRowReachesTheCallerWithTheWritersName)
{
    item(QStringLiteral("0001"), 7);
    FItem &form = formLleno();
    form.gModo = 0; // the row exists already: the key is refused
    try {
        form.Actualiza_ART();
        FAIL() << "no error";
    } catch (const ZelError &e) {
        // The writer adds its name at the end of the source and keeps what stood before it, so the
        // place where the error arose can still be read.
        EXPECT_TRUE(e.source().endsWith(u" - FItem.Actualiza_ART")) << e.source().toStdString();
    }
    // The row made by item() has no IESPNCE and the form has one; still Null means the refused
    // insert didn't touch the existing row.
    EXPECT_TRUE(art().value(QStringLiteral("IESPNCE")).isNull());
}

// The tariff results of the calculation object reach the row, and the taxable-moment date is
// the one of the item type being stored: a type changed in modify mode changes it.
TEST_P(ItemWritersTest, TheRowCarriesTheResultsAndTheTaxableMomentOfTheStoredType)
{
    Constantes::gIstaActual = QStringLiteral("IC04");
    // A date far in the future can't be mistaken for the current day when it turns up in
    // DARTIMPONI.
    db().setOperDate(QStringLiteral("30/12/3000"));
    // Options 1 to 5 get the letters A to E, so option 2 is "B".
    for (int opcion = 1; opcion <= 5; ++opcion)
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                    "VALUES ('MMTIMP', ?, ?, 'x')"),
                     {opcion, QString(QChar(u'A' + opcion - 1))});
    // Type N: the operation date (option 2); type G: no date (option 1).
    for (const char *tipoRegla : {"NB", "GA"})
        db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, "
                                    "CSTRFECIMP) VALUES ('IC04', ?, ?, ?, ?)"),
                     {QString(QLatin1Char(tipoRegla[0])), Value(QDate(1995, 1, 1)),
                      Value(QDate(3999, 1, 1)), QString(QLatin1Char(tipoRegla[1]))});

    FItem &form = formLleno();
    CAraCall &ara = *form.gAraCall;
    ara.CArtPro = QStringLiteral("P");
    ara.QartValst = Value(decW("8.25"));
    ara.CArtVerif = QStringLiteral("V");
    ara.CArtRegla = QStringLiteral("R7");
    ara.ConvMARTFOB = Value(decW("1000.5"));
    ara.CArtNorma = QStringLiteral("NORMA");
    // Has one decimal more than the row keeps: 1100.456 is read back as 1100.46.
    ara.MArtBasImp = Value(decW("1100.456"));
    ara.CArtSBItem = QStringLiteral("S");
    ara.MArtMonDsp = Value(decW("77"));

    ASSERT_TRUE(form.Actualiza_ART());
    {
        // Kept in a block of its own, so that this recordset is gone before the same row is
        // rewritten.
        Recordset rs = art();
        EXPECT_EQ(rs.value(QStringLiteral("CARTPRO")).toText(), u"P");
        EXPECT_EQ(rs.value(QStringLiteral("QARTVALST")).toDecimal(), decW("8.25"));
        EXPECT_EQ(rs.value(QStringLiteral("CARTVERIF")).toText(), u"V");
        EXPECT_EQ(rs.value(QStringLiteral("CARTREGLA")).toText(), u"R7");
        EXPECT_EQ(rs.value(QStringLiteral("MARTFOBDOL")).toDecimal(), decW("1000.5"));
        EXPECT_EQ(rs.value(QStringLiteral("CARTNORMA")).toText(), u"NORMA");
        EXPECT_EQ(rs.value(QStringLiteral("MARTBASIMP")).toDecimal(), decW("1100.46"));
        EXPECT_EQ(rs.value(QStringLiteral("CARTSBITEM")).toText(), u"S");
        EXPECT_EQ(rs.value(QStringLiteral("MARTMONDSP")).toDecimal(), decW("77"));
        EXPECT_EQ(rs.value(QStringLiteral("DARTIMPONI")).toDateTime().date(), QDate(3000, 12, 30));
        // The copy leaves the writer's own columns alone.
        EXPECT_EQ(rs.value(QStringLiteral("MARTFOB")).toDecimal(), decW("1234.56"));
    }

    // The same row is stored again with only the type changed. Type G has no date, so the one from
    // the first store must be cleared both in the object and in the row.
    form.gModo = 1;
    form.AcCarttyp->setText(QStringLiteral("G"));
    ASSERT_TRUE(form.Actualiza_ART());
    EXPECT_EQ(ara.Carttyp, u"G");
    EXPECT_TRUE(ara.Dartimponi.isEmpty());
    Recordset rs = art();
    EXPECT_EQ(rs.value(QStringLiteral("CARTTYP")).toText(), u"G");
    EXPECT_TRUE(rs.value(QStringLiteral("DARTIMPONI")).isNull());
}

TEST_P(ItemWritersTest, AdvantagesAndComplementaryDataOneRowPerListRow)
{
    FItem &form = formLleno();
    // With sorting off the rows stay as added, V2 before V1 and ZB before ZA. The queries sort by
    // code, so the expected order below is that of the code and not of the list.
    form.LVVen->setSortingEnabled(false);
    form.LVInfAd->setSortingEnabled(false);
    ventaja(form, QStringLiteral("V2"));
    ventaja(form, QStringLiteral("V1"));
    complementario(form, QStringLiteral("ZB"), QStringLiteral("12.5"), QStringLiteral("N"));
    complementario(form, QStringLiteral("ZA"), QStringLiteral("SI"), QStringLiteral("D"));
    complementario(form, QStringLiteral("ZC"), QStringLiteral("AB"), QStringLiteral("S"));

    ASSERT_TRUE(form.Actualiza_SRG());
    ASSERT_TRUE(form.Actualiza_CPL());

    Recordset srg = fila(QStringLiteral("SELECT * FROM SRG ORDER BY CSRG"));
    ASSERT_EQ(srg.recordCount(), 2);
    EXPECT_EQ(srg.value(QStringLiteral("ISRG")).toText(), Id);
    EXPECT_EQ(srg.value(QStringLiteral("NART")).toText(), u"0001");
    EXPECT_EQ(srg.value(QStringLiteral("CSRG")).toText(), u"V1");

    Recordset cpl = fila(QStringLiteral("SELECT * FROM CPL ORDER BY CCPL"));
    ASSERT_EQ(cpl.recordCount(), 3);
    // In the order code, origin, value. The value is kept as the text of the list, so "12.5" and
    // "SI" share one column.
    const char *esperado[][3] = {{"ZA", "D", "SI"}, {"ZB", "N", "12.5"}, {"ZC", "S", "AB"}};
    for (const auto &e : esperado) {
        EXPECT_EQ(cpl.value(QStringLiteral("ICPL")).toText(), Id);
        EXPECT_EQ(cpl.value(QStringLiteral("CCPL")).toText(), QLatin1String(e[0]));
        EXPECT_EQ(cpl.value(QStringLiteral("ICPLDIF")).toText(), QLatin1String(e[1]));
        EXPECT_EQ(cpl.value(QStringLiteral("MCPL")).toText(), QLatin1String(e[2]));
        cpl.moveNext();
    }
}

TEST_P(ItemWritersTest, EmptyListsWriteNothing)
{
    FItem &form = formLleno();
    // Nothing to write counts as success, so a store with empty lists can go on. Counts can't be
    // negative, so a sum of 0 below means that all three tables are empty.
    EXPECT_TRUE(form.Actualiza_SRG());
    EXPECT_TRUE(form.Actualiza_CPL());
    EXPECT_TRUE(form.Actualiza_SBT());
    EXPECT_EQ(cuenta(QStringLiteral("SRG")) + cuenta(QStringLiteral("CPL")) +
                  cuenta(QStringLiteral("SBT")),
              0);
}

TEST_P(ItemWritersTest, SubItemsAreNumberedByTheirPlaceInTheList)
{
    FItem &form = formLleno();
    // Numbers come from the place in the list; sorting would move the rows and with them their
    // numbers.
    form.LVSItem->setSortingEnabled(false);
    form.gAraCall->SufijosIng = QStringLiteral("AA(1)");
    // Thousands point and decimal comma: "1.000,00" has to be stored as 1000 and "1.234,56" as
    // 1234.56.
    subitem(form, sbt(QStringLiteral("10,0000"), QStringLiteral("1.000,00"),
                      QStringLiteral("1.234,56"), QStringLiteral("2,50"),
                      QStringLiteral("7790001000012")));
    // The awkward row: a price that is no number, blank quantities and an EAN of "0".
    subitem(form, sbt(QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("3,00"),
                      QStringLiteral(" "), QStringLiteral("0")));
    subitem(form, sbt(QStringLiteral("1,00"), QStringLiteral("5,00"), QStringLiteral("5,00"),
                      QStringLiteral("1,00")));

    ASSERT_TRUE(form.Actualiza_SBT());

    Recordset rs = fila(QStringLiteral("SELECT * FROM SBT ORDER BY ISBT"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value(QStringLiteral("ISBT")).toText(), u"0001");
    EXPECT_EQ(rs.value(QStringLiteral("IDDT")).toText(), Id);
    EXPECT_EQ(rs.value(QStringLiteral("MSBTFOB")).toDecimal(),
              decW("1234.56"));
    EXPECT_EQ(rs.value(QStringLiteral("QSBTUNTDCL")).toDecimal(), Decimal(1000));
    // The available quantity of a new sub-item starts equal to its declared one.
    EXPECT_EQ(rs.value(QStringLiteral("QSBTUNTDSP")).toDecimal(), Decimal(1000));
    EXPECT_EQ(rs.value(QStringLiteral("MSBTUNITAR")).toDecimal(), Decimal(10));
    EXPECT_EQ(rs.value(QStringLiteral("ISBTREF")).toText(), u"R1");
    EXPECT_EQ(rs.value(QStringLiteral("MSBTFOBDOL")).toDecimal(),
              decW("9.99"));
    EXPECT_EQ(rs.value(QStringLiteral("QSBTVALST")).toDecimal(), Decimal(8));
    EXPECT_EQ(rs.value(QStringLiteral("QSBTUNTEST")).toDecimal(), Decimal(3));
    EXPECT_EQ(rs.value(QStringLiteral("CSBTSVL")).toText(), u"AA(1)");
    EXPECT_EQ(rs.value(QStringLiteral("QSBTDE")).toDecimal(),
              decW("2.5"));
    EXPECT_EQ(rs.value(QStringLiteral("CSBTCODEAN")).toText(), u"7790001000012");
    // The list has EXT1 in column 4, but this writer leaves IEXT alone.
    EXPECT_TRUE(rs.value(QStringLiteral("IEXT")).isNull());
    rs.moveNext();
    // Texts that are no numbers, and the blank of a missing specific quantity, are 0.
    EXPECT_EQ(rs.value(QStringLiteral("ISBT")).toText(), u"0002");
    EXPECT_TRUE(rs.value(QStringLiteral("MSBTUNITAR")).toDecimal().isZero());
    EXPECT_TRUE(rs.value(QStringLiteral("QSBTUNTDCL")).toDecimal().isZero());
    EXPECT_TRUE(rs.value(QStringLiteral("QSBTDE")).toDecimal().isZero());
    // Zero and Null mean different things here. The form has a specific quantity (6), so a blank
    // one in a sub-item is stored as 0; without one on the form the column is Null, as the next
    // test shows.
    EXPECT_FALSE(rs.value(QStringLiteral("QSBTDE")).isNull());
    // An EAN of "0" counts as none, as it does on the item row.
    EXPECT_TRUE(rs.value(QStringLiteral("CSBTCODEAN")).isNull());
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("ISBT")).toText(), u"0003");
    // The specific quantities travel per sub-item.
    EXPECT_TRUE(form.gAraCall->SufijosIng.isEmpty());

    // The second removed and the item stored again (its earlier rows cleared first): the
    // former third is now the second.
    db().Execute(QStringLiteral("DELETE FROM SBT"));
    // Taking a row out of the list hands it to the caller, who has to delete it. Index 1 is the
    // second row.
    delete form.LVSItem->takeTopLevelItem(1);
    ASSERT_TRUE(form.Actualiza_SBT());
    rs = fila(QStringLiteral("SELECT ISBT, MSBTUNITAR FROM SBT ORDER BY ISBT"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("ISBT")).toText(), u"0002");
    // The price tells which row this is: 1 belongs to the former third, while the first has 10.
    EXPECT_EQ(rs.value(QStringLiteral("MSBTUNITAR")).toDecimal(), Decimal(1));
}

TEST_P(ItemWritersTest, WithoutASpecificQuantityTheSubItemsHaveNone)
{
    FItem &form = formLleno();
    // Replaces the 6 of formLleno with zero. The sub-item still shows 1,00 in its own column, but
    // that is ignored and QSBTDE becomes Null.
    form.AcQartunde->setValue(Decimal());
    form.gAraCall->SufijosIng = QStringLiteral("AA(1)");
    subitem(form, sbt(QStringLiteral("1,00"), QStringLiteral("5,00"), QStringLiteral("5,00"),
                      QStringLiteral("1,00")));
    ASSERT_TRUE(form.Actualiza_SBT());
    EXPECT_TRUE(fila(QStringLiteral("SELECT QSBTDE FROM SBT")).value(0).isNull());
    // With no specific quantities on the sub-items, the suffix text stays with the item; in the
    // test above it was emptied.
    EXPECT_EQ(form.gAraCall->SufijosIng, u"AA(1)");
}

// A writer that fails leaves none of its rows, outside a transaction or inside the caller's,
// and the caller's transaction goes on.
TEST_P(ItemWritersTest, AFailedWriterLeavesNothingOfItsOwnAndTheCallerGoesOn)
{
    FItem &form = formLleno();
    form.LVVen->setSortingEnabled(false);
    ventaja(form, QStringLiteral("V1"));
    ventaja(form, QStringLiteral("V1")); // the same key twice
    try {
        form.Actualiza_SRG();
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - FItem.Actualiza_SRG")) << e.source().toStdString();
    }
    // The first V1 had no clash of its own, yet it is gone too: the writer stores all its rows or
    // none.
    EXPECT_EQ(cuenta(QStringLiteral("SRG")), 0);

    complementario(form, QStringLiteral("ZA"), QStringLiteral("1"), QStringLiteral("N"));
    // The list still holds V1 twice, so the second writer fails again, now between two that
    // succeed. It may undo its own rows only: a rollback of the whole transaction would take the
    // ART row with it.
    db().BeginTrans();
    ASSERT_TRUE(form.Actualiza_ART());
    EXPECT_THROW(form.Actualiza_SRG(), ZelError);
    ASSERT_TRUE(form.Actualiza_CPL());
    db().CommitTrans();
    EXPECT_EQ(cuenta(QStringLiteral("ART")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SRG")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("CPL")), 1);
}

// The store wraps the writers in one transaction: its rollback leaves no row of any of them.
TEST_P(ItemWritersTest, ACallersRollbackUndoesEveryWriter)
{
    // Stored before the transaction begins, under the number the second sub-item will get.
    db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, '0001', '0002')"),
                 {Id});
    FItem &form = formLleno();
    form.LVSItem->setSortingEnabled(false);
    ventaja(form, QStringLiteral("V1"));
    complementario(form, QStringLiteral("ZA"), QStringLiteral("1"), QStringLiteral("N"));
    subitem(form, sbt(QStringLiteral("1,00"), QStringLiteral("5,00"), QStringLiteral("5,00"),
                      QStringLiteral("1,00")));
    // Two sub-items are needed: the first takes "0001" and goes in, the second takes "0002" and
    // clashes.
    subitem(form, sbt(QStringLiteral("1,00"), QStringLiteral("5,00"), QStringLiteral("5,00"),
                      QStringLiteral("1,00")));

    db().BeginTrans();
    ASSERT_TRUE(form.Actualiza_ART());
    ASSERT_TRUE(form.Actualiza_SRG());
    ASSERT_TRUE(form.Actualiza_CPL());
    EXPECT_THROW(form.Actualiza_SBT(), ZelError); // "0002" is there already
    db().RollBackTrans();

    EXPECT_EQ(cuenta(QStringLiteral("ART")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SRG")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("CPL")), 0);
    // The one row left is the one stored at the start; the sub-item "0001" is gone.
    EXPECT_EQ(cuenta(QStringLiteral("SBT")), 1);
}

} // namespace
