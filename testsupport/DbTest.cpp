#include "DbTest.h"

#include "Globals.h"
#include "PgServer.h"
#include "Registry.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QThread>

namespace {

QAtomicInt databaseCounter;

// The run's folder of templates shared by its test processes (scripts/run-tests sets it), or
// empty: each process then migrates its own. A run starts some ninety processes, shards of one
// program included, and each would otherwise take the whole schema through every migration on
// both back ends before its first case.
QString sharedFolder()
{
    return qEnvironmentVariable("ZEL_TEST_TEMPLATES");
}

// The migrations a template is made with (those a new database would be brought through now,
// including a folder a test set instead of the program's): other migrations, another template.
QString migrationsKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QDirIterator it(CDataBase::migrationFolder(), QDir::Files);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    for (const QString &name : std::as_const(files)) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// Runs `make` once for the run: the first process that finds no template makes it while the
// others wait on the lock, and then they all take it.
template<typename Exists, typename Make>
bool sharedOnce(const QString &lockName, Exists exists, Make make)
{
    QLockFile lock(QDir(sharedFolder()).filePath(lockName));
    // Held while a template is made (seconds); a holder that died frees it at once.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(300000))
        return false;
    return exists() || make();
}

// Migrating once per test process (or once per run) and copying the result keeps each case
// fast.
QString &templateName()
{
    static QString name;
    return name;
}

bool sharedTemplate()
{
    return !sharedFolder().isEmpty();
}

// A new database of that name on the server, migrated as the program migrates it.
bool migratedDatabase(const QString &name)
{
    CDataBase db;
    if (!db.OpenDB(PgServer::connectText(name)))
        return false;
    db.Disconnect();
    return true;
}

QString templateDatabase()
{
    QString &name = templateName();
    if (!name.isEmpty())
        return name;
    if (sharedTemplate()) {
        // Made under a name of its own and renamed when whole: a process that stops half-way
        // leaves no template the others would take.
        const QString key = migrationsKey();
        const QString shared = QStringLiteral("zel_tpl_%1").arg(key);
        const QString making =
            QStringLiteral("zel_tpl_%1_%2").arg(key).arg(QCoreApplication::applicationPid());
        const bool ready = sharedOnce(
            QStringLiteral("postgresql.lock"), [&] { return PgServer::databaseExists(shared); },
            [&] {
                if (!migratedDatabase(making))
                    return false;
                // The server lets the closed connection's process go a moment later.
                const QString rename =
                    QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, shared);
                const QDeadlineTimer limite(60000);
                while (!PgServer::adminRun(rename) && !limite.hasExpired())
                    QThread::msleep(100);
                return PgServer::databaseExists(shared);
            });
        if (ready)
            name = shared;
        return name;
    }
    const QString candidate = QStringLiteral("zel_tpl_%1").arg(QCoreApplication::applicationPid());
    if (!migratedDatabase(candidate))
        return QString();
    name = candidate;
    return name;
}

// The template goes when the test process ends its run, so that none stays on the server; a
// template of the run goes with the run's server.
class TemplateCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!templateName().isEmpty() && !sharedTemplate())
            PgServer::adminExec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateName()));
    }
};
const ::testing::Environment *const templateCleanup =
    ::testing::AddGlobalTestEnvironment(new TemplateCleanup);

// A new embedded database made in that folder, migrated as the program migrates it; its file.
QString migratedFile(const QString &folder)
{
    const QString app = Constantes::gAplicacion;
    const QString exe = Registry::RegGetValor(app, QStringLiteral("EXE"));
    Registry::RegSetValor(app, QStringLiteral("EXE"), folder + u'/');
    bool opened = false;
    {
        CDataBase db;
        db.setOperDate(QStringLiteral("30/12/3000"));
        opened = db.OpenDB(QString());
        db.Disconnect();
    }
    Registry::RegSetValor(app, QStringLiteral("EXE"), exe);
    return opened ? QDir(folder).filePath(QStringLiteral("ZelSQL.sqlite")) : QString();
}

// The same for the embedded database: one migrated file per process (or per run), copied into
// each case's work folder before the case opens it.
QString sqliteTemplate()
{
    static QString file;
    if (!file.isEmpty())
        return file;
    if (sharedTemplate()) {
        const QString shared =
            QDir(sharedFolder()).filePath(QStringLiteral("ZelSQL-%1.sqlite").arg(migrationsKey()));
        const bool ready = sharedOnce(
            QStringLiteral("sqlite.lock"), [&] { return QFile::exists(shared); },
            [&] {
                const QDir folder(sharedFolder());
                QTemporaryDir making(folder.filePath(QStringLiteral("making-XXXXXX")));
                const QString made = making.isValid() ? migratedFile(making.path()) : QString();
                return !made.isEmpty() && QFile::rename(made, shared);
            });
        if (ready)
            file = shared;
        return file;
    }
    static QTemporaryDir folder;
    file = migratedFile(folder.path());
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
        // A copy of the template's files costs a third of the server's default copy, which
        // writes every page of its some 800 relations through the log (PostgreSQL 15 lets the
        // copy choose).
        static const QString copia = PgServer::versionNumber() >= 150000
                                         ? QStringLiteral(" STRATEGY FILE_COPY")
                                         : QString();
        PgServer::adminExec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3").arg(m_pgDatabase, tpl, copia));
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
