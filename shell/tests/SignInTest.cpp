/*
 * Drives the main window's connect and disconnect commands against a simulated server, a test
 * database and a scripted identification. A test sets in m_id what the identification will answer,
 * installs a WhenModal callback that works the office form once it opens, and then calls the menu
 * command, which comes back after the form has closed. A full sign-in goes from identification to
 * office, login (or_ingreso), messages (sg_desmsg) and download (sd_ini), and leaves its results
 * in the Inicio and Constantes globals, the settings and the PRM table. The later tests call
 * single steps directly, so they first fill by hand the globals that the earlier steps would have
 * left.
 */
#include "FMain.h"

#include "BCompartidoLocks.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FConexion.h"
#include "Globals.h"
#include "Identificacion.h"
#include "Inicio.h"
#include "InicioSesion.h"
#include "LocInfo.h"
#include "MainMenu.h"
#include "QtDialogs.h"
#include "Registry.h"
#include "Screen.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "Version.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmError.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The declarant the login accepts. Tests that want the login itself refused put 20999999990 in
// m_id.cuit instead.
const QString Declarante = QStringLiteral("20314567898");
// What OperDate() reports while there is no connection, both after a failed sign-in and after a
// disconnection.
const QString SinConexion = QStringLiteral("30/12/3000");

// The identification the chip card or the fiscal-key window would give: a fixed declarant,
// or a refusal.
struct Identidad
{
    // Set by the test before the command. With false the identification returns before it writes
    // any sign-in value.
    bool acepta = true;
    QString cuit = Declarante;
    // From here down the fields are written by the scripted identification at the call, also when
    // it refuses, so a test can tell "asked and refused" from "not asked". Assigning Identidad{}
    // clears them between cases.
    int llamadas = 0;
    bool conTarjeta = false;    // card mode at the call
    QString tipoTarjeta;        // card type at the call
    QString operacion;
    bool claveFiscal = false;
};

// The scripted identification holds a pointer to the fixture and writes into m_id, so it has to be
// uninstalled before the fixture goes away; TearDown does that first.
class SignInTest : public DbTest
{
public: // the table of failed steps prepares the fixture from outside
    // Builds from the outside in: database, exit hook and runtime folder, simulator, routes,
    // window. Each later piece may use the earlier ones, and TearDown undoes them from the inside
    // out.
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may skip or fail, and a fatal failure there returns only from the base's own
        // SetUp. Without this check the lines below would go on to use a database that is not
        // ready. The optionals then stay empty, and resetting them in TearDown does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Comes before the simulator and the window, so that a program end during their start is
        // already thrown as an exception instead of closing the test program.
        m_scope.emplace();
        installWindowUnloader();
        m_sim.emplace();
        // Clears the routes the database came with, so the services can only be reached at the
        // three nodes of this simulator.
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        for (const char *node : {"NODO1", "NODO2", "NODO3"})
            m_sim->routeServices(db(), QString::fromLatin1(node));
        Constantes::gVersion = Version::ObtieneVersion();
        // The fixture's own main(), called for its effect: the window is loaded before a test
        // looks up its menu.
        main();
        ::Identificacion::instala([this](QString &op, QString &, QString &, QString &,
                                         QString &, QString &, bool &claveFiscal, QWidget *) {
            // The call is recorded before the answer is decided, so a refused identification
            // counts too.
            ++m_id.llamadas;
            m_id.operacion = op;
            m_id.conTarjeta = Constantes::gConTarjeta;
            // Has to be copied before the acceptance below overwrites the global with "T";
            // otherwise the type chosen by the command would be lost.
            m_id.tipoTarjeta = Inicio::gTipoTarjeta;
            m_id.claveFiscal = claveFiscal;
            if (!m_id.acepta)
                return false;
            // An accepted identification leaves its result in these globals, and the sign-in reads
            // it from there.
            Inicio::gCuit = m_id.cuit;
            Inicio::gIdUsuario = QStringLiteral("USR1");
            Inicio::gTipoTarjeta = QStringLiteral("T");
            return true;
        });
    }
    void TearDown() override
    {
        ::Identificacion::instala({});
        // The window goes while the simulator and the exit hook still exist, so whatever its
        // destructor does still finds them. Deleting a null pointer does nothing, so this also
        // holds when no window was loaded.
        delete FMain::instance();
        m_sim.reset();
        m_scope.reset();
        DbTest::TearDown();
    }

    FMain &main() { return FMain::Carga(); }
    // Callers use the result at once without a check, so the name must be that of an entry the
    // menu bar has.
    QAction *accion(const char *name)
    {
        return MainMenu::Accion(*main().menuBar(), QString::fromLatin1(name));
    }
    // Reads the value of one PRM parameter. A missing row gives "(sin fila)" and not an empty
    // string, so a test can tell "not written" from "written empty".
    QString prm(const char *name)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = ?"),
                   {QString::fromLatin1(name)}, rs);
        return rs.eof() ? QStringLiteral("(sin fila)") : rs.value(0).toText();
    }
    // Taken from the simulator at the time of the call, so the expected dates follow the server's
    // operation date and are not fixed in the tests.
    QString fechaSim() { return m_sim->server().data().operationDate().toString("dd/MM/yyyy"); }
    // A running total, not the count since the last look: in the test where OK is pressed again it
    // reads 0, then 1, then 2.
    int pedidos(const char *service)
    {
        return m_sim->server().requestCount(QString::fromLatin1(service));
    }
    // Makes sg_desmsg answer with a row "OK", a row with the operation date and one row per line
    // given. An empty list leaves just the first two rows, which means no messages, and the
    // connection then goes straight on to the download.
    void messagesOfSignIn(const QStringList &lines)
    {
        m_sim->server().setHandler(QStringLiteral("sg_desmsg"),
                                   [this, lines](const QString &, const SimServer::Grid &) {
                                       SimServer::Grid reply{{"OK"}, {fechaSim()}};
                                       for (const QString &l : lines)
                                           reply.append({l});
                                       return reply;
                                   });
    }

    // The sign-in form's office field and buttons, in the modal form `w`.
    static QLineEdit *oficina(QWidget *w)
    {
        // The editor inside the office field is what receives the keys. The lookup is not checked,
        // so `w` must be the sign-in form.
        return w->findChild<Entrel *>(QStringLiteral("AcAduana"))->lineEdit();
    }
    static void escribeYEnter(QWidget *w, const QString &codigo)
    {
        QLineEdit *edit = oficina(w);
        // Selecting first makes the typed code replace the proposed one: 001 typed over 073 gives
        // 001, not a mix of both.
        edit->selectAll();
        QTest::keyClicks(edit, codigo);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // `button` is the object name, such as "BOk", not the caption the user reads.
    static void pulsa(QWidget *w, const char *button)
    {
        QTest::mouseClick(w->findChild<QPushButton *>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    // The not-connected state, and nothing of a session in the sign-in values.
    void expectNotConnected(const char *where)
    {
        // Adds the name of the case to the failures below, since several tests share this
        // function.
        SCOPED_TRACE(where);
        EXPECT_EQ(db().OperDate(), SinConexion);
        EXPECT_FALSE(accion("MnuDescon")->isEnabled());
        EXPECT_TRUE(accion("MnuConexClave")->isEnabled());
        EXPECT_TRUE(accion("MnuSalir")->isEnabled());
        EXPECT_EQ(main().stbPanel1->text(), u"ZUR");
        EXPECT_EQ(main().windowTitle(), u"ZUR Versión 4.0");
        // Includes the values the identification itself writes, so a sign-in that fails at a later
        // step must also wipe what an earlier one left. The loop goes over pointers so that it
        // reads the globals themselves.
        for (const QString *value :
             {&Inicio::gCuit, &Inicio::gIdUsuario, &Inicio::gTipoTarjeta, &Inicio::gDescAgente,
              &Constantes::gDescDesp, &Constantes::gAduana, &Constantes::gMainHost,
              &Constantes::gTipoAgente, &Constantes::gFechaFutura})
            EXPECT_TRUE(value->isEmpty()) << value->toStdString();
    }

    // Optional, so that SetUp and TearDown decide when it starts and ends. It is declared before
    // the simulator, which is therefore destroyed first even without TearDown.
    std::optional<ShellScope> m_scope;
    std::optional<SimFixture> m_sim;
    // Shared by the tests and the scripted identification: the tests write the answer before a
    // command and read the record after it.
    Identidad m_id;
};
ZEL_DB_TEST_SUITE(SignInTest);

// The complete good path: card identification, office typed with Enter, messages shown, OK,
// download, and then the disconnection that takes it back.
TEST_P(SignInTest, EnterOnTheOfficeSignsInShowsTheMessagesAndOkConnects)
{
    // Filled inside the callback, while the form's modal loop still runs, and checked after the
    // command returns. The start value would satisfy that check by itself; the single or_ingreso
    // request is what proves the form was worked.
    bool formaVisible = false;
    const WhenModal modal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), u"Ingreso");
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("laRuc"))->text(), Declarante);
        escribeYEnter(w, QStringLiteral("001"));
        // The key click returns after the form has handled it, so the whole login has already run
        // here.
        formaVisible = w->isVisible();
    });
    main().MnuConex_Click();

    EXPECT_FALSE(formaVisible) << "the form hides itself after the sign-in";
    EXPECT_EQ(m_id.llamadas, 1);
    EXPECT_EQ(m_id.operacion, u"Conexion");
    EXPECT_TRUE(m_id.claveFiscal);
    EXPECT_EQ(pedidos("or_ingreso"), 1) << "Enter signs in once";
    EXPECT_EQ(db().OperDate(), fechaSim());
    // With the card the user is reminded to keep it in the reader.
    ASSERT_FALSE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(m_dialogs->messages().first().title, u"Mensaje de Advertencia");

    // The messages of the sign-in stop the connection, with every menu off.
    ASSERT_TRUE(main().FMsgs->isVisibleTo(&main()));
    EXPECT_TRUE(main().TMsgs->toPlainText().contains(u"Bienvenido al sistema VELNA"));
    EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    // The download waits for the user's OK, so nothing of it may have been requested while the
    // messages are up.
    EXPECT_EQ(pedidos("sd_ini"), 0);

    QTest::mouseClick(main().BMsgOk, Qt::LeftButton);
    // Only that the download ran matters here; it may take more than one request.
    EXPECT_GT(pedidos("sd_ini"), 0);
    EXPECT_TRUE(accion("MnuDescon")->isEnabled());
    EXPECT_EQ(main().stbPanel1->text(), QStringLiteral("Fecha de Operación VELNA: ") + fechaSim());
    EXPECT_EQ(main().windowTitle(), u"ZUR Versión 4.0 - 001 ADUANA CAPITAL");
    EXPECT_EQ(Constantes::gAduana, u"001");
    // The node follows from the office: 001 gives NODO2 here, while 073 gives NODO1 in the next
    // test.
    EXPECT_EQ(Constantes::gMainHost, u"NODO2");
    EXPECT_EQ(Constantes::gDescDesp, u"Despachante Ejemplar, Juan");
    EXPECT_EQ(Inicio::gDescAgente, u"Despachante Ejemplar, Juan");
    EXPECT_EQ(Constantes::gTipoAgente, u"1");
    EXPECT_EQ(Constantes::gSi, u"S");
    // The stored office is what the form proposes at the next sign-in.
    EXPECT_EQ(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ADU")), u"001");
    EXPECT_EQ(prm("FecUltCx"), fechaSim());
    EXPECT_EQ(prm("ZelID"), ZelInfo::GetZelId());

    main().MnuDescon_Click();
    EXPECT_EQ(db().OperDate(), SinConexion);
    EXPECT_FALSE(accion("MnuDescon")->isEnabled());
    EXPECT_EQ(main().stbPanel1->text(), u"ZUR");
    EXPECT_EQ(main().windowTitle(), u"ZUR Versión 4.0");
    EXPECT_TRUE(Constantes::gAduana.isEmpty());
    EXPECT_TRUE(Constantes::gMainHost.isEmpty());
    EXPECT_TRUE(Constantes::gDescDesp.isEmpty());
}

// Nothing is typed here: the office comes from the "ADU" setting, and the OK button alone signs
// in. With no messages to read, the command returns already connected.
TEST_P(SignInTest, WithoutMessagesTheDownloadRunsAtOnceFromTheProposedOffice)
{
    messagesOfSignIn({});
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ADU"), QStringLiteral("073"));
    const WhenModal modal([&](QWidget *w) {
        EXPECT_EQ(oficina(w)->text(), u"073");
        pulsa(w, "BOk");
    });
    main().MnuConexClaveTit_Click();

    EXPECT_FALSE(main().FMsgs->isVisibleTo(&main()));
    EXPECT_TRUE(accion("MnuDescon")->isEnabled());
    EXPECT_EQ(Constantes::gMainHost, u"NODO1");
    EXPECT_EQ(main().windowTitle(), u"ZUR Versión 4.0 - 073 EZEIZA");
}

// The cases break the sign-in at successively later points, from the identification to the
// download, and each must end in the same state as if nothing had been tried.
TEST_P(SignInTest, EveryFailedStepLeavesTheNotConnectedState)
{
    const struct
    {
        const char *name;
        // Receives the fixture as an argument, because the lambdas of the table capture nothing.
        std::function<void(SignInTest &)> prepare;
        std::function<void(QWidget *)> inForm; // nullptr: the form never opens
    } cases[] = {
        {"identification refused", [](SignInTest &t) { t.m_id.acepta = false; }, nullptr},
        {"cancel", [](SignInTest &) {}, [](QWidget *w) { pulsa(w, "BCancel"); }},
        {"escape", [](SignInTest &) {},
         [](QWidget *w) { QTest::keyClick(oficina(w), Qt::Key_Escape); }},
        {"login refused, then cancel",
         [](SignInTest &t) { t.m_id.cuit = QStringLiteral("20999999990"); },
         [](QWidget *w) {
             escribeYEnter(w, QStringLiteral("001"));
             EXPECT_TRUE(w->isVisible()) << "a refused login keeps the form open";
             pulsa(w, "BCancel");
         }},
        {"sign-in service fails",
         [](SignInTest &t) {
             t.m_sim->server().injectFailure(QStringLiteral("sg_desmsg"),
                                             SimServer::Failure::Err, QStringLiteral("caído"));
         },
         [](QWidget *w) { escribeYEnter(w, QStringLiteral("001")); }},
        {"download fails",
         [](SignInTest &t) {
             // Without this the connection would stop at the messages panel and never reach the
             // sd_ini that is made to fail.
             t.messagesOfSignIn({});
             t.m_sim->server().injectFailure(QStringLiteral("sd_ini"), SimServer::Failure::Err,
                                             QStringLiteral("caído"));
         },
         [](QWidget *w) { escribeYEnter(w, QStringLiteral("001")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_id = Identidad{};
        // Brings the server back to a known state, so a failure injected for one case cannot reach
        // the next. The routes are then written anew, after the restart, as in SetUp.
        m_sim->server().clearFailures();
        m_sim->restart();
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        for (const char *node : {"NODO1", "NODO2", "NODO3"})
            m_sim->routeServices(db(), QString::fromLatin1(node));
        c.prepare(*this);
        bool opened = false;
        // Lives for one round of the loop, so a callback cannot answer the form of a later case.
        // It is set only when a form is expected.
        std::optional<WhenModal> modal;
        if (c.inForm)
            modal.emplace([&](QWidget *w) {
                opened = true;
                c.inForm(w);
            });
        main().MnuConex_Click();
        EXPECT_EQ(opened, bool(c.inForm));
        expectNotConnected(c.name);
    }
}

// The installation is recorded before the login and the connection date only after the services
// have answered. So with sg_desmsg failing, ZelID is there, FecUltCx has no row, and the login was
// sent once.
TEST_P(SignInTest, AFailedSignInServiceStillRecordsTheInstallation)
{
    m_sim->server().injectFailure(QStringLiteral("sg_desmsg"), SimServer::Failure::Err,
                                  QStringLiteral("caído"));
    const WhenModal modal([](QWidget *w) { escribeYEnter(w, QStringLiteral("001")); });
    main().MnuConex_Click();
    EXPECT_EQ(prm("ZelID"), ZelInfo::GetZelId());
    EXPECT_EQ(prm("FecUltCx"), u"(sin fila)");
    EXPECT_EQ(pedidos("or_ingreso"), 1);
}

// One form goes through four attempts: 019 no longer valid, 999 refused, 008 valid but with the
// login refused, and OK once more. The request count and the state in DDT show how far each
// attempt got.
TEST_P(SignInTest, AnOfficeNotValidIsRefusedAndOkCanBePressedAgain)
{
    // The proposed office was valid at the last sign-in but is not any longer.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ADU"), QStringLiteral("019"));
    // An end date in the past is what makes 019 no longer valid. The ERR row below supplies the
    // text for number 1, which the box shows as "1 - Aduana no vigente."
    db().Execute(QStringLiteral("UPDATE BUR SET DBURFIN = '2020-01-01 00:00:00' WHERE CBUR = '019'"));
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (1, 'Aduana no vigente.')"));
    // With "ver_info" every attempt that reaches the login resets the validation states.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ver_info"), QStringLiteral("1"));
    // Works as a marker: the state stays "V" until an attempt gets as far as the reset, which
    // turns it into "I".
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTSTUDEV) VALUES "
                                "('24001IC04000042@', '24001IC04000042@', 'V')"));
    auto estado = [this] {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTSTUDEV FROM DDT"), rs);
        return rs.value(0).toText();
    };

    m_id.cuit = QStringLiteral("20999999990"); // the login will be refused
    const WhenModal modal([&](QWidget *w) {
        pulsa(w, "BOk");
        EXPECT_EQ(pedidos("or_ingreso"), 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(estado(), u"V") << "the refused office stops before the reset";
        ASSERT_FALSE(m_dialogs->messages().isEmpty());
        EXPECT_EQ(m_dialogs->messages().last().text, u"1 - Aduana no vigente.");

        // Enter on a code that is refused runs nothing, and leaves no pending sign-in.
        escribeYEnter(w, QStringLiteral("999"));
        EXPECT_EQ(pedidos("or_ingreso"), 0);

        // Typed without Enter, because Enter would sign in by itself and the OK below would then
        // be a second login instead of the first.
        oficina(w)->selectAll();
        QTest::keyClicks(oficina(w), QStringLiteral("008"));
        pulsa(w, "BOk");
        EXPECT_EQ(pedidos("or_ingreso"), 1);
        EXPECT_TRUE(w->isVisible()) << "the refused login keeps the form";
        // The office was accepted this time, so the reset ran even though the login after it was
        // refused.
        EXPECT_EQ(estado(), u"I");
        EXPECT_EQ(m_dialogs->messages().last().title, u"ZUR");
        EXPECT_EQ(m_dialogs->messages().last().text,
                  QStringLiteral("[%1] El CUIT 20999999990 no está habilitado como declarante.")
                      .arg(Vorn::RefusalNumber));
        pulsa(w, "BOk");
        EXPECT_EQ(pedidos("or_ingreso"), 2) << "OK again repeats the whole sequence";
        pulsa(w, "BCancel");
    });
    main().MnuConex_Click();
    // The office is stored before the login is tried, so 008 remains although no sign-in
    // succeeded.
    EXPECT_EQ(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ADU")), u"008");
    expectNotConnected("after cancel");
}

// An office the sign-in cannot store is refused, and the box names the settings file and why.
TEST_P(SignInTest, AnOfficeThatCannotBeStoredIsRefusedAndSaysWhy)
{
    // Must be stored before the settings are made unwritable on the next line; it is the value
    // that has to survive the refusal.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ADU"), QStringLiteral("001"));
    const QString ajustes = ajustesSinEscritura();
    const WhenModal modal([&](QWidget *w) {
        escribeYEnter(w, QStringLiteral("008"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(pedidos("or_ingreso"), 0);
        // A fatal check would leave the callback before Cancel is pressed, and the form would stay
        // open with the command waiting on it. For the same reason the text is read with value(),
        // which gives a default entry when the list is empty.
        EXPECT_FALSE(m_dialogs->messages().isEmpty());
        EXPECT_EQ(m_dialogs->messages().value(m_dialogs->messages().size() - 1).text,
                  QStringLiteral("No se guardó la configuración \"ADU\" en \"%1\": el nombre es "
                                 "demasiado largo.")
                      .arg(ajustes));
        pulsa(w, "BCancel");
    });
    main().MnuConex_Click();
    EXPECT_EQ(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("ADU")), u"001");
    expectNotConnected("after cancel");
}

// The MNLDAP row decides which commands are offered: no row allows only the card, "F" the card and
// the fiscal key, "O" only the fiscal key. A command that is not allowed must say so without
// asking for an identification.
TEST_P(SignInTest, SignInModeParameterDecidesWhichCommandsConnect)
{
    const struct
    {
        const char *name;
        const char *codigo; // MNLDAP national code with option 1; nullptr: none
        bool tarjeta;       // the card command connects
        bool claveFiscal;   // the fiscal-key commands connect
    } cases[] = {
        {"no row", nullptr, true, false},
        {"F: both ways", "F", true, true},
        {"O: fiscal key only", "O", false, true},
    };
    const QString noDisponible = QStringLiteral("Funcionalidad no disponible");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row of the case before, so that "no row" really has none and the others have
        // just one.
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'MNLDAP'"));
        if (c.codigo)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                        "('MNLDAP', 1, ?)"),
                         {QString::fromLatin1(c.codigo)});
        m_id = Identidad{};
        m_id.acepta = false; // the connection stops after the identification
        m_dialogs->clear();

        main().MnuConex_Click();
        EXPECT_EQ(m_id.llamadas, c.tarjeta ? 1 : 0);
        if (c.tarjeta) {
            EXPECT_TRUE(m_id.conTarjeta);
        } else {
            // Fatal, because the next lines index the list.
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages()[0].text, noDisponible);
            EXPECT_EQ(m_dialogs->messages()[0].title, u"ZEL VELNA");
        }

        // Pairs each fiscal-key command with the type it must have set before the identification
        // is called: "T" for one, "E" for the other.
        for (auto [command, tipo] : {std::pair{&FMain::MnuConexClaveTit_Click, "T"},
                                     std::pair{&FMain::MnuConexClaveExt_Click, "E"}}) {
            // Cleared again for each command, since the calls and messages of the one before would
            // otherwise be counted here.
            m_id = Identidad{};
            m_id.acepta = false;
            m_dialogs->clear();
            (main().*command)();
            EXPECT_EQ(m_id.llamadas, c.claveFiscal ? 1 : 0) << tipo;
            if (c.claveFiscal) {
                EXPECT_FALSE(m_id.conTarjeta);
                EXPECT_EQ(m_id.tipoTarjeta, QString::fromLatin1(tipo));
                EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "no card reminder";
            } else {
                ASSERT_EQ(m_dialogs->messages().size(), 1);
                EXPECT_EQ(m_dialogs->messages()[0].text, noDisponible);
            }
        }
    }
}

// The context-menu key before sign-in runs the card command itself, every time: when the
// fiscal key is the only way the command disables its entry, and the next key is refused again
// with its message.
TEST_P(SignInTest, TheContextMenuKeyRunsTheCardCommandEveryTime)
{
    const struct
    {
        const char *name;
        const char *codigo; // MNLDAP national code with option 1; nullptr: none
        int identificaciones; // card identifications after two keys
        int negativas;        // "Funcionalidad no disponible" after two keys
    } cases[] = {
        {"card allowed", nullptr, 2, 0},
        {"O: fiscal key only", "O", 0, 2},
    };
    main().show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'MNLDAP'"));
        if (c.codigo)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                        "('MNLDAP', 1, ?)"),
                         {QString::fromLatin1(c.codigo)});
        // Begins each case disconnected, so that what the case before did to the menu does not
        // decide this one.
        main().MnuDescon_Click();
        m_id = Identidad{};
        m_id.acepta = false;
        m_dialogs->clear();

        // Two keys, because the first may disable the menu entry. With "O" the second must still
        // be answered, which gives 2 refusals and 0 identifications.
        QTest::keyClick(&main(), Qt::Key_Menu);
        QTest::keyClick(&main(), Qt::Key_Menu);

        EXPECT_EQ(m_id.llamadas, c.identificaciones);
        int negativas = 0;
        for (const auto &m : m_dialogs->messages()) {
            if (m.text == u"Funcionalidad no disponible" && m.title == u"ZEL VELNA")
                ++negativas;
        }
        EXPECT_EQ(negativas, c.negativas);
        // Having no code is the case where the card is allowed, so the same test tells whether the
        // entry must still be enabled.
        EXPECT_EQ(accion("MnuConex")->isEnabled(), c.codigo == nullptr);
    }
}

TEST_P(SignInTest, WrongRegionalSettingsAtConnectionEndTheProgram)
{
    // Changed while the program runs: the connection checks them again.
    ASSERT_TRUE(Registry::RegSetValor(QString::fromUtf16(LocInfo::Section),
                                      QStringLiteral("iDate"), QStringLiteral("2")));
    // The program's end arrives as an exception that endsWith turns into the exit code 1. Had the
    // command simply returned, the result would be nullopt and the comparison would fail.
    EXPECT_EQ(endsWith([this] { main().MnuConex_Click(); }), 1);
    // The settings are checked before the user is asked to identify, and the database is closed on
    // the way out.
    EXPECT_EQ(m_id.llamadas, 0);
    EXPECT_FALSE(db().isOpen());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Error en la configuración regional de Windows");
    EXPECT_EQ(m_dialogs->messages()[0].text, LocInfo::MensajeConfigRegional());
    EXPECT_FALSE(main().isVisible());
}

TEST_P(SignInTest, DisconnectionReleasesTheOpenDeclarationFirst)
{
    const QString id = QStringLiteral("24001IC04000042@");
    // The declaration is marked as held by this installation. With the globals and the date below
    // this stands for an open session, without going through a sign-in.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID) VALUES (?, ?, ?)"),
                 {id, id, ZelInfo::GetZelId()});
    Constantes::gIddtActual = id;
    Constantes::gAduana = QStringLiteral("001");
    db().setOperDate(QStringLiteral("05/03/2024"));

    main().MnuDescon_Click();
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT CDDTZELID FROM DDT"), rs);
    // Released means that the mark is null again, so the declaration no longer belongs to any
    // installation.
    EXPECT_TRUE(rs.value(0).isNull());
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_EQ(db().OperDate(), SinConexion);
}

TEST_P(SignInTest, ChangeOfCardKeyRunsTheCardOperationInCardMode)
{
    main().MnuClave_Click();
    EXPECT_EQ(m_id.llamadas, 1);
    EXPECT_EQ(m_id.operacion, u"ChkPass");
    EXPECT_FALSE(m_id.claveFiscal);
    EXPECT_TRUE(m_id.conTarjeta);
}

// --- the shell's steps, one by one -------------------------------------------------------

TEST_P(SignInTest, IniciaSesionRecordsTheVersionAndTheInstallation)
{
    // What the identification and the office form would have left. IniciaSesion is called here
    // without them.
    Inicio::gCuit = Declarante;
    Inicio::gIdUsuario = QStringLiteral("USR1");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODO2");

    for (bool tarjeta : {false, true}) {
        // A known value that shows whether the call wrote it: without the card "antes" has to
        // remain, with the card it becomes "1".
        Constantes::gTipoAgente = QStringLiteral("antes");
        Constantes::gConTarjeta = tarjeta;
        // A new copy in each round, so that a change the call made to its argument would not reach
        // gVersion.
        QString version = Constantes::gVersion;
        EXPECT_TRUE(Inicio::IniciaSesion(version));
        EXPECT_EQ(Constantes::gDescDesp, u"Despachante Ejemplar, Juan");
        EXPECT_EQ(Inicio::gDescAgente, Constantes::gDescDesp);
        // The fiscal-key sign-in brings its own agent type.
        EXPECT_EQ(Constantes::gTipoAgente, tarjeta ? u"1" : u"antes");
    }
    // The program's version is the one a new database is seeded with: no second row.
    Recordset rs;
    // Two sign-ins have run by now, so a row added by either of them would show in the count.
    db().GetRs(QStringLiteral("SELECT COUNT(*) FROM VER"), rs);
    EXPECT_EQ(rs.value(0).toInt(), 1) << "the seed row is this version's";
    EXPECT_EQ(Constantes::gVersion, u"40.0");
    EXPECT_EQ(prm("ZelID"), ZelInfo::GetZelId());
    // Only the first five fields are compared: declarant, user, version, "DESP" and office. What
    // follows them in the request is left open.
    EXPECT_EQ(m_sim->server().lastRequest(QStringLiteral("or_ingreso"))[0].mid(0, 5),
              (QStringList{Declarante, "USR1", Constantes::gVersion, "DESP", "001"}));
}

// An empty server name or "(local)" means the database is this machine's own, and the identifier
// is replaced. With any other name an identifier already there is kept: "db.oficina" keeps "otra",
// but writes its own when there is no row. The comparison minds capitals, so "(LOCAL)" counts as a
// named server.
TEST_P(SignInTest, GrabaZelIDKeepsTheFirstInstallationOnANamedServer)
{
    const struct
    {
        const char *srv;
        bool existing;
        bool written;
    } cases[] = {
        {"", true, true},           {"(local)", true, true},    {"(LOCAL)", true, false},
        {"db.oficina", true, false}, {"db.oficina", false, true},
    };
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("DELETE FROM PRM"));
        if (c.existing)
            db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('ZelID', 'otra')"));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("SRV"),
                              QString::fromLatin1(c.srv));
        EXPECT_TRUE(Inicio::GrabaZelID()) << c.srv;
        EXPECT_EQ(prm("ZelID"), c.written ? ZelInfo::GetZelId() : QStringLiteral("otra"))
            << '"' << c.srv << "\" existing " << c.existing;
    }
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("SRV"), QString());

    // With the database closed the step reports failure by its result alone and shows no box; the
    // sign-in built on it must then fail as well.
    db().Disconnect();
    EXPECT_FALSE(Inicio::GrabaZelID());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    QString version = Constantes::gVersion;
    EXPECT_FALSE(Inicio::IniciaSesion(version));
}

// An installation identifier the program cannot carry (hand-edited into orlek.ini) stops the
// sign-in with the box the sign-in gives, and the box names the file to mend; the file stays as
// the broker left it.
TEST_P(SignInTest, AnIdentifierThatCannotBeCarriedNamesItsFileAtSignIn)
{
    const QString ruta = Vorn::defaultSettingsPath();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QByteArray escrito = "[Orlek]\nIdInstalacion=ZEL,7\n";
    {
        // The inner block closes the file, so its content is on disk before the sign-in reads it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(escrito);
    }
    m_dialogs->clear();
    QString version = Constantes::gVersion;
    EXPECT_FALSE(Inicio::IniciaSesion(version));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const QStringList lineas = m_dialogs->messages().first().text.split(u'\n');
    EXPECT_EQ(lineas.first(), u"Error al actualizar parámetros del sistema");
    // The size is tested first because at() may not be called with an index outside the list.
    EXPECT_TRUE(lineas.size() > 1 && lineas.at(1).contains(ruta)) << lineas.join(u'|').toStdString();
    // The identifier is needed before the login, so the server must not have been asked.
    EXPECT_EQ(pedidos("or_ingreso"), 0);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite that kept the same values in another layout would
    // be noticed.
    EXPECT_EQ(f.readAll(), escrito);
}

// Asks only when the setting is exactly "S" and the declarant is one of the two listed; a small
// "s" does not count. A date typed as 31122030 is stored as 31/12/2030, and a text that is no date
// gives error 13 and stores nothing.
TEST_P(SignInTest, PideFechaFuturaAsksOnlyTheTwoTestTaxpayers)
{
    const struct
    {
        const char *setting;
        const char *cuit;
        // Three states: nullopt when no prompt may appear, an empty text for a prompt left without
        // an answer, and otherwise the text typed.
        std::optional<const char *> typed; // nullopt: no prompt expected
        const char *fecha;
        bool error;
    } cases[] = {
        {"S", "20864013572", "31/12/2030", "31/12/2030", false},
        {"S", "27059316480", "31122030", "31/12/2030", false},
        {"S", "20864013572", "", "", false},
        {"S", "20864013572", "no es fecha", "", true},
        {"S", "20314567898", std::nullopt, "", false},
        {"s", "20864013572", std::nullopt, "", false},
        {"", "20864013572", std::nullopt, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.cuit);
        m_dialogs->clear();
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("FechaFutura"),
                              QString::fromLatin1(c.setting));
        Inicio::gCuit = QString::fromLatin1(c.cuit);
        // Left over on purpose: the cases without a prompt expect an empty date, so the call must
        // clear an old value even when it does not ask.
        Constantes::gFechaFutura = QStringLiteral("antes");
        if (c.typed)
            m_dialogs->answerInput(**c.typed ? std::optional(QString::fromLatin1(*c.typed))
                                             : std::nullopt);
        Version::PideFechaFutura();
        EXPECT_EQ(Constantes::gFechaFutura, QString::fromLatin1(c.fecha));
        const bool asked = !m_dialogs->shown().isEmpty() &&
                           m_dialogs->shown()[0].kind == ScriptedDialogs::Shown::Kind::Input;
        EXPECT_EQ(asked, c.typed.has_value());
        if (asked) {
            EXPECT_EQ(m_dialogs->shown()[0].input.prompt, u"Ingrese Fecha Futura:");
            EXPECT_EQ(m_dialogs->shown()[0].input.title, u"Sufijos de Valor");
        }
        const auto messages = m_dialogs->messages();
        // messages() leaves the input prompt out: the first case shows a prompt and still expects
        // no message.
        EXPECT_EQ(!messages.isEmpty(), c.error);
        if (c.error) {
            EXPECT_TRUE(messages[0].text.startsWith(u"Error [13]: "));
            EXPECT_EQ(messages[0].title, u"ZUR - Error");
        }
    }
}

// The prompt is the one-field dialog, with its own caption and a date field with its calendar:
// a date typed without its slashes comes back whole.
TEST_P(SignInTest, PideFechaFuturaAsksInTheInputDialogForADate)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("FechaFutura"),
                          QStringLiteral("S"));
    Inicio::gCuit = QStringLiteral("20864013572");
    // Replaces the scripted dialogs with the real ones for this test; install() hands back the
    // backend that was in place.
    const std::shared_ptr<Dialogs::Backend> guionado =
        Dialogs::install(std::make_shared<QtDialogs>());
    // Puts the scripted dialogs back on any way out of the test, including the early return of a
    // failed fatal check.
    struct Restituye
    {
        std::shared_ptr<Dialogs::Backend> previo;
        ~Restituye() { Dialogs::install(previo); }
    } restituye{guionado};
    QString titulo;
    QString prompt;
    QVariant mascara;
    QVariant lista;
    const WhenModal modal([&](QWidget *w) {
        titulo = w->windowTitle();
        prompt = w->findChild<QLabel *>(QStringLiteral("lblInput"))->text();
        auto *campo = w->findChild<Entrel *>(QStringLiteral("adcInput"));
        ASSERT_TRUE(campo);
        // The properties are kept as QVariant and compared after the dialog has closed. A name the
        // field does not have gives an invalid QVariant, which equals neither expected number.
        mascara = campo->property("TypeMask");
        lista = campo->property("Prop79");
        QTest::keyClicks(campo->lineEdit(), QStringLiteral("31122030"));
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    });
    Version::PideFechaFutura();
    // The dialog leaves the hourglass up for the sign-in that goes on.
    Screen::setMousePointer(Screen::MousePointer::Default);
    EXPECT_EQ(titulo, u"Sufijos de Valor");
    EXPECT_EQ(prompt, u"Ingrese Fecha Futura:");
    EXPECT_EQ(mascara, QVariant(5));
    EXPECT_EQ(lista, QVariant(3));
    EXPECT_EQ(Constantes::gFechaFutura, u"31/12/2030");
}

TEST_P(SignInTest, EnviaIddtSesionOpensAndClosesAPostShipmentFiling)
{
    Inicio::gCuit = Declarante;
    Inicio::gIdUsuario = QStringLiteral("USR1");
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODO2");
    QString version = Constantes::gVersion;
    // Fatal, because the filing calls below belong to a session that has been started.
    ASSERT_TRUE(Inicio::IniciaSesion(version));

    QString numero = QStringLiteral("24001IC04000101S");
    // The same call opens and closes: -1 opens the filing, and a number of items, here 3, closes
    // it. The order is therefore open, close, and then a second close that finds nothing open and
    // is refused with a message.
    qint16 abre = -1, items = 3;
    EXPECT_TRUE(Inicio::EnviaIddtSesion(numero, abre));
    EXPECT_TRUE(Inicio::EnviaIddtSesion(numero, items));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    EXPECT_FALSE(Inicio::EnviaIddtSesion(numero, items)) << "nothing open to close";
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              u"La declaración 24001IC04000101S no tiene un post embarque abierto.");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR");
}

} // namespace
