// Process start to main window shown, for the program's own start-up (checks, splash,
// database, clean-up) beside a bare Qt Widgets program that opens a window; and the resident
// memory of each once idle. Both run as child processes of this executable (started again
// with --probe), offscreen, on a settings file, work folder and runtime folder of their own.

#include "Aim.h"
#include "ExitHook.h"
#include "Inicio.h"
#include "InstanciaUnica.h"
#include "QtDialogs.h"
#include "frmError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// Resident memory of this process in KiB.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child's side: start, say "shown", idle a moment, say the resident memory, end.
int probe(int argc, char **argv, bool program)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<QMainWindow> bare;
    std::unique_ptr<InstanciaUnica> instancia;
    if (program) {
        Dialogs::install(std::make_shared<QtDialogs>());
        installWindowUnloader();
        instancia = std::make_unique<InstanciaUnica>();
        Inicio::Main(*instancia);
    } else {
        bare = std::make_unique<QMainWindow>();
        bare->setWindowTitle(QStringLiteral("bare"));
        bare->showMaximized();
    }
    QCoreApplication::processEvents();
    std::printf("shown\n");
    std::fflush(stdout);

    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    std::printf("rss %ld\n", residentKb());
    std::fflush(stdout);
    ExitHook::endProgram(0);
}

struct Child
{
    double seconds = 0; // process start to "shown"
    long rssKb = -1;
};

// A private settings file, work folder and runtime folder for the children.
struct Sandbox
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    Sandbox()
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZEL_CONFIG"), dir.filePath(QStringLiteral("settings.ini")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        QFile settings(dir.filePath(QStringLiteral("settings.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[ZelVelna]\nEXE=" + dir.filePath(QStringLiteral("work/")).toUtf8() +
                           "\n");
    }
};

Sandbox &sandbox()
{
    static Sandbox s;
    return s;
}

Child run(const char *kind)
{
    QProcess process;
    process.setProcessEnvironment(sandbox().env);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--probe"), QString::fromLatin1(kind)});
    Child child;
    QByteArray out;
    while (process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        if (child.seconds == 0 && out.contains("shown\n"))
            child.seconds = clock.nsecsElapsed() / 1e9;
        if (out.contains("rss "))
            break;
    }
    process.waitForFinished(30000);
    out += process.readAllStandardOutput();
    const int at = out.indexOf("rss ");
    if (at >= 0)
        child.rssKb = out.mid(at + 4).trimmed().split('\n').value(0).toLong();
    if (child.seconds == 0)
        std::fprintf(stderr, "%s did not show its window:\n%s\n", kind,
                     process.readAllStandardError().constData());
    return child;
}

struct Summary
{
    double seconds = 0;
    long rssKb = 0;
    int runs = 0;
};
Summary zel, bare;

void startup(benchmark::State &state, const char *kind, Summary &summary)
{
    run(kind); // the first start of the program creates its database
    for (auto _ : state) {
        const Child child = run(kind);
        if (child.seconds == 0) {
            state.SkipWithError("the probe did not start");
            return;
        }
        state.SetIterationTime(child.seconds);
        summary.seconds += child.seconds;
        summary.rssKb += child.rssKb;
        ++summary.runs;
    }
    state.counters["rss_kb"] = double(summary.rssKb) / std::max(summary.runs, 1);
}

void BM_StartupToMainWindow(benchmark::State &state)
{
    startup(state, "zel", zel);
}
void BM_BareQtWindow(benchmark::State &state)
{
    startup(state, "bare", bare);
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0)
        return probe(argc, argv, std::strcmp(argv[2], "zel") == 0);

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (zel.runs > 0 && bare.runs > 0) {
        const double zelMs = 1000 * zel.seconds / zel.runs;
        const double bareMs = 1000 * bare.seconds / bare.runs;
        std::printf("start to main window: zel %.0f ms, bare Qt %.0f ms\n", zelMs, bareMs);
        Aim::report("start to main window / bare Qt", zelMs / bareMs, 3, Aim::AtMost);
        std::printf("resident memory idle: zel %ld KiB, bare Qt %ld KiB\n", zel.rssKb / zel.runs,
                    bare.rssKb / bare.runs);
    }
    return 0;
}
