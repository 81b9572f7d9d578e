// The fiscal-key sign-in from the menu command to the connected state, through a real browser
// on velna-sim's authentication site.
#include "FMain.h"

#include "DbTest.h"
#include "Entrel.h"
#include "FConexionLDAP.h"
#include "Globals.h"
#include "Identificacion.h"
#include "KilledChild.h"
#include "MainMenu.h"
#include "ModalWatch.h"
#include "Registry.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "TextosCortados.h"
#include "Version.h"
#include "frmError.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <unistd.h>

namespace {

constexpr int Espera = 30000; // ms: the longest any page may take

// The window follows its pages after the act has typed into one: it may stay up as long as
// the longest page takes, and a window that follows the pages comes up as late.
ModalWatch::Options paginas()
{
    return {.comeUpMs = Espera, .leftOpenMs = Espera};
}

// The helper processes of the web engine this program has started: none until its first page.
int procesosDelMotor()
{
    const QByteArray propio = QByteArray::number(QCoreApplication::applicationPid());
    int n = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."
        const QByteArray linea = stat.readAll();
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1 && campos[1] == propio && linea.contains("(QtWebEngine"))
            ++n;
    }
    return n;
}

// Keys as a broker types them: each to whatever has the focus at that moment.
void teclea(QWidget *ventana, const QString &texto)
{
    for (const QChar c : texto)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana,
                        c.toLatin1());
}
void teclea(QWidget *ventana, Qt::Key tecla)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana, tecla);
}

class ClaveFiscalSignInTest : public DbTest
{
protected:
    void SetUp() override
    {
        // Chromium refuses to run as root with its sandbox.
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        installWindowUnloader();
        m_sim.emplace();
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        for (const char *node : {"NODO1", "NODO2", "NODO3"})
            m_sim->routeServices(db(), QString::fromLatin1(node));
        // The sign-in pages, as created, follow the central system wherever it listens.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ClavePublica"),
                              QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_pub.pem"));
        qputenv("ZEL_COMPONENTS", QFile::encodeName(tempPath(QStringLiteral("components.ini"))));
        QProcess regsvr;
        regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral(LACRUM_PATH)});
        ASSERT_TRUE(regsvr.waitForFinished(Espera));
        ASSERT_EQ(regsvr.exitCode(), 0);
        Constantes::gVersion = Version::ObtieneVersion();
        m_anterior = Identificacion::instala({});
        Identificacion::instalaPrograma();
        FMain::Carga();
    }
    void TearDown() override
    {
        Identificacion::instala(m_anterior);
        delete FMain::instance();
        qunsetenv("ZEL_COMPONENTS");
        m_sim.reset();
        m_scope.reset();
        DbTest::TearDown();
    }
    QString pagina(const QString &tipo = QStringLiteral("T")) const
    {
        return QStringLiteral("http://127.0.0.1:%1/clavefiscal/%2/login")
            .arg(m_sim->port())
            .arg(tipo);
    }
    QAction *accion(const char *name)
    {
        return MainMenu::Accion(*FMain::instance()->menuBar(), QString::fromLatin1(name));
    }

    // The result of a script on the page, waiting for it.
    static QVariant script(QWebEnginePage *page, const QString &code)
    {
        QVariant result;
        bool done = false;
        page->runJavaScript(code, [&](const QVariant &r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Espera)) << "the page script answered";
        return result;
    }
    // Types the CUIT and the key into the login page once it shows, and sends it.
    void ingresa(QWidget *ventana, const QString &cuit, const QString &clave,
                 const QString &tipo = QStringLiteral("T"))
    {
        auto *browser = ventana->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
        ASSERT_TRUE(browser);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return script(browser->page(),
                              QStringLiteral("document.getElementById('clave') !== null"))
                    .toBool();
            },
            Espera))
            << "the login page did not show";
        EXPECT_EQ(browser->url().toString(), pagina(tipo));
        script(browser->page(),
               QStringLiteral("document.getElementById('cuit').value = '%1';"
                              "document.getElementById('clave').value = '%2';"
                              "document.getElementById('ingreso').submit(); true")
                   .arg(cuit, clave));
    }

    std::optional<ShellScope> m_scope;
    std::optional<SimFixture> m_sim;
    Identificacion::CallTrj m_anterior;
};
ZEL_DB_TEST_SUITE(ClaveFiscalSignInTest);

// Each card type's menu command opens its own page of the site; the identity typed there signs
// in at office 001 and connects.
TEST_P(ClaveFiscalSignInTest, TheFiscalKeyOnTheSiteSignsInAndConnects)
{
    const struct
    {
        const char *tipo;
        void (FMain::*comando)();
        const char *cuit;
        const char *clave;
        const char *usuario;
    } cases[] = {
        {"T", &FMain::MnuConexClaveTit_Click, "20314567898", "clave1234",
         "LDAP203145678981T20314567898"},
        // The free-zone user signs in only this way.
        {"E", &FMain::MnuConexClaveExt_Click, "30709998885", "zonafranca",
         "LDAP2022233344413E30709998885"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        const QString cuit = QString::fromLatin1(c.cuit);
        bool ingreso = false;
        const ModalWatch modal([](QWidget *w) { return w->windowTitle() != u"Ingreso"; },
                               [&](QWidget *w) {
                                   EXPECT_EQ(w->windowTitle(), u"Conexión con clave fiscal");
                                   ingresa(w, cuit, QString::fromLatin1(c.clave), tipo);
                               },
                               paginas());
        // The sign-in form follows once the end page has been handled.
        const ModalWatch formulario(
            [](QWidget *w) { return w->windowTitle() == u"Ingreso"; },
            [&](QWidget *m) {
                ingreso = true;
                QLineEdit *edit = m->findChild<Entrel *>(QStringLiteral("AcAduana"))->lineEdit();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("001"));
                QTest::keyClick(edit, Qt::Key_Return);
            },
            paginas());
        (FMain::instance()->*c.comando)();

        EXPECT_TRUE(ingreso);
        EXPECT_EQ(Inicio::gIdUsuario, QString::fromLatin1(c.usuario));
        EXPECT_EQ(Inicio::gCuit, cuit);
        EXPECT_EQ(Inicio::gTipoTarjeta, tipo);
        EXPECT_FALSE(Constantes::gConTarjeta);
        // The sign-in's messages wait for their OK; then the download connects.
        ASSERT_TRUE(FMain::instance()->FMsgs->isVisibleTo(FMain::instance()));
        QTest::mouseClick(FMain::instance()->BMsgOk, Qt::LeftButton);
        EXPECT_TRUE(accion("MnuDescon")->isEnabled());
        EXPECT_EQ(Constantes::gAduana, u"001");
        EXPECT_EQ(m_sim->server().lastRequest(QStringLiteral("or_ingreso")).value(0).value(1),
                  QString::fromLatin1(c.usuario));
        FMain::instance()->MnuDescon_Click();
        ASSERT_FALSE(accion("MnuDescon")->isEnabled());
    }
}

// The first window of a process starts the web engine, which takes a while to show and then to
// take keys: the CUIT, Tab, the key and Enter typed from the moment the entry is chosen, before
// the window shows and as it appears, land whole, in order, and sign in. Run in a process of its
// own, so that the engine is cold whatever ran before.
TEST_P(ClaveFiscalSignInTest, KeysTypedFromChoosingTheFirstWindowSignIn)
{
    const KilledChild::Run hijo = KilledChild::run(
        QStringLiteral("*/ClaveFiscalSignInTest.DISABLED_TypedFromChoosingTheWindow/") +
            backendName(::testing::TestParamInfo<Backend>(GetParam(), 0)),
        QString());
    EXPECT_EQ(hijo.exitCode, 0) << hijo.output.toStdString();
    EXPECT_TRUE(hijo.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << hijo.output.toStdString();
}

TEST_P(ClaveFiscalSignInTest, DISABLED_TypedFromChoosingTheWindow)
{
    if (!KilledChild::inChild())
        GTEST_SKIP() << "run by KeysTypedFromChoosingTheFirstWindowSignIn";
    ASSERT_EQ(procesosDelMotor(), 0) << "the web engine was up before the window";
    const QString cuit = QStringLiteral("20314567898");
    const QString clave = QStringLiteral("clave1234");
    // The start of the CUIT typed as the entry is chosen, before the window shows: the window
    // system keeps those keys for the main window until the program takes events again, by then
    // starting the web engine. The rest as the window appears.
    FMain &principal = *FMain::instance();
    principal.show();
    ASSERT_TRUE(ModalSafety::activate(&principal));
    const QString antes = cuit.left(6);
    for (const QChar c : antes) {
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(principal.windowHandle(),
                                        new QKeyEvent(tipo, c.unicode(), Qt::NoModifier, c));
    }
    bool ingreso = false;
    const ModalWatch sitio(
        [](QWidget *w) { return w->windowTitle() != u"Ingreso"; },
        [&](QWidget *w) {
            teclea(w, cuit.mid(antes.size()));
            teclea(w, Qt::Key_Tab);
            teclea(w, clave);
            // What reached the page, once it has shown: nothing is typed again.
            auto *browser = w->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
            ASSERT_TRUE(browser);
            const QString campos = QStringLiteral(
                "(function () { var c = document.getElementById('cuit'),"
                "  k = document.getElementById('clave');"
                "  return c && k ? c.value + ' ' + k.value : ''; })()");
            const QString esperado = cuit + u' ' + clave;
            QString llegado;
            (void)QTest::qWaitFor(
                [&] {
                    llegado = script(browser->page(), campos).toString();
                    return llegado == esperado;
                },
                Espera);
            EXPECT_EQ(llegado, esperado);
            teclea(w, Qt::Key_Return);
        },
        paginas());
    const ModalWatch formulario(
        [](QWidget *w) { return w->windowTitle() == u"Ingreso"; },
        [&](QWidget *m) {
            ingreso = true;
            QLineEdit *edit = m->findChild<Entrel *>(QStringLiteral("AcAduana"))->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("001"));
            QTest::keyClick(edit, Qt::Key_Return);
        },
        paginas());
    FMain::instance()->MnuConexClaveTit_Click();

    EXPECT_TRUE(ingreso);
    EXPECT_EQ(Inicio::gCuit, cuit);
    EXPECT_TRUE(m_dialogs->messages().isEmpty())
        << m_dialogs->messages().value(0).text.toStdString();
}

TEST_P(ClaveFiscalSignInTest, AWrongKeyShowsTheSitesRefusalAndDoesNotConnect)
{
    const ModalWatch modal(
        [](QWidget *) { return true; },
        [&](QWidget *w) { ingresa(w, QStringLiteral("20314567898"), QStringLiteral("otra")); },
        paginas());
    FMain::instance()->MnuConexClaveTit_Click();

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"Acceso Denegado al sistema"))
        << m_dialogs->messages()[0].text.toStdString();
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR");
    EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
    EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("or_ingreso")), 0);
}

// Escape closes the window there and then, as closing it does, whether typed the moment the
// window appears (the page still loading, the keys typed meanwhile held for it) or with the
// focus in a field of the site's page: the identification failed, nothing is shown or set.
TEST_P(ClaveFiscalSignInTest, EscapeClosesTheWindow)
{
    for (const bool enCampo : {false, true}) {
        SCOPED_TRACE(enCampo ? "in a field of the page" : "as the window appears");
        bool cerrada = false;
        const ModalWatch modal(
            [](QWidget *) { return true; },
            [&](QWidget *w) {
                auto *browser = w->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
                ASSERT_TRUE(browser);
                if (enCampo) {
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            return script(browser->page(),
                                          QStringLiteral(
                                              "document.getElementById('cuit') !== null"))
                                .toBool();
                        },
                        Espera));
                    browser->setFocus();
                    script(browser->page(),
                           QStringLiteral("document.getElementById('cuit').focus(); true"));
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] { return browser->isAncestorOf(QApplication::focusWidget()); }));
                }
                teclea(w, Qt::Key_Escape);
                cerrada = !w->isVisible();
            },
            paginas());
        FMain::instance()->MnuConexClaveTit_Click();
        EXPECT_TRUE(cerrada);
        EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
        EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    }
}

// With the central system out of reach, or a page it does not have, the status bar says which
// page could not be opened and why, as plain text, instead of "Listo.", and the window shows
// the whole of it; Escape then leaves.
TEST_P(ClaveFiscalSignInTest, AnUnreachablePageIsToldWhole)
{
    struct Caso
    {
        const char *nombre;
        bool sinSistema;
    };
    for (const Caso &c : {Caso{"central system stopped", true}, Caso{"no such page", false}}) {
        SCOPED_TRACE(c.nombre);
        if (!c.sinSistema) {
            m_sim.emplace();
            Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
            db().Execute(QStringLiteral("UPDATE URLZEL SET curlpagini = "
                                        "'http://(VELNA)/clavefiscal/T/no-existe' "
                                        "WHERE curltiptrj = 'T'"));
        }
        const QString direccion = c.sinSistema
                                      ? pagina()
                                      : QStringLiteral("http://127.0.0.1:%1/clavefiscal/T/no-existe")
                                            .arg(m_sim->port());
        if (c.sinSistema)
            m_sim->stop();
        QString estado;
        Qt::TextFormat formato = Qt::AutoText;
        QStringList cortados;
        const ModalWatch modal(
            [](QWidget *) { return true; },
            [&](QWidget *w) {
                auto *panel = w->findChild<QLabel *>(QStringLiteral("Panel1"));
                ASSERT_TRUE(panel);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return panel->text().startsWith(u"No se pudo abrir"); }, Espera))
                    << panel->text().toStdString();
                estado = panel->text();
                formato = panel->textFormat();
                cortados = TextosCortados::de(w);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                                Qt::Key_Escape);
            },
            paginas());
        FMain::instance()->MnuConexClaveTit_Click();
        EXPECT_TRUE(estado.startsWith(QStringLiteral("No se pudo abrir la página ") + direccion +
                                      QStringLiteral(" (")))
            << estado.toStdString();
        EXPECT_EQ(formato, Qt::PlainText);
        EXPECT_EQ(cortados, QStringList());
        EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
        EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    }
}

// A start page that does not parse (the central system's address in the setting "VELNA", or
// the row's own) or that the card type lacks is never asked of the browser, which would show a
// blank page as "Listo.": the status bar names it and why.
TEST_P(ClaveFiscalSignInTest, AStartPageThatIsNoAddressIsToldNotShown)
{
    const struct
    {
        const char *caso;
        const char *velna;  // nullptr: velna-sim's
        const char *inicio; // the row's start page; nullptr: as created, "" no row
        QString estado;
    } casos[] = {
        {"a port out of range in VELNA", "127.0.0.1:99999", nullptr,
         QStringLiteral("No se pudo abrir la página http://127.0.0.1:99999/clavefiscal/T/login (no "
                        "es una dirección válida: revise la dirección del sistema central, "
                        "\"127.0.0.1:99999\", en la configuración \"VELNA\")")},
        {"blanks in the row's host", nullptr, "http://clave fiscal.example/T/login",
         QStringLiteral("No se pudo abrir la página http://clave fiscal.example/T/login (no es una "
                        "dirección válida: revise la página de ingreso de la tarjeta \"T\" en la "
                        "tabla URLZEL)")},
        {"no row for the card", nullptr, "",
         QStringLiteral("No se pudo abrir la página de ingreso (la tabla URLZEL no tiene fila para "
                        "la tarjeta \"T\")")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"),
                              c.velna ? QString::fromLatin1(c.velna) : m_sim->host());
        if (c.inicio && !*c.inicio)
            db().Execute(QStringLiteral("DELETE FROM URLZEL WHERE curltiptrj = 'T'"));
        else if (c.inicio)
            db().Execute(QStringLiteral("UPDATE URLZEL SET curlpagini = ? WHERE curltiptrj = 'T'"),
                         {QString::fromLatin1(c.inicio)});
        QString estado;
        QString direccion = QStringLiteral("-");
        const ModalWatch modal(
            [](QWidget *) { return true; },
            [&](QWidget *w) {
                auto *panel = w->findChild<QLabel *>(QStringLiteral("Panel1"));
                ASSERT_TRUE(panel);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return panel->text().startsWith(u"No se pudo abrir"); }, Espera))
                    << panel->text().toStdString();
                estado = panel->text();
                direccion = w->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"))
                                ->url()
                                .toString();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                                Qt::Key_Escape);
            },
            paginas());
        FMain::instance()->MnuConexClaveTit_Click();
        EXPECT_EQ(estado, c.estado);
        EXPECT_EQ(direccion, QString()) << "the browser was sent somewhere";
        EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
        EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    }
}

TEST_P(ClaveFiscalSignInTest, ClosingTheWindowIsAFailedIdentification)
{
    const WhenModal modal([](QWidget *w) { w->close(); });
    FMain::instance()->MnuConexClaveTit_Click();
    EXPECT_TRUE(Inicio::gIdUsuario.isEmpty());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_FALSE(accion("MnuDescon")->isEnabled());
}

} // namespace
