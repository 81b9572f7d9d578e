/*
 * Runs the Catalogo calls that delete declarations and look up document codes against a test
 * database, then checks the returned values, the rows left behind and the message boxes raised.
 * The deletion tests fill DDT and its detail tables through addDeclaration and count what remains,
 * mostly through rowsOf, which takes its table and key names from Catalogo::ListaTablas. The
 * inserted rows and that list must therefore agree. The Catalogo calls take no connection
 * argument, so what a test sets up through db(), such as rows, a dropped table or the operation
 * date, reaches them as shared state.
 */
#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

class CatalogoDb : public DbTest
{
protected:
    // Only the value is bound. Table and column names cannot be parameters in SQL, so they are
    // pasted into the text and must come from fixed names or from ListaTablas.
    int count(const QString &table, const QString &column, const QString &value)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column),
                   {value}, rs);
        // COUNT(*) without GROUP BY gives one row even when nothing matches, so column 0 can be
        // read without testing for an empty result.
        return int(rs.value(0).toInt());
    }

    // A declaration with one row in every detail table.
    void addDeclaration(const QString &iddt, const QString &iddtext)
    {
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES (?, ?)"),
                     {iddt, iddtext});
        const QDate day(2024, 3, 15);
        const QString item = QStringLiteral("0001");
        // The first half of each pair is the table with its column list, the second the values in
        // the same order. The declaration identifier always comes first, although its column is
        // called IDDT, IBNF, ILIQ, IRVI and so on. A table added to ListaTablas for declarations
        // needs a row here too, and the totals of 28 in the tests then change.
        const QList<std::pair<QString, QList<Value>>> rows = {
            {QStringLiteral("ART (IDDT, NART)"), {iddt, item}},
            {QStringLiteral("BNF (IBNF, NART, CBNFTAX)"), {iddt, item, QStringLiteral("010")}},
            {QStringLiteral("BNC (IBNC, CBNCTAX)"), {iddt, QStringLiteral("010")}},
            {QStringLiteral("BUL (IDDT, NBULLIG)"), {iddt, 1}},
            {QStringLiteral("CPL (ICPL, NART, CCPL)"), {iddt, item, QStringLiteral("K")}},
            {QStringLiteral("DVD (IDVD, NART, CDVDDOC, LDVDREFDOC)"),
             {iddt, item, QStringLiteral("FAC"), QStringLiteral("A-1")}},
            {QStringLiteral("LCF (IDDT, ILCF)"), {iddt, QStringLiteral("1")}},
            {QStringLiteral("LGP (IDDT, CLGPGAR, CLGPMOT)"),
             {iddt, QStringLiteral("G1"), QStringLiteral("M")}},
            {QStringLiteral("LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL)"),
             {iddt, QStringLiteral("2024"), QStringLiteral("C"), QStringLiteral("M"),
              QStringLiteral("1")}},
            {QStringLiteral("LIQ (ILIQ)"), {iddt}},
            {QStringLiteral("LIT (ILIQ, CLITTAX, CLITTYP)"),
             {iddt, QStringLiteral("010"), QStringLiteral("P")}},
            {QStringLiteral("LQA (ILIQ, NART, CLQATAX, CLQATYP)"),
             {iddt, item, QStringLiteral("010"), QStringLiteral("P")}},
            {QStringLiteral("SRG (ISRG, NART, CSRG)"), {iddt, item, QStringLiteral("V")}},
            {QStringLiteral("SBT (IDDT, NART, ISBT)"), {iddt, item, QStringLiteral("0000")}},
            {QStringLiteral("SVL (IDDT, NART, CSVLSVL)"), {iddt, item, QStringLiteral("AA")}},
            {QStringLiteral("TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC)"),
             {iddt, QStringLiteral("80"), QStringLiteral("20123456786")}},
            {QStringLiteral("DSC (IDDT, NART, CDSCLIN)"), {iddt, item, QStringLiteral("00")}},
            {QStringLiteral("TPR (IDDT)"), {iddt}},
            {QStringLiteral("APT (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, CAPTTIP)"),
             {iddt, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("010"),
              QStringLiteral("P")}},
            {QStringLiteral("APL (ILIQ, CAPLCOM, NAPLCOM)"),
             {iddt, QStringLiteral("C"), QStringLiteral("1")}},
            {QStringLiteral("ARL (IRVI, NART)"), {iddt, item}},
            {QStringLiteral("CIB (IDDT)"), {iddt}},
            {QStringLiteral("DIB (IDDT, CDIBJURIS)"), {iddt, QStringLiteral("901")}},
            {QStringLiteral("DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU)"),
             {iddt, item, QStringLiteral("06001EC01000001X"), item, QStringLiteral("0000")}},
            {QStringLiteral("DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX, DDBKREG)"),
             {iddt, item, QStringLiteral("06001EC01000001X"), 1, 0, QStringLiteral("010"), day}},
            {QStringLiteral("TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, NTDBARTI, NTDBSBTI)"),
             {iddt, item, QStringLiteral("06001EC01000001X"), 1, 0}},
            {QStringLiteral("CDB (ICDB)"), {iddt}},
        };
        for (const auto &[into, values] : rows) {
            // One placeholder is made per value, so the column list and the values must have the
            // same length. ART has two values and becomes INSERT INTO ART (IDDT, NART) VALUES
            // (?,?).
            QStringList marks;
            for (qsizetype i = 0; i < values.size(); ++i)
                marks << QStringLiteral("?");
            db().Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(into, marks.join(u',')),
                         values);
        }
    }

    // Rows of a declaration over DDT and every detail table.
    int rowsOf(const QString &iddt)
    {
        QStringList tables;
        QStringList keys;
        // Kind 0 lists the 27 detail tables but not DDT, which is why DDT is counted separately
        // below. A declaration from addDeclaration gives 1 + 27 = 28.
        Catalogo::ListaTablas(tables, keys, 0);
        int total = count(QStringLiteral("DDT"), QStringLiteral("IDDT"), iddt);
        // The two lists run in parallel: keys[i] is the column of tables[i] that holds the
        // declaration identifier.
        for (qsizetype i = 0; i < tables.size(); ++i)
            total += count(tables[i], keys[i], iddt);
        return total;
    }

    // The two identifiers differ in a single digit of the counter, so a deletion that matched too
    // loosely would also change the count of the declaration meant to stay.
    const QString kept = QStringLiteral("24001IC04000002@");
    const QString gone = QStringLiteral("24001IC04000001@");
};
ZEL_DB_TEST_SUITE(CatalogoDb);

// Checks the names in ListaTablas against the real schema, since they are plain strings that the
// compiler cannot verify.
TEST_P(CatalogoDb, EveryDeclarationTableExistsWithItsKeyColumn)
{
    QStringList tables;
    QStringList keys;
    Catalogo::ListaTablas(tables, keys, 0);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QList<FieldInfo> columns = db().columns(tables[i]);
        // An empty column list stands for a missing table. The assertion ends the test there,
        // whereas a missing key column is only recorded and the loop goes on to the next table.
        ASSERT_FALSE(columns.isEmpty()) << tables[i].toStdString();
        // Letter case is ignored because database systems differ in the case in which they report
        // unquoted column names.
        const bool hasKey = std::any_of(columns.begin(), columns.end(), [&](const FieldInfo &f) {
            return f.name.compare(keys[i], Qt::CaseInsensitive) == 0;
        });
        EXPECT_TRUE(hasKey) << tables[i].toStdString() << "." << keys[i].toStdString();
    }
}

// Covers both ways to name a declaration: by its external number with an empty identifier, and by
// the identifier itself.
TEST_P(CatalogoDb, BorraDetalladoDeletesTheDeclarationEverywhere)
{
    addDeclaration(gone, QStringLiteral("24001IC04000001K"));
    addDeclaration(kept, QStringLiteral("24001IC04000002L"));
    // Proves that the rows exist before the deletion; without it, the later count of 0 could pass
    // on an empty database.
    ASSERT_EQ(rowsOf(gone), 28);

    const QString noIdentifier;
    EXPECT_TRUE(Catalogo::BorraDetallado(QStringLiteral("24001IC04000001K"), noIdentifier));
    EXPECT_EQ(rowsOf(gone), 0);
    EXPECT_EQ(rowsOf(kept), 28);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // With the identifier given, DDT is not searched by external number.
    EXPECT_TRUE(Catalogo::BorraDetallado(QStringLiteral("any"), kept));
    EXPECT_EQ(rowsOf(kept), 0);
}

// An unknown number answers false without a message box, unlike a database failure, which answers
// false and shows one.
TEST_P(CatalogoDb, BorraDetalladoOfAnUnknownNumberSaysNothing)
{
    addDeclaration(kept, QStringLiteral("24001IC04000002L"));
    EXPECT_FALSE(Catalogo::BorraDetallado(QStringLiteral("24001IC04000009Z"), QString()));
    // Pasted between quotes in a statement, this text would make the condition true for every row.
    // The false result and the 28 remaining rows show that it is compared as an ordinary value.
    EXPECT_FALSE(Catalogo::BorraDetallado(QStringLiteral("x' OR '1'='1"), QString()));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(rowsOf(kept), 28);
}

// The deletion is all or nothing: when one table fails, the rows already removed from the others
// must come back.
TEST_P(CatalogoDb, BorraDetalladoFailingHalfWayDeletesNothing)
{
    addDeclaration(kept, QStringLiteral("24001IC04000002L"));
    // A detail table that cannot be written makes the procedure fail after it has deleted
    // from the tables before it.
    db().Execute(QStringLiteral("DROP TABLE CIB"));
    EXPECT_FALSE(Catalogo::BorraDetallado(QString(), kept));
    const QList<Dialogs::MessageBox> shown = m_dialogs->messages();
    // Has to stop the test when it fails, because first() may not be called on an empty list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(shown.first().title, u"ZUR");
    // Only the separator is checked, so the test does not depend on the wording of the error.
    EXPECT_TRUE(shown.first().text.contains(QStringLiteral(" - ")))
        << shown.first().text.toStdString();
    // The tables are counted one by one because rowsOf would also query CIB, which no longer
    // exists. ART is the first entry of the list and CIB a later one, so its surviving row shows
    // that the earlier deletions were undone.
    EXPECT_EQ(count(QStringLiteral("CDB"), QStringLiteral("ICDB"), kept), 1);
    EXPECT_EQ(count(QStringLiteral("DDT"), QStringLiteral("IDDT"), kept), 1);
    EXPECT_EQ(count(QStringLiteral("ART"), QStringLiteral("IDDT"), kept), 1);
}

// The result tells whether the statement ran, not whether it removed anything: a value that
// matches no row still answers true.
TEST_P(CatalogoDb, BorraRegistrosBindsTheValue)
{
    addDeclaration(gone, QStringLiteral("24001IC04000001K"));
    addDeclaration(kept, QStringLiteral("24001IC04000002L"));
    EXPECT_TRUE(Catalogo::BorraRegistros(QStringLiteral("BUL"), QStringLiteral("IDDT"), gone));
    EXPECT_EQ(count(QStringLiteral("BUL"), QStringLiteral("IDDT"), gone), 0);
    EXPECT_EQ(count(QStringLiteral("BUL"), QStringLiteral("IDDT"), kept), 1);

    // A quote in the value is a value, not SQL: nothing matches, nothing else is touched.
    EXPECT_TRUE(Catalogo::BorraRegistros(QStringLiteral("LIQ"), QStringLiteral("ILIQ"),
                                         QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(count(QStringLiteral("LIQ"), QStringLiteral("ILIQ"), kept), 1);

    // Failures answer False and raise nothing.
    EXPECT_FALSE(Catalogo::BorraRegistros(QStringLiteral("NOTABLE"), QStringLiteral("IDDT"), kept));
    // The table name carries a second statement here. The call must fail as a whole and leave DDT
    // in place.
    EXPECT_FALSE(Catalogo::BorraRegistros(QStringLiteral("BUL; DROP TABLE DDT"),
                                          QStringLiteral("IDDT"), kept));
    EXPECT_TRUE(db().tableExists(QStringLiteral("DDT")));
}

// The lookup takes two steps. The option selects a PTR row of type CODDOC, whose CPTRNAT is then
// matched with CDOCINT in DOC, among the rows valid on the operation date. Option 1 leads to FAC
// and from there to 380.
TEST_P(CatalogoDb, ObtieneCodDocReadsTheDocumentValidAtTheOperationDate)
{
    // Option 3 has no entry, which sets up the case where the first step finds nothing.
    const struct
    {
        int option;
        const char *national;
    } ptr[] = {{1, "FAC"}, {2, "TIT"}, {4, "CI1"}, {5, "CAB"}, {6, "CI2"}, {7, "OLD"}};
    for (const auto &p : ptr)
        db().Execute(
            QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('CODDOC', ?, ?)"),
            {p.option, QString::fromLatin1(p.national)});
    // FAC has two periods that meet on 1 January 2020, so the date alone decides between 380 and
    // 999. OLD ends exactly on the operation date used first and shows that the end date is no
    // longer part of the period.
    const struct
    {
        const char *doc;
        const char *national;
        QDate from;
        QDate to;
    } docs[] = {
        {"380", "FAC", QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"999", "FAC", QDate(2010, 1, 1), QDate(2020, 1, 1)},
        {"705", "TIT", QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"861", "CI1", QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"862", "CAB", QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"863", "CI2", QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"100", "OLD", QDate(2010, 1, 1), QDate(2024, 3, 15)},
    };
    for (const auto &d : docs)
        db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(d.doc), d.from, d.to, QString::fromLatin1(d.national)});
    // Must be set before the lookups, which take no date argument and depend on this setting of
    // the connection.
    db().setOperDate(QStringLiteral("15/03/2024"));

    EXPECT_EQ(Catalogo::ObtieneCodDoc1(), u"380");
    EXPECT_EQ(Catalogo::ObtieneCodDoc2(), u"705");
    EXPECT_EQ(Catalogo::ObtieneCodDoc4(), u"861");
    EXPECT_EQ(Catalogo::ObtieneCodDoc5(), u"862");
    EXPECT_EQ(Catalogo::ObtieneCodDoc6(), u"863");
    EXPECT_EQ(Catalogo::ObtieneCodDoc(7), QString()) << "ends on the operation date";
    EXPECT_EQ(Catalogo::ObtieneCodDoc(3), QString()) << "no national code";

    // The same option now gives the older code, so a result must not be kept across a change of
    // the operation date.
    db().setOperDate(QStringLiteral("15/03/2015"));
    EXPECT_EQ(Catalogo::ObtieneCodDoc1(), u"999");
}

// The expected text comes from DBDate on the same connection, so the test does not fix any one
// database's date syntax.
TEST_P(CatalogoDb, FormateaValorSqlOfADateIsTheDateLiteral)
{
    for (int type : {AdType::Date, AdType::DBTime, AdType::DBTimeStamp}) {
        // Value and expected are separate variables, so that a rewrite of one argument cannot
        // alter the other side of the comparison.
        QString value = QStringLiteral("01/02/2003");
        QString expected = QStringLiteral("01/02/2003");
        EXPECT_EQ(UtilFnc::FormateaValorSQL(value, type), db().DBDate(expected)) << type;
    }
    // A yyyymmdd value is rewritten in the caller's variable too.
    QString value = QStringLiteral("20030201");
    // 20030201 is 1 February. Day and month are both valid as either, so swapping them would give
    // 02/01/2003, a real date that only this comparison exposes.
    QString expected = QStringLiteral("01/02/2003");
    EXPECT_EQ(UtilFnc::FormateaValorSQL(value, AdType::DBTimeStamp), db().DBDate(expected));
    EXPECT_EQ(value, u"01/02/2003");
}

} // namespace
