// Opening the database object's connection: the embedded file or a PostgreSQL server, and
// creating the server's database on first use.
#include "CDataBase.h"

#include "DbDialect.h"
#include "Globals.h"
#include "Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <optional>

namespace {

constexpr int DefaultPostgresPort = 5432;
// How long a statement may run before it fails.
constexpr int CommandTimeoutSeconds = 900;

ZelError openFailure(const QString &description)
{
    return ZelError(CDataBase::ProviderFailureNumber, description, QStringLiteral("Zel"));
}

// The driver's own words as the detail of our message: one line, without the tabs and line
// breaks that libpq puts into them.
QString driverDetail(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.simplified();
}

struct PostgresAddress
{
    QString host;
    int port = DefaultPostgresPort;
};

// "host", "host:port", "[IPv6]", "[IPv6]:port" or a bare IPv6 address. A port that is not a
// number from 1 to 65535 is refused here: the driver would read it as 0 and report a failure
// that names neither the setting nor the port.
PostgresAddress postgresAddress(const QString &server)
{
    QString host = server;
    std::optional<QString> port;
    if (server.startsWith(u'[') && server.indexOf(u']') > 0) {
        const qsizetype close = server.indexOf(u']');
        host = server.mid(1, close - 1);
        const QString rest = server.mid(close + 1);
        if (!rest.isEmpty())
            port = rest.startsWith(u':') ? rest.mid(1) : rest;
    } else {
        const qsizetype colon = server.indexOf(u':');
        if (colon >= 0 && colon == server.lastIndexOf(u':')) {
            host = server.left(colon);
            port = server.mid(colon + 1);
        }
    }
    if (!port)
        return {host, DefaultPostgresPort};
    bool ok = false;
    const int number = port->trimmed().toInt(&ok);
    if (host.isEmpty() || !ok || number < 1 || number > 65535)
        throw openFailure(QStringLiteral("El servidor de base de datos \"%1\" no es válido: el "
                                         "puerto debe ser un número de 1 a 65535.")
                              .arg(server));
    return {host, number};
}

// A database name as an SQL identifier: quoted, so that "ZelSQL" keeps its case.
QString quotedIdentifier(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

void CDataBase::openSqlite(const QString &database)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ZelError(ProviderFailureNumber,
                       QStringLiteral("No está instalado el controlador de SQLite."),
                       QStringLiteral("Zel"));
    m_dialect = DbDialect::create(DbDialect::Kind::Sqlite);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (db.isOpen())
        db.close();
    const QString file = Paths::workFile(database + QStringLiteral(".sqlite"));
    // SQLite would create the file readable by every user, and its journals take the file's
    // mode: a new database is made owner-only before SQLite opens it.
    if (!QFile::exists(file)) {
        QFile nuevo(file);
        if (nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            nuevo.close();
    }
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        throw openFailure(QStringLiteral("No se puede abrir la base de datos \"%1\": %2")
                              .arg(file, driverDetail(db.lastError())));

    // SQLite opens a file it may not write read-only, without a word: the first store would
    // fail long after the start.
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 &&
        sqlite3_db_readonly(*static_cast<sqlite3 *const *>(handle.constData()), "main") == 1) {
        db.close();
        throw openFailure(QStringLiteral("No se puede escribir en la base de datos \"%1\": "
                                         "revise los permisos del archivo y de su carpeta.")
                              .arg(file));
    }
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON",
                               "PRAGMA synchronous=NORMAL"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(pragma))) {
            const QString detail = driverDetail(q.lastError());
            q = QSqlQuery();
            db.close();
            throw openFailure(QStringLiteral("No se puede usar la base de datos \"%1\": %2")
                                  .arg(file, detail));
        }
    }
}

void CDataBase::openPostgres(const QString &server, const QString &database, const QString &user,
                             const QString &password)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw ZelError(ProviderFailureNumber,
                       QStringLiteral("No está instalado el controlador de PostgreSQL."),
                       QStringLiteral("Zel"));
    m_dialect = DbDialect::create(DbDialect::Kind::Postgres);
    const PostgresAddress address = postgresAddress(server);

    auto configure = [&](QSqlDatabase &db, const QString &name) {
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setDatabaseName(name);
        db.setUserName(user);
        db.setPassword(password);
        // A statement may run long (the download, the batch, the deletions), but not for
        // ever: a wait on another workstation's lock ends with an error like any failure.
        db.setConnectOptions(QStringLiteral("connect_timeout=15;options='-c statement_timeout=%1s'")
                                 .arg(CommandTimeoutSeconds));
    };
    const auto cannotConnect = [&](const QSqlError &error) {
        return openFailure(
            QStringLiteral("No se puede conectar con la base de datos \"%1\" del servidor \"%2\": %3")
                .arg(database, server, driverDetail(error)));
    };
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    if (db.isOpen())
        db.close();
    configure(db, database);
    if (db.open())
        return;
    const QSqlError first = db.lastError();

    // A database that does not exist yet is created, as the embedded one is on first use.
    // libpq gives no SQLSTATE for a failed connection, and its wording is translated: whether
    // the database is missing is asked of the server's catalogue instead.
    const QString adminName = m_connectionName + QStringLiteral("-create");
    std::optional<ZelError> failure;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminName);
        configure(admin, QStringLiteral("postgres"));
        if (!admin.open()) {
            failure = cannotConnect(first);
        } else {
            // The query goes before its connection closes. Workstations that start together
            // create it one at a time: the one that waited finds it there (two at once would
            // trip over the template being copied).
            QSqlQuery q(admin);
            const bool locked = q.exec(QStringLiteral("SELECT pg_advisory_lock(74120002)"));
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            q.addBindValue(database);
            if (!locked || !q.exec()) {
                failure = cannotConnect(first);
            } else if (q.next()) {
                // There: made meanwhile, or the failure was something else; opening again tells.
            } else if (!q.exec(QStringLiteral("CREATE DATABASE ") + quotedIdentifier(database)) &&
                       q.lastError().nativeErrorCode() != u"42P04") { // created meanwhile
                failure = openFailure(
                    QStringLiteral("No se puede crear la base de datos \"%1\" en el servidor "
                                   "\"%2\" (la cuenta necesita permiso para crear bases de "
                                   "datos): %3")
                        .arg(database, server, driverDetail(q.lastError())));
            }
            if (locked)
                q.exec(QStringLiteral("SELECT pg_advisory_unlock(74120002)"));
            q = QSqlQuery();
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(adminName);
    if (failure)
        throw *failure;
    if (!db.open())
        throw cannotConnect(db.lastError());
}

void CDataBase::refuseNewerSchema(int newestKnown)
{
    const int current = schemaVersion();
    if (current <= newestKnown)
        return;
    // Written by a newer program: this one does not know its tables and must not write to it.
    Connection().close();
    throw openFailure(QStringLiteral("La base de datos es de una versión más nueva del programa "
                                     "(esquema %1; este programa conoce hasta el %2). Use la "
                                     "versión del programa que la actualizó.")
                          .arg(current)
                          .arg(newestKnown));
}
