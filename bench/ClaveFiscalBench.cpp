#include "Aim.h"
#include "CDataBase.h"
#include "FConexionLDAP.h"
#include "Globals.h"
#include "MotorWeb.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimServer.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The fiscal-key window left alone on velna-sim's login page, as a broker leaves it before
// typing: the processor time of the whole program (the web engine's threads with it) over a
// quiet spell with the caret blinking in the CUIT, beside the same spell with the focus on the
// page's button, where nothing blinks. A blink is a repaint of the page; the difference is what
// the caret costs. Offscreen the engine has no OpenGL and repaints nothing, whatever the window
// asks for: the run moves itself onto a private X server with a window manager, a desktop
// whose OpenGL is a software rasteriser, as on a broker's machine without a graphics card.

namespace {

// A few blinks of the caret (two a second) in each spell.
constexpr int QuietMs = 2000;
// After the focus moves, the page's own repaint of it is left out of the spell.
constexpr int SettleMs = 300;

FConexionLDAP *gWindow = nullptr;
// The processor time of each spell, in ms, in the order they ran.
std::vector<double> gWithCaret;
std::vector<double> gOnButton;

qint64 processNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What the page's script answers; an empty value when it does not within a few seconds.
QVariant script(const QString &code)
{
    // Held by the callback too, which may come after this has given up.
    const auto answer = std::make_shared<std::optional<QVariant>>();
    gWindow->browser()->page()->runJavaScript(code, [answer](const QVariant &r) { *answer = r; });
    (void)QTest::qWaitFor([&] { return answer->has_value(); }, 10000);
    return answer->value_or(QVariant());
}

// The id of the page's control that holds the keyboard focus, "nothing" when none does.
QString focused()
{
    return script(QStringLiteral("(function () {"
                                 "  var a = document.activeElement;"
                                 "  if (!document.hasFocus() || !a || a === document.body)"
                                 "    return 'nothing';"
                                 "  return a.id;"
                                 "})()"))
        .toString();
}

// The focus put on `id`, then a quiet spell; its processor time is the benchmark's time.
void quietSpell(benchmark::State &state, const char *id, std::vector<double> &spells)
{
    const QString control = QString::fromLatin1(id);
    for (auto _ : state) {
        script(QStringLiteral("document.getElementById('%1').focus()").arg(control));
        if (!QTest::qWaitFor([&] { return focused() == control; }, 5000)) {
            state.SkipWithError("the page's focus never reached the control");
            break;
        }
        QTest::qWait(SettleMs);
        const qint64 before = processNs();
        QTest::qWait(QuietMs);
        const qint64 used = processNs() - before;
        state.SetIterationTime(double(used) / 1e9);
        spells.push_back(double(used) / 1e6);
    }
}

void QuietWithCaretInCuit(benchmark::State &state)
{
    quietSpell(state, "cuit", gWithCaret);
}
BENCHMARK(QuietWithCaretInCuit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void QuietWithFocusOnButton(benchmark::State &state)
{
    quietSpell(state, "ingresar", gOnButton);
}
BENCHMARK(QuietWithFocusOnButton)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The login page shown and the window done with it: the focus in the CUIT.
bool loginPageReady(FConexionLDAP &window)
{
    auto *status = window.findChild<QLabel *>(QStringLiteral("Panel1"));
    return status &&
           QTest::qWaitFor([&] { return status->text() == u"Listo." && focused() == u"cuit"; },
                           30000);
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        // The script starts the server and the manager, runs this program again on them with
        // the platform xcb, and stops them when it ends.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<char *> args{const_cast<char *>(ZEL_CON_XVFB),
                                 const_cast<char *>(self.c_str())};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execv(ZEL_CON_XVFB, args.data());
        std::perror(ZEL_CON_XVFB);
        return 1;
    }
    MotorWeb::PreparaParaUsuario(::geteuid());
    QTemporaryDir settings;
    qputenv("ZEL_CONFIG", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    if (sim.listen(0) == 0)
        return 1;

    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), settings.path());
    // The login pages lie on the central system, wherever it listens.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"),
                          QStringLiteral("127.0.0.1:%1").arg(sim.port()));
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    Inicio::gTipoTarjeta = QStringLiteral("T");

    // Modal over the program, as the menu command opens it.
    FConexionLDAP window;
    window.setModal(true);
    window.show();
    window.activateWindow();
    gWindow = &window;
    if (!loginPageReady(window)) {
        std::fprintf(stderr, "the login page never showed with the focus in the CUIT\n");
        return 1;
    }

    Interleaved args(argc, argv, 7);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gWindow = nullptr;

    const double withCaret = RatioReporter::median(gWithCaret);
    const double onButton = RatioReporter::median(gOnButton);
    std::printf("processor time in %d ms left alone: caret in the CUIT %.1f ms, focus on the "
                "button %.1f ms (medians of %zu and %zu interleaved spells)\n",
                QuietMs, withCaret, onButton, gWithCaret.size(), gOnButton.size());
    // A side that did not run leaves the figure 0, which misses; a caret that costs less than
    // the noise between the sides is a hair above it.
    const bool measured = !gWithCaret.empty() && !gOnButton.empty();
    const double share = 100.0 * (withCaret - onButton) / QuietMs;
    Aim::report("fiscal-key window left alone, caret blinking in the CUIT: processor beyond the "
                "focus on the button, share of a core",
                measured ? std::max(share, 0.001) : 0.0, 100.0 / 30, Aim::AtMost, "%");
    Inicio::gDataBase = nullptr;
    return 0;
}
