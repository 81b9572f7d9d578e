// Running a statement: on SQLite each statement text is prepared once per connection and kept;
// the shape of a table (stored columns, key) is kept likewise for the batch write-back.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <map>
#include <memory>

namespace CDataBasePrivate {

QVariant bindable(const Value &v)
{
    if (v.type() == Value::Type::Date)
        return DbDialect::dateText(v.toDateTime());
    return v.toQVariant();
}

sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

// A kept statement holds no lock between uses.
void resetStatement(QSqlQuery &q)
{
    if (sqlite3_stmt *stmt = sqliteStatement(q))
        sqlite3_reset(stmt);
}

} // namespace CDataBasePrivate

namespace {

// On SQLite each statement text is prepared once per connection and kept: preparing costs
// about as much as running the short statements of an item's store and messages. Kept per
// connection name, as Qt keeps the connections; a statement its driver finalized (the
// connection closed) is prepared again.
class KeptStatements
{
public:
    static constexpr size_t Max = 256;

    struct Kept
    {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
        CDataBasePrivate::KeptColumns columns;
    };

    // The kept query of the text, prepared; nullptr when it cannot be prepared (the caller's
    // own query then reports why).
    Kept *get(const QSqlDatabase &db, const QString &sql)
    {
        auto it = m_queries.find(sql);
        if (it != m_queries.end() && CDataBasePrivate::sqliteStatement(*it->second.query)) {
            it->second.lastUse = ++m_clock;
            return &it->second;
        }
        if (it != m_queries.end())
            m_queries.erase(it);
        if (m_queries.size() >= Max)
            evictOldest();
        auto query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(sql) || !CDataBasePrivate::sqliteStatement(*query))
            return nullptr;
        Kept &kept = m_queries[sql];
        kept.query = std::move(query);
        kept.lastUse = ++m_clock;
        return &kept;
    }

    using TableShape = CDataBasePrivate::TableShape;
    // The shapes read under one schema of one connection; a change of the schema (any
    // connection's DDL bumps the schema version) or a reopened connection drops them all.
    struct Shapes
    {
        void *handle = nullptr;
        int schemaVersion = -1;
        QHash<QString, TableShape> tables;
    };
    Shapes shapes;

private:
    void evictOldest()
    {
        auto oldest = m_queries.begin();
        for (auto it = m_queries.begin(); it != m_queries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_queries.erase(oldest);
    }

    std::map<QString, Kept> m_queries;
    quint64 m_clock = 0;
};

// Each connection is used by one thread; workstations in tests run on several. Never
// destroyed, so that a database object that outlives the others at exit still finds it.
struct KeptByConnection
{
    QMutex mutex;
    std::map<QString, KeptStatements> statements;
};

KeptByConnection &keptByConnection()
{
    static auto *kept = new KeptByConnection;
    return *kept;
}

KeptStatements &keptStatementsOf(const QString &connection)
{
    KeptByConnection &k = keptByConnection();
    const QMutexLocker lock(&k.mutex);
    return k.statements[connection];
}

} // namespace

namespace CDataBasePrivate {

void forgetKeptStatements(const QString &connection)
{
    KeptByConnection &k = keptByConnection();
    const QMutexLocker lock(&k.mutex);
    k.statements.erase(connection);
}

} // namespace CDataBasePrivate

void CDataBase::Query::control(CDataBase &db, const QString &sql)
{
    CDataBasePrivate::anotaCambioDeTodo();
    QSqlQuery fresh(db.Connection());
    QSqlQuery &q = statementFor(db, fresh, sql);
    if (&q == &fresh) {
        if (!q.exec(sql))
            throw db.providerError(q.lastError(), sql);
        return;
    }
    const auto reset = qScopeGuard([&] { CDataBasePrivate::resetStatement(q); });
    if (!q.exec())
        throw db.providerError(q.lastError(), sql);
}

namespace {

bool changesSchema(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const QLatin1StringView word : {QLatin1StringView("CREATE"), QLatin1StringView("ALTER"),
                                         QLatin1StringView("DROP")})
        if (text.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

KeptStatements::TableShape readShape(CDataBase &db, const QSqlDatabase &connection,
                                     const QString &table)
{
    KeptStatements::TableShape shape;
    for (const FieldInfo &f : db.columns(table))
        shape.stored.insert(f.name.toLower());
    // The server folds an unquoted name to lower case, and its driver looks the name up as
    // given.
    const QSqlIndex pk = connection.primaryIndex(db.isPostgres() ? table.toLower() : table);
    for (int i = 0; i < pk.count(); ++i)
        shape.keys.append(pk.fieldName(i).toLower());
    return shape;
}

// The schema version of the SQLite connection, read by its kept statement; -1 when it cannot
// be read.
int sqliteSchemaVersion(QSqlQuery &q)
{
    const auto reset = qScopeGuard([&] { CDataBasePrivate::resetStatement(q); });
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

KeptStatements::TableShape CDataBase::Query::shapeOf(CDataBase &db, const QString &table)
{
    const QSqlDatabase connection = db.Connection();
    if (db.isPostgres())
        return readShape(db, connection, table);
    const QString versionSql = QStringLiteral("PRAGMA schema_version");
    KeptStatements &kept = keptStatementsOf(db.m_connectionName);
    KeptStatements::Kept *versionKept = kept.get(connection, versionSql);
    QSqlQuery *versionQuery = versionKept ? versionKept->query.get() : nullptr;
    const QVariant h = connection.driver()->handle();
    void *handle = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
    const int version = versionQuery ? sqliteSchemaVersion(*versionQuery) : -1;
    if (version < 0 || !handle)
        return readShape(db, connection, table);
    KeptStatements::Shapes &shapes = kept.shapes;
    if (shapes.handle != handle || shapes.schemaVersion != version) {
        shapes.tables.clear();
        shapes.handle = handle;
        shapes.schemaVersion = version;
    }
    const QString key = table.toLower();
    auto it = shapes.tables.constFind(key);
    if (it == shapes.tables.constEnd())
        it = shapes.tables.insert(key, readShape(db, connection, table));
    return *it;
}

QSqlQuery &CDataBase::Query::statementFor(CDataBase &db, QSqlQuery &fresh, const QString &sql,
                                          CDataBasePrivate::KeptColumns **columns)
{
    if (columns)
        *columns = nullptr;
    if (db.isPostgres())
        return fresh;
    KeptStatements::Kept *kept = keptStatementsOf(db.m_connectionName).get(db.Connection(), sql);
    if (!kept)
        return fresh;
    if (columns)
        *columns = &kept->columns;
    return *kept->query;
}

void CDataBase::runQuery(QSqlQuery &q, const QString &sql, const QList<Value> &params)
{
    if (q.lastQuery() == sql && CDataBasePrivate::sqliteStatement(q)) {
        // A kept statement, prepared already.
        for (qsizetype i = 0; i < params.size(); ++i)
            q.bindValue(int(i), CDataBasePrivate::bindable(params[i]));
        if (!q.exec())
            throw providerError(q.lastError(), sql);
        return;
    }
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const Value &v : params)
                q.addBindValue(CDataBasePrivate::bindable(v));
            ok = q.exec();
        }
    }
    if (!ok)
        throw providerError(q.lastError(), sql);
}

int CDataBase::run(const QString &sql, const QList<Value> &params)
{
    CDataBasePrivate::olvidaReferencias(this, sql);
    const int rows = guarded([&](QSqlQuery &fresh) {
        QSqlQuery &q = Query::statementFor(*this, fresh, sql);
        const auto reset = qScopeGuard([&] { CDataBasePrivate::resetStatement(q); });
        runQuery(q, sql, params);
        return q.numRowsAffected();
    });
    // SQLite prepares a statement kept from before a change of the schema anew when it next
    // runs, and Qt's driver then fills in more columns than it made room for: the kept
    // statements go with the schema they were prepared under.
    if (!isPostgres() && changesSchema(sql))
        CDataBasePrivate::forgetKeptStatements(m_connectionName);
    return rows;
}

int CDataBase::Execute(const QString &sql, const QList<Value> &params)
{
    return run(sql, params);
}

bool CDataBase::ExecuteSQL(const QString &pSQL)
{
    return ExecuteSQL(pSQL, {});
}

bool CDataBase::ExecuteSQL(const QString &pSQL, const QList<Value> &params)
{
    try {
        run(pSQL, params);
        return true;
    } catch (...) {
        return false;
    }
}
