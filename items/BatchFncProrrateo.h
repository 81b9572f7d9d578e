#pragma once

#include "Decimal.h"

#include <QString>

class CAraCall;

namespace BatchFnc {

// Spreads the declaration's insurance and freight (held by the tariff object)
// over an item in proportion to its FOB; the last item of the declaration takes
// what the others left when the FOB values add up to the declaration's. Sets
// the adjustments from the declaration's ratios and the unit price from FOB and
// quantity. A value the rules do not reach keeps what was given. A declaration
// FOB of 0 gives the shares 0. Errors reach the caller.
void ProrrateaMontosItem(const CAraCall &pAra, const Decimal &pFob,
                         Decimal &pSeguro, Decimal &pFlete, Decimal &pAjuInc,
                         Decimal &pAjuDed, Decimal &pPrecioUnitario,
                         const Decimal &pCantidad, const QString &pNartext);

} // namespace BatchFnc
