#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "PgServer.h"
#include "Registry.h"
#include "SchemaUpgrade.h"

#include <QCoreApplication>
#include <QFile>

#include <latch>
#include <map>
#include <thread>

namespace {

// An older schema filled with one row in every table, then upgraded.
class SchemaUpgradeTest : public SchemaUpgradeFixture
{
protected:
    static Value sampleOf(int type)
    {
        switch (type) {
        case AdType::SmallInt:
        case AdType::Integer:
        case AdType::TinyInt:
        case AdType::BigInt:
            return Value(97);
        case AdType::Single:
        case AdType::Double:
            return Value(1.5);
        case AdType::Currency:
        case AdType::Decimal:
        case AdType::Numeric:
            return Value(Decimal(1));
        case AdType::Date:
        case AdType::DBDate:
        case AdType::DBTime:
        case AdType::DBTimeStamp:
            return Value(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
        case AdType::Boolean:
            return Value(true);
        default:
            return Value(QStringLiteral("ZQ9"));
        }
    }

    // One row in every table, a value in every column.
    static void fill(CDataBase &db)
    {
        for (const QString &table : tablesOf(db)) {
            const QList<FieldInfo> columns = db.columns(table);
            QStringList names;
            QStringList marks;
            QList<Value> values;
            for (const FieldInfo &c : columns) {
                names.append(c.name);
                marks.append(QStringLiteral("?"));
                values.append(sampleOf(c.type));
            }
            try {
                db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names.join(u','), marks.join(u',')),
                           values);
            } catch (const ZelError &e) {
                ADD_FAILURE() << "cannot fill " << table.toStdString() << ": " << e.what();
            }
        }
    }

};

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return backendName(info).toStdString(); });

// Each earlier version in turn: a database made and filled by that version, then opened by this
// program, ends at the newest version with all it held.
TEST_P(SchemaUpgradeTest, AFilledDatabaseOfEveryEarlierVersionReachesTheNewest)
{
    for (qsizetype applied = 1; applied < m_files.size(); ++applied) {
        SCOPED_TRACE("filled at " + m_files[applied - 1].toStdString());
        useNewDatabase();
        useMigrations(m_files.first(applied));
        SchemaSnapshot before;
        {
            auto older = open();
            ASSERT_TRUE(older);
            ASSERT_EQ(older->schemaVersion(), migrationVersion(m_files[applied - 1]));
            fill(*older);
            before = SchemaSnapshot::of(*older);
        }
        CDataBase::setMigrationFolder(QString());
        auto db = open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), migrationVersion(m_files.last()));
        before.expectKeptIn(*db);
    }
}

// Two migrations beyond the program's: the first works, the second fails halfway. Nothing of
// the upgrade stays, not even the program's own newest migration, and the error names the file.
TEST_P(SchemaUpgradeTest, AFailingMigrationUndoesTheWholeUpgradeAndSaysWhich)
{
    const QStringList older = m_files.first(m_files.size() - 1);
    const int newest = migrationVersion(m_files.last());
    const QString good = QStringLiteral("%1-good.sql").arg(newest + 1, 4, 10, QLatin1Char('0'));
    const QString broken = QStringLiteral("%1-broken.sql").arg(newest + 2, 4, 10, QLatin1Char('0'));

    useNewDatabase();
    useMigrations(older);
    SchemaSnapshot before;
    {
        auto db = open();
        ASSERT_TRUE(db);
        fill(*db);
        before = SchemaSnapshot::of(*db);
    }

    useMigrations(m_files, {{good, "CREATE TABLE ZQ_NUEVA (A INTEGER PRIMARY KEY);\n"
                                   "INSERT INTO ZQ_NUEVA (A) VALUES (1);\n"},
                            {broken, "CREATE TABLE ZQ_OTRA (A INTEGER PRIMARY KEY);\n"
                                     "ALTER TABLE ZQ_NO_EXISTE ADD COLUMN B INTEGER;\n"}});
    {
        CDataBase db;
        try {
            db.OpenDB(QString());
            FAIL() << "the broken migration was applied";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.source().contains(QStringLiteral("migration ") + broken)) << e.what();
            EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CDataBase.Connect"))) << e.what();
            EXPECT_TRUE(e.description().contains(QStringLiteral("zq_no_existe"), Qt::CaseInsensitive))
                << e.what();
        }
    }

    // Looked at with the migrations it already had, so that opening applies nothing.
    useMigrations(older);
    {
        auto db = open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), older.isEmpty() ? 0 : migrationVersion(older.last()));
        QStringList expected;
        for (const auto &entry : before.columns)
            expected.append(entry.first);
        EXPECT_EQ(tablesOf(*db), expected) << "a table of the undone upgrade stayed";
        before.expectKeptIn(*db);
        for (const auto &[table, rows] : before.rows)
            EXPECT_EQ(rowsOf(*db, table, before.columns.at(table)), rows) << table.toStdString();
    }

    // Once mended, the same database upgrades.
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), newest);
    before.expectKeptIn(*db);
}

// Two workstations start on a database nobody has made yet: one makes and migrates it, the
// other waits for it and finds it done.
TEST_P(SchemaUpgradeTest, TwoWorkstationsOpeningAnEmptyDatabaseAtOnce)
{
    if (GetParam() == Backend::Sqlite)
        GTEST_SKIP() << "the embedded database is one workstation's own";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        useNewDatabase();
        std::latch start(2);
        QString results[2];
        auto workstation = [&](QString &result) {
            CDataBase db;
            start.arrive_and_wait();
            try {
                result = db.OpenDB(QString()) ? QString::number(db.schemaVersion())
                                              : QStringLiteral("not open");
            } catch (const ZelError &e) {
                result = QString::fromUtf8(e.what());
            }
        };
        std::thread first(workstation, std::ref(results[0]));
        std::thread second(workstation, std::ref(results[1]));
        first.join();
        second.join();
        const std::string newest = std::to_string(migrationVersion(m_files.last()));
        EXPECT_EQ(results[0].toStdString(), newest);
        EXPECT_EQ(results[1].toStdString(), newest);

        auto db = open();
        ASSERT_TRUE(db);
        Recordset rs;
        db->GetRs(QStringLiteral("SELECT COUNT(*) FROM zel_schema"), {}, rs);
        EXPECT_EQ(rs.value(0).toInt(), m_files.size()) << "a migration was applied twice";
    }
}

} // namespace
