#pragma once

#include <QString>

class Recordset;

// The SQL of the tariff calculation object.
namespace AraCallDb {

// The declaration header of the external number. True when there is a row.
bool LeeDDT(const QString &pIddtExt, Recordset &pRs);
// The further header data (adjustments) of the declaration. True when there is a row.
bool LeeTPR(const QString &pIddt, Recordset &pRs);
// The drawback code of the subregime valid at the operation date; False when the subregime
// has no valid row.
bool LeeCStaDbk(const QString &pIsta, QString &pCStaDbk);
// The quota check switch (PTR CTRCUPO, option 1): on when its national code is "S". A database
// without the row has the check off.
bool ControlCuposActivo();

} // namespace AraCallDb
