#pragma once

#include <QString>

class CAraCall;

namespace AraCallFnc {

// The item form's answer to a manual liquidation request of the tariff object ("LIQM" or
// "LMAN"): the item's stored concepts, benefits and documents are reloaded into it, the manual
// liquidation window opens on it and, when the user confirms, the item's taxable base is taken
// from the base concept of the liquidation. False when the user cancelled (both requests are
// then cleared), when a reload fails, or after an error, which it shows itself.
bool AbreLiqManualItem(const QString &pTipo, CAraCall &pAra);

} // namespace AraCallFnc
