#pragma once

#include "ImpItem.h"

#include <QStringList>

// The settlement grid of sheet 1: row r (0 to 12) holds the item's rate, line type and amount
// at 71 + 6r to 73 + 6r and the general line's concept, line type and amount at 74 + 6r to
// 76 + 6r; 131 to 133 hold the item's totals.
namespace ImpLiquidacion {

// The declaration's general lines at the right of the grid, each recorded in `indice` (emptied
// first) as its concept code padded to 10 characters followed by its concept position. On a provisional
// print (tipoOperacion 0) of a declaration in the invalid state without general lines, the
// sheet has no general budget: `presupGral` turns False and nothing is printed.
bool CargarLiquidaciones(HojaImp &h, QStringList &indice, const QString &iddt,
                         qint16 tipoOperacion, const QString &estado, bool &presupGral);

// The item's lines at the left: with a general budget on the row of the general line of the
// same concept (each general line takes one item line), without one on rows of their own
// with their concept; then "..." on row 9 when they reached it. The totals come first.
bool CargarLiqItem(HojaImp &h, QStringList &indice, const QString &iddt, bool presupGral,
                   const QString &nart);

// The item's totals paid, guaranteed and to collect at 131 to 133.
bool TotalesLiqItem(HojaImp &h, const QString &iddt, const QString &nart);

} // namespace ImpLiquidacion
