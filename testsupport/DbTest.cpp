#include "DbTest.h"

#include "Globals.h"
#include "PgServer.h"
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

// Migrating once per test process and copying the result keeps each case fast.
QString &templateName()
{
    static QString name;
    return name;
}

QString templateDatabase()
{
    QString &name = templateName();
    if (!name.isEmpty())
        return name;
    const QString candidate = QStringLiteral("zel_tpl_%1").arg(QCoreApplication::applicationPid());
    {
        CDataBase db;
        if (!db.OpenDB(PgServer::connectText(candidate)))
            return QString();
        db.Disconnect();
    }
    name = candidate;
    return name;
}

// The template goes when the test process ends its run, so that none stays on the server.
class TemplateCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!templateName().isEmpty())
            PgServer::adminExec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateName()));
    }
};
const ::testing::Environment *const templateCleanup =
    ::testing::AddGlobalTestEnvironment(new TemplateCleanup);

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
        if (PgServer::server().isEmpty())
            GTEST_SKIP() << "ZEL_TEST_PG is not set";
        const QString tpl = templateDatabase();
        ASSERT_FALSE(tpl.isEmpty()) << "cannot create the template database";
        m_pgDatabase = QStringLiteral("zel_t_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(databaseCounter.fetchAndAddRelaxed(1));
        PgServer::adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, tpl));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), PgServer::server()));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBName"), m_pgDatabase));
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBUser"), PgServer::user()));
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
        PgServer::adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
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
