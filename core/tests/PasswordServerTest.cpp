#include "CDataBase.h"
#include "Globals.h"
#include "MigrationFiles.h"
#include "Registry.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>

namespace {

// A throw-away PostgreSQL server of its own that asks every connection for the password the
// test chose, listening on 127.0.0.1 and ::1.
class PasswordServer
{
public:
    PasswordServer()
        : m_dir(QStringLiteral("/tmp/zel-pgpw-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))),
          // With what the settings file escapes or quotes: a leading "@", "\\", quotes, ";".
          m_password(QStringLiteral("@Zq\\\"';-%1")
                         .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')))
    {
        QFile file(m_dir + QStringLiteral(".pw"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(m_password.toUtf8());
        file.close();
        QProcess script;
        script.start(QStringLiteral(PG_CLUSTER_SCRIPT),
                     {QStringLiteral("start"), m_dir, file.fileName()});
        script.waitForFinished(120000);
        file.remove();
        const QString out = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        m_why = QString::fromUtf8(script.readAllStandardError()).trimmed();
        if (script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
            m_port = out.mid(out.lastIndexOf(u':') + 1).toInt();
    }
    ~PasswordServer()
    {
        QProcess::execute(QStringLiteral(PG_CLUSTER_SCRIPT), {QStringLiteral("stop"), m_dir});
    }

    int port() const { return m_port; }
    const QString &password() const { return m_password; }
    const QString &why() const { return m_why; }

private:
    QString m_dir;
    QString m_password;
    QString m_why;
    int m_port = 0;
};

class PasswordServerTest : public ZelTest
{
protected:
    static void SetUpTestSuite() { server = new PasswordServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ZelTest::SetUp();
        if (server->port() == 0)
            GTEST_SKIP() << "no PostgreSQL server of the test's own: " << server->why().toStdString();
        setting("DBUser", QStringLiteral("postgres"));
        setting("DBName", QStringLiteral("zel_pw"));
    }

    static void setting(const char *name, const QString &value)
    {
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QString::fromLatin1(name), value));
    }

    // Opens as the program does, from the settings; the error it raised, if any.
    static std::optional<ZelError> openFails(CDataBase &db)
    {
        try {
            if (db.OpenDB(QString()))
                return std::nullopt;
            return ZelError(0, QStringLiteral("not open"));
        } catch (const ZelError &e) {
            return e;
        }
    }

    static inline PasswordServer *server = nullptr;
};

// The password of the settings reaches the server; a wrong or missing one is refused, and the
// error never repeats what was given.
TEST_F(PasswordServerTest, TheServerGetsThePasswordOfTheSettings)
{
    const QString v4 = QStringLiteral("127.0.0.1:%1").arg(server->port());
    struct Case
    {
        const char *what;
        QString password;
        bool opens;
    };
    const Case cases[] = {
        {"no password", QString(), false},
        {"a wrong password", QStringLiteral("Zq-no-es-esta"), false},
        {"the password in another case", server->password().toUpper(), false},
        {"the right password", server->password(), true},
    };
    setting("SRV", v4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setting("DBPassword", c.password);
        CDataBase db;
        const std::optional<ZelError> e = openFails(db);
        EXPECT_EQ(!e.has_value(), c.opens) << (e ? e->what() : "");
        EXPECT_EQ(db.isOpen(), c.opens);
        if (e && !c.password.isEmpty()) {
            EXPECT_FALSE(e->description().contains(c.password)) << e->what();
            EXPECT_FALSE(e->source().contains(c.password)) << e->what();
        }
        if (c.opens) {
            EXPECT_EQ(db.schemaVersion(), migrationVersion(migrationFiles().last()));
        }
    }
}

// Earlier versions wrote the settings through QSettings, the password with its escapes: the
// broker signs in with it as it was.
TEST_F(PasswordServerTest, APasswordQSettingsWroteReachesTheServer)
{
    {
        QSettings q(Registry::settingsFilePath(), QSettings::IniFormat);
        q.setValue(Constantes::gAplicacion + QStringLiteral("/SRV"),
                   QStringLiteral("127.0.0.1:%1").arg(server->port()));
        q.setValue(Constantes::gAplicacion + QStringLiteral("/DBPassword"), server->password());
    }
    ASSERT_EQ(Registry::problemaConfiguracion(), QString());
    CDataBase db;
    const std::optional<ZelError> e = openFails(db);
    EXPECT_FALSE(e.has_value()) << (e ? e->what() : "");
    EXPECT_TRUE(db.isOpen());
}

// An IPv6 address as the setting "SRV": in brackets with or without a port, or bare.
TEST_F(PasswordServerTest, AServerNamedByItsIPv6Address)
{
    setting("DBPassword", server->password());
    for (const QString &srv : {QStringLiteral("[::1]:%1").arg(server->port()),
                               QStringLiteral("[0:0:0:0:0:0:0:1]:%1").arg(server->port())}) {
        SCOPED_TRACE(srv.toStdString());
        setting("SRV", srv);
        CDataBase db;
        const std::optional<ZelError> e = openFails(db);
        EXPECT_FALSE(e.has_value()) << (e ? e->what() : "");
        EXPECT_TRUE(db.isOpen());
    }
}

} // namespace
