#pragma once

#include <QString>

class Recordset;

// Reads of a stored item for the item form: its row, and the items its number fields offer.
namespace FItemCargaDb {

// The item of the declaration with that external number, every column of ART; True when found.
bool LeeItem(const QString &iddt, const QString &nartext, Recordset &rs);
// The declaration's items by number (NARTEXT, IESPNCE, IEXT, CARTETA); with soloFinales only
// the final-product items (type "G"). True when there is at least one.
bool LeeListaItems(const QString &iddt, bool soloFinales, Recordset &rs);

} // namespace FItemCargaDb
