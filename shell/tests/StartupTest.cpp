/*
 * Runs the program's start-up, Inicio::Main, inside the test process and checks what it leaves:
 * how it ended, the boxes shown, the splash window, the work files, the database and the globals.
 * A test prepares settings, files or locks, runs Main through endsWith, and reads an optional exit
 * code: no value when Main returned to its caller, 1 when a failed start ended the program. The
 * splash is observed from outside, by an event filter and by a wrapper around the scripted
 * dialogs, both in place before Main runs. The main window, Inicio::gDataBase and the installed
 * dialogs outlive a run, so the fixtures and tests put them back.
 */
#include "CDataBase.h"
#include "DbTest.h"
#include "FilasTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "InstanciaUnica.h"
#include "LocInfo.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "StringTable.h"
#include "TestEnvironment.h"
#include "Version.h"
#include "Vorn.h"
#include "frmSplash.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <functional>

namespace {

// Records what the splash window shows while the start-up runs: its labels, every value of
// its progress bar, and whether the pointer was the hourglass when it appeared.
class SplashWatcher : public QObject
{
public:
    // The filter sits on the application object, so it sees the events of a splash window that
    // does not exist yet and that Main creates itself. A watcher must therefore be built before
    // the start runs.
    SplashWatcher() { qApp->installEventFilter(this); }
    ~SplashWatcher() override { qApp->removeEventFilter(this); }

    QList<int> progress;
    QString name, version, init;
    bool hourglass = false;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast gives null for all other objects, so only a Show event of the splash is noted.
        // The labels are copied at that moment because the window may be gone when the test looks
        // at them.
        auto *splash = qobject_cast<frmSplash *>(watched);
        if (splash && event->type() == QEvent::Show) {
            ++shown;
            name = splash->lblName->text();
            version = splash->lblVer->text();
            init = splash->lblInit->text();
            const QCursor *cursor = QGuiApplication::overrideCursor();
            hourglass = cursor && cursor->shape() == Qt::WaitCursor;
            // The connection is made when the window appears, so a value set earlier is not
            // recorded. valueChanged is emitted only when the value differs, so setting the same
            // one twice gives one entry. With the watcher as context object, the connection ends
            // when the watcher is destroyed.
            connect(splash->PBStatus, &QProgressBar::valueChanged, this,
                    [this](int value) { progress << value; });
        }
        // False lets the event go on to its target, so watching does not alter the start.
        return false;
    }
};

class StartupTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        // The scope is optional so that it can begin after the base SetUp and end before the base
        // TearDown, instead of living as long as the fixture object.
        m_scope.emplace();
        app = Constantes::gAplicacion;
        // Leftovers of an earlier run. A start that gets through deletes all three, and a refused
        // one must leave them, so their presence shows how far a start went.
        for (const char *name : {"BATCHLOG.LOG", "PRESUPDOC.ZEL", "MOTMEM.LOG"}) {
            QFile file(workFile(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("de la corrida anterior");
        }
    }
    void TearDown() override
    {
        // The main window goes while the database is still connected, then the connection is
        // closed and its object freed. A refused start has made neither, which is harmless:
        // deleting null does nothing and the database is tested first.
        delete FMain::instance();
        if (Inicio::gDataBase) {
            Inicio::gDataBase->Disconnect();
            delete Inicio::gDataBase;
        }
        m_scope.reset();
        ZelTest::TearDown();
    }

    QString workFile(const QString &name) const { return tempPath(QStringLiteral("work/") + name); }
    // True only when all three files remain. A false result would not prove that all are gone, so
    // the test of a good start checks each file by itself.
    bool workFilesKept() const
    {
        return QFile::exists(workFile(QStringLiteral("BATCHLOG.LOG"))) &&
               QFile::exists(workFile(QStringLiteral("PRESUPDOC.ZEL"))) &&
               QFile::exists(workFile(QStringLiteral("MOTMEM.LOG")));
    }
    QString databaseFile() const { return workFile(QStringLiteral("ZelSQL.sqlite")); }

    // Gives no value when Main returned normally and the exit code when it ended the program. The
    // lock object is local and is destroyed on return, so a test that needs a lock held during or
    // after the start keeps an InstanciaUnica of its own.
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
    // Declared here instead of calling start(), so that the lock object lives on while the checks
    // below run, as it would in a running program.
    InstanciaUnica instancia;
    ASSERT_EQ(endsWith([&] { Inicio::Main(instancia); }), std::nullopt);

    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(splash.shown, 1);
    EXPECT_EQ(splash.name, u"Sistema Informático VELNA");
    EXPECT_EQ(splash.version, u"Versión: 4.0");
    EXPECT_EQ(splash.init, u"Inicializando...");
    EXPECT_TRUE(splash.hourglass);
    // The whole sequence is compared, so a step left out, added or reordered fails. The database
    // is opened between 10 and 20: when that fails, the list stops at 10, as a later test checks.
    EXPECT_EQ(splash.progress, (QList<int>{10, 20, 30, 40, 50, 60, 70, 100}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The list of top-level widgets includes hidden ones, so a splash that was only hidden would
    // fail here too.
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
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("MOTMEM.LOG"))))
        << "no budget goes on from the guarantee motives of an earlier run";
}

TEST_F(StartupTest, TheStartCleansUpWhatThisInstallationLeftBehind)
{
    // Read before the start, so that the rows below can carry the same identifier that Main will
    // look for. An empty one would match nothing useful, hence the check.
    const QString mine = Vorn().IdInstalacion();
    ASSERT_FALSE(mine.isEmpty());
    {
        CDataBase db;
        ASSERT_TRUE(db.OpenDB(QString()));
        const QString insert = QStringLiteral(
            "INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID, CDDTETA) VALUES (?, ?, ?, ?)");
        // The rows differ in the two columns that decide. STAMPED has this installation's
        // identifier and CDDTETA 3, so it is deleted with its ART row. OPEN has the identifier but
        // a null CDDTETA, so it stays and only its CDDTZELID is cleared. OTHERS also has 3, but
        // the identifier of another installation, so it is left as it was.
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
    // The only ART row belonged to STAMPED, so nothing may be found now. A row left here would be
    // an article without its declaration.
    EXPECT_FALSE(Inicio::gDataBase->GetRs(QStringLiteral("SELECT * FROM ART"), rs));
}

TEST_F(StartupTest, RegionalSettingsNotAsRequiredEndTheProgramFirst)
{
    // One setting that differs from the required ones is enough to stop the start: here the
    // decimal separator is a point instead of a comma. The message lists the whole required
    // configuration, not just the setting that failed.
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
    // The files from SetUp are still there and no database exists, so the regional check comes
    // before the clean-up of the work folder and before the database is opened.
    EXPECT_TRUE(workFilesKept());
    EXPECT_FALSE(QFile::exists(databaseFile()));
    EXPECT_EQ(Inicio::gDataBase, nullptr);
    EXPECT_EQ(FMain::instance(), nullptr);
}

// A settings file written by hand that the file reads otherwise than it is written ("w, x"
// read as the list "w", "x" and joined as "w,x") would start on a new, empty work folder: the
// start says which file and setting, and ends with the file and the folders as they were.
TEST_F(StartupTest, ASettingsFileReadOtherwiseThanWrittenEndsTheStartAndStaysAsItIs)
{
    const QByteArray texto = "[ZelVelna]\n; comentario del despachante\nEXE=" +
                             tempPath(QStringLiteral("w, x/")).toUtf8() +
                             "\nDBPassword=ab;cd\n";
    QFile settings(Registry::settingsFilePath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(texto);
    settings.close();
    // Taken after close(), when the text has been written out. Comparing it afterwards also shows
    // a rewrite that happened to produce the same bytes.
    const QDateTime written = QFileInfo(settings).lastModified();

    SplashWatcher splash;
    EXPECT_EQ(start(), 1);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages()[0];
    EXPECT_TRUE(box.text.startsWith(u"El sistema no esta instalado correctamente.\r\n"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("En \"%1\", línea 3, la configuración \"EXE\"")
                                      .arg(Registry::settingsFilePath())))
        << box.text.toStdString();
    EXPECT_EQ(box.title, u"ZUR");
    EXPECT_EQ(splash.shown, 0);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), texto);
    EXPECT_EQ(QFileInfo(settings).lastModified(), written);
    // Neither spelling may have become a folder: "w,x" is the path as it was read, "w, x" the path
    // as it was written.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("w,x"))));
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("w, x"))));
    EXPECT_TRUE(workFilesKept());
    EXPECT_EQ(Inicio::gDataBase, nullptr);
}

// Only a settings file that is not there is a first start. One that is a link to nothing (an
// office share not mounted), lies under a path through a file, or takes no write of the output
// folder ends the start naming the file and why, and nothing is made: no database, no output
// folder, no installation identifier.
TEST_F(StartupTest, ASettingsFileThatCannotBeReadOrWrittenEndsTheStartAndMakesNothing)
{
    // Lists everything below the temporary folder, to be compared before and after a start.
    // QDir::System is needed for links whose target does not exist and QDir::Hidden for names such
    // as .config. The iterator promises no order, so the list is sorted. It holds paths only: a
    // change inside an existing file does not show.
    const auto todo = [this] {
        QStringList found;
        QDirIterator it(tempPath(QString()),
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    };
    const ScopedEnv datos("XDG_DATA_HOME",
                          QFile::encodeName(tempPath(QStringLiteral("home/.local/share"))));
    const ScopedEnv config("XDG_CONFIG_HOME",
                           QFile::encodeName(tempPath(QStringLiteral("home/.config"))));
    const QString enlace = tempPath(QStringLiteral("home/.config/ZelVelna/settings.ini"));
    // The folder must exist before a link can be put in it. The target is relative to that folder:
    // two steps up from home/.config/ZelVelna is home, so the link points to
    // home/oficina/montaje/settings.ini, which nothing here creates.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(enlace).path()));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../oficina/montaje/settings.ini"), enlace));
    {
        QFile archivo(tempPath(QStringLiteral("archivo")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    }
    const QString leer = QStringLiteral("No se puede leer el archivo de configuración \"%1\": ");
    const struct
    {
        const char *caso;
        // Called in the loop and not when the table is built, because it changes the settings path
        // for its own case only. The path it returns fills the %1 of motivo.
        std::function<QString()> prepara; // the settings file
        QString motivo;
    } casos[] = {
        {"a link to nothing",
         [&] {
             m_config.unset();
             return enlace;
         },
         leer + QStringLiteral("es un enlace a \"../../oficina/montaje/settings.ini\", que no "
                               "existe.")},
        {"under a path through a file",
         [&] {
             const QString ruta = tempPath(QStringLiteral("archivo/settings.ini"));
             m_config.set(QFile::encodeName(ruta));
             return ruta;
         },
         leer + u'"' + tempPath(QStringLiteral("archivo")) +
             QStringLiteral("\" no es una carpeta.")},
        {"no write of the output folder", [&] { return ajustesSinEscritura(); },
         QStringLiteral("No se guardó la configuración \"ZelOut\" en \"%1\": el nombre es "
                        "demasiado largo.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case begins from the same ordinary settings path, so a path set or unset by the
        // case before does not carry over. The list is taken after prepara() has run, so what the
        // preparation makes does not count as made by the start.
        m_config.set(QFile::encodeName(tempPath(QStringLiteral("settings.ini"))));
        const QString ruta = c.prepara();
        m_dialogs->clear();
        const QStringList antes = todo();
        SplashWatcher splash;
        EXPECT_EQ(start(), 1);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages()[0];
        EXPECT_EQ(box.text, StringTable::text(813) + QStringLiteral("\r\n") + c.motivo.arg(ruta));
        EXPECT_EQ(box.title, u"ZUR");
        EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(splash.shown, 0);
        EXPECT_EQ(Inicio::gDataBase, nullptr);
        EXPECT_EQ(todo(), antes) << "nothing is made";
    }
}

TEST_F(StartupTest, AnUnusableEmbeddedDatabaseEndsTheProgram)
{
    // A work folder that cannot exist: its parent is a file.
    QFile blocker(tempPath(QStringLiteral("not-a-folder")));
    // A path below a regular file cannot be created whatever rights the user has, so this also
    // fails for an administrator, where a folder without write permission might not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unusable = blocker.fileName() + QStringLiteral("/work/");

    const struct
    {
        const char *server;
        // Whether the start checks the work folder before the splash. The three spellings of
        // "(local)" must behave alike, so case does not matter. With a named server the same
        // unusable folder goes unnoticed at that point, and the connection is what fails, after
        // the splash has appeared.
        bool checked;
    } servers[] = {{"", true},
                   {"(local)", true},
                   {"(LOCAL)", true},
                   {"(Local)", true},
                   {"127.0.0.1:1", false}};
    for (const auto &s : servers) {
        SCOPED_TRACE(s.server);
        // Emptied in each round, so that the count of one message below belongs to this server
        // alone.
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
    // Held by the test while start() builds a second InstanciaUnica. Both live in one process and
    // the second is still refused, so the lock belongs to the object that took it and not to the
    // process.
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
    // The splash got as far as its first step and no further, so the failure came from opening the
    // database and not from an earlier check.
    EXPECT_EQ(splash.progress, QList<int>{10});
    EXPECT_EQ(Inicio::gDataBase, nullptr) << "released";
    // Either result is accepted: the window was never made, or it was made and not shown.
    EXPECT_TRUE(FMain::instance() == nullptr || !FMain::instance()->isVisible());
}

// A backup or restore killed midway leaves its work folder, whole copies of the declaration
// tables, in the work folder: the next start removes it, and only what such a run makes.
TEST_F(StartupTest, TheStartRemovesWhatAKilledBackupOrRestoreLeft)
{
    // Makes the parent folders first, since opening a file does not create them. The text is
    // written out when f is destroyed. A failed ASSERT leaves only this lambda, not the test.
    const auto archivo = [&](const QString &ruta) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("filas de la tabla");
    };
    archivo(workFile(QStringLiteral("resguardo-a1B2c3/DDT")));
    archivo(workFile(QStringLiteral("resguardo-a1B2c3/ART")));
    archivo(workFile(QStringLiteral("recuperacion-Zz9yY8/DDT")));
    archivo(workFile(QStringLiteral("recuperacion-Zz9yY8/sub/mas")));
    // Not what a backup or restore makes.
    archivo(workFile(QStringLiteral("resguardo-de-marzo/DDT")));
    // The name has the form of a restore's folder, with six characters after the dash, but it is a
    // plain file. The one above is a folder whose ending is longer than six. So both the kind and
    // the name decide what is removed.
    archivo(workFile(QStringLiteral("recuperacion-abcdef")));
    archivo(tempPath(QStringLiteral("fuera/DDT")));
    // "enlace" also has six letters, so the name alone would match. Because it is a link, it must
    // stay, and above all it must not be followed: removing through it would delete fuera/DDT,
    // which lies outside the work folder.
    ASSERT_TRUE(QFile::link(tempPath(QStringLiteral("fuera")),
                            workFile(QStringLiteral("resguardo-enlace"))));

    ASSERT_EQ(start(), std::nullopt);

    for (const char *ido : {"resguardo-a1B2c3", "recuperacion-Zz9yY8"})
        EXPECT_FALSE(QFileInfo::exists(workFile(QString::fromLatin1(ido)))) << ido;
    for (const char *queda : {"resguardo-de-marzo/DDT", "recuperacion-abcdef", "resguardo-enlace"})
        EXPECT_TRUE(QFileInfo::exists(workFile(QString::fromLatin1(queda)))) << queda;
    EXPECT_TRUE(QFileInfo::exists(tempPath(QStringLiteral("fuera/DDT"))));
}

TEST_F(StartupTest, TheInstanceLockIsHeldWhileItsHolderLives)
{
    const QString path = InstanciaUnica::defaultPath();
    {
        // The inner block destroys the holder, which must free the lock for the next one. After
        // that, "again" stays alive, so the third attempt on the same path is refused.
        InstanciaUnica ended(path);
        ASSERT_TRUE(ended.tomar());
    }
    InstanciaUnica again(path);
    EXPECT_TRUE(again.tomar());
    InstanciaUnica third(path);
    EXPECT_FALSE(third.tomar());
}

} // namespace

namespace {

// Answers as the scripted dialogs do, and notes for each box whether the splash window was
// still on the screen when it opened.
class SplashAtEachBox : public Dialogs::Backend
{
public:
    // The scripted dialogs are shared with the fixture and still receive each box, so their
    // answers and the list of messages work as in the other tests.
    explicit SplashAtEachBox(std::shared_ptr<ScriptedDialogs> inner) : m_inner(std::move(inner)) {}

    QList<bool> splashUp;

    Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override
    {
        // Looked at before the box is passed on, so it tells what was on the screen as the box
        // opened. Visibility is what counts: a splash that exists but is hidden is not up. Only
        // message boxes are noted, the other kinds are just handed on.
        bool up = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            up = up || (qobject_cast<frmSplash *>(w) && w->isVisible());
        splashUp << up;
        return m_inner->message(parent, box);
    }
    std::optional<QString> input(QWidget *parent, const Dialogs::InputBox &box) override
    {
        return m_inner->input(parent, box);
    }
    void errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window) override
    {
        m_inner->errorWindow(parent, window);
    }
    QString chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser) override
    {
        return m_inner->chooseFile(parent, chooser);
    }

private:
    std::shared_ptr<ScriptedDialogs> m_inner;
};

TEST_F(StartupTest, TheSplashGoesBeforeTheBoxOfAFailedStart)
{
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), QStringLiteral("127.0.0.1:1")));
    auto watcher = std::make_shared<SplashAtEachBox>(m_dialogs);
    // install() hands back the backend that was in place, and it is put back straight after the
    // start. No ASSERT stands between the two calls, so the test cannot return early with the
    // watcher still installed.
    const auto previous = Dialogs::install(watcher);
    EXPECT_EQ(start(), 1);
    Dialogs::install(previous);
    // A list with exactly one false also proves that exactly one message box opened.
    EXPECT_EQ(watcher->splashUp, QList<bool>{false}) << "the box opened under the splash";
}

TEST_F(StartupTest, ARelativeWorkFolderIsRefusedBeforeItMakesAnything)
{
    // The folder the program was started from: a relative work folder would land here.
    QDir().mkpath(tempPath(QStringLiteral("cwd")));
    // The current folder is one for the whole process, so it is kept here and set again at the end
    // for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tempPath(QStringLiteral("cwd"))));
    const struct
    {
        const char *linea; // the line in the file; nullptr: written by the program
        // Tells which of two refusals to expect. With a value, the setting was read and is refused
        // for not being a complete path. "C:/ZEL/" is among these because a drive letter makes a
        // path absolute only on Windows. Without a value, the line itself cannot be trusted to
        // mean what it says, and the message names the file and the line.
        const char *exe;   // as read; nullptr: the file is refused
    } casos[] = {
        {nullptr, "work"},
        {nullptr, "./zel/"},
        {nullptr, "C:/ZEL/"},
        {nullptr, "C:\\ZEL\\"},
        // As QSettings wrote it for earlier versions: the format's own escapes.
        {"EXE=C:\\\\ZEL\\\\", "C:\\ZEL\\"},
        // As a person writes it: "\Z" and "\" at the end are escapes of another meaning.
        {"EXE=C:\\ZEL\\", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linea ? c.linea : c.exe);
        m_dialogs->clear();
        if (c.linea) {
            QFile settings(Registry::settingsFilePath());
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            settings.write(QByteArray("[ZelVelna]\n") + c.linea + "\n");
        } else {
            ASSERT_TRUE(
                Registry::RegSetValor(app, QStringLiteral("EXE"), QString::fromUtf8(c.exe)));
        }
        SplashWatcher splash;
        EXPECT_EQ(start(), 1);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages()[0];
        if (!c.exe)
            EXPECT_TRUE(box.text.startsWith(QStringLiteral(
                "El sistema no esta instalado correctamente.\r\nEn \"%1\", línea 2, la "
                "configuración \"EXE\"").arg(Registry::settingsFilePath())))
                << box.text.toStdString();
        else
            EXPECT_EQ(box.text, QStringLiteral("El sistema no esta instalado correctamente.\r\nLa "
                                               "carpeta de trabajo (\"EXE\" en la configuración) "
                                               "no es una ruta completa: \"%1\".")
                                    .arg(QString::fromUtf8(c.exe)));
        EXPECT_EQ(box.title, u"ZUR");
        EXPECT_EQ(splash.shown, 0);
        EXPECT_EQ(Inicio::gDataBase, nullptr);
        EXPECT_TRUE(QDir(tempPath(QStringLiteral("cwd"))).isEmpty()) << "nothing made there";
    }
    QDir::setCurrent(previous);
}

TEST_F(StartupTest, ALockThatCannotBeMadeEndsTheStartAndTouchesNothing)
{
    // The lock's folder cannot exist: its parent is a file.
    QFile blocker(tempPath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = blocker.fileName() + QStringLiteral("/ZelVelna.lock");
    // The lock path is chosen here, so start(), which builds its own lock object, cannot be used.
    // Failing to make the lock is not the same as finding another copy: the message names the file
    // instead of saying that an instance is active.
    InstanciaUnica instancia(path);
    EXPECT_EQ(endsWith([&] { Inicio::Main(instancia); }), 1);

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("No se puede crear el archivo de bloqueo \"%1\"")
                                        .arg(path)))
        << box.text.toStdString();
    EXPECT_EQ(box.title, u"Sistema Informático VELNA");
    EXPECT_TRUE(workFilesKept()) << "a running copy may be using them";
    EXPECT_FALSE(QFile::exists(databaseFile()));
    EXPECT_EQ(Inicio::gDataBase, nullptr);
}

TEST_F(StartupTest, TheLockFileGoesWhenTheProgramEnds)
{
    const QString path = InstanciaUnica::defaultPath();
    InstanciaUnica running(path);
    ASSERT_TRUE(running.tomar());
    // Checked first, since otherwise the absence of the file at the end would prove nothing.
    ASSERT_TRUE(QFile::exists(path));
    // The program ends without unwinding: the holder is still alive afterwards.
    EXPECT_EQ(endsWith([] { ExitHook::endProgram(0); }), 0);
    EXPECT_FALSE(QFile::exists(path));
}

// Two copies in one test process: the refused one asks as Main does before it ends (its end
// would also end the running one's work here, so the asking is tried on its own).
TEST_F(StartupTest, ARefusedCopyAsksTheRunningOneToComeForward)
{
    // The same object asks twice: now, with nobody holding the lock, it gets false, and once
    // another copy runs it gets true.
    InstanciaUnica refused;
    EXPECT_FALSE(refused.pidePaso()) << "nobody runs yet";

    InstanciaUnica running;
    ASSERT_TRUE(running.tomar());
    int asked = 0;
    running.alPedirPaso([&] { ++asked; });

    EXPECT_FALSE(refused.tomar());
    // tomar() gives false for more than one reason. An empty problema() is what tells a lock held
    // by another copy from a lock that failed.
    EXPECT_TRUE(refused.problema().isEmpty()) << "refused because another copy runs";
    EXPECT_TRUE(refused.pidePaso());
    // The request arrives through the event loop, which qWait keeps running. The wait ends as soon
    // as the callback has run and gives up after 200 rounds of 10 ms, about two seconds.
    for (int i = 0; i < 200 && asked == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(asked, 1);
}

} // namespace

namespace {

// Two copies of one installation, as a roaming home or another XDG_RUNTIME_DIR makes them:
// the same settings, another runtime folder. The test plays the running copy.
class StartupCopiasTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before going on without a database. TearDown then finds m_scope
        // empty, and resetting it does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
    }
    void TearDown() override
    {
        delete FMain::instance();
        // The fixture owns m_db, so gDataBase is deleted only when it is another object, one that
        // Main opened. Deleting m_db here would free it twice. The global then points to the
        // fixture's database again for the base TearDown.
        if (Inicio::gDataBase && Inicio::gDataBase != m_db.get())
            delete Inicio::gDataBase;
        Inicio::gDataBase = m_db.get();
        m_scope.reset();
        DbTest::TearDown();
    }
    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(StartupCopiasTest);

// What the copies share is one copy's: the work folder (its work files and embedded database),
// whatever the runtime folder; a server's database, whatever the work folder. A refused copy
// leaves the running one's declaration locks and work files alone (ZelProgram tries the asking
// to come forward, between two processes).
TEST_P(StartupCopiasTest, ACopyWithAnotherRuntimeFolderLeavesTheRunningOneAlone)
{
    const QString app = Constantes::gAplicacion;
    const QString mine = Vorn().IdInstalacion();
    ASSERT_FALSE(mine.isEmpty());
    // Stands for a declaration that the running copy has open. A start that cleans up this
    // database would clear its CDDTZELID, as happens to the OPEN row in the test of the clean-up,
    // so an unchanged row shows that the second copy never got that far.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID) VALUES (?, ?, ?)"),
                 {"ABIERTA", "ABIERTA", mine});
    // Kept before the loop, because the second case changes EXE while the running copy goes on
    // using this folder.
    const QString trabajo = Paths::workFolder();
    const QString batchLog = trabajo + QStringLiteral("BATCHLOG.LOG");

    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("run-a"))));
    // A lock path other than the default one that the second copy uses, so the two instance locks
    // never meet. Only the lock on the work folder or the claim on the database can refuse the
    // second copy.
    InstanciaUnica corriendo(tempPath(QStringLiteral("run-a/ZelVelna.lock")));
    ASSERT_TRUE(db().TomaInstalacion(mine));

    const struct
    {
        const char *caso;
        const char *exe; // nullptr: the running copy's work folder
        // Needed only for SQLite, where the database lies in the work folder and another folder
        // means another database. On PostgreSQL both cases are refused, because the server's
        // database is shared whatever the folder.
        bool refusedOnSqlite;
        QString detalle;
    } casos[] = {
        {"the same work folder", nullptr, true,
         QStringLiteral("La carpeta de trabajo \"%1\" la usa otra copia de la aplicación (proceso "
                        "%2 de este equipo).")
             .arg(trabajo)
             .arg(QCoreApplication::applicationPid())},
        // The embedded database of another work folder is another database.
        {"another work folder", "work-b/", false,
         QStringLiteral("La base de datos \"%1\" del servidor \"%2\" la usa otra copia de esta "
                        "instalación (identificador \"%3\").")
             .arg(m_pgDatabase, Registry::RegGetValor(app, QStringLiteral("SRV")), mine)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.exe) {
            ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("EXE"),
                                              tempPath(QString::fromLatin1(c.exe))));
        }
        // Written anew in each round, so that its presence afterwards speaks of this round's
        // start. It is always in the running copy's folder, also when the second copy uses work-b.
        QFile log(batchLog);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("la corrida de la copia activa");
        log.close();
        m_dialogs->clear();
        // In one process the refused copy's end also ends the running one's locks: taken anew.
        ASSERT_TRUE(corriendo.tomar());
        ASSERT_TRUE(corriendo.tomarCarpeta(trabajo));
        // For "another work folder" this gives true on PostgreSQL, where the claim on the database
        // refuses the copy, and false on SQLite, where the start must go through to the end
        // without a message.
        const bool refused = isPostgres() || c.refusedOnSqlite;

        InstanciaUnica otra;
        const std::optional<int> ended = endsWith([&] { Inicio::Main(otra); });

        EXPECT_TRUE(QFile::exists(batchLog)) << "the running copy's work file";
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT IDDT, CDDTZELID FROM DDT")),
                  QStringList{QStringLiteral("ABIERTA|") + mine})
            << "the running copy's lock";

        if (refused) {
            EXPECT_EQ(ended, 1);
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages()[0].text,
                      QStringLiteral("Hay una instancia de la aplicación activa\r\n") + c.detalle);
            EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Informático VELNA");
            EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
        } else {
            EXPECT_EQ(ended, std::nullopt);
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }

        // Puts the globals back before the next round: the window goes, then a database that Main
        // opened, but never the one the fixture owns. After a refused start there may be nothing
        // to delete, and deleting null does nothing.
        delete FMain::instance();
        if (Inicio::gDataBase != m_db.get())
            delete Inicio::gDataBase;
        Inicio::gDataBase = m_db.get();
    }
}

} // namespace
