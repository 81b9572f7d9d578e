#pragma once

#include "Value.h"

#include <QString>

// What the retrieval of officialized declarations offers the forms that take a declaration
// number (the pending-settlement picker, the reprint) and the readers of reply grids.
namespace Reimpresion {

// A typed declaration number: 16 characters (message 7031), its check letter (402) and the
// signed-in office in characters 3 to 5 (9106, titled "Reimpresión de Declaraciones").
// Each failure is shown; True when the number passed.
bool ValidaIddtext(const QString &pIddtext);

// A reply cell for a date column: the date of a dd/mm/yyyy text, Null when the cell is empty
// or no such date.
Value FechaONull(const QString &pTexto);
// A reply cell for an amount column, "." the decimal point: Null when empty or no number.
Value DecimalONull(const QString &pTexto);

} // namespace Reimpresion
