/*
 * Tests the locks that workstations put on declarations and the clean-up at start-up, against a
 * real database. A lock is the installation's identifier in DDT.CDDTZELID, so the tests insert
 * rows with a chosen holder, call BCompartido and read the column back. The fixture answers as
 * this workstation for the calls that take no identifier. Rivals are played by another identifier,
 * by a second connection or, in the last test, by a second thread held in step by latches. Most
 * tests also check that no transaction stays open.
 */
#include "BCompartidoLocks.h"
#include "DbTest.h"
#include "Globals.h"
#include "ZelInfo.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <future>
#include <latch>
#include <utility>

namespace {

// Contains capital letters on purpose: the exact-comparison check relies on its lower-case form
// being a different string.
const QString Mine = QStringLiteral("0F3A9C1E-THIS");
const QString Other = QStringLiteral("77B20D44-OTHER");
// Tests put this in CDDTETA to make a declaration "stamped"; a null there means it is still open.
const QString Estado = QStringLiteral("3");

// This workstation's identity, as the main window's connection component answers it.
class Installation : public ZelInfo::Control
{
public:
    // UnlockAllDDT and BorraDeclaracionesPendientes receive no identifier, so this answer decides
    // which rows are theirs.
    QString IdInstalacion() override { return Mine; }
    QString TipoUsuario() override { return QString(); }
};

class BCompartidoLocksTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or failed base set-up leaves no database to work with. GoogleTest still calls
        // TearDown afterwards, which then only resets a control that was not set.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_installation);
    }
    void TearDown() override
    {
        // Removed before the base is torn down and before the fixture is destroyed, since the
        // control points at one of its members.
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // A declaration made here: the same value as identifier and external number.
    void declaration(const QString &id, const Value &holder, const Value &state = Value::null(),
                     int items = 0)
    {
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID, CDDTETA) "
                                    "VALUES (?, ?, ?, ?)"),
                     {id, id, holder, state});
        // Items are numbered from 1 in four digits: `items` = 2 inserts "0001" and "0002", and 0
        // inserts none.
        for (int i = 1; i <= items; ++i)
            db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART) VALUES (?, ?)"),
                         {id, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    // Looks the row up by external number and returns the column as stored, null for a free
    // declaration. A missing row gives a default Value.
    Value holder(const QString &id)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTZELID FROM DDT WHERE IDDTEXT = ?"), {id}, rs);
        return rs.eof() ? Value() : rs.value(0);
    }
    // Counts by internal identifier. The table name is put into the text because SQL cannot bind
    // an identifier; the tests pass only DDT and ART.
    int count(const QString &table, const QString &id)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDDT = ?").arg(table), {id}, rs);
        return int(rs.value(0).toInt());
    }

    // Owned by the fixture, so it outlives every call a test makes.
    Installation m_installation;
};
ZEL_DB_TEST_SUITE(BCompartidoLocksTest);

// Follows one declaration through its possible answers: free, already one's own, held by another.
TEST_P(BCompartidoLocksTest, LockTakesAFreeDeclarationAndRefusesAnotherHolder)
{
    declaration(QStringLiteral("06001IC04000001@"), Value::null());
    const QString id = QStringLiteral("06001IC04000001@");

    // A marker value, to show that a successful lock does not write the holder.
    QString holderOut = QStringLiteral("untouched");
    EXPECT_TRUE(BCompartido::LockDDT(id, Mine, holderOut));
    EXPECT_EQ(holder(id).toText(), Mine);
    EXPECT_EQ(holderOut, u"untouched");

    // Taking one's own lock again succeeds and changes nothing.
    EXPECT_TRUE(BCompartido::LockDDT(id, Mine, holderOut));
    EXPECT_EQ(holder(id).toText(), Mine);
    EXPECT_EQ(holderOut, u"untouched");

    // A refusal reports who holds the declaration and leaves the stored holder alone.
    EXPECT_FALSE(BCompartido::LockDDT(id, Other, holderOut));
    EXPECT_EQ(holderOut, Mine);
    EXPECT_EQ(holder(id).toText(), Mine);

    // The comparison is exact: the same letters in another case are another installation.
    EXPECT_FALSE(BCompartido::LockDDT(id, Mine.toLower(), holderOut));

    // Checked after successes and refusals alike, as either could leave the transaction open.
    EXPECT_FALSE(db().inTransaction());
}

// Locking an unknown number succeeds but must not create a row, hence the look at the empty table
// afterwards.
TEST_P(BCompartidoLocksTest, ADeclarationThatIsNotThereCountsAsFree)
{
    QString holderOut;
    EXPECT_TRUE(BCompartido::LockDDT(QStringLiteral("06001IC04999999X"), Mine, holderOut));
    Recordset rs;
    EXPECT_FALSE(db().GetRs(QStringLiteral("SELECT * FROM DDT"), rs));
    EXPECT_FALSE(db().inTransaction());
}

// The release asks only for the number, not for the holder: A1 belongs to another installation and
// is freed all the same. A2 shows that other rows are untouched, and an unknown number passes
// without an error.
TEST_P(BCompartidoLocksTest, UnlockFreesWhoeverHoldsIt)
{
    declaration(QStringLiteral("A1"), Other);
    declaration(QStringLiteral("A2"), Mine);
    BCompartido::UnlockDDT(QStringLiteral("A1"));
    EXPECT_TRUE(holder(QStringLiteral("A1")).isNull());
    EXPECT_EQ(holder(QStringLiteral("A2")).toText(), Mine);
    BCompartido::UnlockDDT(QStringLiteral("NOSUCH"));
    EXPECT_FALSE(db().inTransaction());
}

// Here the holder does count, while the state does not: A1 has none and A2 has one, and both are
// freed.
TEST_P(BCompartidoLocksTest, UnlockAllFreesOnlyThisInstallation)
{
    declaration(QStringLiteral("A1"), Mine);
    declaration(QStringLiteral("A2"), Mine, Estado);
    declaration(QStringLiteral("B1"), Other);
    BCompartido::UnlockAllDDT();
    EXPECT_TRUE(holder(QStringLiteral("A1")).isNull());
    EXPECT_TRUE(holder(QStringLiteral("A2")).isNull());
    EXPECT_EQ(holder(QStringLiteral("B1")).toText(), Other);
    EXPECT_FALSE(db().inTransaction());
}

// Deletion needs both conditions, this installation as holder and a state code. The three rows to
// be kept each miss one of them: no state, another holder, no holder.
TEST_P(BCompartidoLocksTest, StartUpCleanUpDeletesThisInstallationsStampedDeclarations)
{
    declaration(QStringLiteral("MINE-STAMPED-1"), Mine, Estado, 2);
    declaration(QStringLiteral("MINE-STAMPED-2"), Mine, Estado, 1);
    declaration(QStringLiteral("MINE-OPEN"), Mine, Value::null(), 1);
    declaration(QStringLiteral("OTHER-STAMPED"), Other, Estado, 1);
    declaration(QStringLiteral("FREE-STAMPED"), Value::null(), Estado, 1);

    BCompartido::BorraDeclaracionesPendientes();

    // The items must go together with their header, so both tables are counted for each
    // declaration.
    for (const char *gone : {"MINE-STAMPED-1", "MINE-STAMPED-2"}) {
        EXPECT_EQ(count(QStringLiteral("DDT"), QString::fromLatin1(gone)), 0) << gone;
        EXPECT_EQ(count(QStringLiteral("ART"), QString::fromLatin1(gone)), 0) << gone;
    }
    for (const char *kept : {"MINE-OPEN", "OTHER-STAMPED", "FREE-STAMPED"}) {
        EXPECT_EQ(count(QStringLiteral("DDT"), QString::fromLatin1(kept)), 1) << kept;
        EXPECT_EQ(count(QStringLiteral("ART"), QString::fromLatin1(kept)), 1) << kept;
    }
    // The one without a state code is only released, by the start-up's next step.
    EXPECT_EQ(holder(QStringLiteral("MINE-OPEN")).toText(), Mine);
    BCompartido::UnlockAllDDT();
    EXPECT_TRUE(holder(QStringLiteral("MINE-OPEN")).isNull());
    EXPECT_EQ(holder(QStringLiteral("OTHER-STAMPED")).toText(), Other);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

// Uses a declaration with IDDT LOCAL-7 and IDDTEXT 24001IC04000007K. Its items are stored under
// the first, so a deletion that went by the external number would leave them behind. The second
// declaration, with equal numbers, must go in the same run.
TEST_P(BCompartidoLocksTest, StartUpCleanUpDeletesADeclarationWhoseTwoNumbersDiffer)
{
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID, CDDTETA) "
                                "VALUES ('LOCAL-7', '24001IC04000007K', ?, ?)"),
                 {Mine, Estado});
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART) VALUES ('LOCAL-7', '0001')"));
    declaration(QStringLiteral("MINE-STAMPED-1"), Mine, Estado, 1);

    BCompartido::BorraDeclaracionesPendientes();

    for (const char *gone : {"LOCAL-7", "MINE-STAMPED-1"}) {
        EXPECT_EQ(count(QStringLiteral("DDT"), QString::fromLatin1(gone)), 0) << gone;
        EXPECT_EQ(count(QStringLiteral("ART"), QString::fromLatin1(gone)), 0) << gone;
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

// One declaration that cannot be deleted must keep all the others of the run as well.
TEST_P(BCompartidoLocksTest, StartUpCleanUpIsAllOrNothing)
{
    declaration(QStringLiteral("MINE-STAMPED-1"), Mine, Estado, 1);
    declaration(QStringLiteral("MINE-STAMPED-2"), Mine, Estado, 1);
    // A row elsewhere that still needs an item of the second one: its deletion fails.
    const QString text = isPostgres() ? QStringLiteral("citext") : QStringLiteral("VARCHAR(16)");
    // The foreign key without a cascade makes the database refuse to delete an item that XREF
    // still names.
    db().Execute(
        QStringLiteral("CREATE TABLE XREF (IDDT %1 NOT NULL, NART %1 NOT NULL, PRIMARY KEY "
                       "(IDDT, NART), FOREIGN KEY (IDDT, NART) REFERENCES ART (IDDT, NART))")
            .arg(text));
    db().Execute(QStringLiteral("INSERT INTO XREF (IDDT, NART) VALUES ('MINE-STAMPED-2', '0001')"));

    BCompartido::BorraDeclaracionesPendientes();

    // Nothing refers to the first declaration, so it would be gone if each were deleted in its own
    // transaction.
    for (const char *kept : {"MINE-STAMPED-1", "MINE-STAMPED-2"}) {
        EXPECT_EQ(count(QStringLiteral("DDT"), QString::fromLatin1(kept)), 1) << kept;
        EXPECT_EQ(count(QStringLiteral("ART"), QString::fromLatin1(kept)), 1) << kept;
    }
    // The failure does not leave the call as an exception: it ends in exactly one critical
    // message, whose " - " separates the text from the source added to it.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral(" - ")));
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(db().inTransaction());
}

// Takes the same lock over two connections in turn, one after the other, so no waiting is
// involved. The overload with a connection plays the other workstation.
TEST_P(BCompartidoLocksTest, AnotherWorkstationIsRefusedUntilTheLockIsReleased)
{
    const QString id = QStringLiteral("06001IC04000007@");
    declaration(id, Value::null());
    auto other = openAnother();
    ASSERT_TRUE(other);

    QString holderOut;
    ASSERT_TRUE(BCompartido::LockDDT(id, Mine, holderOut));
    EXPECT_FALSE(BCompartido::LockDDT(*other, id, Other, holderOut));
    EXPECT_EQ(holderOut, Mine);

    BCompartido::UnlockDDT(id);
    // The refusal has just written a holder here; emptied, it can show that the following success
    // writes nothing.
    holderOut.clear();
    EXPECT_TRUE(BCompartido::LockDDT(*other, id, Other, holderOut));
    EXPECT_TRUE(holderOut.isEmpty());
    EXPECT_EQ(holder(id).toText(), Other);
    EXPECT_FALSE(BCompartido::LockDDT(id, Mine, holderOut));
    EXPECT_EQ(holderOut, Other);
}

// Whether the database shows that the first workstation holds the row: PostgreSQL lists a
// connection waiting for a lock; SQLite refuses a write to a connection that does not wait.
bool heldAgainstOthers(CDataBase &db)
{
    // The second workstation may not have reached the row yet, so the question is repeated for up
    // to 30 seconds. One connection waiting for a lock is enough.
    if (db.isPostgres()) {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            Recordset rs;
            db.GetRs(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND wait_event_type = 'Lock'"),
                     {}, rs);
            if (rs.value(0).toInt() > 0)
                return true;
            QThread::yieldCurrentThread();
        }
        return false;
    }
    const QString name = QStringLiteral("zel-test-probe");
    // The probe lives in its own block because Qt wants every connection and query object
    // destroyed before removeDatabase is called for the name.
    bool refused = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(db.Connection().databaseName());
        // With no timeout SQLite answers at once, where it would otherwise wait for the lock the
        // test itself is holding.
        probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (probe.open()) {
            QSqlQuery q(probe);
            // BEGIN IMMEDIATE asks for the write lock without changing data. Only the busy error
            // counts as held; another failure does not.
            refused = !q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                      q.lastError().nativeErrorCode() == u"5"; // SQLITE_BUSY
            if (!refused)
                q.exec(QStringLiteral("ROLLBACK"));
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return refused;
}

// Two workstations reach for a free declaration at the same moment: the second waits for the
// first's transaction and then sees its identifier, so both can never find the row free.
TEST_P(BCompartidoLocksTest, ASecondWorkstationWaitsForTheFirstsReadAndSeesItsLock)
{
    const QString id = QStringLiteral("06001IC04000008@");
    declaration(id, Value::null());

    // The first latch tells that the second connection is open, the second lets that thread try
    // the lock. Between them the main thread can start its transaction and read the row first.
    std::latch opened(1);
    std::latch go(1);
    auto second = std::async(std::launch::async, [&] {
        auto ws = openAnother();
        // Counted down even when the connection failed, or the main thread would wait for ever.
        opened.count_down();
        go.wait();
        if (!ws)
            return QStringLiteral("no connection");
        QString holderOut;
        const bool locked = BCompartido::LockDDT(*ws, id, Other, holderOut);
        // Returns "locked" if it got the row and otherwise the holder it was told, so one
        // comparison at the end settles the outcome.
        return locked ? QStringLiteral("locked") : holderOut;
    });
    opened.wait();
    // Whatever happens below, the second workstation is let go before it is waited for.
    struct Release
    {
        std::latch &latch;
        bool done = false;
        void operator()()
        {
            // Runs once only, since the destructor calls it again after the normal release and a
            // latch must not be counted below zero.
            if (!std::exchange(done, true))
                latch.count_down();
        }
        // On an early exit through an ASSERT this runs before the future is destroyed, as it was
        // declared later. The future's destructor waits for the thread, which would otherwise
        // never get past the latch.
        ~Release() { (*this)(); }
    } release{go};

    // Does by hand what a workstation does when locking, so that the test can stop between the
    // read and the write.
    db().BeginTrans();
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT IDDT, CDDTZELID FROM DDT WHERE IDDTEXT = ?") +
                               db().forUpdate(),
                           {id}, rs, CDataBase::Updatable));
    ASSERT_TRUE(rs.value(QStringLiteral("CDDTZELID")).isNull());
    // Let go only now that the row has been read inside the transaction; earlier, the second
    // thread could win.
    release();
    // Has to come before the commit, because afterwards nothing is held any more.
    EXPECT_TRUE(heldAgainstOthers(db())) << "the row read for the lock is not held";

    rs.setValue(QStringLiteral("CDDTZELID"), Mine);
    rs.update();
    rs.updateBatch();
    db().CommitTrans();

    // get() waits for the thread to end. Receiving this identifier shows that the second read took
    // place after the commit; a read of the still free row would have given "locked".
    EXPECT_EQ(second.get(), Mine);
    EXPECT_EQ(holder(id).toText(), Mine);
}

} // namespace
