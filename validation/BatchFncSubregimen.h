#pragma once

#include "Decimal.h"

#include <QString>

// Which subregimes take part in an item's cancellations, and with whom.
namespace BatchFnc {

// False for item type "D", and for type "G" when the STR row of the subregime valid at the
// operation date says CSTRCANDDT "N"; True otherwise.
bool ItemCancela(const QString &pTipoItem, const QString &pSubregimen);

// Asks sd_cansal whether pCancela may cancel lines of pCancelado: True when the reply's status
// is exactly "OK". When the request could not be sent, pNroError receives the service layer's
// number (14 no server, 16 no answer); otherwise it is left alone.
bool ValidaSCT_Srv(const QString &pCancela, const QString &pCancelado, qint32 &pNroError);

// The agency code (CSTAORG) of an entry subregime at the date (dd/mm/yyyy); "" when the
// subregime has no valid row or is not an entry one.
QString getOrganismo(const QString &pSubregimen, const QString &pFecha);

// The item's stored cancellation lines (DCN) grouped by file and order number: each group's
// cancelled quantity may not exceed pCantDcl x QIIM / QETI of its first line (equal passes; a
// Null quantity in the group lets it pass). False with the order and file number of the first
// group that does not pass: over its limit (pMotivo empty), or with a QETI of 0, whose limit
// cannot be had (pMotivo says so). The outputs are written only on False.
bool ValidaCantidadesDCN(const QString &pNart, const Decimal &pCantDcl, QString &pOrden,
                         QString &pExpte, QString &pMotivo);

} // namespace BatchFnc
