/*
 * Tests the draws of two counters, NroInt and NroCtc, each kept as a text in its own row of PRM. A
 * test usually puts rows there, draws through Registry, then reads the row back, so the number
 * handed out and the number stored are checked against each other. Failing draws must throw a
 * ZelError, and where the row is read back it must be as it was. The last test draws from two
 * threads, each on its own connection, to show that reading and storing happen as one step.
 */
#include "RegistryCounters.h"
#include "DbTest.h"
#include "Globals.h"
#include "ZelError.h"

#include <set>
#include <thread>

namespace {

class RegistryCountersTest : public DbTest
{
protected:
    // Adds a row and never updates one, so the loops over cases empty PRM before each call.
    void store(const QString &counter, const Value &value)
    {
        db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES (?, ?)"),
                     {counter, value});
    }
    // The stored text; "<none>" without a row.
    QString stored(const QString &counter)
    {
        Recordset rs;
        if (!db().GetRs(QStringLiteral("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = ?"), {counter},
                        rs))
            return QStringLiteral("<none>");
        const Value v = rs.value(0);
        // A null gets a marker of its own, so a comparison tells a null value from a missing row
        // and from an empty text.
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }
};
ZEL_DB_TEST_SUITE(RegistryCountersTest);

TEST_P(RegistryCountersTest, DrawsTheNextNumberAndStoresIt)
{
    const struct
    {
        const char *name;
        const char *storedBefore;
        int drawn;
    } cases[] = {
        {"ordinary", "41", 42},
        {"last number wraps to 1", "999999", 1},
        {"beyond the last number wraps too", "1000000", 1},
        {"blanks around the digits", " 7 ", 8},
        {"zero", "0", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute(QStringLiteral("DELETE FROM PRM"));
        store(QStringLiteral("NroInt"), QString::fromUtf8(c.storedBefore));
        // A draw that updated PRM without naming its counter would change this 500 as well.
        store(QStringLiteral("NroCtc"), QStringLiteral("500"));
        EXPECT_EQ(Registry::RegGetNroInt(), c.drawn);
        EXPECT_EQ(stored(QStringLiteral("NroInt")), QString::number(c.drawn));
        EXPECT_EQ(stored(QStringLiteral("NroCtc")), u"500"); // the other counter is its own
    }
}

TEST_P(RegistryCountersTest, FirstDrawOnAnEmptyTableCreatesTheRow)
{
    // With no row the first draw gives 1 and must also insert it; the second gives 2 only if that
    // insert was kept. NroInt then starts at 1, although NroCtc already stands at 2.
    EXPECT_EQ(Registry::RegGetNroCtc(), 1);
    EXPECT_EQ(stored(QStringLiteral("NroCtc")), u"1");
    EXPECT_EQ(Registry::RegGetNroCtc(), 2);
    EXPECT_EQ(Registry::RegGetNroInt(), 1);
    EXPECT_EQ(Registry::RegGetNroInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("NroCtc")), u"2");
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(RegistryCountersTest, ADamagedCounterIsAnErrorAndStaysAsItWas)
{
    // The expected error number depends on the kind of damage. 4294967296 is 2^32: cut to 32 bits
    // it would read as 0 and the draw would give 1, so it has to fail instead.
    const struct
    {
        const char *name;
        Value value;
        int number;
    } cases[] = {
        {"not a number", QStringLiteral("12A"), 13},
        {"decimal", QStringLiteral("12,5"), 13},
        {"empty", QStringLiteral(""), 13},
        {"null", Value::null(), 94},
        {"beyond 32 bits", QStringLiteral("4294967296"), 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute(QStringLiteral("DELETE FROM PRM"));
        store(QStringLiteral("NroInt"), c.value);
        const QString before = stored(QStringLiteral("NroInt"));
        try {
            Registry::RegGetNroInt();
            // Reached only when nothing was thrown. It does not end the test, so the row is still
            // compared and the remaining cases still run.
            ADD_FAILURE() << "a number was handed out";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.source(), u"Registry.RegGetNroInt");
        }
        EXPECT_EQ(stored(QStringLiteral("NroInt")), before);
        EXPECT_FALSE(db().inTransaction());
    }
}

// A counter row that cannot be created must not hand out 1: the next draw would hand it out
// again.
TEST_P(RegistryCountersTest, ACounterRowThatCannotBeCreatedIsAnError)
{
    // Either form refuses only the NroCtc row, so the NroInt row can still be created at the end
    // of the test.
    if (isPostgres())
        db().Execute(QStringLiteral(
            "ALTER TABLE PRM ADD CONSTRAINT no_nroctc CHECK (CPRMPARAM <> 'NroCtc')"));
    else
        db().Execute(QStringLiteral("CREATE TRIGGER no_nroctc BEFORE INSERT ON PRM "
                                    "WHEN NEW.CPRMPARAM = 'NroCtc' BEGIN SELECT RAISE(ABORT, "
                                    "'no NroCtc'); END"));
    try {
        Registry::RegGetNroCtc();
        ADD_FAILURE() << "a number was handed out";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.source(), u"Registry.RegGetNroCtc");
    }
    EXPECT_EQ(stored(QStringLiteral("NroCtc")), u"<none>");
    // On PostgreSQL a failed statement blocks its transaction until a rollback, so one left open
    // would make the next draw fail too.
    EXPECT_FALSE(db().inTransaction());
    // The database goes on working.
    EXPECT_EQ(Registry::RegGetNroInt(), 1);
}

TEST_P(RegistryCountersTest, WithoutADatabaseNothingIsHandedOut)
{
    Inicio::gDataBase = nullptr;
    EXPECT_THROW(Registry::RegGetNroInt(), ZelError);
}

// Two workstations on one database, drawing at once: no number is handed out twice.
TEST_P(RegistryCountersTest, TwoWorkstationsNeverShareANumber)
{
    // Two times 500 is 1000 draws, far fewer than the 999999 numbers of a full round, so a
    // repeated number can only be an error.
    constexpr int Draws = 500;
    store(QStringLiteral("NroInt"), QStringLiteral("999800")); // the wrap happens meanwhile
    // Each thread writes only its own slot and the slots are read after both joins, so no lock is
    // needed.
    std::vector<int> drawn[2];
    QString failures[2];
    auto workstation = [&](int which) {
        auto station = openAnother();
        if (!station) {
            failures[which] = QStringLiteral("cannot open");
            return;
        }
        try {
            for (int i = 0; i < Draws; ++i)
                drawn[which].push_back(Registry::RegGetNroInt(*station));
        } catch (const ZelError &e) {
            // Kept as text for the main thread: an exception leaving a thread's function ends the
            // whole process.
            failures[which] = QString::fromUtf8(e.what());
        }
        station->Disconnect();
    };
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();

    std::set<int> all;
    for (const auto &numbers : drawn) {
        ASSERT_EQ(numbers.size(), size_t(Draws));
        all.insert(numbers.begin(), numbers.end());
    }
    // The set drops duplicates, so its full size rules out repeats within one station and between
    // the two.
    EXPECT_EQ(all.size(), size_t(2 * Draws));
    // 999801 to 999999 and 1 to 801: every number once.
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 999999);
    // 199 draws lead from 999800 to 999999; the other 801 run from 1 to 801.
    EXPECT_EQ(stored(QStringLiteral("NroInt")), u"801");
}

} // namespace
