#pragma once

#include <QString>

// The PostgreSQL server of the test run: ZEL_TEST_PG ("host:port") and ZEL_TEST_PG_USER
// (default "postgres"). The PostgreSQL cases are skipped when ZEL_TEST_PG is unset.
namespace PgServer {

QString server();
QString user();
// Runs one statement on the server's maintenance database; a failure fails the test.
void adminExec(const QString &sql);
// The connection text of CDataBase::OpenDB for a database of this server.
QString connectText(const QString &database);

} // namespace PgServer
