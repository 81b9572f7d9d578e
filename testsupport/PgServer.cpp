/*
 * Reads the test server's address and user from the environment and runs statements on its
 * maintenance database. The helpers that query share one named connection, opened by the first of
 * them and kept for later calls. Each checks that it is open, since opening may fail.
 */
#include "PgServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace PgServer {

QString server()
{
    return qEnvironmentVariable("ZEL_TEST_PG");
}

QString user()
{
    const QString name = qEnvironmentVariable("ZEL_TEST_PG_USER");
    return name.isEmpty() ? QStringLiteral("postgres") : name;
}

namespace {

const QString AdminConnection = QStringLiteral("zel-test-admin");

// The maintenance database's connection of the process, opened on first use.
QSqlDatabase admin()
{
    // The false keeps database() from opening the connection itself; that is left to the block
    // below.
    QSqlDatabase admin = QSqlDatabase::contains(AdminConnection)
                             ? QSqlDatabase::database(AdminConnection, false)
                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), AdminConnection);
    if (!admin.isOpen()) {
        const QString text = server();
        // "localhost:5433" gives host "localhost" and port 5433; without a colon the whole text is
        // the host.
        const int colon = text.lastIndexOf(u':');
        admin.setHostName(colon > 0 ? text.left(colon) : text);
        admin.setPort(colon > 0 ? text.mid(colon + 1).toInt() : 5432);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(user());
        // A failure is not reported here, and the next call tries again.
        admin.open();
    }
    return admin;
}

} // namespace

void adminExec(const QString &sql)
{
    QSqlDatabase db = admin();
    // ASSERT_TRUE returns from this function only, so the caller carries on after a failure.
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

bool adminRun(const QString &sql)
{
    QSqlDatabase db = admin();
    QSqlQuery q(db);
    return db.isOpen() && q.exec(sql);
}

bool databaseExists(const QString &name)
{
    QSqlDatabase db = admin();
    QSqlQuery q(db);
    // The match is exact, case included.
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    return db.isOpen() && q.exec() && q.next();
}

int versionNumber()
{
    QSqlDatabase db = admin();
    QSqlQuery q(db);
    if (!db.isOpen() || !q.exec(QStringLiteral("SHOW server_version_num")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QString connectText(const QString &database)
{
    return QStringLiteral("Server=%1;Database=%2; UID=%3;PWD=;").arg(server(), database, user());
}

} // namespace PgServer
