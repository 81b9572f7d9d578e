/*
 * Turns the differences between SQLite and PostgreSQL into SQL text and column descriptions behind
 * one interface. A factory picks the implementation, and callers then work through the base class.
 * Migrations pass through a chain of placeholder substitutions, sized forms first. In the other
 * direction, declared type names read from the database are sorted into field types or catalogue
 * names by two static functions that both back ends share. The dialect objects hold no data, so
 * the calls may come in any order.
 */
#include "DbDialect.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Copies the text between matches unchanged and puts the callback's result in place of each match.
// Inserted text is not searched again, so a replacement may itself look like a placeholder without
// looping. With no match the input comes back whole.
QString replaceAll(QString sql, const QRegularExpression &re,
                   const std::function<QString(const QRegularExpressionMatch &)> &with)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += sql.mid(last, m.capturedStart() - last);
        out += with(m);
        last = m.capturedEnd();
    }
    out += sql.mid(last);
    return out;
}

// Capture 1 is the size. Blanks inside the parentheses do not match, so such a placeholder would
// stay in the script as it is.
const QRegularExpression &textSized()
{
    static const QRegularExpression re(QStringLiteral("\\{TEXT\\((\\d+)\\)\\}"));
    return re;
}

// Captures precision and scale. Blanks are accepted around the comma only: {DECIMAL(18, 4)} gives
// 18 and 4.
const QRegularExpression &decimalType()
{
    static const QRegularExpression re(QStringLiteral("\\{DECIMAL\\((\\d+)\\s*,\\s*(\\d+)\\)\\}"));
    return re;
}

// NOCASE on the text columns makes SQLite compare them without regard to case, though only for
// ASCII letters.
class SqliteDialect : public DbDialect
{
public:
    Kind kind() const override { return Kind::Sqlite; }

    QString schemaSql(const QString &migration) const override
    {
        // {TEXT(10)} becomes VARCHAR(10) COLLATE NOCASE. SQLite does not enforce the 10 but keeps
        // it in the declared type, which is where columns() finds the size again.
        QString sql = replaceAll(migration, textSized(), [](const QRegularExpressionMatch &m) {
            return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(m.captured(1));
        });
        sql = replaceAll(sql, decimalType(), [](const QRegularExpressionMatch &m) {
            return QStringLiteral("NUMERIC(%1,%2)").arg(m.captured(1), m.captured(2));
        });
        sql.replace(QStringLiteral("{TEXT}"), QStringLiteral("TEXT COLLATE NOCASE"));
        sql.replace(QStringLiteral("{DATETIME}"), QStringLiteral("DATETIME"));
        sql.replace(QStringLiteral("{DOUBLE}"), QStringLiteral("REAL"));
        // The placeholder brings its own PRIMARY KEY, so a migration must not add another one to
        // the table. SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER.
        sql.replace(QStringLiteral("{SERIAL}"),
                    QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
        return sql;
    }

    // The embedded database serves one workstation: taking the write lock at the start
    // avoids the deadlock of two deferred transactions that both want to write.
    QString beginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool needsSavepoints() const override { return false; }
    // Empty because BEGIN IMMEDIATE already keeps other writers out of the whole database; row
    // locks need nothing more for the same reason.
    QString lockTableSql(const QString &) const override { return QString(); }
    QString forUpdateSql() const override { return QString(); }

    // A primary-key column is not nullable on the other back end either.
    QString catalogueSql() const override
    {
        // The last three columns are constant zeros: here the sizes stand inside the declared
        // type, as in VARCHAR(10), and catalogTypeOf() takes them from there.
        return QStringLiteral(
            "SELECT m.name, p.name, CASE WHEN p.\"notnull\" = 1 OR p.pk > 0 THEN 0 ELSE 1 END, "
            "p.type, 0, 0, 0 FROM sqlite_master m JOIN pragma_table_info(m.name) p "
            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, p.cid");
    }

    QList<FieldInfo> columns(const QSqlDatabase &db, const QString &table) const override
    {
        QList<FieldInfo> out;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return out;
        while (q.next()) {
            FieldInfo f = typeOfDeclared(q.value(2).toString());
            f.name = q.value(1).toString();
            out.append(f);
        }
        return out;
    }
};

// Text columns rest on citext, so comparisons ignore case as they do with NOCASE on the other back
// end.
class PostgresDialect : public DbDialect
{
public:
    Kind kind() const override { return Kind::Postgres; }

    // Sized texts become a domain over citext named after the size, so that the column
    // catalogue still knows the size.
    QString schemaSql(const QString &migration) const override
    {
        // {TEXT(40)} becomes zel_text_40. That domain must exist when the script runs, and its
        // prefix must match the one tested in catalogueSql() and columns().
        QString sql = replaceAll(migration, textSized(), [](const QRegularExpressionMatch &m) {
            return QStringLiteral("zel_text_%1").arg(m.captured(1));
        });
        sql = replaceAll(sql, decimalType(), [](const QRegularExpressionMatch &m) {
            return QStringLiteral("NUMERIC(%1,%2)").arg(m.captured(1), m.captured(2));
        });
        sql.replace(QStringLiteral("{TEXT}"), QStringLiteral("citext"));
        sql.replace(QStringLiteral("{DATETIME}"), QStringLiteral("TIMESTAMP(3)"));
        sql.replace(QStringLiteral("{DOUBLE}"), QStringLiteral("DOUBLE PRECISION"));
        sql.replace(QStringLiteral("{SERIAL}"), QStringLiteral("SERIAL PRIMARY KEY"));
        return sql;
    }

    // Sized texts are domains named after their size; unsized ones citext.
    QString catalogueSql() const override
    {
        // The domain test must precede the citext test, because udt_name shows the base type of a
        // domain and the size would be lost. The prefix has nine characters and substr counts from
        // 1, so zel_text_40 gives varchar(40).
        return QStringLiteral(
            "SELECT table_name, column_name, CASE WHEN is_nullable = 'YES' THEN 1 ELSE 0 END, "
            "CASE WHEN domain_name LIKE 'zel\\_text\\_%' THEN 'varchar(' || "
            "substr(domain_name, 10) || ')' WHEN udt_name = 'citext' THEN 'text' "
            "ELSE data_type END, COALESCE(numeric_precision, 0), COALESCE(numeric_scale, 0), "
            "COALESCE(character_maximum_length, 0) FROM information_schema.columns "
            "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position");
    }

    QString beginSql() const override { return QStringLiteral("BEGIN"); }
    // After an error PostgreSQL rejects further statements until a rollback, at least to a
    // savepoint.
    bool needsSavepoints() const override { return true; }
    QString lockTableSql(const QString &table) const override
    {
        // This mode blocks writers and row locks but still lets plain SELECTs read. The lock lasts
        // until the transaction ends, so it has to be taken inside one.
        return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table);
    }
    // The leading blank lets the clause follow a SELECT directly.
    QString forUpdateSql() const override { return QStringLiteral(" FOR UPDATE"); }

    QList<FieldInfo> columns(const QSqlDatabase &db, const QString &table) const override
    {
        QList<FieldInfo> out;
        QSqlQuery q(db);
        // What information_schema.columns says of them (the domain, the standard name of the
        // type or USER-DEFINED, the length of a sized text), read from the catalogue itself:
        // the view costs some 20 ms a table to plan and run, this a millisecond.
        q.prepare(QStringLiteral(
            "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN t.typname ELSE '' END, "
            "CASE WHEN b.typelem <> 0 AND b.typlen = -1 THEN 'ARRAY' "
            "WHEN b.typnamespace = 'pg_catalog'::regnamespace THEN format_type(b.oid, NULL) "
            "ELSE 'USER-DEFINED' END, "
            "CASE WHEN b.oid IN ('varchar'::regtype, 'bpchar'::regtype) AND "
            "(CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END) > 4 "
            "THEN (CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END) - 4 "
            "ELSE 0 END "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "JOIN pg_type b ON b.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END "
            "WHERE c.relname = ? AND c.relkind IN ('r', 'v', 'f', 'p') "
            "AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
        // PostgreSQL folds unquoted names to lower case, and relname is compared exactly.
        q.addBindValue(table.toLower());
        if (!q.exec())
            return out;
        while (q.next()) {
            const QString domain = q.value(1).toString();
            const QString dataType = q.value(2).toString();
            FieldInfo f;
            // Tested first, since the citext base would otherwise arrive as USER-DEFINED and the
            // size would be lost. mid() counts from 0, so 9 skips the prefix: zel_text_40 gives
            // 40.
            if (domain.startsWith(QStringLiteral("zel_text_"))) {
                f.type = AdType::VarChar;
                f.definedSize = domain.mid(9).toInt();
            } else if (dataType == u"USER-DEFINED") {
                f.type = AdType::VarChar; // citext
            } else {
                // The type name comes without its size, so the length is taken from the query:
                // varchar(20) has a stored modifier of 24, less 4 gives 20. This replaces the
                // whole FieldInfo, which is why the name is set afterwards.
                f = typeOfDeclared(dataType);
                if (f.type == AdType::VarChar)
                    f.definedSize = q.value(3).toInt();
            }
            f.name = q.value(0).toString();
            out.append(f);
        }
        return out;
    }
};

} // namespace

std::unique_ptr<DbDialect> DbDialect::create(Kind kind)
{
    if (kind == Kind::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

// The first matching test wins, so order matters: int8 and int2 must be caught before the general
// "int" prefix, which would make them Integer. Prefixes let longer names through, such as
// "timestamp without time zone". Unknown names end as VarChar.
FieldInfo DbDialect::typeOfDeclared(const QString &declared)
{
    const QString t = declared.trimmed().toLower();
    FieldInfo f;
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)"));
    if (t.startsWith(u"bigint") || t == u"int8") {
        f.type = AdType::BigInt;
    } else if (t.startsWith(u"smallint") || t == u"int2") {
        f.type = AdType::SmallInt;
    } else if (t.startsWith(u"int") || t == u"integer") {
        f.type = AdType::Integer;
    } else if (t.startsWith(u"numeric") || t.startsWith(u"decimal")) {
        f.type = AdType::Numeric;
    } else if (t.startsWith(u"real") || t.startsWith(u"double") || t.startsWith(u"float")) {
        f.type = AdType::Double;
    } else if (t.startsWith(u"datetime") || t.startsWith(u"timestamp") || t == u"date") {
        f.type = AdType::DBTimeStamp;
    } else if (t.startsWith(u"bool") || t == u"bit") {
        f.type = AdType::Boolean;
    } else if (t.startsWith(u"text") || t.isEmpty()) {
        // SQLite allows a column without a declared type; it counts as VarChar, not as long text.
        f.type = t.isEmpty() ? AdType::VarChar : AdType::LongVarChar;
    } else {
        f.type = AdType::VarChar;
        const auto m = sized.match(t);
        if (m.hasMatch())
            f.definedSize = m.captured(1).toInt();
    }
    return f;
}

CatalogColumn DbDialect::catalogTypeOf(const QString &declared)
{
    const QString t = declared.trimmed().toLower();
    // The second number is optional: numeric(18,4) gives 18 and 4, while numeric(18) leaves
    // capture 2 empty, which toInt() turns into scale 0.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = size.match(t);
    CatalogColumn c;
    const auto is = [&t](const char *prefix) { return t.startsWith(QLatin1String(prefix)); };
    // The size decides the name: varchar(40) stays varchar with length 40, but without a number
    // the column counts as unbounded and becomes ntext.
    if (is("varchar") || is("character varying") || is("nvarchar") || is("char")) {
        c.dataType = QStringLiteral("varchar");
        if (m.hasMatch())
            c.length = m.captured(1).toInt();
        else
            c.dataType = QStringLiteral("ntext");
    } else if (is("text") || is("citext") || t.isEmpty()) {
        c.dataType = QStringLiteral("ntext");
    } else if (is("numeric") || is("decimal")) {
        c.dataType = QStringLiteral("numeric");
        // PostgreSQL's catalogue query gives plain "numeric" here and delivers precision and scale
        // in columns of their own.
        if (m.hasMatch()) {
            c.precision = m.captured(1).toInt();
            c.scale = m.captured(2).toInt();
        }
    } else if (is("bigint") || t == u"int8") {
        c.dataType = QStringLiteral("bigint");
    } else if (is("smallint") || t == u"int2") {
        c.dataType = QStringLiteral("smallint");
    } else if (is("int")) {
        c.dataType = QStringLiteral("int");
    } else if (is("datetime") || is("timestamp") || t == u"date") {
        c.dataType = QStringLiteral("datetime");
    } else if (is("real") || is("double") || is("float")) {
        c.dataType = QStringLiteral("float");
    } else if (is("bool") || t == u"bit") {
        c.dataType = QStringLiteral("bit");
    } else {
        // An unrecognised type keeps its own name, trimmed and in lower case.
        c.dataType = t;
    }
    return c;
}

// Milliseconds are dropped, not rounded: 9:07:03.250 becomes 09:07:03. No time zone is converted
// or written.
QString DbDialect::dateText(const QDateTime &d)
{
    return d.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           d.time().toString(QStringLiteral("HH:mm:ss"));
}
