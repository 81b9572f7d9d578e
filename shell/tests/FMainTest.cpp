/*
 * Checks the main window from loading to exit against a real test database, driving it through its
 * widgets, its signals and the shell functions that act on it. Each test obtains the window
 * through the fixture, sets the session globals or rows it needs, and then clicks, types or calls
 * a handler. The results are read back from widget state, signal counts, recorded dialogs or the
 * declaration rows. The exit tests close the database as part of what they check, so they reopen
 * it before looking at rows. The last test needs neither window nor database.
 */
#include "FMain.h"

#include "BCompartidoLocks.h"
#include "DbTest.h"
#include "Globals.h"
#include "Identificacion.h"
#include "Inicio.h"
#include "PanelTelecarga.h"
#include "ShellTest.h"
#include "Twips.h"
#include "Vorn.h"
#include "ZelInfo.h"
#include "frmError.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Keeps one main window per test. The window goes first in the teardown, while the dialog scope
// and the database still exist, and the base class goes last.
class FMainTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base only returns from that function, so it must be
        // tested here. The scope then stays empty, which TearDown copes with, since resetting an
        // empty optional does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        installWindowUnloader();
    }
    void TearDown() override
    {
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    // Repeated calls give the same window, as the first test checks, so a test may call this at
    // any point without building a second one.
    FMain &main() { return FMain::Carga(); }

    // Stores a declaration whose internal and external identifiers are both the given id, marked
    // as held by the given installation.
    void declaration(const QString &id, const Value &holder)
    {
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID) VALUES (?, ?, ?)"),
                     {id, id, holder});
    }
    // Reads the holder back from the table itself. A null value means that the declaration has
    // been released.
    Value holder(const QString &id)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTZELID FROM DDT WHERE IDDT = ?"), {id}, rs);
        return rs.value(0);
    }

    // Optional so that it is built only after the base has succeeded and can be destroyed before
    // the base teardown, rather than with the fixture object.
    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(FMainTest);

TEST_P(FMainTest, LoadsHiddenWithItsPanelsHidden)
{
    FMain &w = main();
    EXPECT_EQ(&FMain::Carga(), &w) << "one main window";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), u"Sistema Informático VELNA");

    for (const char *name : {"picImp", "filePreDesp", "picCancelar", "FMsgs", "FTelecarga"}) {
        auto *panel = w.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(panel) << name;
        // While the window is hidden, isVisible() is false for its children whatever their own
        // state. isHidden() tells whether the panel would stay away once the window is shown.
        EXPECT_TRUE(panel->isHidden()) << name;
    }
    for (const char *name : {"stbStatus", "lblImp", "pgrImp", "lblMensajes", "pgrLee",
                             "cmdCancelar", "TMsgs", "BMsgOk"})
        EXPECT_TRUE(w.findChild<QWidget *>(QString::fromLatin1(name))) << name;

    // The expected geometry goes through the twips conversion too, so the check follows the scale
    // in use instead of fixing pixel numbers.
    EXPECT_EQ(w.FMsgs->geometry(), QRect(Twips::toPixels(240), Twips::toPixels(120),
                                         Twips::toPixels(5535), Twips::toPixels(3375)));
    EXPECT_EQ(w.FTelecarga->size(), QSize(Twips::toPixels(4815), Twips::toPixels(2415)));
    // The download reports in its list, placed here.
    EXPECT_NE(w.FTelecarga->findChild<QTreeWidget *>(QStringLiteral("lstTele")), nullptr);
    EXPECT_TRUE(w.TMsgs->isReadOnly());
    EXPECT_EQ(w.TMsgs->palette().color(QPalette::Base), QColor(255, 255, 224));
    EXPECT_EQ(w.cmdCancelar->text(), u"&Cancelar");
    EXPECT_TRUE(w.cmdCancelar->isDefault());
    EXPECT_EQ(w.BMsgOk->text(), u"&Ok");

    // The window hosts the connection component that answers the installation identifier.
    ASSERT_TRUE(w.ZelSp);
    EXPECT_EQ(ZelInfo::GetZelId(), w.ZelSp->IdInstalacion());
    EXPECT_FALSE(ZelInfo::GetZelId().isEmpty());
}

TEST_P(FMainTest, StatusBarShowsTheOperationDateOnceSignedIn)
{
    FMain &w = main();
    // An empty label falls back to the operation date, and both an empty date and 30/12/3000 count
    // as having none, which leaves "ZUR". The label "Telecargando" wins over the date in either
    // case.
    const struct
    {
        const char *label;
        const char *operDate;
        const char16_t *shown;
    } cases[] = {
        {"", "30/12/3000", u"ZUR"},
        {"", "", u"ZUR"},
        {"", "15/03/2005", u"Fecha de Operación VELNA: 15/03/2005"},
        {"Telecargando", "15/03/2005", u"Telecargando"},
        {"Telecargando", "30/12/3000", u"Telecargando"},
    };
    for (const auto &c : cases) {
        db().setOperDate(QString::fromLatin1(c.operDate));
        w.StatusVELNA(QString::fromLatin1(c.label));
        EXPECT_EQ(w.stbPanel1->text(), QString::fromUtf16(c.shown)) << c.label << c.operDate;
    }

    // Resizing refreshes it from the operation date.
    db().setOperDate(QStringLiteral("01/02/2006"));
    w.StatusVELNA(QStringLiteral("otra cosa"));
    // The window is still hidden, so Qt holds the resize event back until show(). Processing
    // events afterwards lets the refresh happen before the text is read.
    w.resize(w.width() + 40, w.height());
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.stbPanel1->text(), u"Fecha de Operación VELNA: 01/02/2006");
}

TEST_P(FMainTest, MessagePanelShowsTheSignInLines)
{
    FMain &w = main();
    w.show();
    // The text changes in two places. "A\nB\n" comes back to the caller with CR LF line ends while
    // the text box reports plain line feeds, and a lone trailing CR, as in "A\r", is dropped from
    // both.
    const struct
    {
        const char *in;
        const char *normalised;
        const char *shown;
    } cases[] = {
        {"A\nB\n", "A\r\nB\r\n", "A\nB\n"},
        {"A\r", "A", "A"},
        {"solo", "solo", "solo"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.in);
        // The argument is rewritten in place, so it has to be a named variable, and its new
        // content is checked below along with the panel.
        Inicio::MuestraMensajes(text);
        EXPECT_EQ(text, QString::fromLatin1(c.normalised));
        EXPECT_EQ(w.TMsgs->toPlainText(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(w.FMsgs->isVisible());
        // This asks the window which child it would give the focus to, so the check holds even if
        // the window is not the active one.
        EXPECT_EQ(w.focusWidget(), w.BMsgOk);
    }

    QSignalSpy leidos(&w, &FMain::mensajesLeidos);
    w.BMsgOk->click();
    EXPECT_FALSE(w.FMsgs->isVisible());
    EXPECT_EQ(leidos.count(), 1);
}

// The panel answers the keyboard as a box does: Enter (its default "Ok") or Escape, from the
// button or from the text, once the sign-in's windows have gone and the main window is back,
// also when a window manager handed the window back with no widget focused.
TEST_P(FMainTest, MessagePanelTakesEnterAndEscape)
{
    FMain &w = main();
    w.show();
    QWidget otra; // the sign-in window that had the focus
    otra.show();
    otra.activateWindow();
    // The other window must really be active first, otherwise the first round would not show that
    // the main window gets the focus back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    const struct Case
    {
        const char *caso;
        Qt::Key tecla;
        // Says where the key is sent: to the button, to the text, or to the window itself with no
        // widget focused.
        enum { Boton, Texto, Nada } foco;
    } cases[] = {{"Enter", Qt::Key_Return, Case::Boton},
                 {"keypad Enter", Qt::Key_Enter, Case::Boton},
                 {"Escape", Qt::Key_Escape, Case::Boton},
                 {"Enter in the text", Qt::Key_Return, Case::Texto},
                 {"Enter with no widget focused", Qt::Key_Return, Case::Nada},
                 {"Escape with no widget focused", Qt::Key_Escape, Case::Nada}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // Only the first round has a window to hide. In later rounds this does nothing and the
        // main window is already in front.
        otra.hide();
        QString text = QStringLiteral("Bienvenido");
        Inicio::MuestraMensajes(text);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "the main window is not back in front";
        ASSERT_TRUE(w.BMsgOk->hasFocus());
        QSignalSpy leidos(&w, &FMain::mensajesLeidos);
        QWidget *destino = w.BMsgOk;
        if (c.foco == Case::Texto)
            destino = w.TMsgs;
        if (c.foco == Case::Nada) {
            // With the focus cleared, the key goes to the window itself, so the window has to pass
            // it on to the panel. The assertion makes sure that no widget was left to take it.
            w.BMsgOk->clearFocus();
            ASSERT_EQ(QApplication::focusWidget(), nullptr);
            destino = &w;
        } else {
            destino->setFocus();
        }
        QTest::keyClick(destino, c.tecla);
        EXPECT_FALSE(w.FMsgs->isVisible());
        EXPECT_EQ(leidos.count(), 1);
    }
}

// The window comes back to the front with the panel showing and no widget of its own left
// focused, as a window manager hands it back after the sign-in's windows: the panel's button
// takes the focus, so that the next keystroke answers it.
TEST_P(FMainTest, MessagePanelTakesTheFocusWhenTheWindowComesBack)
{
    FMain &w = main();
    w.show();
    QString text = QStringLiteral("Bienvenido");
    Inicio::MuestraMensajes(text);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The focus is cleared before the other window comes up, so the main window has no remembered
    // child to give it back to on its return.
    w.BMsgOk->clearFocus();
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    otra.hide();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.BMsgOk);
    w.BMsgOk->click();
}

TEST_P(FMainTest, CancelButtonAsksTheRunningWorkToStop)
{
    FMain &w = main();
    // No work is running here: the test covers just the signal, which whoever runs the work has to
    // connect to.
    QSignalSpy pedida(&w, &FMain::cancelacionPedida);
    w.cmdCancelar->click();
    EXPECT_EQ(pedida.count(), 1);
}

TEST_P(FMainTest, ContextMenuKeyAndRightClick)
{
    FMain &w = main();
    // The card connection command and the declaration menu of the menu bar.
    auto *conexion = w.menuBar()->findChild<QAction *>(QStringLiteral("MnuConex"));
    auto *despa = w.menuBar()->findChild<QMenu *>(QStringLiteral("MnuDespa"));
    ASSERT_TRUE(conexion && despa);
    // The command is enabled by hand so that the first key press does not depend on the menu state
    // the window loaded with.
    conexion->setEnabled(true);
    w.show();
    // The card connection stops at the identification, which counts its calls.
    int conectar = 0;
    ::Identificacion::instala([&](QString &, QString &, QString &, QString &, QString &,
                                  QString &, bool &, QWidget *) {
        ++conectar;
        // The card flag has to be set before the identification is reached, since it is read from
        // inside it.
        EXPECT_TRUE(Constantes::gConTarjeta);
        return false;
    });
    // Removes the handler however the test ends. The handler holds a reference to the local
    // counter, so it must not outlive this function.
    struct Restituye
    {
        ~Restituye() { ::Identificacion::instala({}); }
    } restituye;

    // Before sign-in the key starts the card connection.
    QTest::keyClick(&w, Qt::Key_Menu);
    EXPECT_EQ(conectar, 1);
    EXPECT_FALSE(despa->isVisible());

    // Signed in at an office with a name: the key opens the declaration menu.
    Constantes::gAduana = QStringLiteral("001");
    db().setOperDate(QStringLiteral("15/03/2005"));
    QTest::keyClick(&w, Qt::Key_Menu);
    EXPECT_EQ(conectar, 1);
    // The menu can be checked right after the key, which means that it opens without waiting for a
    // choice. It is hidden by hand before the next step.
    EXPECT_TRUE(despa->isVisible());
    despa->hide();

    // The left click is the control: at the same point only the right button may open the menu.
    QTest::mouseClick(w.centralWidget(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(despa->isVisible());
    QTest::mouseClick(w.centralWidget(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(despa->isVisible());
    despa->hide();
}

TEST_P(FMainTest, ExitReleasesTheLocksClosesTheDatabaseAndEnds)
{
    FMain &w = main();
    const QString mine = ZelInfo::GetZelId();
    // Two declarations are held by this installation and just one of them is open, so releasing
    // the open one alone would not pass. The third belongs to another installation and must keep
    // its holder.
    declaration(QStringLiteral("OPEN"), mine);
    declaration(QStringLiteral("OTHER-OF-MINE"), mine);
    declaration(QStringLiteral("SOMEONE-ELSES"), QStringLiteral("ANOTHER"));
    Constantes::gIddtActual = QStringLiteral("OPEN");
    w.show();
    QWidget other;
    other.show();

    EXPECT_EQ(endsWith([&] { w.MnuSalir_Click(); }), 0);

    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(other.isVisible()) << "every other window unloaded";
    EXPECT_FALSE(db().isOpen());
    // The exit closed the database, so it is opened again before the rows can be read. The check
    // that it was closed has to come first.
    ASSERT_TRUE(db().OpenDB(QString()));
    EXPECT_TRUE(holder(QStringLiteral("OPEN")).isNull());
    EXPECT_TRUE(holder(QStringLiteral("OTHER-OF-MINE")).isNull());
    EXPECT_EQ(holder(QStringLiteral("SOMEONE-ELSES")).toText(), u"ANOTHER");
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(FMainTest, TheCloseBoxExitsAndIsNeverRefused)
{
    FMain &w = main();
    const QString mine = ZelInfo::GetZelId();
    declaration(QStringLiteral("OPEN"), mine);
    Constantes::gIddtActual = QStringLiteral("OPEN");
    w.show();

    // Closing the window takes the same way out as the menu command: exit code 0, database closed
    // and the open declaration released.
    EXPECT_EQ(endsWith([&] { w.close(); }), 0);
    EXPECT_FALSE(db().isOpen());
    ASSERT_TRUE(db().OpenDB(QString()));
    EXPECT_TRUE(holder(QStringLiteral("OPEN")).isNull());
}

TEST_P(FMainTest, AFailureOnTheWayOutIsShownAndTheProgramStillEnds)
{
    FMain &w = main();
    w.show();
    Constantes::gIddtActual = QStringLiteral("OPEN");
    // With a declaration open and the connection gone, the exit runs into an error. It must give
    // one message and still hide the window and end with code 0.
    db().Disconnect();
    EXPECT_EQ(endsWith([&] { w.MnuSalir_Click(); }), 0);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR - Error");
}

TEST_P(FMainTest, CaptionFollowsOfficeAndOpenDeclaration)
{
    FMain &w = main();
    // The declaration is added only behind an office, so with no office even an open declaration
    // leaves the bare title. Office 999 has no name, and its caption keeps the space that would
    // precede one.
    const struct
    {
        const char *office;
        const char *declaration;
        const char16_t *caption;
    } cases[] = {
        {"", "", u"ZUR Versión 4.0"},
        {"", "06001IC04000001A", u"ZUR Versión 4.0"},
        {"001", "", u"ZUR Versión 4.0 - 001 ADUANA CAPITAL"},
        {"001", "06001IC04000001A", u"ZUR Versión 4.0 - 001 ADUANA CAPITAL - 06001IC04000001A"},
        {"999", "", u"ZUR Versión 4.0 - 999 "},
    };
    db().setOperDate(QStringLiteral("15/03/2005"));
    for (const auto &c : cases) {
        Constantes::gAduana = QString::fromLatin1(c.office);
        Constantes::gIddtActual = QString::fromLatin1(c.declaration);
        Inicio::ArmaCaption(w);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf16(c.caption));
    }
}

TEST(InicioTest, HabilitaControlSwitchesAControlOrOneTab)
{
    QTabWidget tabs;
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    // An index of 0 or more switches that tab alone and leaves the tab widget enabled. With -1, or
    // with no index, the whole control is switched and the state of each tab is kept.
    Inicio::HabilitaControl(&tabs, false, 2);
    EXPECT_TRUE(tabs.isEnabled());
    EXPECT_TRUE(tabs.isTabEnabled(0));
    EXPECT_TRUE(tabs.isTabEnabled(1));
    EXPECT_FALSE(tabs.isTabEnabled(2));
    Inicio::HabilitaControl(&tabs, false, -1);
    EXPECT_FALSE(tabs.isEnabled());
    EXPECT_FALSE(tabs.isTabEnabled(2));
    Inicio::HabilitaControl(&tabs, true);
    EXPECT_TRUE(tabs.isEnabled());
    EXPECT_FALSE(tabs.isTabEnabled(2)) << "the other tabs are left as they are";

    QLabel field;
    // A control without tabs ignores the index and is switched as a whole.
    Inicio::HabilitaControl(&field, false, 2);
    EXPECT_FALSE(field.isEnabled());
}

} // namespace
