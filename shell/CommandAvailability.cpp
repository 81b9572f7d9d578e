/*
 * Looks a menu entry up by exact name in a fixed list; a listed one counts as unavailable unless a
 * SetAside object exists.
 */
#include "CommandAvailability.h"

namespace CommandAvailability {

namespace {

// Counts living SetAside objects, so nested ones work.
int setAside = 0;

// clang-format off
const QList<Pendiente> pendientes = {
};
// clang-format on

} // namespace

const QList<Pendiente> &Pendientes()
{
    return pendientes;
}

bool Disponible(const QString &nombre)
{
    if (setAside > 0)
        return true;
    for (const Pendiente &p : pendientes)
        if (nombre == QLatin1String(p.nombre))
            return false;
    return true;
}

SetAside::SetAside()
{
    ++setAside;
}

SetAside::~SetAside()
{
    --setAside;
}

} // namespace CommandAvailability
