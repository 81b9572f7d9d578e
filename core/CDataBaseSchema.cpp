// The dialect's texts, the column catalogue and the schema: the migrations applied in order
// when the database is opened.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        if (!inQuote && line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        for (QChar c : line) {
            if (c == u'\'')
                inQuote = !inQuote;
            if (c == u';' && !inQuote) {
                if (!current.trimmed().isEmpty())
                    out.append(current.trimmed());
                current.clear();
            } else {
                current += c;
            }
        }
        current += u'\n';
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

// A row a migration seeds may be there already, downloaded from the central system before
// the upgrade: the downloaded row stays and the seed is passed over.
QString seedWhenMissing(const QString &statement)
{
    static const QRegularExpression insert(
        QStringLiteral("^INSERT\\s+INTO\\s+\\w+\\s*\\([^)]*\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    if (!insert.match(statement).hasMatch())
        return statement;
    return statement + QStringLiteral(" ON CONFLICT DO NOTHING");
}

} // namespace

void CDataBase::lockTableExclusive(const QString &table)
{
    CDataBasePrivate::requireIdentifiers({table});
    if (m_transactionDepth == 0)
        throw ZelError(3034, QStringLiteral("El bloqueo de una tabla necesita una transacción."),
                       QStringLiteral("Zel"));
    const QString sql = m_dialect->lockTableSql(table);
    if (!sql.isEmpty())
        run(sql, {});
}

QString CDataBase::forUpdate() const
{
    return m_dialect ? m_dialect->forUpdateSql() : QString();
}

QList<FieldInfo> CDataBase::columns(const QString &table) const
{
    if (!m_dialect || !isIdentifier(table))
        return {};
    // A connection that went away is opened again first, and one that goes away under the
    // read is told: an empty list would say that the table does not exist.
    if (conexionCaida())
        const_cast<CDataBase *>(this)->aseguraConexion();
    QList<FieldInfo> out = m_dialect->columns(Connection(), table);
    if (out.isEmpty() && conexionCaida())
        throw conexionPerdida(QStringLiteral("al leer las columnas de la tabla %1").arg(table));
    return out;
}

QList<CatalogColumn> CDataBase::CatalogoColumnas()
{
    Recordset rs;
    GetRs(m_dialect->catalogueSql(), rs);
    QList<CatalogColumn> out;
    out.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CatalogColumn c = DbDialect::catalogTypeOf(rs.value(3).toText());
        c.table = rs.value(0).toText().toUpper();
        c.column = rs.value(1).toText().toUpper();
        c.nullable = rs.value(2).toInt() != 0;
        // The server's own figures, where it keeps them, over what the declared text says.
        if (c.dataType == u"numeric" && rs.value(4).toInt() > 0) {
            c.precision = rs.value(4).toInt();
            c.scale = rs.value(5).toInt();
        }
        if (c.dataType == u"varchar" && rs.value(6).toInt() > 0)
            c.length = rs.value(6).toInt();
        out.append(c);
    }
    return out;
}

bool CDataBase::tableExists(const QString &table) const
{
    return !columns(table).isEmpty();
}

int CDataBase::schemaVersion() const
{
    QSqlQuery q(Connection());
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM zel_schema")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// --- schema ----------------------------------------------------------------------------------

namespace {
QString &migrationFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void CDataBase::setMigrationFolder(const QString &folder)
{
    migrationFolderOverride() = folder;
}

QString CDataBase::migrationFolder()
{
    const QString &folder = migrationFolderOverride();
    return folder.isEmpty() ? QStringLiteral(":/zel/migrations") : folder;
}

void CDataBase::migrate()
{
    QDir dir(migrationFolder());
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    static const QRegularExpression numbered(QStringLiteral("^(\\d{4})-.+\\.sql$"));

    // One workstation at a time, from the first statement: two that start on an empty
    // database together would both create the extension and the version table.
    Transaction transaction(*this);
    if (isPostgres()) {
        exec(QStringLiteral("SET client_min_messages = warning"));
        run(QStringLiteral("SELECT pg_advisory_xact_lock(74120001)"), {});
        exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    }
    exec(m_dialect->schemaSql(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS zel_schema (version INTEGER PRIMARY KEY, "
        "name VARCHAR(200) NOT NULL, applied {DATETIME} NOT NULL)")));
    const int current = schemaVersion();
    for (const QString &file : files) {
        const auto m = numbered.match(file);
        if (!m.hasMatch())
            continue;
        const int version = m.captured(1).toInt();
        if (version <= current)
            continue;
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw ZelError(ProviderFailureNumber,
                           QStringLiteral("No se puede leer la migración %1").arg(file),
                           QStringLiteral("Zel"));
        const QString script = QString::fromUtf8(f.readAll());
        if (isPostgres()) {
            static const QRegularExpression sized(QStringLiteral("\\{TEXT\\((\\d+)\\)\\}"));
            auto it = sized.globalMatch(script);
            QSet<QString> sizes;
            while (it.hasNext())
                sizes.insert(it.next().captured(1));
            for (const QString &n : std::as_const(sizes)) {
                Recordset rs;
                if (!GetRs(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = ?"),
                           {Value(QStringLiteral("zel_text_") + n)}, rs))
                    run(QStringLiteral("CREATE DOMAIN zel_text_%1 AS citext").arg(n), {});
            }
        }
        for (const QString &statement : splitStatements(script)) {
            try {
                run(m_dialect->schemaSql(seedWhenMissing(statement)), {});
            } catch (ZelError &e) {
                e.appendSource(QStringLiteral("migration ") + file);
                throw;
            }
        }
        run(QStringLiteral("INSERT INTO zel_schema (version, name, applied) VALUES (?, ?, ?)"),
            {Value(version), Value(file), Value(QDateTime::currentDateTime())});
    }
    transaction.commit();
    // A database that a newer program has upgraded had nothing to apply here; it is refused.
    if (!files.isEmpty()) {
        const auto newest = numbered.match(files.last());
        refuseNewerSchema(newest.hasMatch() ? newest.captured(1).toInt() : 0);
    }
}
