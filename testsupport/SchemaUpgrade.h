#pragma once

#include "DbTest.h"
#include "Recordset.h"

#include <QStringList>

#include <map>
#include <memory>
#include <utility>

class CDataBase;

// Every row of every table of a database, as text, with the columns each table had: what an
// upgrade must keep.
struct SchemaSnapshot
{
    std::map<QString, QList<FieldInfo>> columns;
    std::map<QString, QStringList> rows;

    static SchemaSnapshot of(CDataBase &db);
    // The rows of the tables in those columns (each table's as it now has them).
    static SchemaSnapshot of(CDataBase &db, std::map<QString, QList<FieldInfo>> columns);
    // Every table, column and row of the snapshot is still in db (an upgrade may add rows).
    void expectKeptIn(CDataBase &db) const;
    // The same, with db's tables and their columns as they are now already read.
    void expectKeptIn(CDataBase &db, const std::map<QString, QList<FieldInfo>> &now) const;
};

// The database's own tables (upper case, sorted), without the schema's version table.
QStringList tablesOf(CDataBase &db);
// Those tables with their columns.
std::map<QString, QList<FieldInfo>> columnsOf(CDataBase &db);
// The rows of a table in those columns, one text each ("<null>" for a null), sorted.
QStringList rowsOf(CDataBase &db, const QString &table, const QList<FieldInfo> &columns);
// Adds a row to the table whose column holds the value, and every other column that takes no
// null (by the database's catalogue) the number n, its text or a fixed date: a row of its own
// for each n.
void insertRowWith(CDataBase &db, const QList<CatalogColumn> &catalogue, const QString &table,
                   const QString &column, const Value &value, int n = 1);

// Databases of the test's own, opened the way the program opens them (from the settings), so
// that the schema a database was made at can be older than the program's.
class SchemaUpgradeFixture : public ZelTest, public ::testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void setting(const char *name, const QString &value);
    // The database the next opening uses: one that does not exist yet.
    void useNewDatabase();
    // Migrations come from a folder holding these of the program's files and the extra ones.
    void useMigrations(const QStringList &files,
                       const QList<std::pair<QString, QByteArray>> &extra = {});
    // One more of the program's files in that folder: the next opening applies it alone.
    void addMigration(const QString &file);
    // The database opened as the program opens it (operation date 30/12/3000); null when it
    // does not open.
    static std::unique_ptr<CDataBase> open();

    QStringList m_files; // the program's migrations, in order
    QStringList m_created;
    int m_folders = 0;
    QString m_folder; // the migrations in use
};
