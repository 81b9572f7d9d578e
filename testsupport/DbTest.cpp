#include "DbTest.h"

#include "Globals.h"
#include "Registry.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QFile>

namespace {

QAtomicInt databaseCounter;

QString pgServer()
{
    return qEnvironmentVariable("ZEL_TEST_PG");
}

QString pgUser()
{
    const QString user = qEnvironmentVariable("ZEL_TEST_PG_USER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

// Runs one statement on the server's maintenance database.
void adminExec(const QString &sql)
{
    const QString name = QStringLiteral("zel-test-admin");
    {
        QSqlDatabase admin = QSqlDatabase::contains(name)
                                 ? QSqlDatabase::database(name, false)
                                 : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!admin.isOpen()) {
            const QString server = pgServer();
            const int colon = server.lastIndexOf(u':');
            admin.setHostName(colon > 0 ? server.left(colon) : server);
            admin.setPort(colon > 0 ? server.mid(colon + 1).toInt() : 5432);
            admin.setDatabaseName(QStringLiteral("postgres"));
            admin.setUserName(pgUser());
            ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        }
        QSqlQuery q(admin);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// Migrating once per test process and copying the result keeps each case fast.
QString templateDatabase()
{
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString candidate = QStringLiteral("zel_tpl_%1").arg(QCoreApplication::applicationPid());
    {
        CDataBase db;
        if (!db.OpenDB(QStringLiteral("Server=%1;Database=%2; UID=%3;PWD=;")
                           .arg(pgServer(), candidate, pgUser())))
            return QString();
        db.Disconnect();
    }
    name = candidate;
    return name;
}

// The same for the embedded database: one migrated file per process, copied into each case's
// work folder before the case opens it.
QString sqliteTemplate()
{
    static QTemporaryDir folder;
    static QString file;
    if (!file.isEmpty())
        return file;
    const QString app = Constantes::gAplicacion;
    const QString exe = Registry::RegGetValor(app, QStringLiteral("EXE"));
    Registry::RegSetValor(app, QStringLiteral("EXE"), folder.path() + u'/');
    bool opened = false;
    {
        CDataBase db;
        db.setOperDate(QStringLiteral("30/12/3000"));
        opened = db.OpenDB(QString());
        db.Disconnect();
    }
    Registry::RegSetValor(app, QStringLiteral("EXE"), exe);
    if (opened)
        file = folder.filePath(QStringLiteral("ZelSQL.sqlite"));
    return file;
}

} // namespace

QString backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

void DbTest::SetUp()
{
    ZelTest::SetUp();
    const QString app = Constantes::gAplicacion;
    if (isPostgres()) {
        if (pgServer().isEmpty())
            GTEST_SKIP() << "ZEL_TEST_PG is not set";
        const QString tpl = templateDatabase();
        ASSERT_FALSE(tpl.isEmpty()) << "cannot create the template database";
        m_pgDatabase = QStringLiteral("zel_t_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(databaseCounter.fetchAndAddRelaxed(1));
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, tpl));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), pgServer()));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBName"), m_pgDatabase));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBUser"), pgUser()));
    } else {
        const QString tpl = sqliteTemplate();
        ASSERT_FALSE(tpl.isEmpty()) << "cannot create the template database";
        ASSERT_TRUE(QFile::copy(tpl, Paths::workFile(QStringLiteral("ZelSQL.sqlite"))));
    }
    m_db = std::make_unique<CDataBase>();
    m_db->setOperDate(QStringLiteral("30/12/3000"));
    ASSERT_TRUE(m_db->OpenDB(QString()));
    Inicio::gDataBase = m_db.get();
}

void DbTest::TearDown()
{
    Inicio::gDataBase = nullptr;
    m_db.reset();
    if (!m_pgDatabase.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
    ZelTest::TearDown();
}

std::unique_ptr<CDataBase> DbTest::openAnother() const
{
    auto other = std::make_unique<CDataBase>();
    other->setOperDate(QStringLiteral("30/12/3000"));
    if (!other->OpenDB(QString()))
        return nullptr;
    return other;
}
