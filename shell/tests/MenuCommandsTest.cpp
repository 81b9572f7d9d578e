#include "DbTest.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuTestSupport.h"
#include "MenuFnc.h"
#include "ShellTest.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "ZelInfo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using MenuStates::Estado;

const QString Abierta = QStringLiteral("05001IC04000001K");
const QString OtraMia = QStringLiteral("05001IC04000002L");

// The main window on the screen, signed in at office 001 with a declaration of items that
// satisfy every condition of the menu states.
class MenuCommandsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        FMain &w = FMain::Carga(); // hosts the component that knows the installation
        Constantes::gSi = QStringLiteral("S");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("X");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gConTarjeta = true;
        Inicio::gTipoTarjeta = QStringLiteral("T");
        db().setOperDate(QStringLiteral("15/03/2005"));
        db().Execute(QStringLiteral("UPDATE BUR SET CBURAVC = 'S' WHERE CBUR = '001'"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAINGBT) VALUES "
                                    "('IC04', '2000-01-01 00:00:00', '2100-01-01 00:00:00', 'S')"));
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, CARTETA, CARTSTUDEV) VALUES "
                                    "(?, '0001', 'X', 'X')"),
                     {Abierta});
        const QString mia = ZelInfo::GetZelId();
        for (const QString &id : {Abierta, OtraMia})
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTZELID) "
                                        "VALUES (?, ?, ?)"),
                         {id, id, mia});

        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    FMain &w() { return FMain::Carga(); }

    QAction *accion(const char *nombre)
    {
        QAction *a = MainMenu::Accion(*w().menuBar(), QString::fromLatin1(nombre));
        EXPECT_TRUE(a) << nombre;
        return a;
    }

    void entra(Estado estado)
    {
        entraEstado(estado);
    }

    // The declaration open, as the declaration picker leaves it.
    void abre()
    {
        Constantes::gIddtActual = Abierta;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gPacOri = QStringLiteral("S");
        entra(Estado::Declaracion);
    }

    Value holder(const QString &id)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTZELID FROM DDT WHERE IDDT = ?"), {id}, rs);
        return rs.value(0);
    }

    // A click on an entry of an open menu.
    void clickIn(QMenu *menu, QAction *entry)
    {
        ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    std::optional<ShellScope> m_scope;
};
ZEL_DB_TEST_SUITE(MenuCommandsTest);

TEST_P(MenuCommandsTest, EveryShortcutReachesItsEntry)
{
    // The exit would end the test program, connecting or disconnecting would leave the state
    // each case sets, the header form would wait for its user, and the item commands open a
    // modal form, as do the packages command, the provisional print, the reprint and the
    // models, the gross income and the post-shipment form; here only that their keys reach them.
    for (const char *nombre : {"MnuSalir", "MnuConex", "MnuDescon", "MnuIng", "mnuModif",
                               "mnuSuprimir", "MnuIngItem", "MnuModItem", "MnuSupItem",
                               "MnuBultos", "MnuValItem", "MnuPresupGen", "MnuImpProv", "MnuOfic",
                               "MnuReimp", "menuPostEmbarque", "MnuGuardaDecMod", "mnuRecDec",
                               "MnuBorrarDec", "MnuIngBr"})
        QObject::disconnect(accion(nombre), &QAction::triggered, &w(), nullptr);
    abre();
    const struct
    {
        const char *nombre;
        QKeyCombination tecla;
        Estado estado; // one where the entry is on
    } cases[] = {
        {"MnuConex", Qt::Key_F2, Estado::SinConexion},
        {"MnuDescon", Qt::SHIFT | Qt::Key_F2, Estado::Conexion},
        {"MnuSalir", Qt::CTRL | Qt::Key_X, Estado::Apagado},
        {"MnuIng", Qt::Key_F3, Estado::Conexion},
        {"mnuModif", Qt::Key_F4, Estado::Declaracion},
        {"mnuSuprimir", Qt::Key_F5, Estado::Conexion},
        {"MnuIngBr", Qt::SHIFT | Qt::Key_F3, Estado::Declaracion},
        {"MnuIngItem", Qt::Key_F7, Estado::Declaracion},
        {"MnuModItem", Qt::Key_F8, Estado::Oficializar},
        {"MnuSupItem", Qt::Key_F9, Estado::Declaracion},
        {"MnuValItem", Qt::Key_F11, Estado::Declaracion},
        {"MnuBultos", Qt::Key_F12, Estado::Oficializar},
        {"MnuPresupGen", Qt::CTRL | Qt::Key_G, Estado::Declaracion},
        {"MnuImpProv", Qt::CTRL | Qt::Key_I, Estado::Oficializar},
        {"MnuReimp", Qt::CTRL | Qt::Key_R, Estado::Conexion},
        {"menuPostEmbarque", Qt::CTRL | Qt::Key_P, Estado::Conexion},
        {"MnuGuardaDecMod", Qt::CTRL | Qt::Key_H, Estado::Oficializar},
        {"mnuRecDec", Qt::CTRL | Qt::Key_F, Estado::Conexion},
        {"MnuBorrarDec", Qt::CTRL | Qt::Key_B, Estado::Declaracion},
        {"MnuOfic", Qt::CTRL | Qt::Key_O, Estado::Oficializar},
        // Last: it closes the declaration.
        {"MnuTerminar", Qt::Key_F6, Estado::Declaracion},
    };
    for (const auto &c : cases) {
        entra(c.estado);
        QSignalSpy triggered(accion(c.nombre), &QAction::triggered);
        QTest::keyClick(&w(), c.tecla.key(), c.tecla.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << c.nombre;
    }
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty()) << "F6 ran its command";
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(MenuCommandsTest, EntriesSwitchedOffAnswerNeitherKeyNorPopUp)
{
    QObject::disconnect(accion("MnuSalir"), &QAction::triggered, &w(), nullptr);
    QSignalSpy terminar(accion("MnuTerminar"), &QAction::triggered);
    QSignalSpy salir(accion("MnuSalir"), &QAction::triggered);

    abre();
    entra(Estado::Apagado);
    QTest::keyClick(&w(), Qt::Key_F6);
    EXPECT_EQ(terminar.count(), 0);
    EXPECT_EQ(Constantes::gIddtActual, Abierta);
    // All off: the exit is the one key that works.
    QTest::keyClick(&w(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(salir.count(), 1);

    entra(Estado::Conexion);
    QTest::keyClick(&w(), Qt::Key_F6);
    EXPECT_EQ(terminar.count(), 0);

    // The pop-up shows the same entries in the same state.
    Constantes::gIddtActual = Abierta;
    QTest::mouseClick(w().centralWidget(), Qt::RightButton, {}, QPoint(60, 60));
    QMenu *despa = MainMenu::Menu(*w().menuBar(), QStringLiteral("MnuDespa"));
    clickIn(despa, accion("MnuTerminar"));
    EXPECT_EQ(terminar.count(), 0);
    EXPECT_EQ(Constantes::gIddtActual, Abierta);
    despa->hide();
}

TEST_P(MenuCommandsTest, CloseTheDeclarationFromEveryWayIn)
{
    const struct
    {
        const char *way;
        std::function<void()> act;
    } ways[] = {
        {"F6", [this] { QTest::keyClick(&w(), Qt::Key_F6); }},
        {"the menu bar",
         [this] {
             QMenuBar *bar = w().menuBar();
             QMenu *despa = MainMenu::Menu(*bar, QStringLiteral("MnuDespa"));
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->actionGeometry(despa->menuAction()).center());
             clickIn(despa, accion("MnuTerminar"));
         }},
        {"the pop-up of a right click",
         [this] {
             QTest::mouseClick(w().centralWidget(), Qt::RightButton, {}, QPoint(60, 60));
             clickIn(MainMenu::Menu(*w().menuBar(), QStringLiteral("MnuDespa")),
                     accion("MnuTerminar"));
         }},
        {"the pop-up of the context-menu key",
         [this] {
             QTest::keyClick(&w(), Qt::Key_Menu);
             clickIn(MainMenu::Menu(*w().menuBar(), QStringLiteral("MnuDespa")),
                     accion("MnuTerminar"));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTZELID = ?"), {ZelInfo::GetZelId()});
        abre();
        w().setWindowTitle(QStringLiteral("-"));
        w().stbPanel1->setText(QStringLiteral("-"));

        way.act();

        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
        EXPECT_TRUE(Constantes::gIstaActual.isEmpty());
        EXPECT_EQ(Constantes::gPacOri, u"N");
        EXPECT_TRUE(holder(Abierta).isNull()) << "its lock released";
        EXPECT_EQ(holder(OtraMia).toText(), ZelInfo::GetZelId()) << "no other lock";
        // The connected state, with the operation date on the status bar.
        EXPECT_FALSE(accion("MnuTerminar")->isEnabled());
        EXPECT_FALSE(accion("MnuItem")->isEnabled());
        EXPECT_TRUE(accion("MnuDespa")->isEnabled());
        EXPECT_EQ(w().stbPanel1->text(), u"Fecha de Operación VELNA: 15/03/2005");
        EXPECT_EQ(w().windowTitle(), u"ZUR Versión 4.0 - 001 ADUANA CAPITAL");
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(MenuCommandsTest, AnErrorOfACommandIsShownAndGoesNoFurther)
{
    abre();
    db().Execute(QStringLiteral("DROP TABLE BUR"));
    QTest::keyClick(&w(), Qt::Key_F6);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = m_dialogs->messages()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error: "))) << box.text.toStdString();
    EXPECT_EQ(box.title, u"ZUR - Error");
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
    // The command stopped at the failed step: the declaration is still open.
    EXPECT_EQ(Constantes::gIddtActual, Abierta);
    EXPECT_EQ(holder(Abierta).toText(), ZelInfo::GetZelId());
    // ... and its menus stay usable, this command among them.
    for (const char *nombre : {"MnuTerminar", "MnuItem", "MnuDespa"})
        EXPECT_TRUE(accion(nombre)->isEnabled()) << nombre;
}

// A menu opened from the bar by its letter takes the letter of one of its entries, with Alt held
// as for the bar or alone, for that entry, also where a menu of the bar has the same letter
// ("&Declaraciones Oficializadas" and "&Destinación") or none has it ("Presupuesto &General").
TEST_P(MenuCommandsTest, AnEntrysLetterInAMenuOpenedFromTheBarRunsTheEntry)
{
    const struct
    {
        const char *menu;
        Qt::Key letraMenu;
        const char *entrada;
        Qt::Key letra;
        Qt::KeyboardModifiers mods;
        Estado estado;
    } casos[] = {
        {"MnuDespa", Qt::Key_D, "MnuPresupGen", Qt::Key_G, Qt::AltModifier, Estado::Declaracion},
        {"MnuDespa", Qt::Key_D, "MnuPresupGen", Qt::Key_G, Qt::NoModifier, Estado::Declaracion},
        {"mnuCons", Qt::Key_C, "MnuDecOfic", Qt::Key_D, Qt::AltModifier, Estado::Declaracion},
        {"mnuCons", Qt::Key_C, "MnuDecOfic", Qt::Key_D, Qt::NoModifier, Estado::Declaracion},
        {"MnuDespa", Qt::Key_D, "MnuReimp", Qt::Key_R, Qt::AltModifier, Estado::Conexion},
        {"MnuDespa", Qt::Key_D, "mnuAvisoCarga", Qt::Key_A, Qt::AltModifier, Estado::Conexion},
    };
    abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + (c.mods ? " with Alt" : " alone"));
        // Only that the key reaches the entry: its command would open its window.
        QObject::disconnect(accion(c.entrada), &QAction::triggered, &w(), nullptr);
        entra(c.estado);
        ASSERT_TRUE(accion(c.entrada)->isEnabled());
        QMenu *menu = MainMenu::Menu(*w().menuBar(), QString::fromLatin1(c.menu));
        // "&Consultas" and "&Certificado" share Alt+C, which the bar hands to each in turn.
        for (int vez = 0; vez < 2 && QApplication::activePopupWidget() != menu; ++vez) {
            if (QWidget *otro = QApplication::activePopupWidget())
                QTest::keyClick(otro, Qt::Key_Escape);
            altConLetra(c.letraMenu);
        }
        ASSERT_EQ(QApplication::activePopupWidget(), menu) << "the menu did not open";
        QSignalSpy elegida(accion(c.entrada), &QAction::triggered);
        if (c.mods & Qt::AltModifier)
            altConLetra(c.letra);
        else
            QTest::keyClick(menu, c.letra);
        QCoreApplication::processEvents();
        EXPECT_EQ(elegida.count(), 1);
        const auto *abierto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_EQ(abierto, nullptr) << "still open: " << abierto->title().toStdString();
        while (QWidget *otro = QApplication::activePopupWidget())
            QTest::keyClick(otro, Qt::Key_Escape);
        QTest::keyClick(w().menuBar(), Qt::Key_Escape);
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(MenuCommandsTest, VersionOnTheMenuBarShowsTheAboutBox)
{
    Constantes::gVersion = QStringLiteral("40.0");
    entra(Estado::SinConexion);
    QString shown;
    QWidget *owner = nullptr;
    const WhenModal watch([&](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("lblVersion")))
            shown = label->text();
        owner = modal->parentWidget();
        modal->close();
    });
    QMenuBar *bar = w().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(accion("MnuVersion")).center());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("ZUR Versión 4.0\r\n"))) << shown.toStdString();
    EXPECT_EQ(owner, &w());
}

} // namespace

namespace {

// Ctrl+G: without the PAC/origin step only its message; with it, the checks of the open
// declaration run first (its item is not valid: 1100) and the declaration-open menus come back.
TEST_P(MenuCommandsTest, TheGeneralBudgetStartsWithItsChecks)
{
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (1100, 'Items sin "
                                "validar'), (1102, 'Información general sin validar')"));
    db().Execute(QStringLiteral("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN) VALUES ('IC04', "
                                "'2000-01-01 00:00:00', '2100-01-01 00:00:00')"));
    db().Execute(QStringLiteral("UPDATE DDT SET ISTA = 'IC04', CDDTSTUSGG = 'V'"));
    abre();
    Constantes::gPacOri = QStringLiteral("N");
    QTest::keyClick(&w(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Debe ingresar datos de Certificacion Pac / Origen ");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Zel Velna");
    EXPECT_TRUE(accion("MnuPresupGen")->isEnabled()) << "the menus are unchanged";

    m_dialogs->clear();
    Constantes::gPacOri = QStringLiteral("S");
    QTest::keyClick(&w(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"1100 - Items sin validar");
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Informático VELNA");
    EXPECT_TRUE(accion("MnuPresupGen")->isEnabled()) << "back to the declaration-open state";
    EXPECT_FALSE(accion("MnuOfic")->isEnabled());
}

} // namespace
