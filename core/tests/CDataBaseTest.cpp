/*
 * Exercises CDataBase on the embedded database and on a PostgreSQL server, with isPostgres()
 * marking where the two are expected to differ. A typical test writes with Execute, reads into a
 * Recordset with GetRs, changes it, sends the changes with updateBatch, and then judges the table
 * by a fresh read. Several tests watch state that outlives one call: the depth of transactions,
 * kept statements, the rows kept by a LecturasDeCorrida, the shared parameter list and the lock of
 * an installation. Others open a second connection to stand for another workstation. Two tests at
 * plain TEST level need no database.
 */
#include "CDataBase.h"
#include "DbTest.h"
#include "LecturasDeCorrida.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "PgServer.h"
#include "Registry.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

class CDataBaseTest : public DbTest
{
protected:
    // The values are bound, so the description may be null or hold quotes. Execute throws on
    // failure and nothing is caught here, which the test of duplicate keys relies on.
    void addPtr(const QString &ctpt, int aptr, const QString &nat, const Value &description)
    {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
                     {ctpt, aptr, nat, description});
    }
    // Takes the first cell of the first row, so the statement must give at least one row, as a
    // COUNT without grouping does. It serves for other numbers too, such as a text column cast to
    // a number.
    int count(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return int(rs.value(0).toInt());
    }
    // Each row read, its cells joined by "/" (a null as nothing).
    QStringList rowTexts(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            // A null and an empty text look the same in the result: "4/cuatro/" is a row whose
            // third cell is one or the other. Tests that must tell them apart have to read the
            // value itself.
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.value(i).isNull() ? QString() : rs.value(i).toText());
            out << row.join(u'/');
        }
        return out;
    }
};
ZEL_DB_TEST_SUITE(CDataBaseTest);

TEST_P(CDataBaseTest, NewDatabaseHasTheWholeSchemaOnce)
{
    const int version = db().schemaVersion();
    // This takes the last file of migrationFiles() as the one with the highest number, so that
    // list has to be in ascending order.
    EXPECT_EQ(version, migrationVersion(migrationFiles().last()));
    for (const char *table : {"PTR", "ERR", "SRV", "PRM", "MGA", "DDT", "ART"})
        EXPECT_TRUE(db().tableExists(QString::fromLatin1(table))) << table;
    // Opening again applies nothing twice.
    auto again = openAnother();
    // The second connection passes through the same opening steps on a database that is already up
    // to date; its version must not move.
    ASSERT_TRUE(again);
    EXPECT_EQ(again->schemaVersion(), version);
    // Migration numbers may leave gaps; each one is recorded once.
    const int migrations = int(QDir(QStringLiteral(":/zel/migrations"))
                                   .entryList({QStringLiteral("*.sql")}, QDir::Files)
                                   .size());
    // The expected count comes from listing the resource folder, not from the last number, because
    // 1, 2 and 5 would be three records with version 5.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zel_schema")), migrations);
}

TEST_P(CDataBaseTest, ColumnCatalogueKeepsOrderTypesAndSizes)
{
    const QList<FieldInfo> cols = db().columns(QStringLiteral("ptr"));
    // Fatal, because the lines below index the list directly. The table is asked for in lower case
    // to show that the case of its name does not matter.
    ASSERT_GE(cols.size(), 4);
    EXPECT_EQ(cols[0].name.toUpper(), u"CTPT");
    EXPECT_EQ(cols[0].type, AdType::VarChar);
    EXPECT_EQ(cols[0].definedSize, 10);
    EXPECT_EQ(cols[1].type, AdType::SmallInt);
    const QList<FieldInfo> mga = db().columns(QStringLiteral("MGA"));
    EXPECT_EQ(mga[1].type, AdType::DBTimeStamp);
    EXPECT_TRUE(db().columns(QStringLiteral("NOSUCHTABLE")).isEmpty());
    // An unknown table and a text that is no plain name both give an empty list instead of an
    // exception, so a caller has to take an empty list as "no such table".
    EXPECT_TRUE(db().columns(QStringLiteral("PTR; DROP TABLE PTR")).isEmpty());
    // Types declared plainly, as the version table and a test's own tables have them: a sized
    // text keeps its size.
    db().Execute(QStringLiteral("CREATE TABLE TPLANA (A VARCHAR(12), B INTEGER, C NUMERIC(10,2))"));
    const QList<FieldInfo> plana = db().columns(QStringLiteral("tplana"));
    ASSERT_EQ(plana.size(), 3);
    EXPECT_EQ(plana[0].type, AdType::VarChar);
    EXPECT_EQ(plana[0].definedSize, 12);
    EXPECT_EQ(plana[1].type, AdType::Integer);
    EXPECT_EQ(plana[2].type, AdType::Numeric);
}

// The columns of one table, as the download and the maintenance read them, say what the
// catalogue of the whole schema says of every table: the same names in the same order, sized
// texts with their size.
TEST_P(CDataBaseTest, EveryTablesColumnsAgreeWithTheCatalogue)
{
    // Columns are gathered per table in the order in which the catalogue delivers them, and are
    // later compared by position. Both sides must therefore list a table's columns in the same
    // order, not merely hold the same set.
    std::map<QString, QList<CatalogColumn>> porTabla;
    for (const CatalogColumn &c : db().CatalogoColumnas())
        porTabla[c.table].append(c);
    // Keeps the loop from passing with nothing to compare, should the catalogue come back empty or
    // nearly so.
    ASSERT_GT(porTabla.size(), 100u);
    for (const auto &[tabla, catalogo] : porTabla) {
        const QList<FieldInfo> columnas = db().columns(tabla);
        ASSERT_EQ(columnas.size(), catalogo.size()) << tabla.toStdString();
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const FieldInfo &f = columnas[i];
            const CatalogColumn &c = catalogo[i];
            const std::string donde = (tabla + u'.' + c.column).toStdString();
            // Only the name from columns() is raised to upper case: the catalogue is expected to
            // give upper case already, while the column list may follow the spelling of the
            // database.
            EXPECT_EQ(f.name.toUpper(), c.column) << donde;
            if (c.dataType == u"varchar") {
                EXPECT_EQ(f.type, AdType::VarChar) << donde;
                EXPECT_EQ(f.definedSize, c.length) << donde;
            } else if (c.dataType == u"ntext") {
                // The catalogue sizes only the program's sized texts (the schema's version
                // table has a plain one).
                EXPECT_TRUE(f.type == AdType::VarChar || f.type == AdType::LongVarChar) << donde;
            } else {
                // A data type that is not in this map stops the test at the assertion below, so a
                // migration that brings in a new type needs an entry here as well.
                const std::map<QString, int> tipos{{QStringLiteral("numeric"), AdType::Numeric},
                                                   {QStringLiteral("int"), AdType::Integer},
                                                   {QStringLiteral("smallint"), AdType::SmallInt},
                                                   {QStringLiteral("bigint"), AdType::BigInt},
                                                   {QStringLiteral("datetime"), AdType::DBTimeStamp},
                                                   {QStringLiteral("float"), AdType::Double}};
                const auto tipo = tipos.find(c.dataType);
                ASSERT_TRUE(tipo != tipos.end()) << donde << " " << c.dataType.toStdString();
                EXPECT_EQ(f.type, tipo->second) << donde;
            }
        }
    }
}

TEST_P(CDataBaseTest, GetRsWithoutRowsStillHandsBackAnOpenRecordset)
{
    Recordset rs;
    // False means "no rows", not a failure; a failure is thrown. The record set is still open with
    // its fields known, and with no rows it stands at both ends at once.
    EXPECT_FALSE(db().GetRs(QStringLiteral("SELECT * FROM ERR"), rs));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_GE(rs.fieldCount(), 2);
}

TEST_P(CDataBaseTest, ValuesComeBackAsTheyWentIn)
{
    // 2.675 has no exact binary form and its nearest double lies slightly below it. Passed through
    // a double it would round to 2.67; kept exact it gives the 2.68 expected further down.
    const Decimal amount = *Decimal::parseDot(QStringLiteral("2.675"));
    db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR, QMGADIA) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("A1"), QDateTime(QDate(2024, 3, 15), QTime(10, 30, 45)), Value::null(),
                  QStringLiteral("Añejo 'x'"), 45});
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM MGA WHERE CMGA = ?"), {QStringLiteral("a1")}, rs));
    // The time was written without naming a zone and comes back with the same fields marked as
    // UTC. The comparison thus holds on the wall-clock fields and would show a shift made on the
    // way in or out.
    EXPECT_EQ(rs.value(QStringLiteral("DMGAEFF")).toDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(10, 30, 45), Qt::UTC));
    EXPECT_EQ(rs.value(QStringLiteral("DMGAEFF")).toText(), u"15/03/2024 10:30:45");
    EXPECT_TRUE(rs.value(QStringLiteral("DMGAFIN")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("LMGAABR")).toText(), u"Añejo 'x'");
    EXPECT_EQ(rs.value(QStringLiteral("QMGADIA")).toInt(), 45);

    // An amount in an exact column reads back exactly, not as a binary neighbour.
    db().Execute(QStringLiteral("CREATE TABLE TAMT (K INTEGER PRIMARY KEY, M NUMERIC(18,3))"));
    db().Execute(QStringLiteral("INSERT INTO TAMT (K, M) VALUES (?, ?)"), {1, amount});
    Recordset amounts;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT M, M * 2 AS DOBLE FROM TAMT"), amounts));
    EXPECT_EQ(amounts.value(0).toDecimal(), amount);
    EXPECT_EQ(amounts.value(0).toDecimal().rounded(2).toDotString(), u"2.68");
    EXPECT_EQ(amounts.value(1).toDecimal().toDotString(), u"5.35");
    EXPECT_EQ(amounts.value(0).toText(), u"2,675");
}

// A stored time keeps every field down to the second, whichever way it was written.
TEST_P(CDataBaseTest, DateTimesKeepTheirSeconds)
{
    // One second after midnight and one second before the new year: a time cut to the minute or
    // moved by a zone would lose its seconds or land on another day.
    const QDateTime times[] = {
        QDateTime(QDate(2024, 3, 15), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(2024, 3, 15), QTime(10, 30, 45), Qt::UTC),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC),
    };
    int n = 0;
    for (const QDateTime &t : times) {
        const QString bound = QStringLiteral("B%1").arg(n);
        // The counter rises here, after the first name has used it, so both names of a round share
        // a number: B0 and U0, then B1 and U1. The letter tells which way the row was written if a
        // check fails.
        const QString batch = QStringLiteral("U%1").arg(n++);
        db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF) VALUES (?, ?)"), {bound, t});
        Recordset added;
        // No row has this code; the read serves only to get an empty record set that knows the
        // fields and the table, to which a row can be added.
        db().GetRs(QStringLiteral("SELECT * FROM MGA WHERE CMGA = 'none'"), added, CDataBase::CmdText,
                   CDataBase::Updatable);
        added.addNew();
        added.setValue(QStringLiteral("CMGA"), batch);
        added.setValue(QStringLiteral("DMGAEFF"), t);
        // update() ends the editing of the new row within the record set; the table receives it
        // with updateBatch().
        added.update();
        added.updateBatch();
        for (const QString &code : {bound, batch}) {
            Recordset rs;
            ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT DMGAEFF FROM MGA WHERE CMGA = ?"), {code},
                                   rs));
            EXPECT_EQ(rs.value(0).toDateTime(), t) << code.toStdString();
            EXPECT_EQ(rs.value(0).toText(), t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                << code.toStdString();
        }
    }
}

TEST_P(CDataBaseTest, TextComparesWithoutRegardToCase)
{
    // The insert at the end of this test has option 3 against 1 here, so the clash it expects
    // comes from the list name and the code alone, compared without case.
    addPtr(QStringLiteral("TABON"), 1, QStringLiteral("S"), QStringLiteral("Si"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PTR WHERE CTPT = 'tabon' AND CPTRNAT = 's'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PTR WHERE LPTRNAT LIKE 's%'")), 1);
    // Keys too: the same code in another case is the same row.
    EXPECT_FALSE(db().ExecuteSQL(
        QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('Tabon', 3, 's')")));
}

TEST_P(CDataBaseTest, ProviderErrorsCarryTheNumbersTheProgramTests)
{
    addPtr(QStringLiteral("T"), 1, QStringLiteral("A"), QStringLiteral("x"));
    try {
        addPtr(QStringLiteral("T"), 2, QStringLiteral("A"), QStringLiteral("y"));
        FAIL() << "duplicate accepted";
    } catch (const ZelError &e) {
        // The number and the wording are the same on both databases, although their own errors
        // differ; code that tests for a duplicate can compare with one constant.
        EXPECT_EQ(e.number(), CDataBase::DuplicateKeyNumber);
        EXPECT_TRUE(e.description().contains(QStringLiteral("violation of primary key constraint"),
                                             Qt::CaseInsensitive));
    }
    // The list holds just the error of the statement that failed last.
    ASSERT_EQ(db().providerErrors().size(), 1);
    EXPECT_EQ(db().providerErrors()[0].number, CDataBase::DuplicateKeyNumber);
    try {
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR) VALUES ('T', 3)"));
        FAIL() << "null key accepted";
    } catch (const ZelError &e) {
        // A null in a key column also breaks a constraint but must not pass for a duplicate, since
        // a caller may answer a duplicate in another way.
        EXPECT_EQ(e.number(), CDataBase::IntegrityNumber);
    }
    try {
        Recordset rs;
        trapped(QStringLiteral("Modulo.Proc"),
                [&] { db().GetRs(QStringLiteral("SELECT * FROM NOSUCHTABLE"), rs); });
        FAIL();
    } catch (const ZelError &e) {
        // The source grows from the inside out: the method that failed adds its name first, and
        // trapped() then adds the procedure that called it.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.GetRs - Modulo.Proc")))
            << e.source().toStdString();
    }
}

TEST_P(CDataBaseTest, ExecuteSqlSwallowsFailuresAndTheConnectionGoesOn)
{
    addPtr(QStringLiteral("T"), 1, QStringLiteral("A"), QStringLiteral("x"));
    // The first failure is a broken key and the second a text that cannot be parsed at all. Both
    // only answer false, and the insert that follows shows that neither leaves the connection
    // unusable.
    EXPECT_FALSE(db().ExecuteSQL(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT) VALUES ('T', 'A')")));
    EXPECT_FALSE(db().ExecuteSQL(QStringLiteral("THIS IS NOT SQL")));
    EXPECT_TRUE(db().ExecuteSQL(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT) VALUES ('T', 'B')")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PTR WHERE CTPT = 'T'")), 2);
}

// A statement text run again and again, as the item store and the messages do, sees every
// change since its last run: other values, a failure before, a changed table, a connection
// closed and opened again, more texts than are kept; and no run keeps the table in use.
TEST_P(CDataBaseTest, AStatementRunAgainSeesEveryChangeSinceItsLastRun)
{
    db().Execute(QStringLiteral("CREATE TABLE ZRUN (K INTEGER PRIMARY KEY, T VARCHAR(10))"));
    // The two texts are held in variables so that later runs repeat them character for character;
    // a statement kept by its text is found again only that way.
    const QString insert = QStringLiteral("INSERT INTO ZRUN (K, T) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT * FROM ZRUN WHERE K >= ? ORDER BY K");
    auto texts = [&](int from) { return rowTexts(select, {from}); };
    db().Execute(insert, {1, QStringLiteral("uno")});
    db().Execute(insert, {2, QStringLiteral("dos")});
    EXPECT_EQ(texts(1), (QStringList{"1/uno", "2/dos"}));
    EXPECT_EQ(texts(2), (QStringList{"2/dos"})) << "other values bound";
    EXPECT_THROW(db().Execute(insert, {2, QStringLiteral("otra")}), ZelError);
    // The same insert text has just failed on a duplicate key. It must run with its new values and
    // carry nothing over from the failure.
    db().Execute(insert, {3, QStringLiteral("tres")});
    EXPECT_EQ(texts(3), (QStringList{"3/tres"})) << "after a failed run";

    db().Execute(QStringLiteral("ALTER TABLE ZRUN ADD COLUMN N INTEGER"));
    db().Execute(QStringLiteral("UPDATE ZRUN SET N = K * 10"));
    EXPECT_EQ(texts(3), (QStringList{"3/tres/30"})) << "a column added to the table";

    // A table made again with as many columns under other names and types: the read names and
    // types its fields as the table now stands.
    const QString todo = QStringLiteral("SELECT * FROM ZOTRA");
    // Gives each field as its name and whether the value in the first row is a decimal. Types are
    // judged by the value delivered, so a stale type shows even where the printed text would look
    // alike.
    auto campos = [&] {
        Recordset rs;
        db().GetRs(todo, rs);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldInfo(i).name.toUpper() + u'=' +
                       (rs.value(i).type() == Value::Type::Decimal ? QStringLiteral("decimal")
                                                                   : QStringLiteral("other"));
        return out;
    };
    db().Execute(QStringLiteral("CREATE TABLE ZOTRA (K INTEGER PRIMARY KEY, T VARCHAR(10))"));
    db().Execute(QStringLiteral("INSERT INTO ZOTRA VALUES (1, '2.50')"));
    EXPECT_EQ(campos(), (QStringList{"K=other", "T=other"}));
    EXPECT_EQ(campos(), (QStringList{"K=other", "T=other"})) << "read again";
    db().Execute(QStringLiteral("DROP TABLE ZOTRA"));
    db().Execute(QStringLiteral("CREATE TABLE ZOTRA (K INTEGER PRIMARY KEY, M DECIMAL(10,2))"));
    db().Execute(QStringLiteral("INSERT INTO ZOTRA VALUES (1, 2.5)"));
    EXPECT_EQ(campos(), (QStringList{"K=other", "M=decimal"})) << "the table made again";
    db().Execute(QStringLiteral("DROP TABLE ZOTRA"));

    // Statements prepared in a session end with it. Closing the connection underneath CDataBase
    // leaves the kept ones pointing at nothing, and the next run has to prepare its text afresh.
    db().Connection().close();
    ASSERT_TRUE(db().Connection().open());
    EXPECT_EQ(texts(2), (QStringList{"2/dos/20", "3/tres/30"})) << "the connection opened again";

    // 300 different texts are meant to push the earlier ones out; if the number kept is ever
    // raised above that, this loop has to grow with it. Adding i to the three rows, 3 + i, also
    // shows that each text gets its own answer and not that of another.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) + %1 FROM ZRUN").arg(i)), 3 + i);
    db().Execute(insert, {4, QStringLiteral("cuatro")});
    EXPECT_EQ(texts(4), (QStringList{"4/cuatro/"})) << "after more texts than are kept";

    // A read that stopped at its first row leaves the table free.
    Recordset first;
    // SQLite refuses to drop a table while a statement on it is still active, so a read that left
    // its statement open would make the DROP below fail.
    db().GetRs(QStringLiteral("SELECT K FROM ZRUN ORDER BY K LIMIT 1"), first);
    EXPECT_NO_THROW(db().Execute(QStringLiteral("DROP TABLE ZRUN")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("ZRUN")));
}

TEST_P(CDataBaseTest, FailedStatementInsideATransactionLeavesTheRestToCommit)
{
    // PostgreSQL rejects further statements in a transaction once one has failed, until it is
    // rolled back to a savepoint or ended. The third insert, the read and the commit pass only if
    // the failed insert was undone by itself.
    db().BeginTrans();
    EXPECT_TRUE(db().ExecuteSQL(QStringLiteral("INSERT INTO PRM VALUES ('A', '1')")));
    EXPECT_FALSE(db().ExecuteSQL(QStringLiteral("INSERT INTO PRM VALUES ('A', '2')")));
    EXPECT_TRUE(db().ExecuteSQL(QStringLiteral("INSERT INTO PRM VALUES ('B', '3')")));
    Recordset rs;
    EXPECT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = 'A'"), rs));
    db().CommitTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMPARAM IN ('A', 'B')")), 2);
}

TEST_P(CDataBaseTest, TransactionsNestAndRollBackWhole)
{
    db().BeginTrans();
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('X', '1')"));
    db().BeginTrans();
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('Y', '1')"));
    db().CommitTrans(); // inner: nothing is committed yet
    EXPECT_TRUE(db().inTransaction());
    // The inner commit only lowered the depth from 2 to 1. This rollback acts on the outer level
    // and takes Y along with X, although Y had been committed inside.
    db().RollBackTrans();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMPARAM IN ('X', 'Y')")), 0);
    try {
        // With no transaction open a commit is an error, not a call without effect, so an
        // unbalanced pair comes to light.
        db().CommitTrans();
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.gDB.CommitTrans")));
    }
    {
        // The object begins the transaction when made and rolls it back when it goes out of scope
        // without commit(), which also covers leaving the block by an exception.
        Transaction t(db());
        db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('Z', '1')"));
    } // left without commit
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMPARAM = 'Z'")), 0);
}

TEST_P(CDataBaseTest, AnInnerRollbackUndoesOnlyTheInnerWork)
{
    db().BeginTrans();
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('OUTER1', '1')"));
    db().BeginTrans();
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('INNER1', '1')"));
    db().BeginTrans();
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('INNER2', '1')"));
    db().CommitTrans(); // kept for the level above
    // The depth is 2 here: the commit above handed INNER2 to the level of INNER1, and this
    // rollback removes both. OUTER1 belongs to depth 1 and stays pending.
    db().RollBackTrans();
    EXPECT_TRUE(db().inTransaction());
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('OUTER2', '1')"));
    {
        // A procedure's own transaction failing half-way inside the caller's.
        Transaction inner(db());
        // INNER3 succeeds, then "outer1" clashes with OUTER1 because keys ignore case. The block
        // ends without commit, so INNER3 goes too, while the caller's transaction remains open.
        db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('INNER3', '1')"));
        EXPECT_THROW(db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('outer1', '2')")),
                     ZelError);
    }
    EXPECT_TRUE(db().inTransaction());
    db().CommitTrans();
    EXPECT_FALSE(db().inTransaction());

    Recordset rs;
    db().GetRs(QStringLiteral("SELECT CPRMPARAM FROM PRM WHERE CPRMVAL = '1' ORDER BY 1"), rs);
    QStringList kept;
    for (; !rs.eof(); rs.moveNext())
        kept.append(rs.value(0).toText());
    EXPECT_EQ(kept, (QStringList{"OUTER1", "OUTER2"}));
}

TEST_P(CDataBaseTest, UpdateBatchWritesAddsChangesAndDeletesInOneGo)
{
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('A', '1')"));
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('B', '2')"));
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM IN ('A', 'B')"), rs,
                           CDataBase::CmdText, CDataBase::Updatable));
    // The read gives no order, so the rows are found by their key instead of by position. Changes
    // up to updateBatch() stay in the record set alone.
    rs.find(QStringLiteral("CPRMPARAM = 'A'"));
    rs.setValue(QStringLiteral("CPRMVAL"), QStringLiteral("10"));
    rs.find(QStringLiteral("CPRMPARAM = 'B'"), 0, Recordset::Direction::Forward, -1);
    // find() searches onward from the current row; going back to the first one makes the search
    // for B cover the whole set, wherever A was.
    rs.moveFirst();
    rs.find(QStringLiteral("CPRMPARAM = 'B'"));
    rs.deleteCurrent();
    rs.addNew();
    rs.setValue(QStringLiteral("CPRMPARAM"), QStringLiteral("C"));
    rs.setValue(QStringLiteral("CPRMVAL"), QStringLiteral("3"));
    // One call sends three kinds of work: A changed to 10, B deleted and C added. The table must
    // then hold exactly A=10 and C=3 of these keys.
    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());

    Recordset check;
    db().GetRs(QStringLiteral("SELECT CPRMPARAM, CPRMVAL FROM PRM WHERE CPRMPARAM IN ('A','B','C') ORDER BY CPRMPARAM"), check);
    QStringList rows;
    for (; !check.eof(); check.moveNext())
        rows.append(check.value(0).toText() + u'=' + check.value(1).toText());
    EXPECT_EQ(rows, (QStringList{"A=10", "C=3"}));
}

// A batch writes the table as it stands: a column added by this connection or another, the
// table made again with another key, or the connection opened again, are all seen by the
// next batch.
TEST_P(CDataBaseTest, UpdateBatchFollowsTheTableWhenItsShapeChanges)
{
    using Fila = QList<std::pair<const char *, Value>>;
    // The reads name their columns: a statement kept from before the change is not what is
    // tried here.
    auto agrega = [&](const Fila &fila) {
        QStringList columnas;
        for (const auto &[columna, valor] : fila)
            columnas << QString::fromLatin1(columna);
        Recordset rs;
        // The condition 1 = 0 is never true, so the read brings the named fields without rows; the
        // new row is then written with just these columns.
        db().GetRs(QStringLiteral("SELECT %1 FROM ZSHP WHERE 1 = 0").arg(columnas.join(u',')), {},
                   rs, CDataBase::Updatable);
        rs.addNew();
        for (const auto &[columna, valor] : fila)
            rs.setValue(QString::fromLatin1(columna), valor);
        rs.updateBatch();
    };
    auto filas = [&](const char *columnas) {
        return rowTexts(
            QStringLiteral("SELECT %1 FROM ZSHP ORDER BY 1").arg(QLatin1String(columnas)));
    };
    db().Execute(QStringLiteral("CREATE TABLE ZSHP (K INTEGER PRIMARY KEY, T VARCHAR(10))"));
    agrega({{"K", 1}, {"T", QStringLiteral("uno")}});

    db().Execute(QStringLiteral("ALTER TABLE ZSHP ADD COLUMN N INTEGER"));
    agrega({{"K", 2}, {"T", QStringLiteral("dos")}, {"N", 20}});
    EXPECT_EQ(filas("K, T, N"), (QStringList{"1/uno/", "2/dos/20"})) << "a column added";

    {
        // This connection runs no ALTER of its own here, so it cannot learn of the new column from
        // the statements it has seen. The block closes the other connection before the next batch.
        auto otra = openAnother();
        ASSERT_TRUE(otra);
        otra->Execute(QStringLiteral("ALTER TABLE ZSHP ADD COLUMN M VARCHAR(5)"));
    }
    agrega({{"K", 3}, {"T", QStringLiteral("tres")}, {"M", QStringLiteral("x")}});
    EXPECT_EQ(filas("K, T, N, M").value(2), u"3/tres//x")
        << "a column added by another workstation";

    // The key is now C instead of K. A batch that remembered the old key would look for a column
    // that is gone; inserts alone would hardly show it, so a row is changed further down as well.
    db().Execute(QStringLiteral("DROP TABLE ZSHP"));
    db().Execute(QStringLiteral("CREATE TABLE ZSHP (C VARCHAR(5) PRIMARY KEY, T VARCHAR(10))"));
    agrega({{"C", QStringLiteral("a")}, {"T", QStringLiteral("uno")}});
    agrega({{"C", QStringLiteral("b")}, {"T", QStringLiteral("dos")}});
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ZSHP WHERE C = 'a'"), {}, rs,
                           CDataBase::Updatable));
    rs.setValue(QStringLiteral("T"), QStringLiteral("otro"));
    rs.updateBatch();
    // Only the row of key "a" has the new text; "b" unchanged shows that the update was aimed by
    // the new key.
    EXPECT_EQ(filas("C, T"), (QStringList{"a/otro", "b/dos"}))
        << "the table made again, keyed by C";

    // Closing goes through the Qt connection directly, past CDataBase, so whatever it remembers
    // about tables and statements is not told of the change.
    db().Connection().close();
    ASSERT_TRUE(db().Connection().open());
    db().Execute(QStringLiteral("ALTER TABLE ZSHP ADD COLUMN N INTEGER"));
    agrega({{"C", QStringLiteral("c")}, {"T", QStringLiteral("tres")}, {"N", 3}});
    // Transactions go on after the connection was opened again.
    Transaction tx(db());
    agrega({{"C", QStringLiteral("d")}, {"T", QStringLiteral("cuatro")}});
    tx.commit();
    EXPECT_EQ(filas("C, T, N"), (QStringList{"a/otro/", "b/dos/", "c/tres/3", "d/cuatro/"}))
        << "the connection opened again";
    db().Execute(QStringLiteral("DROP TABLE ZSHP"));
}

TEST_P(CDataBaseTest, FailedUpdateBatchLeavesTableAndPendingChangesAsTheyWere)
{
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('A', '1')"));
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('B', '2')"));
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = 'A'"), {}, rs, CDataBase::Updatable);
    // The batch holds one change that is good by itself and one new row that breaks the key. If
    // each were written on its own, A would already be changed when the second failed.
    rs.setValue(QStringLiteral("CPRMVAL"), QStringLiteral("changed"));
    rs.addNew();
    rs.setValue(QStringLiteral("CPRMPARAM"), QStringLiteral("b")); // clashes with B
    // The server keeps a prepared statement per session until it is freed.
    const QString prepared = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements");
    // Counted before and after the failures: a batch that throws must free the statements it
    // prepared, or they would pile up in the session for as long as it lasts.
    const int preparedBefore = isPostgres() ? count(prepared) : 0;
    EXPECT_THROW(rs.updateBatch(), ZelError);
    // The batch must undo its own work without ending the transaction of the caller, whose
    // CommitTrans below still has to succeed.
    db().BeginTrans(); // and inside a caller's transaction
    EXPECT_THROW(rs.updateBatch(), ZelError);
    db().CommitTrans();
    if (isPostgres()) {
        EXPECT_EQ(count(prepared), preparedBefore);
    }

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMVAL = 'changed'")), 0);
    EXPECT_TRUE(rs.hasPendingChanges());
    // Both pending rows are still there, the changed A and the added b, so the user's work
    // survives the failure and can be sent again.
    rs.setFilter(Recordset::FilterPendingRecords);
    EXPECT_EQ(rs.recordCount(), 2);

    // Mended, the same pending changes go through.
    rs.setFilter(QStringLiteral("CPRMPARAM = 'b'"));
    // B itself was never read into this set, so the filter leaves just the added row. Changing its
    // key alters the pending insert; nothing in the table is renamed.
    rs.setValue(QStringLiteral("CPRMPARAM"), QStringLiteral("C"));
    rs.updateBatch();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMVAL = 'changed'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMPARAM = 'C'")), 1);
}

TEST_P(CDataBaseTest, UpdateBatchInsideATransactionFollowsIt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT * FROM PRM"), {}, rs, CDataBase::Updatable);
    // The rows were read before the transaction began. What counts is the transaction open when
    // updateBatch() runs, so the rollback takes the new row away.
    db().BeginTrans();
    rs.addNew();
    rs.setValue(QStringLiteral("CPRMPARAM"), QStringLiteral("T"));
    rs.updateBatch();
    db().RollBackTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM WHERE CPRMPARAM = 'T'")), 0);
}

// Write-backs of one table follow the fields each record set read, in whatever order and
// number, one after the other: each writes its own columns under its own key.
TEST_P(CDataBaseTest, UpdateBatchesOfOneTableWriteTheFieldsEachRead)
{
    db().Execute(QStringLiteral("CREATE TABLE TCAMPOS (K INTEGER PRIMARY KEY, A VARCHAR(10), "
                                "B VARCHAR(10), C VARCHAR(10))"));
    db().Execute(QStringLiteral("INSERT INTO TCAMPOS VALUES (1, 'a', 'b', 'c'), (2, 'a', 'b', 'c')"));
    // The second and third batch have the same two fields in opposite order. If a statement
    // prepared for K, B were used again for B, K by position, the value and the key would change
    // places.
    const struct
    {
        const char *select;
        const char *field;
        const char *value;
    } batches[] = {
        {"SELECT K, A FROM TCAMPOS ORDER BY K", "A", "a1"},
        {"SELECT K, B FROM TCAMPOS ORDER BY K", "B", "b2"},
        {"SELECT B, K FROM TCAMPOS ORDER BY K", "B", "b3"},
        {"SELECT K, C, A FROM TCAMPOS ORDER BY K", "C", "c4"},
        {"SELECT A, K FROM TCAMPOS ORDER BY K", "A", "a5"},
    };
    for (const auto &b : batches) {
        Recordset rs;
        ASSERT_TRUE(db().GetRs(QString::fromLatin1(b.select), {}, rs, CDataBase::Updatable));
        // Always the second row: row 1 must stay "a b c" to the end. In row 2 a5 replaces a1, b3
        // replaces b2, and c4 is written once, giving "2 a5 b3 c4".
        rs.moveLast();
        rs.setValue(QString::fromLatin1(b.field), QString::fromLatin1(b.value));
        ASSERT_NO_THROW(rs.updateBatch()) << b.select;
    }
    Recordset check;
    db().GetRs(QStringLiteral("SELECT K, A, B, C FROM TCAMPOS ORDER BY K"), check);
    QStringList rows;
    for (; !check.eof(); check.moveNext())
        rows.append(QStringList{check.value(0).toText(), check.value(1).toText(),
                                check.value(2).toText(), check.value(3).toText()}
                        .join(u' '));
    // The fourth batch also read A without changing it, so it had no reason to write it; the last
    // word on A is that of the fifth batch.
    EXPECT_EQ(rows, (QStringList{"1 a b c", "2 a5 b3 c4"}));
}

// A row changed in the record set writes the fields set on it, not what it read: a field
// another workstation changed meanwhile keeps that change; a field set back to what was read
// writes nothing. A key-less table finds its row by every column as read.
TEST_P(CDataBaseTest, UpdateBatchWritesOnlyTheFieldsThatChanged)
{
    db().Execute(QStringLiteral("CREATE TABLE TCHG (K INTEGER PRIMARY KEY, A VARCHAR(10), "
                                "M NUMERIC(18,2), D TIMESTAMP)"));
    db().Execute(QStringLiteral("CREATE TABLE TNOKEY (A VARCHAR(10), M NUMERIC(18,2))"));
    for (int k = 1; k <= 3; ++k)
        db().Execute(QStringLiteral("INSERT INTO TCHG VALUES (?, ?, ?, ?)"),
                     {k, QStringLiteral("a%1").arg(k), Decimal(k), QDate(2024, 3, k)});
    db().Execute(QStringLiteral("INSERT INTO TNOKEY VALUES ('x', 1.50), ('x', NULL)"));
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM TCHG ORDER BY K"), {}, rs,
                           CDataBase::Updatable));
    auto other = openAnother();
    ASSERT_TRUE(other);
    // Changes A and M of rows 1 and 2 after they were read into rs, so rs now holds old values
    // that a write of whole rows would put back.
    other->Execute(QStringLiteral("UPDATE TCHG SET A = 'theirs', M = 99 WHERE K IN (1, 2)"));

    rs.setValue(QStringLiteral("M"), Value(*Decimal::parseDot(QStringLiteral("10.25"))));
    rs.moveNext();
    rs.setValue(QStringLiteral("M"), Value(Decimal(7)));
    // M of row 2 was read as 2, set to 7 and returned to 2. Compared with what was read nothing
    // changed, so the 99 written by the other connection must remain.
    rs.setValue(QStringLiteral("M"), Value(Decimal(2))); // as read
    rs.moveNext();
    rs.setValue(QStringLiteral("D"), QDate(2025, 1, 31));
    ASSERT_NO_THROW(rs.updateBatch());

    Recordset check;
    db().GetRs(QStringLiteral("SELECT K, A, M, D FROM TCHG ORDER BY K"), check);
    QStringList rows;
    for (; !check.eof(); check.moveNext())
        rows.append(QStringList{check.value(0).toText(), check.value(1).toText(),
                                check.value(2).toDecimal().toDotString(2),
                                check.value(3).toText()}
                        .join(u' '));
    // Row 1 mixes both writers: A from the other one and M from this one. Row 2 is entirely the
    // other's. Row 3 has its new date, with A and M as first inserted.
    EXPECT_EQ(rows, (QStringList{"1 theirs 10.25 01/03/2024", "2 theirs 99.00 02/03/2024",
                                 "3 a3 3.00 31/01/2025"}));
    // What the record set holds now is what it wrote.
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("M")).toDecimal().toDotString(2), u"10.25");
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("D")).toText(), u"31/01/2025");
    EXPECT_EQ(rs.value(QStringLiteral("A")).toText(), u"a3");

    Recordset noKey;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM TNOKEY"), {}, noKey, CDataBase::Updatable));
    // In the search text of a record set "= NULL" finds a null cell, unlike in SQL, where that
    // comparison is never true.
    noKey.find(QStringLiteral("M = NULL"));
    noKey.setValue(QStringLiteral("A"), QStringLiteral("y"));
    ASSERT_NO_THROW(noKey.updateBatch());
    // Both rows have A = 'x', so only M tells them apart. The write has to look for the null with
    // a null test; a plain comparison would find no row to change.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TNOKEY WHERE A = 'y' AND M IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TNOKEY WHERE A = 'x' AND M = 1.5")), 1);
}

// The embedded database keeps whatever a column is given: a cell that is not of its column's
// declared type reads as the value it holds, and the cells around it keep their own types.
TEST_P(CDataBaseTest, CellsOfAnotherTypeThanTheirColumnReadAsWhatTheyHold)
{
    if (isPostgres())
        GTEST_SKIP() << "the server keeps every cell of its column's type";
    db().Execute(QStringLiteral("CREATE TABLE TMIX (N INTEGER, M NUMERIC(18,2), D DATETIME, "
                                "F REAL, T VARCHAR(10))"));
    db().Execute(QStringLiteral("INSERT INTO TMIX VALUES (12, 1.5, '2024-03-15 10:30:00', 2, 'abc')"));
    // SQLite converts a value to the column's type only where it can. 'x1' and 'abc' stay text in
    // number columns, the number 5 becomes text in T, and the date written with bars still reads
    // as a date.
    db().Execute(QStringLiteral("INSERT INTO TMIX VALUES ('x1', 'abc', '15/03/2024', NULL, 5)"));
    // '1.250' can be converted, so it becomes a number and prints as 1,25. The thirtieth of
    // February does not exist: the cell is handed back as the text it holds, not moved to a day in
    // March.
    db().Execute(QStringLiteral("INSERT INTO TMIX VALUES (NULL, '1.250', '2024-02-30', NULL, NULL)"));
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM TMIX"), rs));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // The type is put in front of the text, because 5 as a number and "5" as a text would
            // otherwise print alike.
            const Value v = rs.value(i);
            row.append(v.isNull() ? QStringLiteral("null")
                                  : QString::number(int(v.type())) + u':' + v.toText());
        }
        rows.append(row.join(u' '));
    }
    const auto t = [](Value::Type type) { return QString::number(int(type)); };
    EXPECT_EQ(rows,
              (QStringList{t(Value::Type::Int) + ":12 " + t(Value::Type::Decimal) + ":1,5 " +
                               t(Value::Type::Date) + ":15/03/2024 10:30:00 " +
                               t(Value::Type::Double) + ":2 " + t(Value::Type::Text) + ":abc",
                           t(Value::Type::Text) + ":x1 " + t(Value::Type::Text) + ":abc " +
                               t(Value::Type::Date) + ":15/03/2024 null " + t(Value::Type::Text) +
                               ":5",
                           "null " + t(Value::Type::Decimal) + ":1,25 " + t(Value::Type::Text) +
                               ":2024-02-30 null null"}));
}

TEST_P(CDataBaseTest, NationalLanguageLookUps)
{
    addPtr(QStringLiteral("TABON"), 1, QStringLiteral("S"), QStringLiteral("Sí"));
    addPtr(QStringLiteral("TABON"), 2, QStringLiteral("N"), QStringLiteral("No"));
    addPtr(QStringLiteral("NULO"), 1, QStringLiteral("X"), Value::null());
    // The look-ups run in both directions over one list: NatLNat and NatPtr start from the code,
    // PtrCNat, PtrLNat and PtrNat from the option number. A code without a row gives -1 as its
    // option; a missing option gives an empty text.
    EXPECT_EQ(db().NatLNat(QStringLiteral("TABON"), QStringLiteral("S")), u"Sí");
    EXPECT_EQ(db().NatPtr(QStringLiteral("TABON"), QStringLiteral("N")), 2);
    EXPECT_EQ(db().NatPtr(QStringLiteral("TABON"), QStringLiteral("Z")), -1);
    EXPECT_EQ(db().PtrCNat(QStringLiteral("TABON"), 1), u"S");
    EXPECT_EQ(db().PtrCNat(QStringLiteral("TABON"), 9), QString());
    EXPECT_EQ(db().PtrLNat(QStringLiteral("TABON"), 2), u"No");
    QString nat = QStringLiteral("stale");
    EXPECT_EQ(db().PtrNat(QStringLiteral("TABON"), 1, nat), u"Sí");
    EXPECT_EQ(nat, u"S");
    // PtrNat returns the description and hands the code back through its last argument. That
    // argument is emptied when there is no row, so no earlier code can be taken for the answer.
    nat = QStringLiteral("stale");
    EXPECT_EQ(db().PtrNat(QStringLiteral("TABON"), 7, nat), QString());
    EXPECT_EQ(nat, QString());
    EXPECT_EQ(db().paramCount(), 0);

    // A null where a look-up reads is a failure, raised with its suffix; the list is emptied.
    try {
        // The row exists but its description is null. That differs from a missing row, which these
        // look-ups answer without throwing.
        db().NatLNat(QStringLiteral("NULO"), QStringLiteral("X"));
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 94);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.NatLNat")));
    }
    EXPECT_EQ(db().paramCount(), 0);
}

TEST_P(CDataBaseTest, StoredProceduresTakeTheSharedParameterList)
{
    // A procedure is a function registered under a name and run within the program. This one
    // answers with the number of inputs it was given, which makes visible what the call passes on.
    // Registration is made on the class, not on one connection.
    CDataBase::registerProcedure(QStringLiteral("sp_Eco"), [](CDataBase &, const QList<Value> &in) {
        Recordset rs;
        rs.appendField(QStringLiteral("N"), AdType::Integer);
        rs.open();
        rs.addNew();
        rs.setValue(0, qint64(in.size()));
        rs.updateBatch();
        return rs;
    });
    db().ClearParamSP();
    // Found although registered as sp_Eco, so names are compared without case. The list was
    // cleared just before, and the procedure sees no inputs.
    Recordset none = db().ExecSPRs(QStringLiteral("SP_ECO"));
    EXPECT_EQ(none.value(0).toInt(), 0);
    db().AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    db().AddParamSP(QStringLiteral("@A_1"), 200, 1, 10, QStringLiteral("x"));
    db().AddParamSP(QStringLiteral("@B_2"), 3, 1, 0, 5);
    // Three parameters were added but two arrive: RETURN_VALUE is kept in the list and is not
    // handed over as an input.
    EXPECT_EQ(db().ExecSPRs(QStringLiteral("sp_Eco")).value(0).toInt(), 2);
    EXPECT_TRUE(db().ExecSP(QStringLiteral("sp_Eco")));
    // A second procedure called now would receive the same values, so a caller has to run
    // ClearParamSP() before it builds the list for another call.
    EXPECT_EQ(db().paramCount(), 3); // not cleared by the call
    try {
        db().ExecSP(QStringLiteral("sp_Nada"));
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.ExecSP")));
    }
}

TEST_P(CDataBaseTest, DateLiteralsAndTheOperationDate)
{
    QString date;
    // The argument goes in and out: empty, it is filled with the operation date, which stands at
    // 30/12/3000 as long as nobody has set it. The result is the literal for a statement, quotes
    // included.
    const QString operLiteral = db().DBDate(date);
    EXPECT_EQ(date, u"30/12/3000");
    EXPECT_EQ(operLiteral, u"'3000-12-30 00:00:00'");
    date = QStringLiteral("20240315");
    EXPECT_EQ(db().DBDate(date), u"'2024-03-15 00:00:00'");
    EXPECT_EQ(date, u"15/03/2024");
    // A date with bars keeps the caller's spelling, one-digit day and month included; only the
    // form of eight digits is rewritten, from 20240315 to 15/03/2024.
    for (const char *unchanged : {"1/3/2024", "15/03/2024"}) {
        date = QString::fromLatin1(unchanged);
        db().DBDate(date);
        EXPECT_EQ(date, QString::fromLatin1(unchanged));
    }
    date = QStringLiteral("1/3/2024");
    EXPECT_EQ(db().DBDate(date), u"'2024-03-01 00:00:00'");
    // February has no day 31; the date is refused instead of running on into March.
    date = QStringLiteral("31/02/2024");
    EXPECT_THROW(db().DBDate(date), ZelError);
}

TEST_P(CDataBaseTest, ValidityRunsFromInclusiveToExclusive)
{
    auto addMga = [&](const char *code, QDate from, QDate to) {
        db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(code), from, to, QStringLiteral("desc ") + QString::fromLatin1(code)});
    };
    // Asked for 15/03/2024, STARTS begins that day and counts, while ENDS finishes that day and
    // does not. Two rows that follow each other on one date thus never hold together.
    addMga("STARTS", QDate(2024, 3, 15), QDate(2025, 1, 1));
    addMga("ENDS", QDate(2020, 1, 1), QDate(2024, 3, 15));
    addMga("O'NE", QDate(2020, 1, 1), QDate(2030, 1, 1));

    const struct
    {
        const char *code;
        bool valid;
    } cases[] = {{"STARTS", true}, {"ENDS", false}, {"O'NE", true}, {"starts", true}, {"NONE", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Set anew in each round, because the look-up may rewrite the variable it is given.
        QString date = QStringLiteral("15/03/2024");
        Recordset rs;
        EXPECT_EQ(db().ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), QString::fromLatin1(c.code),
                                 date, QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), rs),
                  c.valid);
        // The record set is open even when the code is not valid, so a caller may ask for eof()
        // without testing the answer first.
        EXPECT_TRUE(rs.isOpen());
        if (c.valid) {
            EXPECT_TRUE(rs.value(QStringLiteral("LMGAABR")).toText().startsWith(u"desc"));
        }
    }
    // Empty date: the operation date, 30/12/3000 before sign-in.
    QString date;
    // O'NE is valid until 2030, which lies before the operation date of 30/12/3000, so the same
    // row that was valid above is refused here.
    EXPECT_FALSE(db().ValidaRefSimple(QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                      QStringLiteral("O'NE"), date, QStringLiteral("DMGAEFF"),
                                      QStringLiteral("DMGAFIN")));
    EXPECT_EQ(date, u"30/12/3000");
    date = QStringLiteral("20240315");
    Recordset rs;
    // This variant asks for a second column as well. The stored text is "desc STARTS" and still
    // matches, as texts compare without case.
    EXPECT_TRUE(db().ValidaRefCompuestos(QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                         QStringLiteral("STARTS"), QStringLiteral("LMGAABR"),
                                         QStringLiteral("DESC STARTS"), date, QStringLiteral("DMGAEFF"),
                                         QStringLiteral("DMGAFIN"), rs));
    EXPECT_EQ(date, u"15/03/2024");
    // Names are put into the text: anything but a plain name is refused.
    try {
        // Values are bound but names cannot be, so they are checked before the text is put
        // together. The error's source names ValidaRef although ValidaRefSimple was called.
        db().ValidaRefSimple(QStringLiteral("MGA WHERE 1=1 --"), QStringLiteral("CMGA"),
                             QStringLiteral("x"), date, QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"));
        FAIL();
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.ValidaRef")));
    }
}

// A run reads each reference row once, and never answers from rows a write has changed.
TEST_P(CDataBaseTest, ARunKeepsReferenceRowsUntilTheirTableIsWritten)
{
    db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                                "('A', ?, ?, 'first')"),
                 {QDate(2020, 1, 1), QDate(2030, 1, 1)});
    auto abreviatura = [&](const char *code) {
        QString date = QStringLiteral("15/03/2024");
        Recordset rs;
        // A fresh date and record set per call keep one read from influencing the next; the only
        // thing that can link two reads is what the run has kept.
        if (!db().ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), QString::fromLatin1(code),
                            date, QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), rs))
            return QStringLiteral("(none)");
        EXPECT_EQ(date, u"15/03/2024");
        return rs.value(QStringLiteral("LMGAABR")).toText();
    };
    const struct
    {
        const char *name;
        const char *sql; // run between two reads of the same row; empty for none
        const char *after;
    } cases[] = {
        {"read twice", "", "first"},
        {"the table updated", "UPDATE MGA SET LMGAABR = 'second' WHERE CMGA = 'A'", "second"},
        {"the table deleted from", "DELETE FROM MGA WHERE CMGA = 'A'", "(none)"},
        {"a row inserted", "INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                           "('B', '2020-01-01', '2030-01-01', 'b')", "first"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the starting text before the run object exists, so each case begins with
        // nothing kept.
        db().Execute(QStringLiteral("UPDATE MGA SET LMGAABR = 'first' WHERE CMGA = 'A'"));
        const LecturasDeCorrida corrida(db());
        // This first read fills what the run keeps. The statement of the case then goes through
        // db(), which is how the run learns that the table was written.
        EXPECT_EQ(abreviatura("A"), u"first");
        if (*c.sql)
            db().Execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(abreviatura("A"), QString::fromLatin1(c.after));
        // A row read from what was kept is a fresh record set: moving it changes nothing kept.
        QString date = QStringLiteral("15/03/2024");
        Recordset rs;
        db().ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), QStringLiteral("A"), date,
                       QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), rs);
        if (!rs.eof()) {
            // Moves past the last row. If the record set shared its position with the kept one,
            // the next read would begin at the end and find nothing.
            rs.moveLast();
            rs.moveNext();
        }
        EXPECT_EQ(abreviatura("A"), QString::fromLatin1(c.after));
        db().Execute(QStringLiteral("DELETE FROM MGA WHERE CMGA = 'B'"));
        // Only the case that deletes A gets here with "(none)". Putting the row back is itself a
        // write during the run, and the UPDATE of the next round needs the row.
        if (abreviatura("A") == u"(none)")
            db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                                        "('A', ?, ?, 'first')"),
                         {QDate(2020, 1, 1), QDate(2030, 1, 1)});
    }
    // Outside a run every read goes to the table: a write elsewhere is seen at once.
    EXPECT_EQ(abreviatura("A"), u"first");
    {
        const LecturasDeCorrida corrida(db());
        EXPECT_EQ(abreviatura("A"), u"first");
    }
    // This write bypasses CDataBase, so nothing can tell it to forget rows. The new text is seen
    // only because the run above has ended and no kept row outlives it.
    QSqlQuery direct(db().Connection());
    ASSERT_TRUE(direct.exec(QStringLiteral("UPDATE MGA SET LMGAABR = 'outside' WHERE CMGA = 'A'")));
    EXPECT_EQ(abreviatura("A"), u"outside");
}

// The look-ups of the lists are kept by a run as well, per look-up and inputs, and forgotten
// when the list is written.
TEST_P(CDataBaseTest, ARunKeepsListLookUpsUntilTheListIsWritten)
{
    addPtr(QStringLiteral("TABON"), 1, QStringLiteral("S"), QStringLiteral("Sí"));
    addPtr(QStringLiteral("TABON"), 2, QStringLiteral("N"), QStringLiteral("No"));
    const QString tabon = QStringLiteral("TABON");
    // What every look-up answers of the row of code "S" and option 1, joined by "|".
    auto respuestas = [&] {
        // The five look-ups are asked together so that one stale answer stands out by its place:
        // description by code, option by code, code by option, description by option, and the pair
        // from PtrNat.
        QString nat;
        const QString lnat = db().PtrNat(tabon, 1, nat);
        return QStringList{db().NatLNat(tabon, QStringLiteral("S")),
                           QString::number(db().NatPtr(tabon, QStringLiteral("S"))),
                           db().PtrCNat(tabon, 1), db().PtrLNat(tabon, 1), lnat + u'/' + nat}
            .join(u'|');
    };
    const LecturasDeCorrida corrida(db());
    EXPECT_EQ(respuestas(), u"Sí|1|S|Sí|Sí/S");
    EXPECT_EQ(db().PtrCNat(tabon, 2), u"N") << "other inputs read their own row";
    EXPECT_EQ(db().NatLNat(tabon, QStringLiteral("N")), u"No");
    // The cases build on one another within a single run, so their order matters. After the
    // renumbering code S sits at option 3 and option 1 has no row, hence "Si|3|||/"; the last case
    // puts back what the deletion took.
    const struct
    {
        const char *name;
        const char *sql;
        const char *after;
    } cases[] = {
        {"the description changed",
         "UPDATE PTR SET LPTRNAT = 'Si' WHERE CTPT = 'TABON' AND APTR = 1", "Si|1|S|Si|Si/S"},
        {"the option renumbered",
         "UPDATE PTR SET APTR = 3 WHERE CTPT = 'TABON' AND CPTRNAT = 'S'", "Si|3|||/"},
        {"the row deleted", "DELETE FROM PTR WHERE CTPT = 'TABON' AND CPTRNAT = 'S'", "|-1|||/"},
        {"a row inserted",
         "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES ('TABON', 1, 'S', 'Sí')",
         "Sí|1|S|Sí|Sí/S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute(QString::fromUtf8(c.sql));
        EXPECT_EQ(respuestas(), QString::fromUtf8(c.after));
        EXPECT_EQ(db().PtrCNat(tabon, 2), u"N");
    }
    EXPECT_EQ(db().paramCount(), 0);
}

TEST_P(CDataBaseTest, ExclusiveTableLockSerialisesTwoWorkstations)
{
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('Cnt', '0')"));
    // On the embedded database the two are two connections to the one file.
    const int draws = 150;
    // Set by either thread and read by both: the first failure also ends the loop of the other
    // one, so the test does not go on drawing numbers.
    std::atomic<bool> failed{false};
    std::mutex seenLock;
    std::set<int> seen;
    auto workstation = [&] {
        // Opened inside the thread, because a Qt database connection may be used only by the
        // thread that created it.
        auto ws = openAnother();
        if (!ws) {
            failed = true;
            return;
        }
        for (int i = 0; i < draws && !failed; ++i) {
            try {
                Transaction t(*ws);
                // The lock has to come before the read and be held until the commit. If both read
                // 7 before either wrote, both would store 8 and one draw would be lost.
                ws->lockTableExclusive(QStringLiteral("PRM"));
                Recordset rs;
                ws->GetRs(QStringLiteral("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = 'Cnt'"), rs);
                const int next = int(rs.value(0).toInt()) + 1;
                ws->Execute(QStringLiteral("UPDATE PRM SET CPRMVAL = ? WHERE CPRMPARAM = 'Cnt'"),
                            {QString::number(next)});
                t.commit();
                std::lock_guard g(seenLock);
                // A number that was already drawn means that the two overlapped. The set is shared
                // by the threads, hence the guard above.
                if (!seen.insert(next).second)
                    failed = true;
            } catch (...) {
                // An exception that leaves a thread's function ends the whole process, so it is
                // turned into a mark that the test checks after joining.
                failed = true;
            }
        }
    };
    std::thread a(workstation), b(workstation);
    a.join();
    b.join();
    EXPECT_FALSE(failed);
    // 2 x 150 draws from 0 must give 300 different numbers, and the stored counter must end at
    // 300. The second check also catches a write that was lost after its number had been noted.
    EXPECT_EQ(int(seen.size()), 2 * draws);
    EXPECT_EQ(count(QStringLiteral("SELECT CAST(CPRMVAL AS INTEGER) FROM PRM WHERE CPRMPARAM = 'Cnt'")),
              2 * draws);
}

TEST_P(CDataBaseTest, ConnectionTextAndSettings)
{
    const QString app = Constantes::gAplicacion;
    // Empty settings and empty arguments together bring out the built-in values for server,
    // database and user. The password has none and stays empty.
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), QString()));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBName"), QString()));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBUser"), QString()));
    EXPECT_EQ(db().GetSConnectAdo({}, {}, {}, {}),
              u"Driver={SQL SERVER};Server=(local);Database=ZelSQL; UID=ZEL;PWD=;");
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), QStringLiteral("(LOCAL)")));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBPassword"), QStringLiteral("s3cret")));
    EXPECT_EQ(db().GetSConnectAdo({}, {}, {}, {}),
              u"Driver={SQL SERVER};Server=(LOCAL);Database=ZelSQL; UID=ZEL;PWD=s3cret;");
    // A single blank counts as a given server and is not replaced by the setting; only an empty
    // argument falls back.
    EXPECT_EQ(db().GetSConnectAdo(QStringLiteral(" "), QStringLiteral("B"), QStringLiteral("U"), QStringLiteral("P")),
              u"Driver={SQL SERVER};Server= ;Database=B; UID=U;PWD=P;");
    EXPECT_EQ(db().GetServer(), u"(LOCAL)");
    // A password holding ";" or "}" is put in braces and its closing brace doubled, so a;b}c
    // becomes {a;b}}c}. Without this the text would end at the semicolon and the rest would be
    // read as another item.
    EXPECT_EQ(db().GetSConnectAdo(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("U"),
                                  QStringLiteral("a;b}c")),
              u"Driver={SQL SERVER};Server=S;Database=B; UID=U;PWD={a;b}}c};");
}

// A password is one value whatever it holds: its ";" starts no item of its own.
TEST_P(CDataBaseTest, APasswordWithASemicolonStaysThePassword)
{
    // This row marks the database of the test; finding it through the second connection shows that
    // both opened the same one.
    db().Execute(QStringLiteral("INSERT INTO PRM VALUES ('SEEN', '1')"));
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DBPassword"),
                                      QStringLiteral("pa;Database=zel_other;x={y}")));
    const auto other = openAnother();
    ASSERT_TRUE(other);
    Recordset rs;
    EXPECT_TRUE(other->GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = 'SEEN'"), rs))
        << "the password's text chose another database";
}

TEST(CDataBaseNoConnection, OpenFailsWithTheConnectSuffixAndNoSecret)
{
    // Made without the fixture, since it is about a connection that never opens; nothing is
    // expected to listen at this port.
    CDataBase db;
    try {
        db.OpenDB(QStringLiteral("Server=127.0.0.1:1;Database=zel; UID=zel;PWD=TopSecret;"));
        FAIL() << "opened a server that is not there";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.Connect")));
        // The description may be shown to the user or logged, so the password from the connection
        // text must not appear in it.
        EXPECT_FALSE(e.description().contains(QStringLiteral("TopSecret")));
    }
    EXPECT_FALSE(db.isOpen());
    // On a closed connection the two calls keep their usual ways of failing: ExecuteSQL answers
    // false and GetRs throws.
    EXPECT_FALSE(db.ExecuteSQL(QStringLiteral("SELECT 1")));
    Recordset rs;
    EXPECT_THROW(db.GetRs(QStringLiteral("SELECT 1"), rs), ZelError);
}

// A server's database belongs to one copy of an installation for as long as its session lasts;
// the embedded one lies in a work folder that only one copy uses, and answers yes.
TEST_P(CDataBaseTest, AServerDatabaseIsOneInstallationsWhileItsSessionLasts)
{
    ASSERT_TRUE(db().TomaInstalacion(QStringLiteral("INST-A")));
    EXPECT_TRUE(db().TomaInstalacion(QStringLiteral("INST-A"))) << "its own, again";
    auto other = openAnother();
    ASSERT_TRUE(other);
    // On the server the other session is refused, as the first still holds this name; the embedded
    // database lets both have it. A different name is free in either case.
    EXPECT_EQ(other->TomaInstalacion(QStringLiteral("INST-A")), !isPostgres());
    EXPECT_TRUE(other->TomaInstalacion(QStringLiteral("INST-B")));
    // Nothing gives the name back explicitly; ending the session is enough, and so a program that
    // dies does not leave it taken.
    db().Disconnect();
    auto third = openAnother();
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->TomaInstalacion(QStringLiteral("INST-A"))) << "released with the session";
}

// The server went away under the session (stopped and started again: the session ends as
// here). The statement that met the loss says so and is never run again; the next one opens
// the connection anew, with the installation's lock, outside a transaction only; a server that
// is not back is told with what to do.
TEST_P(CDataBaseTest, AServerConnectionLostIsOpenedAgainOutsideATransaction)
{
    if (!isPostgres())
        GTEST_SKIP() << "the embedded database has no server to lose";
    const QString server = PgServer::server();
    ASSERT_TRUE(db().TomaInstalacion(QStringLiteral("INST-A")));
    // Ends the sessions on the test's database from an administrator's connection and waits up to
    // 60000 milliseconds for them to be gone. The next statement thus meets a connection that is
    // already lost, not one about to be.
    const auto terminaSesion = [&] {
        PgServer::adminExec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM "
                                           "pg_stat_activity WHERE datname = '%1'")
                                .arg(m_pgDatabase));
    };
    const auto inserta = [&](const char *cage) {
        db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES (?, 'x')"),
                     {QString::fromLatin1(cage)});
    };
    // Returns the error so that its text and number can be examined. A step that does not throw is
    // recorded as a failure without stopping the test, and an empty error is handed back.
    const auto fallaCon = [&](const std::function<void()> &paso) {
        try {
            paso();
        } catch (const ZelError &e) {
            return e;
        }
        ADD_FAILURE() << "it worked";
        return ZelError(0, QString());
    };
    // The message is compared by its beginning and its end; what stands in the brackets between
    // them is left out of the check.
    const QString perdida =
        QStringLiteral("Se perdió la conexión con el servidor de base de datos \"%1\" (").arg(server);
    const QString despues = QStringLiteral("). La operación pudo no completarse: revise lo que "
                                           "estaba haciendo antes de repetirlo. El programa vuelve "
                                           "a conectarse en la próxima operación.");

    // Between statements; the first one after the loss a read as a query window makes it, or a
    // write with its values.
    const struct
    {
        const char *caso;
        std::function<void()> primera;
    } primeras[] = {
        {"a read", [&] {
             Recordset rs;
             db().GetRs(QStringLiteral("SELECT * FROM ORG"), rs);
         }},
        {"a write", [&] { inserta("PERDIDA"); }},
    };
    for (const auto &p : primeras) {
        SCOPED_TRACE(p.caso);
        // In both rounds the first statement only reports the loss. The read after it works
        // because the connection was opened again, and it finds ORG empty: the insert of PERDIDA
        // was neither written nor repeated.
        terminaSesion();
        const ZelError e = fallaCon(p.primera);
        EXPECT_TRUE(e.description().startsWith(perdida)) << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith(despues)) << e.description().toStdString();
        EXPECT_EQ(rowTexts(QStringLiteral("SELECT CAGE FROM ORG")), QStringList())
            << "opened again; the statement that met the loss was not run again";
    }
    inserta("SIGUE");
    EXPECT_EQ(rowTexts(QStringLiteral("SELECT CAGE FROM ORG ORDER BY CAGE")),
              QStringList{QStringLiteral("SIGUE")});
    auto other = openAnother();
    ASSERT_TRUE(other);
    // The lock on INST-A went with the lost session. A second connection being refused shows that
    // the reopened one took it again on its own.
    EXPECT_FALSE(other->TomaInstalacion(QStringLiteral("INST-A"))) << "taken again";
    other.reset();

    // Inside a transaction: the server undid it; nothing goes on until the caller has ended it.
    db().BeginTrans();
    inserta("EN-TRANS");
    terminaSesion();
    ZelError e = fallaCon([&] { inserta("EN-TRANS-2"); });
    EXPECT_TRUE(e.description().startsWith(perdida)) << e.description().toStdString();
    // The connection is not reopened here. If it were, EN-TRANS-3 would be saved alone while
    // EN-TRANS, from the same transaction, was lost.
    e = fallaCon([&] { inserta("EN-TRANS-3"); });
    EXPECT_EQ(e.number(), 3709);
    EXPECT_EQ(e.description(),
              QStringLiteral("Se perdió la conexión con el servidor de base de datos \"%1\" en medio "
                             "de una operación: nada de ella quedó guardado. Repítala; el programa "
                             "vuelve a conectarse en la próxima operación.")
                  .arg(server));
    // The server's side of the transaction is already gone, yet the caller's usual rollback must
    // work, as it is what allows the connection to be opened again.
    EXPECT_NO_THROW(db().RollBackTrans());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowTexts(QStringLiteral("SELECT CAGE FROM ORG ORDER BY CAGE")),
              QStringList{QStringLiteral("SIGUE")});

    // A server that does not come back.
    PgServer::adminExec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_pgDatabase));
    e = fallaCon([&] { inserta("SIN-SERVIDOR"); });
    EXPECT_TRUE(e.description().startsWith(perdida)) << e.description().toStdString();
    // The first statement above met the loss; this one tries to open anew and cannot, so it gets
    // the other message, the one that says what to do.
    e = fallaCon([&] { inserta("SIN-SERVIDOR"); });
    EXPECT_EQ(e.number(), 3709);
    EXPECT_TRUE(e.description().startsWith(
        QStringLiteral("No hay conexión con el servidor de base de datos \"%1\" (").arg(server)))
        << e.description().toStdString();
    EXPECT_TRUE(e.description().endsWith(
        QStringLiteral("). Cuando el servidor vuelva a funcionar, repita la operación: el programa "
                       "vuelve a conectarse solo. Si no vuelve, salga del programa y avise al "
                       "administrador del servidor.")))
        << e.description().toStdString();
    // Closed on purpose, it stays closed.
    db().Disconnect();
    // Opening again is for connections that were lost. After Disconnect() the statement only
    // reports that the connection is not open, without trying.
    e = fallaCon([&] { inserta("CERRADA"); });
    EXPECT_EQ(e.description(), u"La conexión no está abierta.");
}

// A table or column name becomes part of a statement's text: only a plain name may.
TEST(CDataBaseNames, OnlyAPlainNameMayBecomePartOfAStatement)
{
    // A letter or an underscore comes first, then digits may follow, up to 63 characters, the
    // longest name PostgreSQL keeps whole. The name with a line end at its tail is there because a
    // pattern closed with "$" can let it through, and the accented letter because only plain ones
    // count.
    const struct
    {
        QString name;
        bool plain;
    } cases[] = {
        {QStringLiteral("MARTFOB"), true},
        {QStringLiteral("_x9"), true},
        {QStringLiteral("a"), true},
        {QString(63, u'A'), true},
        {QString(64, u'A'), false},
        {QString(), false},
        {QStringLiteral("9ART"), false},
        {QStringLiteral("ART FOB"), false},
        {QStringLiteral("ART;DROP"), false},
        {QStringLiteral("ART\n"), false},
        {QStringLiteral("ÁRT"), false},
        {QStringLiteral("ART-1"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CDataBase::isIdentifier(c.name), c.plain) << c.name.toStdString();
}

} // namespace
