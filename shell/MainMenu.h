#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The menu tree of the main window: every menu and entry with its caption, access key,
// shortcut and name. Each entry is a QAction whose objectName is the entry's name; a submenu
// is a QMenu carrying the name too, and so does its menu action. Which entries are enabled is
// the menu states' business; the commands are connected by the main window.
namespace MainMenu {

struct Entrada
{
    const char *nombre;
    const char *caption; // nullptr for a separator
    int nivel;           // 0 on the menu bar, 1 in its menu, 2 in a submenu...
    const char *atajo;   // QKeySequence text, nullptr for none
    bool deshabilitada;  // disabled in the design; no state enables it
};

// The tree in order, each entry followed by its children.
const QList<Entrada> &Arbol();

// True when the entry has a submenu (its next entry is one level deeper).
bool EsSubmenu(int indice);

// Builds the tree onto the menu bar.
void Construye(QMenuBar &bar);

// The entry of that name under the object (the menu bar, the main window); nullptr when none.
QAction *Accion(const QObject &raiz, const QString &nombre);
// The menu of a submenu entry; nullptr when none.
QMenu *Menu(const QObject &raiz, const QString &nombre);

} // namespace MainMenu
