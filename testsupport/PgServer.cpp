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

void adminExec(const QString &sql)
{
    const QString name = QStringLiteral("zel-test-admin");
    {
        QSqlDatabase admin = QSqlDatabase::contains(name)
                                 ? QSqlDatabase::database(name, false)
                                 : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!admin.isOpen()) {
            const QString text = server();
            const int colon = text.lastIndexOf(u':');
            admin.setHostName(colon > 0 ? text.left(colon) : text);
            admin.setPort(colon > 0 ? text.mid(colon + 1).toInt() : 5432);
            admin.setDatabaseName(QStringLiteral("postgres"));
            admin.setUserName(user());
            ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        }
        QSqlQuery q(admin);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

QString connectText(const QString &database)
{
    return QStringLiteral("Server=%1;Database=%2; UID=%3;PWD=;").arg(server(), database, user());
}

} // namespace PgServer
