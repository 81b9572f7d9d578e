#pragma once

#include "CDataBase.h"
#include "FuzzDatabase.h"
#include "FuzzDialogs.h"
#include "FuzzSim.h"
#include "ZelError.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Fuzz {

// One input of a driver whose calls ask the simulator in turns: its first byte picks the call,
// the rest are the replies. Whatever the call stores is undone, so that one input never meets
// another's rows, and what it raises or shows must say something.
template <std::size_t N>
int correEnTurnos(const uint8_t *data, size_t size, const std::function<void()> (&llamadas)[N])
{
    if (size < 1)
        return 0;
    tomaTurnos(data + 1, size - 1);
    Transaction deshecha(database());
    cajas().textos.clear();
    try {
        llamadas[data[0] % N]();
    } catch (const ZelError &e) {
        // A reply that cannot be read may be raised to the caller, which shows it.
        require(!e.description().trimmed().isEmpty(), "a failure says why");
    }
    for (const QString &texto : cajas().textos)
        require(!texto.trimmed().isEmpty(), "a box says something");
    return 0;
}

} // namespace Fuzz
