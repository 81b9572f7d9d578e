#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QString>

class Recordset;

// The SQL of the post-shipment item form: the item's row, its verified quantity, its
// sub-items, its state and the declaration's FOB total.
namespace PostItemDb {

// The first item of the declaration whose NARTEXT is above the key (the first item for an
// empty key), in NARTEXT order; False when there is none.
bool SiguienteItem(const QString &pIddt, const QString &pClave, Recordset &pRs);
// The item's row by NART (updatable when asked).
bool LeeItem(const QString &pIddt, const QString &pNart, Recordset &pRs, bool pActualizable = false);
// The item's row by NARTEXT, updatable.
bool LeeItemPorNumero(const QString &pIddt, const QString &pNartext, Recordset &pRs);
// The verified quantity of a red-channel item; nullopt-like: False when no ARL row.
bool LeeCantidadVerificada(const QString &pIddt, const QString &pNart, Decimal &pNarlreal);
// SUM(MSBTFOB) of the item's sub-items; 0 when none.
Decimal SumaFobSubItems(const QString &pIddt, const QString &pNart);
// The item's sub-items (ISBT '0000' holds item data and is left out), in ISBT order.
bool LeeSubItems(const QString &pIddt, const QString &pNart, Recordset &pRs);
// One sub-item, updatable.
bool LeeSubItem(const QString &pIddt, const QString &pNart, const QString &pIsbt, Recordset &pRs);
// CARTETA of the item with that NARTEXT; False when the statement failed.
bool GrabaEstado(const QString &pIddt, const QString &pNartext, const QString &pEstado);
// True when the item exists and its CARTETA is that state.
bool ItemEnEstado(const QString &pIddt, const QString &pNart, const QString &pEstado);
// SUM(QDCNAPU) of the item's cancellation lines: Null when it has none.
Value SumaCancelada(const QString &pIddt, const QString &pNart);
// DDT.MDDTFOB; False when the statement failed.
bool GrabaFobDdt(const QString &pIddt, const Decimal &pTotal);
// True when PTR lists the subregime under SINCTRL (exempt from the check of cancelled
// declarations against the permit's own lines).
bool SubregimenSinControl(const QString &pIsta);

} // namespace PostItemDb
