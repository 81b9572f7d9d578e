/*
 * Checks the BMain helpers in three groups: pure text helpers, the deletion of two work files, and
 * look-ups in a database filled by the fixture. Much of the traffic goes through the global fields
 * of Constantes: a test sets a folder or an office code there, calls BMain, and reads the outcome
 * from the same fields, from the disk or from the tables. The database fixture fixes the operation
 * date and the office before a test body runs, because the look-ups depend on both. Its rows are
 * chosen so that one falls on each side of a validity limit.
 */
#include "BMainLookups.h"
#include "DbTest.h"
#include "Globals.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

TEST(BMainHelpers, BuscaValorClave)
{
    // UMM stands twice, with 07 and with 99, and another key lies between them. A container that
    // holds one value per key could not carry this case, so the pairs have to stay an ordered
    // list.
    const BMain::ParesClaveValor pares = {
        {QStringLiteral("UMM"), QStringLiteral("07")},
        {QStringLiteral("SUFV"), QStringLiteral("AA(1)")},
        {QStringLiteral("UMM"), QStringLiteral("99")},
        {QStringLiteral("MyM"), QStringLiteral("S")},
    };
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        {"UMM", "07"},                                // the first of two pairs with the key
        {"SUFV", "AA(1)"}, {"MyM", "S"}, {"MYM", ""}, // keys compare with case
        {"UDE", ""},                                  // missing
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BMain::BuscaValorClave(pares, QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.key;
    // An empty list answers like a missing key. QString compares null and empty as equal, so a
    // caller cannot tell a key that is absent from one whose value is empty.
    EXPECT_EQ(BMain::BuscaValorClave({}, QStringLiteral("UMM")), QString());
}

TEST(BMainHelpers, QuitaBarrasFecha)
{
    // Only the bars go; the fields stay in the order day, month, year. 15/03/2005 gives 15032005,
    // which therefore does not sort by date.
    EXPECT_EQ(BMain::QuitaBarrasFecha(QStringLiteral("15/03/2005")), u"15032005");
    EXPECT_EQ(BMain::QuitaBarrasFecha(QStringLiteral("30/12/3000")), u"30123000");
}

class BMainWorkFiles : public ZelTest
{
protected:
    // Leaves a file of one byte, replacing what was there; the destructor of QFile closes it
    // before the caller goes on. The folder has to exist already. A failed assertion here ends
    // this helper only, and the calling test continues.
    static void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

TEST_F(BMainWorkFiles, CompletesThePathsAndDeletesWhatExists)
{
    const QString folder = tempPath(QStringLiteral("work/"));
    touch(folder + QStringLiteral("BATCHLOG.LOG"));
    // Both fields go in as a folder and come out as the full path of a file, so one call changes
    // what the next would start from. Only BATCHLOG.LOG exists here, which also covers the case of
    // one file present and the other absent.
    Constantes::gArchivoBatchLog = folder;
    Constantes::gArchivoPresupDoc = folder;
    BMain::BorraArchivosTrabajo();
    EXPECT_EQ(Constantes::gArchivoBatchLog, folder + QStringLiteral("BATCHLOG.LOG"));
    EXPECT_EQ(Constantes::gArchivoPresupDoc, folder + QStringLiteral("PRESUPDOC.ZEL"));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog));

    // Neither file there: nothing to delete, no failure.
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("work"));
    // The call above left full file names in both fields, so they are set to the folder again,
    // this time without the closing bar. The path that comes out must be the same as with it.
    Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("work"));
    EXPECT_NO_THROW(BMain::BorraArchivosTrabajo());
    EXPECT_EQ(Constantes::gArchivoPresupDoc, folder + QStringLiteral("PRESUPDOC.ZEL"));
}

TEST_F(BMainWorkFiles, EmptyFolderMeansTheWorkFolder)
{
    // The setting "EXE" of the fixture names the work folder.
    touch(tempPath(QStringLiteral("work/PRESUPDOC.ZEL")));
    // This test sets neither field and so needs both empty at its start; a folder left there by
    // another test would send the call elsewhere.
    BMain::BorraArchivosTrabajo();
    EXPECT_EQ(Constantes::gArchivoBatchLog, tempPath(QStringLiteral("work/BATCHLOG.LOG")));
    EXPECT_EQ(Constantes::gArchivoPresupDoc, tempPath(QStringLiteral("work/PRESUPDOC.ZEL")));
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoPresupDoc));
}

TEST_F(BMainWorkFiles, AFileThatCannotBeDeletedReachesTheCaller)
{
    // A folder in the place of the file cannot be removed as a file, also by root.
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("work/BATCHLOG.LOG/inner"))));
    // The inner folder also keeps BATCHLOG.LOG from being empty. A missing file is no failure, but
    // one that is there and resists deletion must arrive as a ZelError.
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("work/"));
    EXPECT_THROW(BMain::BorraArchivosTrabajo(), ZelError);
}

} // namespace

namespace {

class BMainDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base ends only the base's own SetUp, so it has to be
        // asked for here before db() is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/03/2005"));
        Constantes::gAduana = QStringLiteral("073");
        const QString valid = QStringLiteral("2000-01-01 00:00:00");
        const QString until = QStringLiteral("2010-01-01 00:00:00");
        const QString expired = QStringLiteral("2005-03-15 00:00:00"); // valid-to is exclusive
        // With the operation date 15/03/2005, 900 is valid, 901 ends at the first moment of that
        // very day and is already out, and 903 begins one day later. 902 is valid but has a null
        // description, which must read as an empty text.
        for (const QList<Value> &row : QList<QList<Value>>{
                 {QStringLiteral("900"), valid, until, QStringLiteral("ADUANA PRUEBA")},
                 {QStringLiteral("901"), valid, expired, QStringLiteral("VENCIDA")},
                 {QStringLiteral("902"), valid, until, Value::null()},
                 {QStringLiteral("903"), QStringLiteral("2005-03-16 00:00:00"), until,
                  QStringLiteral("FUTURA")}})
            db().Execute(QStringLiteral(
                             "INSERT INTO BUR (CBUR, DBUREFF, DBURFIN, LBUR) VALUES (?, ?, ?, ?)"),
                         row);
        // Only D1 meets both conditions, office 073 and a validity that covers the operation date.
        // D2 fails on the office alone and D3 on the date alone.
        for (const QList<Value> &row :
             QList<QList<Value>>{{QStringLiteral("073"), QStringLiteral("D1"), valid, until,
                                  QStringLiteral("DEPOSITO UNO")},
                                 {QStringLiteral("001"), QStringLiteral("D2"), valid, until,
                                  QStringLiteral("OTRA ADUANA")},
                                 {QStringLiteral("073"), QStringLiteral("D3"), valid, expired,
                                  QStringLiteral("VENCIDO")}})
            db().Execute(
                QStringLiteral("INSERT INTO MAG (CMAGCODBUR, CMAG, DMAGEFF, DMAGFIN, LMAG) "
                               "VALUES (?, ?, ?, ?, ?)"),
                row);
        db().Execute(
            QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYNAT) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("200"), valid, until, QStringLiteral("ARGENTINA")});
        db().Execute(
            QStringLiteral("INSERT INTO TAX (ctax, dtaxeff, dtaxfin, ltaxabr) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("010"), valid, until, QStringLiteral("DIM")});
    }
    void addPtr(const QString &ctpt, int aptr, const QString &nat)
    {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                     {ctpt, aptr, nat});
    }
    QStringList column(const QString &sql)
    {
        Recordset rs;
        QStringList out;
        db().GetRs(sql, rs);
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }
};
ZEL_DB_TEST_SUITE(BMainDbTest);

TEST_P(BMainDbTest, DescriptionsAtTheOperationDate)
{
    // The look-ups are wrapped in functions so that one table can hold calls of different shape,
    // including the one that passes no code. What is not found differs by function: a deposit
    // gives back its own code, while an office, a country or a tax gives an empty text.
    const struct
    {
        const char *name;
        std::function<QString()> lookUp;
        const char *expected;
    } cases[] = {
        {"office", [] { return BMain::ObtieneNombreAduana(QStringLiteral("900")); },
         "ADUANA PRUEBA"},
        {"office expired on the operation date",
         [] { return BMain::ObtieneNombreAduana(QStringLiteral("901")); }, ""},
        {"office not yet valid", [] { return BMain::ObtieneNombreAduana(QStringLiteral("903")); },
         ""},
        {"office with a null description",
         [] { return BMain::ObtieneNombreAduana(QStringLiteral("902")); }, ""},
        {"empty code: the signed-in office (seed row)", [] { return BMain::ObtieneNombreAduana(); },
         "EZEIZA"},
        {"deposit of the signed-in office",
         [] { return BMain::ObtieneNombreDeposito(QStringLiteral("D1")); }, "DEPOSITO UNO"},
        {"deposit of another office gives its code",
         [] { return BMain::ObtieneNombreDeposito(QStringLiteral("D2")); }, "D2"},
        {"expired deposit gives its code",
         [] { return BMain::ObtieneNombreDeposito(QStringLiteral("D3")); }, "D3"},
        {"country", [] { return BMain::ObtieneNombrePais(QStringLiteral("200")); }, "ARGENTINA"},
        {"unknown country", [] { return BMain::ObtieneNombrePais(QStringLiteral("999")); }, ""},
        {"tax", [] { return BMain::ObtieneAbrevTax(QStringLiteral("010")); }, "DIM"},
        {"unknown tax", [] { return BMain::ObtieneAbrevTax(QStringLiteral("011")); }, ""},
        {"a quote in the code is only a character",
         [] { return BMain::ObtieneNombrePais(QStringLiteral("2'0")); }, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.lookUp(), QString::fromUtf8(c.expected)) << c.name;

    // This comes after the table, whose row with the empty code still needs 073 here.
    Constantes::gAduana.clear();
    EXPECT_EQ(BMain::ObtieneNombreAduana(), QString()); // nobody signed in
}

TEST_P(BMainDbTest, LookUpFailuresReachTheCaller)
{
    // With the connection closed the look-up must throw, not answer with an empty text, or the
    // caller would take a failed read for an unknown country.
    db().Disconnect();
    EXPECT_THROW(BMain::ObtieneNombrePais(QStringLiteral("200")), ZelError);
    EXPECT_THROW(BMain::CargaCodigosTabon(), ZelError);
}

TEST_P(BMainDbTest, FlagAndStateCodes)
{
    // The old text shows that a code missing from the lists empties its field instead of leaving
    // the earlier value in place.
    Constantes::gSi = QStringLiteral("stale");
    BMain::CargaCodigosTabon();
    EXPECT_EQ(Constantes::gSi, QString());
    EXPECT_EQ(Constantes::gNo, QString());
    EXPECT_EQ(Constantes::gValido, QString());
    EXPECT_EQ(Constantes::gInvalido, QString());

    // Options 1 and 2 of TABON fill gSi and gNo; options 1 and 2 of STADDT fill gValido and
    // gInvalido. Option 3 of STADDT belongs to none of the four and must not displace them.
    addPtr(QStringLiteral("TABON"), 1, QStringLiteral("S"));
    addPtr(QStringLiteral("TABON"), 2, QStringLiteral("N"));
    addPtr(QStringLiteral("STADDT"), 1, QStringLiteral("V"));
    addPtr(QStringLiteral("STADDT"), 2, QStringLiteral("X"));
    addPtr(QStringLiteral("STADDT"), 3, QStringLiteral("Z"));
    BMain::CargaCodigosTabon();
    EXPECT_EQ(Constantes::gSi, u"S");
    EXPECT_EQ(Constantes::gNo, u"N");
    EXPECT_EQ(Constantes::gValido, u"V");
    EXPECT_EQ(Constantes::gInvalido, u"X");
}

TEST_P(BMainDbTest, ResetOfTheValidationStates)
{
    EXPECT_NO_THROW(BMain::ReseteaEstados()); // empty tables
    db().Execute(
        QStringLiteral("INSERT INTO DDT (IDDT, CDDTSTUDEV, CDDTSTUBUL, CDDTSTUSGG, CDDTETA) "
                       "VALUES ('05073IC04000001@', 'V', NULL, 'X', 'OF')"));
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT) VALUES ('05073IC04000002@')"));
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) "
                                "VALUES ('05073IC04000001@', '0001', 'V', 'V')"));
    BMain::ReseteaEstados();
    EXPECT_EQ(column(QStringLiteral("SELECT CDDTSTUDEV || CDDTSTUBUL || CDDTSTUSGG FROM DDT")),
              (QStringList{QStringLiteral("III"), QStringLiteral("III")}));
    EXPECT_EQ(column(QStringLiteral("SELECT CARTETA || CARTSTUDEV FROM ART")),
              QStringList{QStringLiteral("II")});
    EXPECT_EQ(column(QStringLiteral("SELECT CDDTETA FROM DDT WHERE IDDT = '05073IC04000001@'")),
              QStringList{QStringLiteral("OF")});

    // A failing statement is swallowed; the second still runs.
    db().Execute(QStringLiteral("DROP TABLE DDT"));
    // CARTETA is put back to V because the earlier reset left it at I; without this the last check
    // would pass even if the statement for ART never ran.
    db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V'"));
    EXPECT_NO_THROW(BMain::ReseteaEstados());
    EXPECT_EQ(column(QStringLiteral("SELECT CARTETA FROM ART")), QStringList{QStringLiteral("I")});
}

} // namespace
