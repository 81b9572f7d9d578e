// The header's rows as the store writes them: DDT, TPR, the child rows, the items' shares,
// and the one transaction around them.
#include "CaratulaDb.h"
#include "CaratulaGrabaDatos.h"
#include "EstadoDb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The store cuts this number into DDT columns by position: 05, 001, IC04, 000001 and @, that is 2
// + 3 + 4 + 6 + 1 = 16 characters. The first test checks each piece.
const QString Id = QStringLiteral("05001IC04000001@");

// Each test starts from a fresh database with the reference rows, and Id as the current
// declaration. The helpers read the tables back with plain SQL, so the store is checked by its
// rows and not by its own readers.
class CaratulaStoreTest : public CaratulaGrabaDbTest
{
protected:
    void SetUp() override
    {
        CaratulaGrabaDbTest::SetUp();
        Constantes::gIddtActual = Id;
    }

    // A complete new header with all three child lists filled. Each call returns a separate
    // object, so a test changes just the fields it is about. A test that stores the same
    // declaration over an existing row sets nueva to false first.
    static CaratulaDb::Cabecera cabecera()
    {
        CaratulaDb::Cabecera c;
        c.iddt = Id;
        c.nueva = true;
        c.ista = QStringLiteral("IC04");
        c.cddtprd = QStringLiteral("1");
        c.nddtimmioe = QStringLiteral("30701234568");
        c.lddtnomioe = QStringLiteral("ACME SA");
        c.cddtdevfob = QStringLiteral("DOL");
        c.mddtfob = Decimal::parseDot(QStringLiteral("1000.00")).value();
        c.cddtdevfle = QStringLiteral("DOL");
        // Zero freight and the zero day count below reach DDT as NULL, not as 0; the first test
        // expects exactly that.
        c.mddtfle = Decimal(0);
        c.qddtregsus = qint64(0);
        c.ajuinc = Decimal::parseDot(QStringLiteral("12.50")).value();
        c.presencia = Constantes::gSi;
        // The apostrophe in the second value would end an SQL literal if the text were pasted into
        // the statement; it has to come back unchanged.
        c.infComp = {{QStringLiteral("DATO1"), QStringLiteral("uno"), QStringLiteral("D")},
                     {QStringLiteral("DATO2"), QStringLiteral("d'os"), QStringLiteral("S")}};
        c.facturas = {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")};
        c.terceros = {{QStringLiteral("80"), QStringLiteral("20111111112"), QStringLiteral("PEREZ"),
                       QStringLiteral("Calle 1")}};
        return c;
    }

    // A column name cannot be a bound parameter, so it is placed in the SQL text; pass literals
    // from the tests here. The result goes through celdaDe, so a null reads as the text NULL and
    // an amount has two decimals.
    QString ddt(const char *columna)
    {
        const Value v = valorDe(
            db(),
            QStringLiteral("SELECT %1 FROM DDT WHERE IDDT = ?").arg(QString::fromLatin1(columna)),
            {Id});
        return celdaDe(v);
    }

    // Inserts an item directly, without the store. NARTEXT is padded to four digits, 9 becoming
    // 0009 and 10 becoming 0010, so that its text order is also its numeric order. An empty type
    // is stored as NULL.
    void item(const char *nart, int nartext, const char *tipo, const char *fob)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {Id, QString::fromLatin1(nart), QStringLiteral("%1").arg(nartext, 4, 10, QLatin1Char('0')),
                      *tipo ? Value(QString::fromLatin1(tipo)) : Value::null(),
                      Decimal::parseDot(QString::fromLatin1(fob)).value()});
    }

    // Rows come in NART order, which need not be the NARTEXT order that decides which item is the
    // last one.
    QStringList partes()
    {
        return filasDe(db(),
                       QStringLiteral("SELECT NART, MARTFLE, MARTASS FROM ART WHERE IDDT = ? "
                                      "ORDER BY NART"),
                       {Id});
    }
};
ZEL_DB_TEST_SUITE(CaratulaStoreTest);

TEST_P(CaratulaStoreTest, ANewHeaderGetsItsRowItsAdjustmentsAndItsLists)
{
    CaratulaDb::GrabaCaratula(cabecera());

    // Several of these values are not in cabecera(): the pieces of the number come from Id,
    // CDDTAGR equals Inicio::gCuit and DDDTOFICIA is the operation date set by the fixture. ICPL
    // and IDVD repeat Id because child rows were written for them. All values are compared as
    // text, with NULL spelled out.
    const struct
    {
        const char *columna;
        const char *esperado;
    } columnas[] = {
        {"IDDTEXT", "05001IC04000001@"},
        {"ISTA", "IC04"},
        {"CDDTEXE", "05"},
        {"CDDTBUR", "001"},
        {"CDDTTYPDEC", "IC04"},
        {"NDDTSEQ", "000001"},
        {"CDDTLTECLE", "@"},
        {"CDDTAGR", "20123456786"},
        {"DDDTOFICIA", "15/03/2005"},
        {"CDDTSTUDEV", "X"},
        {"CDDTSTUSGG", "X"},
        {"CDDTSTUBUL", "X"},
        {"CDDTGEN", "1"},
        {"CDDTIMPEXP", "I"},
        {"IDAL", "NULL"},
        {"MDDTFLE", "NULL"},
        {"QDDTREGSUS", "NULL"},
        {"MDDTFOB", "1000.00"},
        {"LDDTNOMIOE", "ACME SA"},
        {"ICPL", "05001IC04000001@"},
        {"IDVD", "05001IC04000001@"},
        {"IRVI", "NULL"},
        {"CDDTCIRVIS", "NULL"},
    };
    for (const auto &c : columnas)
        EXPECT_EQ(ddt(c.columna), QString::fromLatin1(c.esperado)) << c.columna;

    // The header gives just the 12.50 of ajuinc, so the other two columns stay NULL.
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT MTPRAJUINC, MTPRAJUDED, ITIT FROM TPR "
                                     "WHERE IDDT = ?"),
                      {Id}),
              QStringList{QStringLiteral("12.50|NULL|NULL")});
    // The header's own complementary rows carry item number 0000. The ORDER BY is needed because
    // SQL promises no row order without it.
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT CCPL, MCPL, ICPLDIF FROM CPL WHERE ICPL = ? "
                                     "AND NART = '0000' ORDER BY CCPL"),
                      {Id}),
              (QStringList{QStringLiteral("DATO1|uno|D"), QStringLiteral("DATO2|d'os|S")}));
    // Each invoice becomes one FAC row, with the S of presencia repeated in every row.
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD "
                                     "WHERE IDVD = ? ORDER BY LDVDREFDOC"),
                      {Id}),
              (QStringList{QStringLiteral("FAC|S|A-1"), QStringLiteral("FAC|S|A-2"),
                           QStringLiteral("FAC|S|A-3")}));
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, LTRCDOMIC "
                                     "FROM TRC WHERE IDDT = ?"),
                      {Id}),
              QStringList{QStringLiteral("80|20111111112|PEREZ|Calle 1")});

    // Reading back gives what was written.
    EXPECT_EQ(CaratulaDb::LeeInfComp(Id).size(), 2);
    EXPECT_EQ(CaratulaDb::LeeFacturas(Id).size(), 3);
    // Has to stop the test when the list is empty, since first() on the next line needs an
    // element.
    ASSERT_EQ(CaratulaDb::LeeTerceros(Id).size(), 1);
    EXPECT_EQ(CaratulaDb::LeeTerceros(Id).first().domicilio, QStringLiteral("Calle 1"));
}

// Stores three times: as new, again with a deposit number, and again without one. Between the
// first two, rows and columns are changed by hand to tell what the store rewrites from what it
// leaves alone.
TEST_P(CaratulaStoreTest, StoringAgainRewritesTheListsAndKeepsOtherDocuments)
{
    CaratulaDb::GrabaCaratula(cabecera());
    // This row has the same IDVD and item number as the invoices, so the document code alone keeps
    // it from being replaced along with them.
    db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, LDVDREFDOC) "
                                "VALUES (?, '0000', 'CERT', 'S', 'C-1')"),
                 {Id});
    db().Execute(QStringLiteral("UPDATE TPR SET ITIT = 'T1' WHERE IDDT = ?"), {Id});
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUBUL = 'V', IRVI = 'R' WHERE IDDT = ?"),
                 {Id});

    CaratulaDb::Cabecera c = cabecera();
    c.nueva = false;
    c.cddtstubul = QStringLiteral("V");
    // infComp still holds its two entries; this flag alone keeps them out of CPL and turns the
    // ICPL of the header back to NULL.
    c.infCompHabilitada = false; // the list still shows rows, but keeps none
    // The three invoice references are also still in c, but with N the store writes a single FAC
    // row with an empty reference instead of three rows.
    c.presencia = Constantes::gNo;
    c.terceros.clear();
    c.idal = QStringLiteral("05001AL01000002@");
    CaratulaDb::GrabaCaratula(c);

    EXPECT_EQ(ddt("ICPL"), QStringLiteral("NULL")) << "no complementary row was written";
    EXPECT_EQ(ddt("CDDTSTUBUL"), QStringLiteral("V")) << "an open declaration keeps it";
    EXPECT_EQ(ddt("IRVI"), QStringLiteral("NULL"));
    EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT * FROM CPL WHERE ICPL = ?"), {Id}).isEmpty());
    EXPECT_EQ(filasDe(db(),
                      QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD "
                                     "WHERE IDVD = ? ORDER BY CDVDDOC"),
                      {Id}),
              (QStringList{QStringLiteral("CERT|S|C-1"), QStringLiteral("FAC|N|")}));
    EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT * FROM TRC WHERE IDDT = ?"), {Id}).isEmpty());
    EXPECT_EQ(valorDe(db(), QStringLiteral("SELECT ITIT FROM TPR WHERE IDDT = ?"), {Id}).toText(),
              QStringLiteral("T1"))
        << "a deposit keeps the transport title";

    // Without a deposit the transport title is cleared: the T1 that survived the previous store
    // becomes NULL.
    c.idal = Value();
    CaratulaDb::GrabaCaratula(c);
    EXPECT_TRUE(
        valorDe(db(), QStringLiteral("SELECT ITIT FROM TPR WHERE IDDT = ?"), {Id}).isNull());
}

// The packages go when the deposit changes from 02 to 03. They stay when 02 is stored again, and
// also when 03 gives way to no deposit at all.
TEST_P(CaratulaStoreTest, AnotherDepositTakesThePackagesAlong)
{
    CaratulaDb::Cabecera c = cabecera();
    c.idal = QStringLiteral("05001AL01000002@");
    CaratulaDb::GrabaCaratula(c);
    c.nueva = false;
    // Deletes before inserting, so there is exactly one package row before a store whatever the
    // previous step left.
    const auto bultos = [&] {
        db().Execute(QStringLiteral("DELETE FROM BUL WHERE IDDT = ?"), {Id});
        db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG) VALUES (?, 1)"), {Id});
    };
    const auto quedan = [&] {
        return filasDe(db(), QStringLiteral("SELECT NBULLIG FROM BUL WHERE IDDT = ?"), {Id}).size();
    };

    bultos();
    CaratulaDb::GrabaCaratula(c);
    EXPECT_EQ(quedan(), 1) << "same deposit";
    c.idal = QStringLiteral("05001AL01000003@");
    CaratulaDb::GrabaCaratula(c);
    EXPECT_EQ(quedan(), 0) << "another deposit";
    // The store just above removed the row; without putting it back, the last count would be 0 for
    // the wrong reason.
    bultos();
    c.idal = Value();
    CaratulaDb::GrabaCaratula(c);
    EXPECT_EQ(quedan(), 1) << "no deposit";
}

// A failure in the last child table leaves everything as it was before the store began: the
// header, its other child rows, the items' shares and states, the gross income and the
// liquidation that the accept would have removed.
TEST_P(CaratulaStoreTest, AFailingChildRowRollsTheWholeStoreBack)
{
    // This store succeeds and sets the state to return to. The rows added below are ones the
    // second store would change or remove.
    CaratulaDb::GrabaCaratula(cabecera());
    item("0001", 1, "A", "1000.00");
    // V and 7 differ from the X and 100.00 that a successful store writes, so a partly undone
    // store would show up in the comparison.
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V', MARTFLE = 7"));
    db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, 'V')"), {Id});
    db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS) VALUES (?, '901')"), {Id});
    db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, ILIQEXT) VALUES (?, ?)"), {Id, Id});
    // Puts the rows of nine tables into one flat list, so a single comparison covers them all. No
    // WHERE is needed, as Id is the only declaration here; the lists with several rows are sorted
    // to make both snapshots comparable.
    const auto foto = [&] {
        QStringList todo;
        for (const char *sql :
             {"SELECT NDDTIMMIOE, MDDTFLE, ICPL FROM DDT",
              "SELECT CCPL, MCPL FROM CPL ORDER BY CCPL",
              "SELECT LDVDREFDOC FROM DVD ORDER BY LDVDREFDOC", "SELECT CTRCNUMDOC FROM TRC",
              "SELECT MARTFLE, CARTETA, CARTSTUDEV FROM ART", "SELECT CCIBSTUIB FROM CIB",
              "SELECT CDIBJURIS FROM DIB", "SELECT ILIQ FROM LIQ", "SELECT MTPRAJUINC FROM TPR"})
            todo << filasDe(db(), QString::fromLatin1(sql));
        return todo;
    };
    const QStringList antes = foto();

    // The changes reach different tables: importer and freight in DDT, freight shares in ART, the
    // code in CPL and the adjustment in TPR. Work done before the failing row would therefore be
    // visible if it were kept.
    CaratulaDb::Cabecera c = cabecera();
    c.nueva = false;
    c.nddtimmioe = QStringLiteral("30712345094");
    c.mddtfle = Decimal(100);
    c.infComp = {{QStringLiteral("DATO9"), QStringLiteral("nueve"), QString()}};
    c.ajuinc = Value();
    // The same third party twice, told apart only by letter case, which the key ignores.
    c.terceros = {
        {QStringLiteral("cu"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B")},
        {QStringLiteral("CU"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B")}};
    c.borraIngBrutos = true;
    c.invalidaDependientes = true;
    EXPECT_THROW(CaratulaDb::GrabaCaratula(c), ZelError);
    // The store has to end its transaction before the error leaves it; the repeat below runs on
    // the same connection and needs one of its own.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(foto(), antes);

    // Without the fault the same store goes through, with everything it implies.
    c.terceros.removeLast();
    CaratulaDb::GrabaCaratula(c);
    EXPECT_EQ(ddt("NDDTIMMIOE"), QStringLiteral("30712345094"));
    // The one item has the whole FOB of 1000.00, so it gets 100 * 1000 / 1000 = 100.00 of freight
    // in place of the 7, and both of its states drop from V to X.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT MARTFLE, CARTETA, CARTSTUDEV FROM ART")),
              QStringList{QStringLiteral("100.00|X|X")});
    // With both flags set, removal wins over marking: the CIB row is gone and not left with an X.
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CCIBSTUIB FROM CIB")), QStringList());
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDIBJURIS FROM DIB")), QStringList());
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT ILIQ FROM LIQ")), QStringList());
}

// The two flags of a re-accept each do their own part: another importer takes the gross
// income away; a changed header of the same importer invalidates the gross income, the items
// and the liquidation but keeps the gross-income rows.
TEST_P(CaratulaStoreTest, EachInvalidationFlagDoesItsOwnPart)
{
    // The four lists are the rows expected after the second store; an empty list means the table
    // has no rows left. In art, the pair is CARTETA and CARTSTUDEV.
    const struct
    {
        const char *caso;
        bool borraIngBrutos, invalida;
        QStringList cib, dib, art, liq;
    } cases[] = {
        {"unchanged", false, false, {"V"}, {"901"}, {"V|V"}, {Id}},
        {"changed, same importer", false, true, {"X"}, {"901"}, {"X|X"}, {}},
        {"another importer, unchanged", true, false, {}, {}, {"V|V"}, {Id}},
        {"another importer, changed", true, true, {}, {}, {"X|X"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // DDT is emptied so that cabecera() can be stored as new again, the other tables so that
        // each round starts from a single row made by hand.
        for (const char *tabla : {"DDT", "ART", "CIB", "DIB", "LIQ"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        CaratulaDb::GrabaCaratula(cabecera());
        item("0001", 1, "A", "1000.00");
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V', CARTSTUDEV = 'V'"));
        db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, 'V')"), {Id});
        db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS) VALUES (?, '901')"), {Id});
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, ILIQEXT) VALUES (?, ?)"), {Id, Id});

        // The second header has the same data as the first, importer included, even in the cases
        // named for another importer. The outcome thus depends on the flags the caller sets, not
        // on a comparison made by the store.
        CaratulaDb::Cabecera cabeceraOtraVez = cabecera();
        cabeceraOtraVez.nueva = false;
        cabeceraOtraVez.borraIngBrutos = c.borraIngBrutos;
        cabeceraOtraVez.invalidaDependientes = c.invalida;
        CaratulaDb::GrabaCaratula(cabeceraOtraVez);

        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CCIBSTUIB FROM CIB")), c.cib);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDIBJURIS FROM DIB")), c.dib);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART")), c.art);
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT ILIQ FROM LIQ")), c.liq);
    }
}

// Each child list is written by its own procedure, whose name the error carries to the user
// (after the store's): a key given twice fails there and the store keeps nothing.
TEST_P(CaratulaStoreTest, AFailingChildListIsNamedInTheError)
{
    // Each case repeats the first entry of one list and leaves the other two valid, so the error
    // can come from just one of the procedures.
    const struct
    {
        const char *procedimiento;
        std::function<void(CaratulaDb::Cabecera &)> duplica;
    } casos[] = {
        {"FCaratula.ActualizaInfCompDDT",
         [](CaratulaDb::Cabecera &c) { c.infComp.append(c.infComp.first()); }},
        {"FCaratula.ActualizaFacturas",
         [](CaratulaDb::Cabecera &c) { c.facturas.append(c.facturas.first()); }},
        {"FCaratula.ActualizaTerceros",
         [](CaratulaDb::Cabecera &c) { c.terceros.append(c.terceros.first()); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.procedimiento);
        CaratulaDb::Cabecera c = cabecera();
        caso.duplica(c);
        try {
            CaratulaDb::GrabaCaratula(c);
            ADD_FAILURE() << "stored";
        } catch (const ZelError &e) {
            // The source is a chain joined by " - " with the innermost name first. The test fixes
            // its end, for example " - FCaratula.ActualizaFacturas - FCaratula.ChangeCaratula",
            // and requires something before it without saying what.
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - ") +
                                            QString::fromLatin1(caso.procedimiento) +
                                            QStringLiteral(" - FCaratula.ChangeCaratula")))
                << e.source().toStdString();
        }
        EXPECT_FALSE(db().inTransaction());
        // The header was new, so a full rollback leaves these tables empty. That also lets the
        // next case store the same Id as new without any cleaning.
        for (const char *tabla : {"DDT", "CPL", "DVD", "TRC", "TPR"})
            EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT * FROM ") + QLatin1String(tabla))
                            .isEmpty())
                << tabla;
    }
}

// One case of the spreading. Amounts are texts with a decimal point, parsed into Decimal so that
// no binary rounding enters the expected cents.
struct Reparto
{
    const char *caso;
    const char *fob, *flete, *seguro;
    std::vector<std::tuple<const char *, int, const char *, const char *>>
        items;            // NART, NARTEXT, type, FOB
    QStringList esperado; // NART|freight|insurance
};

// An item's share is the amount times its FOB over the header's FOB, rounded to two decimals. In
// the first case 100 * 333.33 / 1000 gives 33.33 and the other item 66.67, which already make
// 100.00. In the second, three shares of 33.33 make 99.99, so the last item gets 33.34. A header
// FOB of 0 cannot be divided by: shares are 0.00 and no remainder is handed out.
TEST_P(CaratulaStoreTest, FreightAndInsuranceAreSpreadOverTheItems)
{
    // Items adding to 299 against 300 get no correction, so 33.00 stays. With 100.04 the third
    // share is 33.3467, rounded to 33.35; the shares make 100.01 and are left so. With external
    // numbers 10, 9 and 8 the cent goes to item 0001, although it is first by NART. A type G item
    // still receives its own share, 100 * 100 / 200 = 50.00.
    const Reparto casos[] = {
        {"shares that add up stay",
         "1000.00",
         "100.00",
         "10.00",
         {{"0001", 1, "A", "333.33"}, {"0002", 2, "A", "666.67"}},
         {"0001|33.33|3.33", "0002|66.67|6.67"}},
        {"the last item takes the remainder",
         "300.00",
         "100.00",
         "0",
         {{"0001", 1, "A", "100.00"}, {"0002", 2, "A", "100.00"}, {"0003", 3, "A", "100.00"}},
         {"0001|33.33|0.00", "0002|33.33|0.00", "0003|33.34|0.00"}},
        {"a header without FOB gives nothing",
         "0",
         "100.00",
         "10.00",
         {{"0001", 1, "A", "100.00"}},
         {"0001|0.00|0.00"}},
        {"items that do not add up keep their shares",
         "300.00",
         "100.00",
         "0",
         {{"0001", 1, "A", "100.00"}, {"0002", 2, "A", "100.00"}, {"0003", 3, "A", "99.00"}},
         {"0001|33.33|0.00", "0002|33.33|0.00", "0003|33.00|0.00"}},
        {"a difference in the second decimal counts as equal",
         "300.00",
         "100.00",
         "0",
         {{"0001", 1, "A", "100.00"}, {"0002", 2, "A", "100.00"}, {"0003", 3, "A", "100.04"}},
         {"0001|33.33|0.00", "0002|33.33|0.00", "0003|33.35|0.00"}},
        {"the last item is the highest external number",
         "300.00",
         "100.00",
         "0",
         {{"0001", 10, "A", "100.00"}, {"0002", 9, "A", "100.00"}, {"0003", 8, "A", "100.00"}},
         {"0001|33.34|0.00", "0002|33.33|0.00", "0003|33.33|0.00"}},
        {"type G stays out of the sums",
         "200.00",
         "100.00",
         "0",
         {{"0001", 1, "G", "100.00"}, {"0002", 2, "A", "100.00"}},
         {"0001|50.00|0.00", "0002|50.00|0.00"}},
    };
    for (const Reparto &c : casos) {
        // Each case needs an empty ART, since partes() returns every item of Id and the last item
        // is chosen among them.
        db().Execute(QStringLiteral("DELETE FROM ART"));
        for (const auto &[nart, nartext, tipo, fob] : c.items)
            item(nart, nartext, tipo, fob);
        const auto dec = [](const char *t) {
            return Decimal::parseDot(QString::fromLatin1(t)).value();
        };
        // Called directly with the header's amounts as arguments; no header is stored in this
        // test. An insurance of 0 is written to the items as 0.00, not as NULL.
        EXPECT_TRUE(CaratulaDb::ProrrateaFobItem(Id, dec(c.fob), dec(c.flete), dec(c.seguro)));
        EXPECT_EQ(partes(), c.esperado) << c.caso;
    }
    // Having nothing to spread over counts as success, not as an error.
    db().Execute(QStringLiteral("DELETE FROM ART"));
    EXPECT_TRUE(CaratulaDb::ProrrateaFobItem(Id, Decimal(1), Decimal(1), Decimal(1)))
        << "a declaration without items";
}

TEST_P(CaratulaStoreTest, TheGeneralBudgetStateCarriesItsMark)
{
    // The state is changed on a stored row, so the header has to exist first.
    CaratulaDb::GrabaCaratula(cabecera());
    CaratulaDb::ActualizaEstadoDDT(Id, true);
    // Joins two columns to check both at once: V is the state and H the mark that goes with it.
    EXPECT_EQ(ddt("CDDTSTUDEV") + ddt("CDDTCIRCAR"), QStringLiteral("VH"));
    CaratulaDb::ActualizaEstadoDDT(Id, false);
    EXPECT_EQ(ddt("CDDTSTUDEV"), QStringLiteral("X"));
    // Going back to invalid also takes the mark away; an empty text and a NULL are both accepted
    // as no mark.
    EXPECT_TRUE(ddt("CDDTCIRCAR") == u"" || ddt("CDDTCIRCAR") == u"NULL");
    EXPECT_TRUE(CaratulaDb::EsTransito(QStringLiteral("TRAN")));
    EXPECT_FALSE(CaratulaDb::EsTransito(QStringLiteral("M30")));
}

} // namespace
