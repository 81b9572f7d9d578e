#pragma once

#include "BatchFncCancelacion.h"
#include "Decimal.h"

#include <QString>

class CCtc;
class QWidget;

namespace BatchFnc {

// Whether the cancellation lines (lstCancel) of the item on the form may stand: the rules in
// their fixed order against the reference tables, the item's certificate and the central
// system. The first refusal is shown in a box; False. Any error on the way (a quantity of a
// line that is not a number, a failing service or read) is False without a message.
// pForm: the item form ("FItem") or the post-shipment one ("FPostItem"); pFecha: the
// reference date dd/mm/yyyy; pPostembarque: the post-shipment form's check of lines;
// pCStaDbk: the own subregime's drawback indicator; pCtc: the item's certificate, whose input
// lines receive the cancelled quantities; pPermiso: on the post-shipment item form, the
// permit's own lines, whose quantities count as available to the item's lines again.
bool ValidaCancelaciones(QWidget &pForm, const QString &pFecha, const QString &pPosicion,
                         const QString &pUnidad, const Decimal &pCantidad, bool pPostembarque,
                         const QString &pCStaDbk, CCtc &pCtc, const QString &pTipoItem,
                         const CancelacionesDelPermiso &pPermiso = {});

} // namespace BatchFnc

namespace BatchFnc {

// The same rules over the item's stored lines (DCN) in the total validation run, without a
// form or a box: the operation date is the reference date, every line goes through the rules on
// every run, and a line that got through them is stamped (state TIPECA option 1, the operation
// date) even when a later line fails. Drawback lines go to sd_dbk in one request; each accepted
// reply line has its DBK and TDB rows written anew, each refused one is a line of the run's log
// under pNart. False with the failing rule's message in pMsg.
bool ValidaCancelacionesBatch(const QString &pNart, const QString &pSubregimen,
                              const Decimal &pCantidad, const QString &pPosicion,
                              const QString &pUnidad, const QString &pCStaDbk,
                              const QString &pTipoItem, CCtc &pCtc, QString &pMsg);

} // namespace BatchFnc
