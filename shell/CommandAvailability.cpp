#include "CommandAvailability.h"

namespace CommandAvailability {

namespace {

int setAside = 0;

// clang-format off
const QList<Pendiente> pendientes = {
    {"MnuIngBr", "gross-income window"},
    {"mnuPreDdt", "free-zone presentation"},
    {"mnuAnuDdt", "free-zone annulment"},
    {"mnuConvLAPI2", "licence conversion window"},
    {"mnuIngDbk", "drawback window"},
    {"mnuAvisoCarga", "load-notice window"},
    {"mnuHistorico", "free-zone queries"},
    {"mnuPorDeposito", "free-zone queries"},
    {"mnuPorPosicion", "free-zone queries"},
    {"mnuIngresar", "cash guarantee window"},
    {"mnuModificar", "cash guarantee window"},
    {"mnuBorrar", "cash guarantee window"},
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
