#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

namespace BatchFnc {

// An item or sub-item number without its leading zeros ("0007" is "7"), as the central check
// takes it and as the lists and the stored rows are compared; a text that is no number, trimmed.
QString ItemSinCeros(const QString &texto);

// The cancellation lines of a post-shipment permit as they were when it was loaded (the
// permit form's record set) and the permit's item being corrected. What the permit itself
// cancelled on a line is available to that line again, whether or not the line is still in the
// item's list: a line taken off and typed back gets it as one taken back does.
struct CancelacionesDelPermiso
{
    Recordset *lineas = nullptr; // null: a permit that cancelled nothing
    QString iddt;
    QString nart;

    // QDCNAPU of the permit's line of its item for that cancelled declaration, item and
    // sub-item (the numbers compared without their leading zeros); 0 when it has none. The
    // record set is left unfiltered.
    Decimal cantidad(const QString &pIddtApu, const QString &pNartApu,
                     const QString &pNsbtApu) const;
};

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

// The same check for a line of a post-shipment item: what the permit itself cancelled on the
// line (pPermiso) adds to the central balance; no due-date test; a number of the earlier
// system is only refused under a free-zone open subregime (2055). Every refusal and the
// position warning come back in pMsg; only the CUIT warning is shown.
bool ValidaCancelacionPost_Srv(const QString &pIddApu, const QString &pNartApu,
                               const QString &pIsbtApu, QString &pVencimiento,
                               Decimal &pDisponible, const Decimal &pCantidad,
                               const QString &pPosicionItem, QString &pIndicador,
                               QString &pPosicionApu, QString &pMsg, qint16 pTipo,
                               const CancelacionesDelPermiso &pPermiso);

} // namespace BatchFnc
