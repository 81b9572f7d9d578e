#include "CDataBase.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "InstanciaUnica.h"
#include "LocInfo.h"
#include "Registry.h"
#include "ShellTest.h"
#include "StringTable.h"
#include "TestEnvironment.h"
#include "Version.h"
#include "Vorn.h"
#include "frmSplash.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// Records what the splash window shows while the start-up runs: its labels, every value of
// its progress bar, and whether the pointer was the hourglass when it appeared.
class SplashWatcher : public QObject
{
public:
    SplashWatcher() { qApp->installEventFilter(this); }
    ~SplashWatcher() override { qApp->removeEventFilter(this); }

    QList<int> progress;
    QString name, version, init;
    bool hourglass = false;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *splash = qobject_cast<frmSplash *>(watched);
        if (splash && event->type() == QEvent::Show) {
            ++shown;
            name = splash->lblName->text();
            version = splash->lblVer->text();
            init = splash->lblInit->text();
            const QCursor *cursor = QGuiApplication::overrideCursor();
            hourglass = cursor && cursor->shape() == Qt::WaitCursor;
            connect(splash->PBStatus, &QProgressBar::valueChanged, this,
                    [this](int value) { progress << value; });
        }
        return false;
    }
};

class StartupTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        m_scope.emplace();
        app = Constantes::gAplicacion;
        for (const char *name : {"BATCHLOG.LOG", "PRESUPDOC.ZEL"}) {
            QFile file(workFile(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("de la corrida anterior");
        }
    }
    void TearDown() override
    {
        delete FMain::instance();
        if (Inicio::gDataBase) {
            Inicio::gDataBase->Disconnect();
            delete Inicio::gDataBase;
        }
        m_scope.reset();
        ZelTest::TearDown();
    }

    QString workFile(const QString &name) const { return tempPath(QStringLiteral("work/") + name); }
    bool workFilesKept() const
    {
        return QFile::exists(workFile(QStringLiteral("BATCHLOG.LOG"))) &&
               QFile::exists(workFile(QStringLiteral("PRESUPDOC.ZEL")));
    }
    QString databaseFile() const { return workFile(QStringLiteral("ZelSQL.sqlite")); }

    std::optional<int> start()
    {
        InstanciaUnica instancia;
        const auto ended = endsWith([&] { Inicio::Main(instancia); });
        return ended;
    }

    QString app;
    std::optional<ShellScope> m_scope;
};

TEST_F(StartupTest, AGoodStartShowsTheMainWindowNotConnected)
{
    SplashWatcher splash;
    InstanciaUnica instancia;
    ASSERT_EQ(endsWith([&] { Inicio::Main(instancia); }), std::nullopt);

    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(splash.shown, 1);
    EXPECT_EQ(splash.name, u"Sistema Informático VELNA");
    EXPECT_EQ(splash.version, u"Versión: 4.0");
    EXPECT_EQ(splash.init, u"Inicializando...");
    EXPECT_TRUE(splash.hourglass);
    EXPECT_EQ(splash.progress, (QList<int>{10, 20, 30, 40, 50, 60, 70, 100}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmSplash *>(w), nullptr) << "the splash window is closed";

    FMain *main = FMain::instance();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(), u"ZUR Versión 4.0");
    EXPECT_EQ(main->stbPanel1->text(), u"ZUR");
    EXPECT_TRUE(main->gpParam.isEmpty());

    ASSERT_TRUE(Inicio::gDataBase);
    EXPECT_TRUE(Inicio::gDataBase->isOpen());
    EXPECT_EQ(Inicio::gDataBase->OperDate(), u"30/12/3000");
    EXPECT_TRUE(QFile::exists(databaseFile())) << "created on the first start";
    EXPECT_EQ(Constantes::gAplicacion, u"ZelVelna");
    EXPECT_EQ(Constantes::gVersion, Version::ObtieneVersion());
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_TRUE(Constantes::gAduana.isEmpty());
    EXPECT_EQ(Constantes::gArchivoBatchLog, workFile(QStringLiteral("BATCHLOG.LOG")));
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("BATCHLOG.LOG"))));
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("PRESUPDOC.ZEL"))));
}

TEST_F(StartupTest, TheStartCleansUpWhatThisInstallationLeftBehind)
{
    const QString mine = Vorn().IdInstalacion();
    ASSERT_FALSE(mine.isEmpty());
    {
        CDataBase db;
        ASSERT_TRUE(db.OpenDB(QString()));
        const QString insert = QStringLiteral(
            "INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID, CDDTETA) VALUES (?, ?, ?, ?)");
        db.Execute(insert, {"STAMPED", "STAMPED", mine, "3"});
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART) VALUES ('STAMPED', '0001')"));
        db.Execute(insert, {"OPEN", "OPEN", mine, Value::null()});
        db.Execute(insert, {"OTHERS", "OTHERS", "ANOTHER-INSTALLATION", "3"});
        db.Disconnect();
    }
    ASSERT_EQ(start(), std::nullopt);

    Recordset rs;
    Inicio::gDataBase->GetRs(QStringLiteral("SELECT IDDT, CDDTZELID FROM DDT ORDER BY IDDT"), rs);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0).toText(), u"OPEN");
    EXPECT_TRUE(rs.value(1).isNull()) << "released";
    rs.moveNext();
    EXPECT_EQ(rs.value(0).toText(), u"OTHERS");
    EXPECT_EQ(rs.value(1).toText(), u"ANOTHER-INSTALLATION");
    EXPECT_FALSE(Inicio::gDataBase->GetRs(QStringLiteral("SELECT * FROM ART"), rs));
}

TEST_F(StartupTest, RegionalSettingsNotAsRequiredEndTheProgramFirst)
{
    ASSERT_TRUE(Registry::RegSetValor(QString::fromUtf16(LocInfo::Section),
                                      QStringLiteral("sDecimal"), QStringLiteral(".")));
    SplashWatcher splash;
    EXPECT_EQ(start(), 1);

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages()[0];
    EXPECT_EQ(box.title, u"Error en la configuración regional de Windows");
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(
        box.text,
        u"Para poder trabajar correctamente es necesaria la siguiente configuración regional:\r\n"
        u"Formato de fecha: dd/mm/aaaa\r\n"
        u"Separador decimal: \",\" (coma)\r\n"
        u"Separador de miles: \".\" (punto)\r\n"
        u"Número de dígitos en grupo: 3 (tres)\r\n"
        u"Esta configuración debe realizarse tanto para los formatos numéricos como para los "
        u"monetarios.\r\n"
        u"La aplicación no podrá continuar hasta no contar con dicha configuración.");
    // Nothing else has been done.
    EXPECT_EQ(splash.shown, 0);
    EXPECT_TRUE(workFilesKept());
    EXPECT_FALSE(QFile::exists(databaseFile()));
    EXPECT_EQ(Inicio::gDataBase, nullptr);
    EXPECT_EQ(FMain::instance(), nullptr);
}

TEST_F(StartupTest, AnUnusableEmbeddedDatabaseEndsTheProgram)
{
    // A work folder that cannot exist: its parent is a file.
    QFile blocker(tempPath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unusable = blocker.fileName() + QStringLiteral("/work/");

    const struct
    {
        const char *server;
        bool checked;
    } servers[] = {{"", true},
                   {"(local)", true},
                   {"(LOCAL)", true},
                   {"(Local)", true},
                   {"127.0.0.1:1", false}};
    for (const auto &s : servers) {
        SCOPED_TRACE(s.server);
        m_dialogs->clear();
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("EXE"), unusable));
        ASSERT_TRUE(
            Registry::RegSetValor(app, QStringLiteral("SRV"), QString::fromLatin1(s.server)));
        SplashWatcher splash;
        EXPECT_EQ(start(), 1);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages()[0];
        if (s.checked) {
            EXPECT_EQ(box.text, u"El sistema no esta instalado correctamente.");
            EXPECT_EQ(box.title, u"ZUR");
            EXPECT_EQ(splash.shown, 0);
        } else {
            // A named server is not checked here: the start goes on and fails to open it.
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error: "))) << box.text.toStdString();
            EXPECT_EQ(box.title, u"ZUR - Error");
            EXPECT_EQ(splash.shown, 1);
        }
        EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(Inicio::gDataBase, nullptr);
    }
}

TEST_F(StartupTest, ASecondCopyIsRefusedAndLeavesTheFirstCopysFilesAlone)
{
    InstanciaUnica first;
    ASSERT_TRUE(first.tomar());
    SplashWatcher splash;
    EXPECT_EQ(start(), 1);

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Hay una instancia de la aplicación activa");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Informático VELNA");
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(splash.shown, 0);
    EXPECT_TRUE(workFilesKept());
    EXPECT_FALSE(QFile::exists(databaseFile()));
    EXPECT_EQ(Inicio::gDataBase, nullptr);
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedEndsTheStartUnderTheSplash)
{
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), QStringLiteral("127.0.0.1:1")));
    SplashWatcher splash;
    EXPECT_EQ(start(), 1);

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages()[0];
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("Error: %1 (").arg(CDataBase::ProviderFailureNumber)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(u')'));
    EXPECT_EQ(box.title, u"ZUR - Error");
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(splash.progress, QList<int>{10});
    EXPECT_EQ(Inicio::gDataBase, nullptr) << "released";
    EXPECT_TRUE(FMain::instance() == nullptr || !FMain::instance()->isVisible());
}

TEST_F(StartupTest, TheInstanceLockIsHeldWhileItsHolderLives)
{
    const QString path = InstanciaUnica::defaultPath();
    {
        InstanciaUnica ended(path);
        ASSERT_TRUE(ended.tomar());
    }
    InstanciaUnica again(path);
    EXPECT_TRUE(again.tomar());
    InstanciaUnica third(path);
    EXPECT_FALSE(third.tomar());
}

} // namespace
