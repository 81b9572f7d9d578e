#pragma once

#include "Decimal.h"

#include <QString>

class RespuestaCancelacion;

namespace BatchFnc {

// The ordinary check of a cancelled line. pTipo is the kind of the number
// (BCompartido::ValidaDestinacionCancelada): below 0 message 2055; above 0 accepted without
// asking, indicator "X"; 0 asks sd_canc and judges its line: the cancelling rule between the
// subregimes, the state (ETADDT option 6, else 2051), the expiry date extended by the open
// subregime's STAVEN days (2052), the quantity against the available balance (2112). The
// expiry date and available quantity are returned also on a refusal. Accepted: the line's
// position, and the indicator TABON yes when it differs from pPosicionItem (with message
// 2064 + " - " + text 560 as a warning), TABON no otherwise. Messages are shown when pMsg is
// empty or blank, else returned in it. A CUIT of the line other than the open declaration's
// is a warning box, not a refusal.
bool ValidaCancelacion_Srv(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                           QString &pVencimiento, Decimal &pDisponible, const Decimal &pCantidad,
                           const QString &pPosicionItem, QString &pIndicador,
                           QString &pPosicionApu, QString &pMsg, qint16 pTipo);

} // namespace BatchFnc

namespace TercerorsOrg {

// The check of a line of an entry with an intervening agency (sd_canito): a header of the
// open declaration and the item's data, one line; the reply (OK, C1 to C3, and C4 when OK)
// lands in pRespuesta. False with "No existen datos de la declaracion" when the open
// declaration has no header row, or with the service's failure text (shown when pMsg is empty
// or blank).
bool ValidaCancelacionIto(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, RespuestaCancelacion &pRespuesta,
                          const QString &pIddt, const QString &pOrigen, const QString &pProcedencia,
                          const QString &pPosicion, const Decimal &pPrecioUnitario,
                          const QString &pUnidad, const QString &pProcDdt,
                          const Decimal &pCantOri, const Decimal &pCantDcl,
                          const QString &pUnidadEst, const Decimal &pCantEst,
                          const QString &pEstado, const QString &pSufijos, QString &pMsg);

} // namespace TercerorsOrg
