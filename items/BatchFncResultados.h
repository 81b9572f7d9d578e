#pragma once

#include "Value.h"

#include <QString>
#include <QStringList>

class CAraCall;
class Recordset;

// The results of an item's tariff calculation that are not lists, carried into the item
// tables: the result columns of ART, the position's description (DSC), the item-level
// sub-item row (SBT "0000"), the value suffixes (SVL) and the quotas used (DCP). Every value
// is bound; the writers raise on failure (" - BatchFnc.<procedure>") and run as one unit of
// work inside the caller's transaction when there is one.
namespace BatchFnc {

// Sets the result columns on the ART row the record set is positioned on; the caller saves.
void CopiaResultadosART(const CAraCall &pAra, Recordset &pRs);
// The text in blocks of 250 characters, at most 100; a rest of blanks after the last whole
// block is dropped, and the hundredth block takes whatever is left.
QStringList DivideEnBloques(const QString &pTexto);
// The description lines "00" to "99" of the item.
bool Actualiza_DSC(const CAraCall &pAra);
// The item's row "0000" of SBT, changed in place or added; an EAN code "", "0" or empty is
// stored as Null.
bool Actualiza_SBT_ITEM(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                        const Value &pCodEan);
// The value suffixes of the position last loaded into SUFVAL; False, nothing written, when
// SUFVAL is empty.
bool Actualiza_SVL(const QString &pIddt, const QString &pNart);
// The quotas the budget used replace the declaration's rows of those codes.
bool Actualiza_DCP(const CAraCall &pAra);

} // namespace BatchFnc
