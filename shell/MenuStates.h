#pragma once

#include <QList>
#include <QString>

#include <optional>

class QObject;

// Which entries of the main menu are enabled in each of the five states. Each state switches
// every entry off and then on those of its column, evaluating the conditions at that moment,
// so a state never depends on the one before. Entries of the list of commands not yet
// available stay off. Nothing here is trapped: a failed look-up leaves the entries enabled
// before it and reaches the caller.
namespace MenuStates {

enum class Estado { Apagado, SinConexion, Conexion, Declaracion, Oficializar };

// One row of the table: the entry and its cell in each state, in the order of Estado:
// '-' off, '+' on, or the letter of a condition:
//   a  signed in with the chip card
//   b  the signed-in office offers the load notice (its BUR row valid at the operation date)
//   c  the agent type is the free-zone one (option 13 of PTR "TYPAGR")
//   d  the agent type is not the free-zone one
//   e  the open declaration's subregime carries gross-income data
//   f  the open declaration has items
//   g  one of its items has both state columns invalid
//   h  the card type is not "E" (authorised person)
//   i  on, and the check mark follows the setting "GenInter"
struct Fila
{
    const char *nombre;
    const char *celdas;
};

const QList<Fila> &Tabla();

// The cell of an entry in a state; nullopt for an entry no state enables.
std::optional<char> Celda(const QString &nombre, Estado estado);

// All off but "&Salir"; separators are never touched, nor check marks.
void Deshabilita(QObject &menus);
// The state: all off, then the entries of its column.
void Habilita(QObject &menus, Estado estado);
// The interface submenu of the connected state, with the check mark of its file writing.
void HabilitaInterfaz(QObject &menus);

} // namespace MenuStates
