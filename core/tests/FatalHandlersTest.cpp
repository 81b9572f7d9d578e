/*
 * Drives the two fatal error handlers, TrataErrorFatal and TrataErrorDatos, to their end without
 * ending the test process. A throwing exit hook turns the end into an exception that ends()
 * catches, a recording dialog backend keeps the error window, and an unloader notes when the
 * windows would be closed. Steps gather in m_steps, so their order can be compared, and the log is
 * read back from the work folder or, when that is unusable, from TMPDIR. The hook, the unloader,
 * the dialogs and TMPDIR are process-wide, so the fixtures put back what they replace. The last
 * tests repeat the end with a database connection open.
 */
#include "CatalogoMensajes.h"
#include "DbTest.h"
#include "ExitHook.h"
#include "Globals.h"
#include "Registry.h"
#include "TestEnvironment.h"
#include "UtilFncLog.h"
#include "ZelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Ends every line with CR LF, the last one included, and turns an empty string into an empty line,
// so the result compares directly with a whole report.
QString crLfLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + CrLf;
    return out;
}

// A file that cannot be opened reads as empty text, so a missing log fails the content checks that
// follow.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Records the order of the steps of the end: the error window, the unloading of the windows,
// the end itself, with what the log held at each step.
class OrderRecordingDialogs : public ScriptedDialogs
{
public:
    std::function<void()> onErrorWindow;
    void errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window) override
    {
        // The base class records the window first, so the callback already finds it among the
        // recorded ones.
        ScriptedDialogs::errorWindow(parent, window);
        if (onErrorWindow)
            onErrorWindow();
    }
};

class FatalHandlersTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        // Takes the place of any backend the base set-up left, so it must come after
        // ZelTest::SetUp().
        m_recorder = std::make_shared<OrderRecordingDialogs>();
        Dialogs::install(m_recorder);
        m_previousExit = ExitHook::install(ExitHook::throwing());
        // The lambda holds this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        UtilFnc::setWindowUnloader([this] { m_steps << QStringLiteral("unload"); });
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(tempPath(QStringLiteral("tmp")));
        // Qt takes its temporary folder from TMPDIR on Unix, which keeps the fallback log inside
        // the folder of this test.
        qputenv("TMPDIR", tempPath(QStringLiteral("tmp")).toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTmp);
        UtilFnc::setWindowUnloader(nullptr);
        ExitHook::install(m_previousExit);
        ZelTest::TearDown();
    }

    QString workLog() const { return tempPath(QStringLiteral("work/DbgError.dbg")); }
    QString fallbackLog() const { return tempPath(QStringLiteral("tmp/DbgError.dbg")); }
    // Changes the setting the handlers take the log folder from; it does not create the folder.
    void setWorkFolder(const QString &folder)
    {
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), folder));
    }

    // Runs a handler; true when it ended the program through the exit hook.
    template <typename Handler> bool ends(Handler &&handler)
    {
        // Only the exception of the exit hook counts as an end. A handler that returns gives
        // false, and any other exception goes on to the test and fails it.
        try {
            handler();
        } catch (const ExitHook::Ended &e) {
            m_steps << QStringLiteral("end %1").arg(e.exitCode);
            return true;
        }
        return false;
    }

    static QString executable()
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }

    std::shared_ptr<OrderRecordingDialogs> m_recorder;
    ExitHook::Handler m_previousExit;
    // What happened, in order: "window" entries only when a test sets onErrorWindow, "unload" from
    // the unloader and "end N" from ends().
    QStringList m_steps;
    QByteArray m_oldTmp;
};

// Log file = the detail, CR LF, the clock line and the rule.
void expectLog(const QString &log, const QString &detail)
{
    // Without this match the offset used below would cut the log at the wrong place. The assertion
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(log.startsWith(detail + CrLf)) << log.toStdString();
    static const QRegularExpression tail(QStringLiteral(
        R"(^Fecha y Hora del Equipo: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d\r\n-{80}\r\n$)"));
    // The 2 skips the CR LF after the detail. The pattern is anchored at both ends, so a second
    // report or stray text after the rule fails the match.
    EXPECT_TRUE(tail.match(log.mid(detail.size() + 2)).hasMatch()) << log.toStdString();
}

TEST_F(FatalHandlersTest, ApplicationHandlerReportsLogsUnloadsAndEnds)
{
    const ZelError error(3021, QStringLiteral("No hay registro actual"),
                         QStringLiteral("Zel - CDataBase.GetRs - Registry.RegGetNroInt"));
    // Looks for the log while the window is open; finding it already there would record "window
    // after log" and break the expected order.
    m_recorder->onErrorWindow = [this] {
        m_steps << (QFile::exists(workLog()) ? QStringLiteral("window after log")
                                             : QStringLiteral("window"));
    };

    EXPECT_TRUE(ends([&] {
        Catalogo::TrataErrorFatal(error, QStringLiteral("CallTrj"), nullptr,
                                  {QStringLiteral("Conexion"), 7});
    }));

    // The log is written only after the window is closed; the program ends last.
    EXPECT_EQ(m_steps, (QStringList{QStringLiteral("window"), QStringLiteral("unload"),
                                    QStringLiteral("end 1")}));
    // The same text is expected in the window and, followed by the clock line, in the log.
    // Parameters are numbered from 0 in a two-character field, and the number 7 is written as
    // text.
    const QString detail = crLfLines({
        QStringLiteral("Ejecutable: ") + executable(),
        QStringLiteral("Número: 3021"),
        QStringLiteral("Descripción: No hay registro actual"),
        QStringLiteral("Origen:Zel - CDataBase.GetRs - Registry.RegGetNroInt"),
        QString(),
        QStringLiteral("Función: CallTrj"),
        QStringLiteral("Parametro Nº:  0: Conexion"),
        QStringLiteral("Parametro Nº:  1: 7"),
        QString(),
        QStringLiteral("Errores en ") + workLog(),
    });
    const auto windows = m_recorder->errorWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].title, u"Error Fatal de en la Aplicación");
    EXPECT_EQ(windows[0].shortDescription,
              u"No hay registro actual [Zel - CDataBase.GetRs - Registry.RegGetNroInt]");
    EXPECT_EQ(windows[0].detail, detail);
    expectLog(readFile(workLog()), detail);
}

TEST_F(FatalHandlersTest, DataHandlerWithoutProviderErrors)
{
    const ZelError error(-2147217900, QStringLiteral("Sintaxis incorrecta"),
                         QStringLiteral("Zel - Telecarga.DescargaTablas"));
    // This handler takes nullptr before the function name, while TrataErrorFatal takes it after.
    EXPECT_TRUE(ends([&] {
        Catalogo::TrataErrorDatos(error, nullptr, QStringLiteral("DescargaTablas"), {QString()});
    }));

    // No line with the pending error's own number; the heading runs straight into the empty
    // line before "Función: ".
    const QString detail = crLfLines({
        QStringLiteral("Ejecutable: ") + executable(),
        QStringLiteral("Descripción: Sintaxis incorrecta"),
        QStringLiteral("Origen:Zel - Telecarga.DescargaTablas"),
        QString(),
        QString(),
        QStringLiteral("Errores de la capa de Datos: "),
        QString(),
        QStringLiteral("Función: DescargaTablas"),
        QStringLiteral("Parametro Nº:  0: "),
        QString(),
        QStringLiteral("Errores en ") + workLog(),
    });
    const auto windows = m_recorder->errorWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].title, u"Error Fatal de Acceso a Datos");
    // The source follows the description without a space here, unlike in the application handler's
    // window.
    EXPECT_EQ(windows[0].shortDescription, u"Sintaxis incorrecta[Zel - Telecarga.DescargaTablas]");
    EXPECT_EQ(windows[0].detail, detail);
    expectLog(readFile(workLog()), detail);
    // No "window" entry, because this test sets no onErrorWindow callback; the window itself is
    // checked above.
    EXPECT_EQ(m_steps, (QStringList{QStringLiteral("unload"), QStringLiteral("end 1")}));
}

TEST_F(FatalHandlersTest, InsideACatchBlockThePendingErrorIsReported)
{
    // These overloads receive no error and report the exception being handled, so they must be
    // called inside the catch block. The exception of the exit hook then leaves that block and
    // reaches ends().
    EXPECT_TRUE(ends([&] {
        try {
            throw std::runtime_error("bad_alloc de prueba");
        } catch (...) {
            Catalogo::TrataErrorFatal(QStringLiteral("GetZelTipo"), nullptr, {QString()});
        }
    }));
    EXPECT_TRUE(ends([&] {
        try {
            throw ZelError(5, QStringLiteral("Argumento no válido"), QStringLiteral("Zel"));
        } catch (...) {
            Catalogo::TrataErrorDatos(nullptr, QStringLiteral("GrabaCaratula"), {QString()});
        }
    }));
    const auto windows = m_recorder->errorWindows();
    ASSERT_EQ(windows.size(), 2);
    // A standard exception has no number of its own, so it is reported under UnexpectedNumber with
    // its what() text as the description.
    EXPECT_TRUE(windows[0].detail.contains(
        QStringLiteral("Número: %1\r\nDescripción: bad_alloc de prueba\r\n")
            .arg(ZelError::UnexpectedNumber)));
    EXPECT_EQ(windows[1].shortDescription, u"Argumento no válido[Zel]");
}

TEST_F(FatalHandlersTest, OnlyTheLastReportStays)
{
    const ZelError first(1, QStringLiteral("primero"), QStringLiteral("A"));
    const ZelError second(2, QStringLiteral("segundo"), QStringLiteral("B"));
    ASSERT_TRUE(ends(
        [&] { Catalogo::TrataErrorFatal(first, QStringLiteral("P1"), nullptr, {QString()}); }));
    ASSERT_TRUE(ends(
        [&] { Catalogo::TrataErrorDatos(second, nullptr, QStringLiteral("P2"), {QString()}); }));
    // Both handlers write to the same log, and each report replaces the one before, whichever
    // handler wrote it.
    const QString log = readFile(workLog());
    EXPECT_FALSE(log.contains(u"primero"));
    EXPECT_TRUE(log.contains(u"Descripción: segundo"));
    EXPECT_EQ(log.count(QStringLiteral("Fecha y Hora del Equipo: ")), 1);
}

// Wherever the work folder stands, the handlers end the program, and the log is written
// somewhere the detail names.
TEST_F(FatalHandlersTest, EndsWithTheLogWrittenWhateverTheWorkFolder)
{
    // A plain file where a folder is needed makes creating "plainfile/work/" fail whatever
    // permissions the user has.
    QFile plain(tempPath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct
    {
        const char *name;
        QString workFolder;
        QString expectedLog;
    } cases[] = {
        {"missing folder is created", tempPath(QStringLiteral("new/work/")),
         tempPath(QStringLiteral("new/work/DbgError.dbg"))},
        {"folder that cannot be created (parent is a file)",
         tempPath(QStringLiteral("plainfile/work/")), fallbackLog()},
        // Hand-written: the file reads "win\" as an escape; no folder is made of it.
        {"backslash form of the setting", QString(), fallbackLog()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases share the fallback log, so a copy left by the earlier one would satisfy the
        // checks of the next.
        QFile::remove(c.expectedLog);
        // An empty workFolder marks the hand-written case: the settings are replaced as raw text,
        // because writing through Registry would not leave the bare backslash at the end of the
        // line.
        if (c.workFolder.isEmpty()) {
            QFile settings(qEnvironmentVariable("ZEL_CONFIG"));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            settings.write("[ZelVelna]\nEXE=" + tempPath(QStringLiteral("win\\")).toUtf8() + "\n");
        } else {
            setWorkFolder(c.workFolder);
        }
        m_steps.clear();
        m_recorder->clear();
        // Both handlers run against the same folder; the second finds the log of the first already
        // in place.
        for (bool data : {false, true}) {
            const ZelError error(7, QStringLiteral("Memoria insuficiente"), QStringLiteral("Zel"));
            EXPECT_TRUE(ends([&] {
                if (data)
                    Catalogo::TrataErrorDatos(error, nullptr, QStringLiteral("P"), {QString()});
                else
                    Catalogo::TrataErrorFatal(error, QStringLiteral("P"), nullptr, {QString()});
            }));
            const QString log = readFile(c.expectedLog);
            EXPECT_TRUE(log.contains(u"Memoria insuficiente")) << c.expectedLog.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("Errores en ") + c.expectedLog));
            EXPECT_TRUE(m_recorder->errorWindows().last().detail.contains(
                QStringLiteral("Errores en ") + c.expectedLog));
        }
    }
}

// The shared temporary folder: the log there is the user's own and never goes through a link.
TEST_F(FatalHandlersTest, TheFallbackLogIsPrivateAndFollowsNoLink)
{
    QFile plain(tempPath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setWorkFolder(tempPath(QStringLiteral("plainfile/work/")));
    const ZelError error(7, QStringLiteral("Memoria insuficiente"), QStringLiteral("Zel"));
    // Returns the log path the report names: the text after "Errores en ", 11 characters long, up
    // to the CR. If the report names no log the result is empty, and the checks on the path fail.
    auto fail = [&] {
        m_recorder->clear();
        EXPECT_TRUE(ends(
            [&] { Catalogo::TrataErrorFatal(error, QStringLiteral("P"), nullptr, {QString()}); }));
        const QString detail = m_recorder->errorWindows().last().detail;
        const qsizetype at = detail.indexOf(QStringLiteral("Errores en "));
        return at < 0 ? QString() : detail.mid(at + 11).section(u'\r', 0, 0).trimmed();
    };

    const QString first = fail();
    EXPECT_EQ(first, fallbackLog());
    EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(readFile(first).contains(u"Memoria insuficiente"));

    // The log of the first run has to go, or the link could not be created under its name.
    ASSERT_TRUE(QFile::remove(fallbackLog()));
    const QString victim = tempPath(QStringLiteral("victim.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("kept");
    v.close();
    // The fallback name now leads to another file. Writing through it would replace "kept", so the
    // handler has to pick a different name and report that one.
    ASSERT_TRUE(QFile::link(victim, fallbackLog()));
    const QString second = fail();
    EXPECT_EQ(readFile(victim), u"kept");
    EXPECT_NE(second, fallbackLog());
    EXPECT_FALSE(QFileInfo(second).isSymLink());
    EXPECT_TRUE(readFile(second).contains(u"Memoria insuficiente")) << second.toStdString();
}

TEST_F(FatalHandlersTest, EndsEvenWhenNoLogCanBeWrittenAndNoWindowShown)
{
    QFile plain(tempPath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setWorkFolder(tempPath(QStringLiteral("plainfile/work/")));
    // With the work folder and the temporary folder both below a plain file, neither place can
    // take a log.
    qputenv("TMPDIR", tempPath(QStringLiteral("plainfile/tmp")).toLocal8Bit());
    Dialogs::install(nullptr); // every dialog fails

    const ZelError error(7, QStringLiteral("x"), QStringLiteral("Zel"));
    EXPECT_TRUE(
        ends([&] { Catalogo::TrataErrorFatal(error, QStringLiteral("P"), nullptr, {QString()}); }));
    EXPECT_TRUE(
        ends([&] { Catalogo::TrataErrorDatos(error, nullptr, QStringLiteral("P"), {QString()}); }));
    // Failing to log and failing to show the window must not stop the sequence: each handler still
    // unloads the windows once and then ends with code 1.
    EXPECT_EQ(m_steps, (QStringList{QStringLiteral("unload"), QStringLiteral("end 1"),
                                    QStringLiteral("unload"), QStringLiteral("end 1")}));
}

TEST_F(FatalHandlersTest, NoSecretReachesTheWindowOrTheLog)
{
    const ZelError error(
        -2147467259,
        QStringLiteral("No se pudo conectar: host=db user=zel password=Pw9Secret dbname=ZelSQL"),
        QStringLiteral("Zel - CDataBase.OpenDB"));
    EXPECT_TRUE(ends([&] {
        Catalogo::TrataErrorDatos(
            error, nullptr, QStringLiteral("OpenDB"),
            {QStringLiteral(
                 "DRIVER={SQL SERVER};SERVER=(local);UID=ZEL;PWD=Pw9Secret;DATABASE=ZelSQL"),
             QStringLiteral("postgresql://zel:Pw9Secret@db:5432/ZelSQL")});
    }));
    const auto windows = m_recorder->errorWindows();
    ASSERT_EQ(windows.size(), 1);
    // The password arrives by three routes, in the description, in a connection string and in a
    // URL, and each output is checked separately because the short description is built apart from
    // the detail.
    for (const QString &text :
         {windows[0].detail, windows[0].shortDescription, readFile(workLog())}) {
        EXPECT_FALSE(text.contains(u"Pw9Secret")) << text.toStdString();
        // What helps to find the fault stays.
        EXPECT_TRUE(text.contains(u"ZelSQL"));
    }
    EXPECT_TRUE(windows[0].detail.contains(u"UID=ZEL;PWD=****;DATABASE=ZelSQL"));
}

TEST(MaskSecrets, MasksPasswordsOnly)
{
    // A value in quotes or braces is masked whole, including any semicolon inside, so 'a b;c'
    // leaves nothing behind. The keyword matches in either case but only as a complete word:
    // passport=12 stays. In a URL only the part between the colon and the @ is replaced.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"UID=ZEL;PWD=abc123;DATABASE=x", "UID=ZEL;PWD=****;DATABASE=x"},
        {"Password = 'a b;c' ; Server=s", "Password = **** ; Server=s"},
        {"pwd={x;y}", "pwd=****"},
        {"host=h password=p dbname=d", "host=h password=**** dbname=d"},
        {"postgres://u:p4ss@h/db", "postgres://u:****@h/db"},
        {"SELECT * FROM ERR WHERE NUMERO = 5", "SELECT * FROM ERR WHERE NUMERO = 5"},
        {"passport=12", "passport=12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::maskSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(FatalHandlersTest, WriteLogFileFailureCarriesItsSource)
{
    QFile plain(tempPath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    setWorkFolder(tempPath(QStringLiteral("plainfile/work/")));
    try {
        // TMPDIR is usable in this test, so the error shows that WriteLogFile() itself does not
        // fall back to it; it raises and leaves that to its caller.
        UtilFnc::WriteLogFile(QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const ZelError &e) {
        // The function adds its name to the end of the source, after whatever was there, so the
        // path of the failure can be read from left to right.
        EXPECT_TRUE(e.source().endsWith(u" - UtilFnc.WriteLogFile"));
        EXPECT_TRUE(e.description().contains(u"DbgError.dbg"));
    }
}

// Without a hook the program really ends, with the log written.
TEST_F(FatalHandlersTest, DefaultEndExitsTheProcess)
{
    ExitHook::install(nullptr);
    const ZelError error(7, QStringLiteral("fin real"), QStringLiteral("Zel"));
    // EXPECT_EXIT runs the statement in a child process, so the exit does not take the test run
    // with it. Steps and windows recorded there are lost to this process, but the log file remains
    // and can be read below.
    EXPECT_EXIT(Catalogo::TrataErrorFatal(error, QStringLiteral("P"), nullptr, {QString()}),
                testing::ExitedWithCode(1), "");
    EXPECT_TRUE(readFile(workLog()).contains(u"fin real"));

    // A hook that returns does not keep the program alive.
    ExitHook::install([](int) {});
    EXPECT_EXIT(Catalogo::TrataErrorDatos(error, nullptr, QStringLiteral("P"), {QString()}),
                testing::ExitedWithCode(1), "");
}

} // namespace

namespace {

// Adds an open connection to the scene: the data handler has to list what the provider reported
// and leave the connection open, while the application handler closes it.
class FatalHandlersDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        // Comes before the base set-up because TearDown runs even when that skips or fails, and
        // m_previousExit must hold the real handler by then.
        m_previousExit = ExitHook::install(ExitHook::throwing()); // TearDown puts it back
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
    void TearDown() override
    {
        ExitHook::install(m_previousExit);
        DbTest::TearDown();
    }
    ExitHook::Handler m_previousExit;
};
ZEL_DB_TEST_SUITE(FatalHandlersDbTest);

TEST_P(FatalHandlersDbTest, DataHandlerListsWhatTheDatabaseReportedAndKeepsTheConnection)
{
    bool ended = false;
    // The handler has to run while the database error is still being handled, hence the inner try
    // inside the catch block. The inner one catches the end, so the checks below can still use the
    // connection.
    try {
        db().Execute(QStringLiteral("INSERT INTO NOSUCHTABLE VALUES (1)"));
        FAIL() << "the statement worked";
    } catch (...) {
        try {
            Catalogo::TrataErrorDatos(nullptr, QStringLiteral("GrabaCaratula"),
                                      {QStringLiteral("INSERT INTO NOSUCHTABLE VALUES (1)")});
        } catch (const ExitHook::Ended &) {
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    // The provider's list survives the handler, so the expected text can be built from it.
    ASSERT_EQ(db().providerErrors().size(), 1);
    const ProviderError &p = db().providerErrors().first();
    const auto windows = m_dialogs->errorWindows();
    ASSERT_EQ(windows.size(), 1);
    // Number, description and source come from the provider's own entry, so the test does not
    // depend on the wording of one database. With an entry to list, the heading is followed
    // directly by its number instead of an empty line.
    const QString expected = crLfLines({
        QStringLiteral("Errores de la capa de Datos: "),
        QStringLiteral("Número: ") + QString::number(p.number),
        QStringLiteral("Descripción: ") + p.description,
        QStringLiteral("Origen:") + p.source,
        QString(),
        QStringLiteral("Función: GrabaCaratula"),
        QStringLiteral("Parametro Nº:  0: INSERT INTO NOSUCHTABLE VALUES (1)"),
    });
    EXPECT_TRUE(windows[0].detail.contains(expected)) << windows[0].detail.toStdString();
    EXPECT_TRUE(db().isOpen());
}

TEST_P(FatalHandlersDbTest, ApplicationHandlerClosesTheConnection)
{
    EXPECT_THROW(Catalogo::TrataErrorFatal(ZelError(5, QStringLiteral("x"), QStringLiteral("Zel")),
                                           QStringLiteral("CallTrj"), nullptr, {QString()}),
                 ExitHook::Ended);
    // The handler closes the connection before the exit hook runs, since the hook's exception is
    // what brought control back here.
    EXPECT_FALSE(db().isOpen());
}

} // namespace
