#pragma once

#include <QString>

class Recordset;

// Reads of the item form's cancellation, certificate and local-input tabs: the item's rows of
// DCN, CID and AFI. True when rows were found; rs receives them in the order the database
// returns them.
namespace FItemCancelacionesDb {

bool LeeCancelaciones(const QString &iddt, const QString &nart, Recordset &rs);
bool LeeCertificados(const QString &iddt, const QString &nart, Recordset &rs);
bool LeeInsumosPlaza(const QString &iddt, const QString &nart, Recordset &rs);

} // namespace FItemCancelacionesDb
