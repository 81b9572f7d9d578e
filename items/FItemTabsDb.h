#pragma once

#include <QString>

class Recordset;

// Reads of the item form's detail tabs: the item's advantages (SRG) and complementary data
// (CPL). True when rows were found; rs receives them in the order the database returns them.
namespace FItemTabsDb {

bool LeeVentajas(const QString &iddt, const QString &nart, Recordset &rs);
bool LeeInfoAd(const QString &iddt, const QString &nart, Recordset &rs);
// The declaration's own complementary datum (item "0000") of the code.
bool LeeDatoCabecera(const QString &iddt, const QString &ccpl, Recordset &rs);
// Both state columns of the declaration set to the given state; False when it fails.
bool EstadoDeclaracion(const QString &iddt, const QString &estado);

} // namespace FItemTabsDb
