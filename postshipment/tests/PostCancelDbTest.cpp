// The stores of a post-shipment item's cancellation lines (DCN with the drawback rows DBK and
// TDB) and of its locally bought inputs (AFI): the item's rows replaced whole, or not at all.
#include "PostCancelDb.h"

#include "DbTest.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace postcanceldb {

// Runs the stores of PostCancelDb against a database and reads the tables back as text. SetUp
// seeds one row per table for items 0001 and 0002 of the same declaration. Most tests then store
// to 0002 and compare whole row lists, so a leftover, missing or altered row shows up, while 0001
// proves that the delete is limited to one item. The stores also depend on state outside their
// arguments: the globals and the PTR rows that SetUp fills have to be in place before the first
// call.
const QString Iddt = QStringLiteral("23001EC01900702@");
// SetUp puts this value in Constantes::gIddtActual, and the tests expect it in ITDBEXTE. It
// differs from Iddt, the key of the stored rows, so a mix-up of the two would fail the comparison.
const QString Externo = QStringLiteral("23001EC01000702R");

// A list line: declaration, item, sub-item, position, quantity, drawback flag, the two taxes
// and the import declaration; the other columns as the form leaves them.
QStringList linea(const QString &decl, const QString &item, const QString &sub, bool dbk,
                  const QString &tax1 = {}, const QString &monto1 = {}, const QString &tax2 = {},
                  const QString &monto2 = {})
{
    // Columns 9, 16 and 17 are never assigned and stay null strings.
    QStringList l(21);
    l[0] = decl;
    l[1] = item;
    l[2] = sub;
    // The drawback rows are expected with the shorter 4501.10.00, the first ten characters of this
    // value.
    l[3] = QStringLiteral("4501.10.00.000A");
    // Quantities are text with a decimal comma; this one reads back as 12,5, without the trailing
    // zeros.
    l[4] = QStringLiteral("12,500000");
    l[5] = QStringLiteral("EXP1");
    l[6] = QStringLiteral("3");
    l[7] = QStringLiteral("0,5");
    l[8] = QStringLiteral("N");
    l[10] = dbk ? QStringLiteral("S") : QStringLiteral("N");
    l[11] = dbk ? QStringLiteral("24001IC04900101@") : QString();
    // A tax left out stays a null code and amount, which is how a test asks for a drawback line
    // with one tax only.
    l[12] = tax1;
    l[13] = monto1;
    l[14] = tax2;
    l[15] = monto2;
    l[18] = QStringLiteral("1,25");
    l[19] = QStringLiteral("2,50");
    l[20] = dbk ? QString() : QStringLiteral("0");
    return l;
}

// Fixture for the tests below: it seeds the tables, and its helpers turn each row into one string,
// so an expectation can be written as a plain list.
class PostCancelDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gIddtActual = Externo;
        // The natures given here come back in the stored rows: C in CDCNETA of DCN and P in
        // CTDBETA of TDB. The first element spells out std::pair so that the second can be a bare
        // brace list.
        for (const auto &[ctpt, nat] : {std::pair{"TIPECA", "C"}, {"ETADBK", "P"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, 1, ?)"),
                         {QString::fromLatin1(ctpt), QString::fromLatin1(nat)});
        // Rows of an earlier store, of this item and of the next one.
        for (const char *nart : {"0001", "0002"}) {
            db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU) "
                                        "VALUES (?, ?, '24001IT14000102Y', '1', '1', 80)"),
                         {Iddt, QString::fromLatin1(nart)});
            db().Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX, MDBKTAX) "
                                        "VALUES (?, ?, '23001IT14000077B', 1, 1, '630', 4)"),
                         {Iddt, QString::fromLatin1(nart)});
            db().Execute(QStringLiteral("INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, NTDBARTI, NTDBSBTI) "
                                        "VALUES (?, ?, '23001IT14000077B', 1, 1)"),
                         {Iddt, QString::fromLatin1(nart)});
            db().Execute(QStringLiteral("INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC) "
                                        "VALUES (?, ?, 'F-1', '30709998885', '4501.10.00', 5)"),
                         {Iddt, QString::fromLatin1(nart)});
        }
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early. Clearing the global keeps this
        // declaration from reaching later tests in the same process; gSi and gNo keep their
        // values.
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // Binds Iddt first and the item second, so the SQL needs exactly two placeholders in that
    // order. The result is compared as an ordered list, so the query also needs an ORDER BY that
    // settles the order of its rows.
    QStringList filas(const QString &sql, const QString &nart = QStringLiteral("0002"))
    {
        Recordset rs;
        db().GetRs(sql, {Iddt, nart}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            // Null becomes empty text, so a null column and an empty one look the same in the
            // result, while a stored zero still shows as 0.
            for (int c = 0; c < rs.fieldCount(); ++c)
                celdas << (rs.value(c).isNull() ? QString() : rs.value(c).toText());
            out << celdas.join(u'|');
        }
        return out;
    }

    // Sorting by declaration alone is enough while each list stored uses a declaration once; two
    // lines of the same declaration would need a further sort column.
    QStringList dcn(const QString &nart = QStringLiteral("0002"))
    {
        return filas(QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU, CDCNETA, NDCNORDEN, "
                                    "CDCNRESOL, CDCNNCM, IDCNCTC, NDCNVER, QETI, QIIM FROM DCN "
                                    "WHERE IDCN = ? AND NDCNART = ? ORDER BY IDCNAPU"),
                     nart);
    }
    // The tax code is part of the sort because one declaration can give two rows, such as 630 and
    // 632.
    QStringList dbk(const QString &nart = QStringLiteral("0002"))
    {
        return filas(QStringLiteral("SELECT IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX, MDBKTAX, CDBKNCM FROM DBK "
                                    "WHERE IDBK = ? AND NDBKARTE = ? ORDER BY IDBKAPU, CDBKTAX"),
                     nart);
    }
    QStringList tdb(const QString &nart = QStringLiteral("0002"))
    {
        return filas(QStringLiteral("SELECT ITDBEXTE, ITDBEXTI, ITDBIDDTI, QTDB, MTDBDER, MTDBEST, CTDBETA, "
                                    "CTDBUMME, QTDBDCLE, CTDBPOSE FROM TDB WHERE ITDBIDDTE = ? AND "
                                    "NTDBARTE = ? ORDER BY ITDBEXTI"),
                     nart);
    }

    // The 07 and the 100 are expected unchanged in CTDBUMME and QTDBDCLE of each TDB row.
    const PostCancelDb::ItemDbk m_item{QStringLiteral("07"), Decimal(100),
                                       QStringLiteral("4501.10.00.000A")};
};
ZEL_DB_TEST_SUITE(PostCancelDbTest);

// The list replaces the item's rows: an ordinary line carries the certificate, a drawback line
// does not and gets one DBK row per tax code present and one TDB row marked with the permit.
TEST_P(PostCancelDbTest, ListReplacesTheItemsRows)
{
    // Three cases in one list: an ordinary line, a drawback line with both taxes, and one with
    // only the second tax.
    const QList<QStringList> lista{
        linea(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"), QStringLiteral("0001"), false),
        linea(QStringLiteral("24001IT14000102Y"), QStringLiteral("0001"), QStringLiteral("0001"), true,
              QStringLiteral("630"), QStringLiteral("6,25"), QStringLiteral("632"), QStringLiteral("2,50")),
        linea(QStringLiteral("24001IT14000103Z"), QStringLiteral("0002"), QStringLiteral("0001"), true,
              QString(), QString(), QStringLiteral("632"), QStringLiteral("1,00"))};
    ASSERT_TRUE(PostCancelDb::GrabaCancelaciones(Iddt, QStringLiteral("0002"), lista,
                                                 QStringLiteral("CTC00000000010"), 2, m_item));
    // Certificate and version 2 go to the first row only, though the call passes them once for the
    // whole list.
    EXPECT_EQ(dcn(), (QStringList{
                         "24001IC04000101S|0001|0001|12,5|C|3|0,5|N|CTC00000000010|2|1,25|2,5",
                         "24001IT14000102Y|0001|0001|12,5|C|3|0,5|N|||1,25|2,5",
                         "24001IT14000103Z|0002|0001|12,5|C|3|0,5|N|||1,25|2,5"}));
    // Two taxes and then one give three rows. The item and sub-item, 0001 in the list, read back
    // as the number 1 here, whereas DCN keeps the text 0001.
    EXPECT_EQ(dbk(), (QStringList{"24001IT14000102Y|1|1|630|6,25|4501.10.00",
                                  "24001IT14000102Y|1|1|632|2,5|4501.10.00",
                                  "24001IT14000103Z|2|1|632|1|4501.10.00"}));
    // The two amounts share one row: 6,25 and 2,5 for the first line. For the second, the absent
    // first tax is stored as 0 and not as null, hence 0|1.
    EXPECT_EQ(tdb(), (QStringList{
                         "23001EC01000702R|24001IT14000102Y|24001IC04900101@|12,5|6,25|2,5|P|07|100|4501.10.00",
                         "23001EC01000702R|24001IT14000103Z|24001IC04900101@|12,5|0|1|P|07|100|4501.10.00"}));
    EXPECT_EQ(dcn(QStringLiteral("0001")).size(), 1) << "the other item's rows stay";
    EXPECT_EQ(dbk(QStringLiteral("0001")).size(), 1);
    EXPECT_EQ(tdb(QStringLiteral("0001")).size(), 1);
}

// Without a certificate an ordinary line leaves its certificate columns empty; an empty list
// deletes the item's rows and writes none.
TEST_P(PostCancelDbTest, WithoutCertificateAndEmptyList)
{
    ASSERT_TRUE(PostCancelDb::GrabaCancelaciones(
        Iddt, QStringLiteral("0002"),
        {linea(QStringLiteral("24001IC04000101S"), QStringLiteral("0001"), QStringLiteral("0001"), false)},
        QString(), 0, m_item));
    // The version passed is 0, yet its column reads back empty, not 0.
    EXPECT_EQ(dcn(), QStringList{"24001IC04000101S|0001|0001|12,5|C|3|0,5|N|||1,25|2,5"});
    ASSERT_TRUE(PostCancelDb::GrabaCancelaciones(Iddt, QStringLiteral("0002"), {}, QString(), 0, m_item));
    EXPECT_TRUE(dcn().isEmpty());
    EXPECT_TRUE(dbk().isEmpty());
    EXPECT_TRUE(tdb().isEmpty());
}

// A drawback row that cannot be written (the second drawback line repeats the first's key)
// answers False and leaves the item's earlier rows as they were; so does a line whose item
// is not a number.
TEST_P(PostCancelDbTest, FailedDrawbackRowLeavesTheEarlierRows)
{
    // SetUp left one row in each table, so these snapshots are not empty and a lost delete
    // rollback would be noticed.
    const QStringList antesDcn = dcn(), antesDbk = dbk(), antesTdb = tdb();
    const QStringList dbk1 = linea(QStringLiteral("24001IT14000102Y"), QStringLiteral("0001"),
                                   QStringLiteral("0001"), true, QStringLiteral("630"),
                                   QStringLiteral("6,25"));
    QStringList repetida = dbk1;
    // Only the quantity changes; declaration, item, sub-item and tax 630 stay equal, so the two
    // lines collide in the drawback tables.
    repetida[4] = QStringLiteral("1,000000");
    ASSERT_FALSE(PostCancelDb::GrabaCancelaciones(Iddt, QStringLiteral("0002"), {dbk1, repetida},
                                                  QString(), 0, m_item));
    // DCN is compared as well, since the failure in a drawback table must also undo the
    // cancellation lines.
    EXPECT_EQ(dcn(), antesDcn);
    EXPECT_EQ(dbk(), antesDbk);
    EXPECT_EQ(tdb(), antesTdb);

    QStringList malItem = dbk1;
    // The hexadecimal form must be refused, not read as 1. This failure arrives as an exception,
    // whereas the repeated key answers False, so a caller has to handle both. The valid ordinary
    // line ahead of it would show up in DCN if the store were left half done.
    malItem[1] = QStringLiteral("0x1");
    EXPECT_ANY_THROW(PostCancelDb::GrabaCancelaciones(Iddt, QStringLiteral("0002"),
                                                      {linea(QStringLiteral("24001IC04000101S"),
                                                             QStringLiteral("0001"),
                                                             QStringLiteral("0001"), false),
                                                       malItem},
                                                      QString(), 0, m_item));
    EXPECT_EQ(dcn(), antesDcn);
    EXPECT_EQ(dbk(), antesDbk);
    EXPECT_EQ(tdb(), antesTdb);
}

// The inputs replace the item's AFI rows; one invoice may bring two inputs of different
// positions.
TEST_P(PostCancelDbTest, LocalInputsReplaceTheItemsRows)
{
    // Each input gives invoice, seller, position and quantity. In the quantity the point groups
    // thousands and the comma marks decimals, so 1.234,50 reads back as 1234,5.
    PostCancelDb::GrabaInsumosPlaza(
        Iddt, QStringLiteral("0002"),
        {{QStringLiteral("F-9"), QStringLiteral("30709998885"), QStringLiteral("4501.10.00"), QStringLiteral("1.234,50")},
         {QStringLiteral("F-9"), QStringLiteral("30709998885"), QStringLiteral("3901.10.00"), QStringLiteral("2,00")}});
    const QString sql = QStringLiteral("SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? "
                                       "AND NART = ? ORDER BY CAFIPARA");
    // Sorted by position, so the second input comes first.
    EXPECT_EQ(filas(sql), (QStringList{"F-9|30709998885|3901.10.00|2", "F-9|30709998885|4501.10.00|1234,5"}));
    EXPECT_EQ(filas(sql, QStringLiteral("0001")).size(), 1);
    // A row that cannot be written keeps the earlier ones.
    EXPECT_ANY_THROW(PostCancelDb::GrabaInsumosPlaza(
        Iddt, QStringLiteral("0002"),
        {{QStringLiteral("F-1"), QStringLiteral("30709998885"), QStringLiteral("4501.10.00"), QStringLiteral("1")},
         {QStringLiteral("F-1"), QStringLiteral("30709998885"), QStringLiteral("4501.10.00"), QStringLiteral("2")}}));
    // The two F-9 rows of the first store are still there: the refused pair, equal in all but
    // quantity, neither deleted them nor left its own first row.
    EXPECT_EQ(filas(sql).size(), 2);
    PostCancelDb::GrabaInsumosPlaza(Iddt, QStringLiteral("0002"), {});
    EXPECT_TRUE(filas(sql).isEmpty());
}

// The advantage is looked up by item as well as by declaration and code: the single SRG row
// belongs to 0001, so the same question about 0002 answers false.
TEST_P(PostCancelDbTest, AdvantageOfTheItem)
{
    db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', 'NOCANCDIT')"), {Iddt});
    EXPECT_TRUE(PostCancelDb::TieneVentaja(Iddt, QStringLiteral("0001"), QStringLiteral("NOCANCDIT")));
    EXPECT_FALSE(PostCancelDb::TieneVentaja(Iddt, QStringLiteral("0002"), QStringLiteral("NOCANCDIT")));
}

} // namespace postcanceldb
