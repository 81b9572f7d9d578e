#pragma once

#include "CDataBase.h"
#include "Recordset.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

// The few places where SQLite and PostgreSQL need different SQL or handling, kept together.
class DbDialect
{
public:
    enum class Kind { Sqlite, Postgres };

    static std::unique_ptr<DbDialect> create(Kind kind);
    virtual ~DbDialect() = default;

    virtual Kind kind() const = 0;
    // Fills the type placeholders of a migration: {TEXT(n)}, {TEXT}, {DATETIME},
    // {DECIMAL(p,s)}, {DOUBLE}.
    virtual QString schemaSql(const QString &migration) const = 0;
    // What starts a transaction.
    virtual QString beginSql() const = 0;
    // Statements run inside a transaction need a savepoint so that a failed one leaves the
    // transaction usable, as on the original server.
    virtual bool needsSavepoints() const = 0;
    virtual QString lockTableSql(const QString &table) const = 0; // empty: nothing to run
    virtual QString forUpdateSql() const = 0;
    // Column catalogue of a table, in order.
    virtual QList<FieldInfo> columns(const QSqlDatabase &db, const QString &table) const = 0;
    // The SELECT of the whole column catalogue: table, column, nullable (1/0), declared type,
    // precision, scale, length.
    virtual QString catalogueSql() const = 0;
    // The catalogue's type name ("varchar", "ntext", "numeric", ...) of a declared type, with
    // the size it declares (length of a text; precision and scale of a numeric).
    static CatalogColumn catalogTypeOf(const QString &declared);
    // The type of a declared column type name ("VARCHAR(10)", "numeric", "timestamp").
    static FieldInfo typeOfDeclared(const QString &declared);

    // Dates travel as this text on both back ends; ISO text orders as the dates do.
    static QString dateText(const QDateTime &d);
};
