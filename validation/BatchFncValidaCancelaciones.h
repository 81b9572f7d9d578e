#pragma once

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
// lines receive the cancelled quantities.
bool ValidaCancelaciones(QWidget &pForm, const QString &pFecha, const QString &pPosicion,
                         const QString &pUnidad, const Decimal &pCantidad, bool pPostembarque,
                         const QString &pCStaDbk, CCtc &pCtc, const QString &pTipoItem);

} // namespace BatchFnc
