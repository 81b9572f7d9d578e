/*
 * Checks that upgrading a schema keeps the data, on SQLite and PostgreSQL alike. A snapshot holds
 * the columns and rows of a database as text; later it reads the same columns again, rewrites the
 * old rows as certain migrations do, and looks for each among the new ones. The fixture supplies
 * the databases: a test picks a name and a migration folder first, since opening uses both, and
 * opens again after adding files. Teardown drops the PostgreSQL databases whose names were
 * recorded.
 */
#include "SchemaUpgrade.h"

#include "CDataBase.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "PgServer.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

// Upper case on both backends makes the map keys of two snapshots comparable, however the
// catalogue spells the names. The name pattern leaves out SQLite's internal tables, such as
// sqlite_sequence.
QStringList tablesOf(CDataBase &db)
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

// Cell i of a row belongs to columns[i]; expectKeptIn relies on that when it splits the text
// again. The query has no ORDER BY, so sorting makes the result independent of the order the
// database returns.
QStringList rowsOf(CDataBase &db, const QString &table, const QList<FieldInfo> &columns)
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

// Names and values grow side by side, so they match by position. With n = 2, a required int column
// gets the number 2, a datetime gets midnight of the fixed date and a varchar the text "2";
// nullable columns are left out of the statement.
void insertRowWith(CDataBase &db, const QList<CatalogColumn> &catalogue, const QString &table,
                   const QString &column, const Value &value, int n)
{
    QStringList names{column};
    QList<Value> values{value};
    for (const CatalogColumn &c : catalogue) {
        if (c.table.compare(table, Qt::CaseInsensitive) != 0 || c.nullable ||
            names.contains(c.column, Qt::CaseInsensitive))
            continue;
        names.append(c.column);
        if (c.dataType == u"numeric" || c.dataType == u"int" || c.dataType == u"smallint" ||
            c.dataType == u"bigint")
            values.append(Value(n));
        else if (c.dataType == u"datetime")
            values.append(Value(QDateTime(QDate(2025, 5, 15), QTime())));
        else
            values.append(Value(QString::number(n)));
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(u", "),
                        QStringList(names.size(), QStringLiteral("?")).join(u", ")),
               values);
}

std::map<QString, QList<FieldInfo>> columnsOf(CDataBase &db)
{
    std::map<QString, QList<FieldInfo>> out;
    for (const QString &table : tablesOf(db))
        out[table] = db.columns(table);
    return out;
}

SchemaSnapshot SchemaSnapshot::of(CDataBase &db)
{
    return of(db, columnsOf(db));
}

SchemaSnapshot SchemaSnapshot::of(CDataBase &db, std::map<QString, QList<FieldInfo>> columns)
{
    SchemaSnapshot s;
    s.columns = std::move(columns);
    // The loop walks the member because the parameter has been moved from. Both maps get the same
    // keys, which expectKeptIn needs for rows.at(table).
    for (const auto &[table, kept] : s.columns)
        s.rows[table] = rowsOf(db, table, kept);
    return s;
}

namespace {

bool isWholeNumber(int type)
{
    return type == AdType::SmallInt || type == AdType::Integer || type == AdType::TinyInt ||
           type == AdType::BigInt;
}

// The columns kept as texts of so many digits that were once whole numbers.
int digitTextWidth(const QString &table, const QString &column)
{
    static const std::map<std::pair<QString, QString>, int> widths{
        {{QStringLiteral("ART"), QStringLiteral("NARTEXT")}, 4},
        {{QStringLiteral("DDT"), QStringLiteral("NDDTSEQ")}, 6},
        {{QStringLiteral("LIQ"), QStringLiteral("NLIQSEQ")}, 6}};
    const auto it = widths.find({table.toUpper(), column.toUpper()});
    // An unlisted column fails the test, yet 0 is returned and its cells are compared unpadded.
    // ASSERT_TRUE cannot stand in a function that returns a value.
    EXPECT_TRUE(it != widths.end()) << "the whole-number column " << table.toStdString() << "."
                                    << column.toStdString() << " became a text";
    return it == widths.end() ? 0 : it->second;
}

// The database has had the migration whose file name ends so.
bool applied(CDataBase &db, const QString &fileEnd)
{
    Recordset rs;
    return db.GetRs(QStringLiteral("SELECT 1 FROM zel_schema WHERE name LIKE ?"), {u'%' + fileEnd},
                    rs);
}

// The default server rows stopped naming velna-sim's fixed address and name the setting's.
bool serversNameTheSetting(CDataBase &db)
{
    return applied(db, QStringLiteral("-central-system-address.sql"));
}

// So did the fiscal-key sign-in pages, later.
bool signInPagesNameTheSetting(CDataBase &db)
{
    return applied(db, QStringLiteral("-fiscal-key-pages-central-system.sql"));
}

// The cell of a column of the row, by name in any letter case; null when the table has none.
QString *cellOf(const QList<FieldInfo> &columns, QStringList &cells, const char *name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &cells[i];
    return nullptr;
}

// Turns an old row into the one expected after the migration. Type and page must both match
// exactly: for type T only the host part becomes (VELNA), and the path stays clavefiscal/T/login.
// An edited page is expected back unchanged.
void signInPageNamesTheSetting(const QString &table, const QList<FieldInfo> &columns,
                               QStringList &cells)
{
    if (table.compare(u"URLZEL", Qt::CaseInsensitive) != 0)
        return;
    QString *type = cellOf(columns, cells, "curltiptrj"),
            *start = cellOf(columns, cells, "curlpagini");
    if (!type || !start)
        return;
    const QString page =
        QStringLiteral("http://%1/clavefiscal/") + *type + QStringLiteral("/login");
    if ((*type == u"T" || *type == u"E") && *start == page.arg(QStringLiteral("127.0.0.1:47800")))
        *start = page.arg(QStringLiteral("(VELNA)"));
}

// Only a row still holding all four default values is rewritten, host and port together; a row
// with another host or port must come through the upgrade untouched.
void defaultServerRowsNameTheSetting(const QString &table, const QList<FieldInfo> &columns,
                                     QStringList &cells)
{
    if (table.compare(u"SRV", Qt::CaseInsensitive) != 0)
        return;
    auto cell = [&](const char *name) { return cellOf(columns, cells, name); };
    QString *mainHost = cell("MAINHOST"), *service = cell("service"), *host = cell("srvhost"),
            *port = cell("port");
    if (!mainHost || !service || !host || !port)
        return;
    const QStringList nodes{QStringLiteral("NODO1"), QStringLiteral("NODO2"), QStringLiteral("NODO3")};
    if (nodes.contains(*mainHost) && *service == u"default" && *host == u"127.0.0.1:47800" &&
        *port == u"47800") {
        *host = QStringLiteral("(VELNA)");
        port->clear();
    }
}

} // namespace

// A number column that became a fixed-width text holds the number zero-filled; the default
// server rows and sign-in pages name the central system of the setting.
void SchemaSnapshot::expectKeptIn(CDataBase &db) const
{
    std::map<QString, QList<FieldInfo>> now;
    for (const auto &entry : columns)
        now[entry.first] = db.columns(entry.first);
    expectKeptIn(db, now);
}

void SchemaSnapshot::expectKeptIn(CDataBase &db,
                                  const std::map<QString, QList<FieldInfo>> &nowColumns) const
{
    // Both answers hold for the whole database, so they are read once. Without the migration, the
    // old address is still the expected one.
    const bool upgradedServers = serversNameTheSetting(db);
    const bool upgradedPages = signInPagesNameTheSetting(db);
    for (const auto &[table, kept] : columns) {
        SCOPED_TRACE(table.toStdString());
        const auto there = nowColumns.find(table);
        // The shorter overload gives every snapshot table a key, so there a lost table can show
        // only as an empty column list; a map from columnsOf lacks the key instead. A failed
        // ASSERT leaves the function, so later tables go unchecked.
        ASSERT_FALSE(there == nowColumns.end() || there->second.isEmpty()) << "the table is gone";
        const QList<FieldInfo> &now = there->second;
        QList<int> widths;
        for (const FieldInfo &c : kept) {
            const auto there = std::find_if(now.begin(), now.end(), [&](const FieldInfo &n) {
                return n.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            ASSERT_TRUE(there != now.end()) << "column " << c.name.toStdString() << " is gone";
            // Any type outside isWholeNumber counts as a text here. A width of 0 means the cell is
            // compared as it was.
            const bool becameText = isWholeNumber(c.type) && !isWholeNumber(there->type);
            widths.append(becameText ? digitTextWidth(table, c.name) : 0);
        }
        // Selecting the old columns in their old order ignores columns the upgrade added, so rows
        // can be compared as whole texts.
        QStringList after = rowsOf(db, table, kept);
        for (const QString &row : rows.at(table)) {
            QStringList cells = row.split(u'|');
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // A 7 in ART.NARTEXT is expected as 0007; a number already that long stays as it
                // is.
                if (widths[i] > 0 && cells[i] != u"<null>")
                    cells[i] = cells[i].rightJustified(widths[i], u'0');
            }
            if (upgradedServers)
                defaultServerRowsNameTheSetting(table, kept, cells);
            if (upgradedPages)
                signInPageNamesTheSetting(table, kept, cells);
            const QString expected = cells.join(u'|');
            // Each match is taken out, so a row held twice must be found twice. Rows left over at
            // the end are ignored, since an upgrade may add some.
            EXPECT_TRUE(after.removeOne(expected))
                << "row lost or changed: " << expected.toStdString();
        }
    }
}

// The base set-up comes first because it gives the test its own settings file, into which the
// server and user are then written. After a skip the test body does not run, but TearDown does.
void SchemaUpgradeFixture::SetUp()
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

void SchemaUpgradeFixture::TearDown()
{
    // The migration folder is set on the class, not on one database, so it would outlast the
    // temporary folder it names.
    CDataBase::setMigrationFolder(QString());
    // IF EXISTS covers a name that was picked but never opened; FORCE ends connections still open,
    // which would otherwise make the drop fail.
    for (const QString &name : std::as_const(m_created))
        PgServer::adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    ZelTest::TearDown();
}

void SchemaUpgradeFixture::setting(const char *name, const QString &value)
{
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QString::fromLatin1(name), value));
}

// Only stores a name. The process id keeps test processes on a shared server apart, and the
// counter does so within one process: process 4321 gets zel_up_4321_0, then zel_up_4321_1.
void SchemaUpgradeFixture::useNewDatabase()
{
    static int counter = 0;
    const QString name = QStringLiteral("zel_up_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter++);
    setting("DBName", name);
    if (GetParam() == Backend::Postgres)
        m_created.append(name);
}

// Each call makes a new folder (migrations-1, then migrations-2), so files of an earlier call do
// not carry over. m_folder is set before the copies because addMigration writes into it.
void SchemaUpgradeFixture::useMigrations(const QStringList &files,
                                         const QList<std::pair<QString, QByteArray>> &extra)
{
    const QString folder = tempPath(QStringLiteral("migrations-%1").arg(++m_folders));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_folder = folder;
    for (const QString &file : files)
        addMigration(file);
    for (const auto &[name, text] : extra) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    CDataBase::setMigrationFolder(folder);
}

// Needs an earlier useMigrations in the same test. QFile::copy does not overwrite, so adding a
// file the folder already holds fails the test.
void SchemaUpgradeFixture::addMigration(const QString &file)
{
    ASSERT_FALSE(m_folder.isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/zel/migrations/") + file, m_folder + u'/' + file));
}

std::unique_ptr<CDataBase> SchemaUpgradeFixture::open()
{
    auto db = std::make_unique<CDataBase>();
    db->setOperDate(QStringLiteral("30/12/3000"));
    if (!db->OpenDB(QString()))
        return nullptr;
    return db;
}
