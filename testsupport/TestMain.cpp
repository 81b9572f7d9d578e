#include "AltSinTexto.h"
#include "BotonConEnter.h"
#include "EntrelPaste.h"
#include "FocoDeVentanas.h"
#include "ModalWatch.h"
#include "SolapasTeclado.h"
#include "StringTable.h"
#include "TamanoNativo.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform reports what it cannot do for every window; that says nothing about
// the code under test.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QStringLiteral("does not support propagateSizeHints")) ||
        message.contains(QStringLiteral("does not support raise()")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

// The last line of defence behind the modal watches: a test still running after its limit
// with a modal window up waits on a window nobody answers: the test fails naming it and every
// modal window is closed from the event loop. A test still running long after that (a slow
// test without windows is left alone until then) stops the binary with the test's name
// instead of waiting for the CTest time-out.
class Vigia : public ::testing::EmptyTestEventListener
{
public:
    // `limite` for a window left up, `tope` for any test.
    Vigia(std::chrono::seconds limite, std::chrono::seconds tope)
        : m_limite(limite), m_final(tope), m_hilo([this] { vigila(); })
    {
    }
    ~Vigia() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_fin = true;
        }
        m_cambio.notify_all();
        m_hilo.join();
    }

    void OnTestStart(const ::testing::TestInfo &info) override
    {
        std::lock_guard lock(m_mutex);
        m_nombre = std::string(info.test_suite_name()) + '.' + info.name();
        m_inicio = std::chrono::steady_clock::now();
        m_enCurso = true;
        m_cerrado = false;
        ++m_serie;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        std::lock_guard lock(m_mutex);
        m_enCurso = false;
    }

private:
    void vigila()
    {
        std::unique_lock lock(m_mutex);
        while (!m_fin) {
            m_cambio.wait_for(lock, std::chrono::seconds(1));
            if (!m_enCurso)
                continue;
            const auto pasado = std::chrono::steady_clock::now() - m_inicio;
            if (pasado > m_final) {
                std::fprintf(stderr,
                             "\n*** %s is still running after %lld s and does not give way: "
                             "the test binary stops here.\n",
                             m_nombre.c_str(),
                             static_cast<long long>(
                                 std::chrono::duration_cast<std::chrono::seconds>(pasado).count()));
                std::fflush(stderr);
                std::_Exit(3);
            }
            if (pasado > m_limite && !m_cerrado) {
                m_cerrado = true;
                const int serie = m_serie;
                const long long segundos = m_limite.count();
                QMetaObject::invokeMethod(
                    qApp,
                    [this, serie, segundos] {
                        {
                            std::lock_guard inner(m_mutex);
                            if (serie != m_serie || !m_enCurso)
                                return;
                        }
                        const QList<QWidget *> modales = ModalSafety::openModals();
                        if (modales.isEmpty())
                            return;
                        ADD_FAILURE() << "the test has run for " << segundos
                                      << " s; modal windows closed now: "
                                      << ModalSafety::describe(modales.last()).toStdString();
                        for (qsizetype i = modales.size(); i-- > 0;)
                            ModalSafety::forceClose(modales[i]);
                    },
                    Qt::QueuedConnection);
            }
        }
    }

    const std::chrono::seconds m_limite;
    const std::chrono::seconds m_final;
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::string m_nombre;
    std::chrono::steady_clock::time_point m_inicio;
    bool m_enCurso = false;
    bool m_cerrado = false;
    bool m_fin = false;
    int m_serie = 0;
    std::thread m_hilo;
};

// A text the program asks for and the string table lacks would show as an empty caption or
// title, and a test comparing it with the same lookup would pass.
void textoQueFalta(int number)
{
    ADD_FAILURE() << "the string table has no text number " << number;
}

std::chrono::seconds segundosDe(const char *variable, int porOmision)
{
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(variable, &ok);
    return std::chrono::seconds(ok && valor > 0 ? valor : porOmision);
}

} // namespace

// Every test executable runs offscreen with a fixed locale-independent environment, unless the
// run names a platform itself (QT_QPA_PLATFORM=xcb, or scripts/con-xvfb: an X server with a
// window manager). Offscreen, the screen is a broker's 1600x1000 rather than the platform's
// 800x600, so that a window is measured against the room it has on a desk.
int main(int argc, char **argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    QTemporaryFile pantalla(QDir::tempPath() + QStringLiteral("/zel-pantalla-XXXXXX.json"));
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty() || plataforma == "offscreen") {
        if (pantalla.open()) {
            pantalla.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1600, )"
                           R"("height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
            pantalla.flush();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + pantalla.fileName().toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    qputenv("LC_ALL", "C.UTF-8");
    // What the browser of the fiscal-key window needs before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ModalSafety::handActivationOver();
    instalaBotonConEnter();
    instalaFocoDeVentanas();
    instalaAltSinTexto();
    instalaSolapasTeclado();
    instalaTamanoNativo();
    EntrelPaste::install();
    ::testing::InitGoogleTest(&argc, argv);
    StringTable::alFaltar(textoQueFalta);
    // Far above the slowest test on a loaded machine (a window test takes seconds, the schema
    // upgrade of every version two minutes); ZEL_TEST_STUCK_SECONDS changes the first.
    const std::chrono::seconds limite = segundosDe("ZEL_TEST_STUCK_SECONDS", 180);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new Vigia(limite, std::max(limite * 3, std::chrono::seconds(540))));
    return RUN_ALL_TESTS();
}
