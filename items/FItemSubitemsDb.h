#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The queries of the item form's sub-item list: the stored sub-items of an item, the item's
// own value suffixes (row '0000') and the declaration's FOB total.
namespace FItemSubitemsDb {

// The sub-items of the item, in ISBT order, without the item's own row '0000'. True when
// there is at least one.
bool LeeSubitems(const QString &iddt, const QString &nart, Recordset &rs);

// The item's own suffix text (CSBTSVL of row '0000'); False when that row is missing.
bool LeeSufijosItem(const QString &iddt, const QString &nart, QString &sufijos);

// The FOB total of the declaration; raises when the declaration has no row.
Decimal FobDeclaracion(const QString &iddt);

} // namespace FItemSubitemsDb
