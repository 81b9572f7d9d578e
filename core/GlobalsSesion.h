#pragma once

#include <QString>

// The declarant's name of the sign-in, beside the other sign-in values of Globals.h; reset by
// resetGlobals() with them.
namespace Inicio {
extern QString gDescAgente;   // declarant's name of the sign-in
// Two values of the chip card that only the card operations read and write.
extern QString gDatoTarjeta1;
extern QString gDatoTarjeta2;
} // namespace Inicio

namespace Constantes {
extern QString gDescDesp;     // declarant's name of the sign-in; empty when signed out
} // namespace Constantes
