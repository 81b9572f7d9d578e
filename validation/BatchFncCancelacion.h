#pragma once

#include "Decimal.h"

#include <QString>

namespace BatchFnc {

// The ordinary check of a cancelled line. pTipo is the kind of the number
// (BCompartido::ValidaDestinacionCancelada): below 0 message 2055. Above 0 (a number of the
// earlier system) the indicator is "X" and nothing is asked: a 16-character number ending in a
// digit must be cancellable by the open subregime, and a free-zone open subregime refuses it
// with 2055. 0 asks sd_canc and judges its row 1: the importer/exporter CUIT (a warning box
// only), the cancelling rule between the subregimes, the state (ETADDT option 6, else 2051),
// the due date extended by the open subregime's STAVEN days (2052), the balance that the
// TABON code selects against the quantity (2112), the deposit of a free-zone kind 2 subregime
// (9084). The due date and the balance are returned as far as the check got. Accepted: the
// cancelled line's position, and the indicator TABON yes with text 560 + " - " + message 2064
// in pMsg when it differs from pPosicionItem, TABON no otherwise. A refusal is message
// "ERR"'s text, 15 for "!OK", or a numbered one: shown when pMsg is empty or blank, else
// returned in it. pMsg is the service call's error text: "0" keeps the call silent.
bool ValidaCancelacion_Srv(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                           QString &pVencimiento, Decimal &pDisponible, const Decimal &pCantidad,
                           const QString &pPosicionItem, QString &pIndicador,
                           QString &pPosicionApu, QString &pMsg, qint16 pTipo);

// The same check for a line of a post-shipment item: the permit's own quantity on the line
// (pCantPermiso) adds to the central balance; no due-date test; a number of the earlier
// system is only refused under a free-zone open subregime (2055). Every refusal and the
// position warning come back in pMsg; only the CUIT warning is shown.
bool ValidaCancelacionPost_Srv(const QString &pIddApu, const QString &pNartApu,
                               const QString &pIsbtApu, QString &pVencimiento,
                               Decimal &pDisponible, const Decimal &pCantidad,
                               const QString &pPosicionItem, QString &pIndicador,
                               QString &pPosicionApu, QString &pMsg, qint16 pTipo,
                               const Decimal &pCantPermiso);

} // namespace BatchFnc
