#pragma once

#include <QString>

// The helpers of the export crossing query: PTR codes looked up both ways, and the checks of a
// 16-character export declaration number of the signed-in office.
namespace CruceExpo {

// True when PTR holds the type and national code; the ordinal and description are set only
// then.
bool LeePtrNat(const QString &pTipo, const QString &pNat, qint16 &pAptr, QString &pDesc);

// True when PTR holds the type and ordinal; the national code and description are set only
// then.
bool LeePtrAptr(const QString &pTipo, qint16 pAptr, QString &pNat, QString &pDesc);

// Sixteen characters, year and counter numeric, the signed-in office in positions 3-5 and the
// check letter of the first fifteen in position 16.
bool ValidaNroDeclaracion(const QString &pNumero);

// The destination type of positions 6-9 is valid at the operation date and is an export; its
// code and description are set only then.
bool ValidaDestinacion(const QString &pNumero, QString &pIsta, QString &pLsta);

} // namespace CruceExpo
