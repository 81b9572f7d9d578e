/*
 * Checks the main menu as it is built, on a bare menu bar with no window, database or menu state
 * behind it. Each test gets its own bar from MainMenu::Construye and looks entries up by object
 * name. The built tree is compared with MainMenu::Arbol(), and captions, shortcuts and entries
 * that start disabled with lists written out here. The last test cross-checks the tree against the
 * rows of MenuStates::Tabla(), since the two are joined by nothing but the spelling of the names.
 */
#include "MainMenu.h"

#include "MenuStates.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MainMenuTest : public ::testing::Test
{
protected:
    // No state is entered after building, so the enabled flags the tests read are the ones
    // Construye leaves.
    void SetUp() override { MainMenu::Construye(m_bar); }

    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(m_bar, QString::fromLatin1(nombre));
    }

    // The names under the bar in the order a user meets them, with their depth.
    QList<std::pair<QString, int>> recorrido()
    {
        QList<std::pair<QString, int>> visto;
        // A depth-first walk: an entry is recorded before the entries of its own menu, one level
        // deeper. "mnuDeReversos" comes out at level 3, below Auxiliar (0), Otros (1) and
        // Impresión (2). It is a std::function because the lambda calls itself through the
        // captured name.
        std::function<void(const QList<QAction *> &, int)> baja =
            [&](const QList<QAction *> &acciones, int nivel) {
                for (QAction *a : acciones) {
                    visto.append({a->objectName(), nivel});
                    if (a->menu())
                        baja(a->menu()->actions(), nivel + 1);
                }
            };
        baja(m_bar.actions(), 0);
        return visto;
    }

    // A widget, so a QApplication must exist before the fixture is constructed.
    QMenuBar m_bar;
};

TEST_F(MainMenuTest, EveryEntrySitsUnderItsMenuInOrder)
{
    QList<std::pair<QString, int>> esperado;
    for (const auto &e : MainMenu::Arbol())
        esperado.append({QString::fromLatin1(e.nombre), e.nivel});
    // Compares names, order and depth at once, so a missing, extra, moved or wrongly nested entry
    // fails here.
    EXPECT_EQ(recorrido(), esperado);

    QStringList barra;
    for (QAction *a : m_bar.actions())
        barra << a->text();
    // The accented literals are read as UTF-8 by QString, so this source must stay in that
    // encoding.
    EXPECT_EQ(barra, (QStringList{"&Acciones", "&Destinación", "&Consultas", "&Certificado",
                                  "&Recaudación", "&Versión", "A&uxiliar"}));
    // "&Versión" is a command of the bar itself.
    EXPECT_EQ(accion("MnuVersion")->menu(), nullptr);
    // Deepest entry: Auxiliar, Otros, Impresión, De Reversos.
    QMenu *impresion = MainMenu::Menu(m_bar, QStringLiteral("mnuOtrosImpresion"));
    // Fatal, because the pointer is dereferenced just below.
    ASSERT_TRUE(impresion);
    EXPECT_TRUE(impresion->actions().contains(accion("mnuDeReversos")));
    EXPECT_TRUE(MainMenu::Menu(m_bar, QStringLiteral("MnuOtros"))
                    ->actions()
                    .contains(impresion->menuAction()));
    // The pop-up menu of the window is this one.
    ASSERT_TRUE(MainMenu::Menu(m_bar, QStringLiteral("MnuDespa")));
    EXPECT_EQ(MainMenu::Menu(m_bar, QStringLiteral("MnuDespa"))->title(), "&Destinación");
}

TEST_F(MainMenuTest, ShortcutsAreTheOnesPromisedAndNoOthers)
{
    const struct
    {
        const char *nombre;
        QKeySequence atajo;
    } cases[] = {
        {"MnuConex", Qt::Key_F2},
        {"MnuDescon", Qt::SHIFT | Qt::Key_F2},
        {"MnuSalir", Qt::CTRL | Qt::Key_X},
        {"MnuIng", Qt::Key_F3},
        {"mnuModif", Qt::Key_F4},
        {"mnuSuprimir", Qt::Key_F5},
        {"MnuTerminar", Qt::Key_F6},
        {"MnuIngBr", Qt::SHIFT | Qt::Key_F3},
        {"MnuIngItem", Qt::Key_F7},
        {"MnuModItem", Qt::Key_F8},
        {"MnuSupItem", Qt::Key_F9},
        {"MnuValItem", Qt::Key_F11},
        {"MnuBultos", Qt::Key_F12},
        {"MnuPresupGen", Qt::CTRL | Qt::Key_G},
        {"MnuImpProv", Qt::CTRL | Qt::Key_I},
        {"MnuReimp", Qt::CTRL | Qt::Key_R},
        {"menuPostEmbarque", Qt::CTRL | Qt::Key_P},
        {"MnuGuardaDecMod", Qt::CTRL | Qt::Key_H},
        {"mnuRecDec", Qt::CTRL | Qt::Key_F},
        {"MnuBorrarDec", Qt::CTRL | Qt::Key_B},
        {"MnuOfic", Qt::CTRL | Qt::Key_O},
    };
    QStringList conAtajo;
    for (const auto &c : cases) {
        // Fatal, so that a name missing from the tree ends the test with its name instead of a
        // null dereference on the next line.
        ASSERT_TRUE(accion(c.nombre)) << c.nombre;
        EXPECT_EQ(accion(c.nombre)->shortcut(), c.atajo) << c.nombre;
        conAtajo << QString::fromLatin1(c.nombre);
    }
    // The search is recursive and takes in the actions of every submenu. A shortcut added to the
    // menu must therefore be added to the cases above, or it is reported here.
    for (QAction *a : m_bar.findChildren<QAction *>()) {
        if (!conAtajo.contains(a->objectName())) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        }
    }
}

TEST_F(MainMenuTest, EntriesNoStateEnablesAreDisabledInTheDesign)
{
    const struct
    {
        const char *nombre;
        const char *caption;
    } cases[] = {
        {"mnuConvLAPI", "&Conversión a Nivel Carátula/Item"},
        {"mnuTrans", "&Transferencia de declaracion al Centralizador"},
        {"mnuMsgs", "Mensajes al Declarante"},
        {"mnuCodProd", "Codigo de Producto"},
        {"mnuConsCupos", "Cupos"},
        {"mnuResCup", "Reserva de cupos"},
        {"mnuIntPrev", "Intervención previa"},
        {"mnuCtc", "&Certificado"},
        {"mnuRegCtc", "&Registro Certificado de tipificacion"},
        {"MnuIngCtc", "&Ingresar"},
        {"MnuModCtc", "&Modificar"},
        {"MnuSupCtc", "&Suprimir"},
        {"MnuConCtc", "&Consulta Certificado de tipificacion"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(accion(c.nombre)) << c.nombre;
        EXPECT_EQ(accion(c.nombre)->text(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(accion(c.nombre)->isEnabled()) << c.nombre;
        // Both halves matter: the entry starts disabled, and it has no row through which entering
        // a state could switch it on.
        EXPECT_FALSE(MenuStates::Celda(QString::fromLatin1(c.nombre), MenuStates::Estado::Conexion))
            << c.nombre << " has a row in the state table";
    }
    EXPECT_TRUE(accion("mnuInterGenArchivos")->isCheckable());
}

// The three lists name the same entries: a misspelt name would leave an entry out of every
// state, or keep a command available that is not.
TEST_F(MainMenuTest, StateTableAndAvailabilityListNameEntriesOfTheTree)
{
    QStringList conFila;
    for (const auto &f : MenuStates::Tabla()) {
        // Not fatal, so one run reports every misspelt row.
        EXPECT_TRUE(accion(f.nombre)) << "state table: " << f.nombre;
        conFila << QString::fromLatin1(f.nombre);
    }
    for (int i = 0; i < MainMenu::Arbol().size(); ++i) {
        const auto &e = MainMenu::Arbol()[i];
        // The opposite direction: an entry with a caption that is not marked deshabilitada needs a
        // row. Entries without a caption and those disabled by design are passed over.
        if (e.caption && !e.deshabilitada) {
            EXPECT_TRUE(conFila.contains(QLatin1String(e.nombre))) << "no state row: " << e.nombre;
        }
    }
}

} // namespace
