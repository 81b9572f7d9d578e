#pragma once

#include <QString>

class Recordset;
class Value;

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
// without the row raises the error of reading a row that is not there (3021).
bool ControlCuposActivo();

// The declaration header of the internal identifier. True when there is a row.
bool LeeDDTPorIddt(const QString &pIddt, Recordset &pRs);
// CSTRFECIMP of the STR row of the subregime and item type valid at the operation date; False
// when there is no such row.
bool LeeReglaMomentoImponible(const QString &pIsta, const QString &pCarttyp, Value &pRegla);
// The item's sub-items, updatable, in the order of their numbers. True when there is a row.
bool LeeSubitems(const QString &pIddt, const QString &pNart, Recordset &pRs);
// True when the declaration holds the complementary code at header level (CPL, NART "0000").
bool TieneCplCaratula(const QString &pIddt, const QString &pCodigo);

} // namespace AraCallDb
