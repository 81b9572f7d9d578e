#pragma once

#include <QString>

// The PostgreSQL server of the test run: ZEL_TEST_PG ("host:port") and ZEL_TEST_PG_USER
// (default "postgres"). The PostgreSQL cases are skipped when ZEL_TEST_PG is unset.
namespace PgServer {

QString server();
QString user();
// Runs one statement on the server's maintenance database; a failure fails the test.
void adminExec(const QString &sql);
// The same without failing the test; whether it ran.
bool adminRun(const QString &sql);
// Whether the server has a database of that name.
bool databaseExists(const QString &name);
// The server's version as a number (150004 for 15.4); 0 when it cannot be asked.
int versionNumber();
// The connection text of CDataBase::OpenDB for a database of this server.
QString connectText(const QString &database);

} // namespace PgServer
