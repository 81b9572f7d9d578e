#pragma once

// What the files of the database object (core/CDataBase*.cpp) share among themselves and with
// nobody else: reaching the kept statements, the write counts and kept reference rows that
// every statement updates, and the guard each statement runs under.

#include "CDataBase.h"
#include "DbDialect.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

struct sqlite3_stmt;

namespace CDataBasePrivate {

ZelError notOpen();

// A value as the driver binds it: dates as the ISO text both databases store.
QVariant bindable(const Value &v);

// The SQLite statement under a query; nullptr on PostgreSQL or when not prepared.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q);
// A kept statement holds no lock between uses.
void resetStatement(QSqlQuery &q);
// Lets go of the statements kept for a connection name.
void forgetKeptStatements(const QString &connection);

// What writing a table's rows needs of it, as the schema of the open database has it.
struct TableShape
{
    QSet<QString> stored; // column names, lower case
    QStringList keys;     // primary key columns, lower case
};

// Counts a change of every table (a commit, the schema, a connection opened or closed).
void anotaCambioDeTodo();
// Counts the write of the table a statement writes to, if any.
void anotaEscrituraDe(const QString &sql);
// Counts the write and forgets the run's kept rows when the statement may change their table.
void olvidaReferencias(const CDataBase *db, const QString &sql);
// A validity look-up, answered from the run's reference rows when a run keeps them; copia
// makes a fresh copy of a record set as read.
bool leeReferencia(CDataBase &db, const QString &table, const QString &sql,
                   const QList<Value> &params, Recordset &pRs,
                   Recordset (*copia)(const Recordset &));
// The same for rows of table that leer reads, kept under clave (see claveDeLectura).
bool leeReferencia(CDataBase &db, const QString &table, const QString &clave,
                   const std::function<Recordset()> &leer, Recordset &pRs,
                   Recordset (*copia)(const Recordset &));
// The key of a read by its text (statement or procedure) and values.
QString claveDeLectura(const QString &texto, const QList<Value> &params);

// Raises for a name that cannot stand in SQL text as an identifier.
void requireIdentifiers(std::initializer_list<QString> names);

// The look-ups of table PTR registered as procedures at start; the database object refers to
// it so that the linker keeps them.
extern const bool ptrProceduresRegistered;

} // namespace CDataBasePrivate

namespace CDataBasePrivate {

// The fields a kept statement's rows come in, worked out from its columns' names and declared
// types by its first read: its later reads take them as they are. A statement SQLite prepared
// anew (the schema changed) works them out again.
struct KeptColumns
{
    int prepared = -1; // SQLite's count of the statement's automatic new preparations
    QList<FieldInfo> fields;
    QHash<QString, int> index;
};

} // namespace CDataBasePrivate

// Reaches the connection for the kept statements.
struct CDataBase::Query
{
    // The kept statement of the text on SQLite; elsewhere, or when it cannot be kept, fresh.
    // With columns, also where the kept statement's fields are kept (nullptr with fresh).
    static QSqlQuery &statementFor(CDataBase &db, QSqlQuery &fresh, const QString &sql,
                                   CDataBasePrivate::KeptColumns **columns = nullptr);
    // The stored columns and the key of a table. On SQLite read once per table and schema;
    // on PostgreSQL read each time.
    static CDataBasePrivate::TableShape shapeOf(CDataBase &db, const QString &table);
    // Begins, ends or rolls back a transaction or savepoint: a fixed text of our own, on
    // SQLite kept like any statement since every store runs a few.
    static void control(CDataBase &db, const QString &sql);
    // A record set as read, neither moved nor changed: its fields and rows, positioned as a
    // fresh read.
    static Recordset copiaLeida(const Recordset &o);
};

// Runs body with a fresh query; inside a transaction on a back end that needs it, under a
// savepoint, so that a failed statement leaves the transaction as it was before the statement.
// The query outlives the rollback to the savepoint: freeing it needs a usable transaction.
template <typename Body>
auto CDataBase::guarded(Body &&body) -> decltype(body(std::declval<QSqlQuery &>()))
{
    aseguraConexion();
    m_providerErrors.clear();
    QSqlQuery q(Connection());
    if (!(m_transactionDepth > 0 && m_dialect->needsSavepoints()))
        return body(q);
    exec(QStringLiteral("SAVEPOINT zel_stmt"));
    try {
        if constexpr (std::is_void_v<decltype(body(q))>) {
            body(q);
            exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
        } else {
            auto result = body(q);
            exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
            return result;
        }
    } catch (...) {
        const auto errors = m_providerErrors;
        QSqlQuery(Connection()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_stmt"));
        QSqlQuery(Connection()).exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
        m_providerErrors = errors;
        throw;
    }
}
