#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "PgServer.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <latch>
#include <map>
#include <thread>

namespace {

// Every row of every table, as text, keyed by table; the columns each table had.
struct Snapshot
{
    std::map<QString, QList<FieldInfo>> columns;
    std::map<QString, QStringList> rows;
};

// Databases of the test's own, opened the way the program opens them (from the settings), so
// that the schema a database was filled at can be older than the program's.
class SchemaUpgradeTest : public ZelTest, public ::testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        if (GetParam() == Backend::Postgres) {
            if (PgServer::server().isEmpty())
                GTEST_SKIP() << "ZEL_TEST_PG is not set";
            setting("SRV", PgServer::server());
            setting("DBUser", PgServer::user());
        }
        m_files = migrationFiles();
        ASSERT_FALSE(m_files.isEmpty());
    }

    void TearDown() override
    {
        CDataBase::setMigrationFolder(QString());
        for (const QString &name : std::as_const(m_created))
            PgServer::adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        ZelTest::TearDown();
    }

    static void setting(const char *name, const QString &value)
    {
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QString::fromLatin1(name), value));
    }

    // The database the next opening uses: one that does not exist yet.
    void useNewDatabase()
    {
        static int counter = 0;
        const QString name = QStringLiteral("zel_up_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(counter++);
        setting("DBName", name);
        if (GetParam() == Backend::Postgres)
            m_created.append(name);
    }

    // Migrations come from a folder holding these of the program's files and the extra ones.
    void useMigrations(const QStringList &files,
                       const QList<std::pair<QString, QByteArray>> &extra = {})
    {
        const QString folder = tempPath(QStringLiteral("migrations-%1").arg(++m_folders));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &file : files)
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/zel/migrations/") + file,
                                    folder + u'/' + file));
        for (const auto &[name, text] : extra) {
            QFile f(folder + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        CDataBase::setMigrationFolder(folder);
    }

    static std::unique_ptr<CDataBase> open()
    {
        auto db = std::make_unique<CDataBase>();
        db->setOperDate(QStringLiteral("30/12/3000"));
        if (!db->OpenDB(QString()))
            return nullptr;
        return db;
    }

    static QStringList tables(CDataBase &db)
    {
        const QString sql =
            db.isPostgres()
                ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
                : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite%'");
        QStringList out;
        Recordset rs;
        db.GetRs(sql, {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.value(0).toText().toUpper();
            if (name != u"ZEL_SCHEMA")
                out.append(name);
        }
        out.sort();
        return out;
    }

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
        for (const QString &table : tables(db)) {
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

    static QStringList rowsOf(CDataBase &db, const QString &table, const QList<FieldInfo> &columns)
    {
        QStringList names;
        for (const FieldInfo &c : columns)
            names.append(c.name);
        QStringList out;
        Recordset rs;
        db.GetRs(QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), table), {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i)
                cells.append(rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toText());
            out.append(cells.join(u'|'));
        }
        out.sort();
        return out;
    }

    static Snapshot snapshot(CDataBase &db)
    {
        Snapshot s;
        for (const QString &table : tables(db)) {
            s.columns[table] = db.columns(table);
            s.rows[table] = rowsOf(db, table, s.columns[table]);
        }
        return s;
    }

    // Every table, column and row of before is still there (migrations may add rows).
    static void expectKept(const Snapshot &before, CDataBase &db)
    {
        for (const auto &[table, columns] : before.columns) {
            SCOPED_TRACE(table.toStdString());
            const QList<FieldInfo> now = db.columns(table);
            ASSERT_FALSE(now.isEmpty()) << "the table is gone";
            for (const FieldInfo &c : columns) {
                const bool kept = std::any_of(now.begin(), now.end(), [&](const FieldInfo &n) {
                    return n.name.compare(c.name, Qt::CaseInsensitive) == 0;
                });
                ASSERT_TRUE(kept) << "column " << c.name.toStdString() << " is gone";
            }
            QStringList after = rowsOf(db, table, columns);
            for (const QString &row : before.rows.at(table)) {
                EXPECT_TRUE(after.removeOne(row)) << "row lost or changed: " << row.toStdString();
            }
        }
    }

    QStringList m_files;
    QStringList m_created;
    int m_folders = 0;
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
        Snapshot before;
        {
            auto older = open();
            ASSERT_TRUE(older);
            ASSERT_EQ(older->schemaVersion(), migrationVersion(m_files[applied - 1]));
            fill(*older);
            before = snapshot(*older);
        }
        CDataBase::setMigrationFolder(QString());
        auto db = open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), migrationVersion(m_files.last()));
        expectKept(before, *db);
    }
}

// The guarantee motive joins the key of an item's settlement lines: the stored lines stay, one
// without a motive takes the word the settlement writer stores for none, and a guarantee of the
// same concept under another motive is then a line of its own.
TEST_P(SchemaUpgradeTest, SettlementLinesStayWhenTheMotiveJoinsTheirKey)
{
    const auto cambio = std::find_if(m_files.begin(), m_files.end(), [](const QString &f) {
        return f.endsWith(QStringLiteral("-item-settlement-guarantee-motive-key.sql"));
    });
    ASSERT_NE(cambio, m_files.end());
    useNewDatabase();
    useMigrations(m_files.first(cambio - m_files.begin()));
    const QString inserta = QStringLiteral(
        "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, "
        "CLQAMOTGAR, CLQA_) VALUES ('04001IC04000001A', '0001', '010', ?, 12, 12, 120, 10, ?, ?)");
    {
        auto older = open();
        ASSERT_TRUE(older);
        older->Execute(inserta, {QStringLiteral("P"), Value::null(), 7});
        older->Execute(inserta, {QStringLiteral("G"), QStringLiteral("02"), 8});
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    const auto lineas = [&] {
        QStringList out;
        Recordset rs;
        db->GetRs(QStringLiteral("SELECT ILIQ, NART, CLQATAX, CLQATYP, CLQAMOTGAR, CLQA_, MLQA "
                                 "FROM LQA"),
                  {}, rs);
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.value(0).toText(), rs.value(1).toText(), rs.value(2).toText(),
                               rs.value(3).toText(), rs.value(4).toText(), rs.value(5).toText(),
                               rs.value(6).toDecimal().toDotString()}
                       .join(u'|');
        out.sort();
        return out;
    };
    EXPECT_EQ(lineas(), (QStringList{"04001IC04000001A|0001|010|G|02|8|12",
                                     "04001IC04000001A|0001|010|P|NULO|7|12"}));

    db->Execute(inserta, {QStringLiteral("G"), QStringLiteral("03"), 9});
    EXPECT_EQ(lineas().size(), 3);
    EXPECT_THROW(db->Execute(inserta, {QStringLiteral("G"), QStringLiteral("03"), 9}), ZelError);
    // A writer that leaves the motive out stores the word for none.
    db->Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP) VALUES "
                               "('04001IC04000001A', '0002', '010', 'P')"));
    Recordset rs;
    db->GetRs(QStringLiteral("SELECT CLQAMOTGAR FROM LQA WHERE NART = '0002'"), {}, rs);
    EXPECT_EQ(rs.value(0).toText(), u"NULO");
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
    Snapshot before;
    {
        auto db = open();
        ASSERT_TRUE(db);
        fill(*db);
        before = snapshot(*db);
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
        EXPECT_EQ(tables(*db), expected) << "a table of the undone upgrade stayed";
        expectKept(before, *db);
        for (const auto &[table, rows] : before.rows)
            EXPECT_EQ(rowsOf(*db, table, before.columns.at(table)), rows) << table.toStdString();
    }

    // Once mended, the same database upgrades.
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), newest);
    expectKept(before, *db);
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
