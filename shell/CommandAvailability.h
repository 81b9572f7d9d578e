#pragma once

#include <QList>
#include <QString>

// The one list of menu commands whose windows are not built yet. Such an entry stays disabled
// whatever the menu state says; the work that builds its window connects the command and
// takes it off this list. The README names the same commands.
namespace CommandAvailability {

struct Pendiente
{
    const char *nombre; // the menu entry
    const char *falta;  // what it waits for
};

const QList<Pendiente> &Pendientes();

// False for an entry of the list (unless set aside).
bool Disponible(const QString &nombre);

// While one exists every command counts as available: the tests of the menu-state table see
// the table itself.
class SetAside
{
public:
    SetAside();
    ~SetAside();
    SetAside(const SetAside &) = delete;
    SetAside &operator=(const SetAside &) = delete;
};

} // namespace CommandAvailability
