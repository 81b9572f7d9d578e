#pragma once

#include <QString>

class Recordset;

// The statements of the conversion of a downloaded officialized declaration into a new
// declaration under preparation: the downloaded rows re-keyed in place.
namespace LAPIDb {

// What the header of the new declaration takes besides its identifier.
struct Cabecera
{
    QString regimen;  // destination regime (characters 6-9 of the new identifier)
    QString anio;     // two-digit year of the operation date
    QString aduana;   // customs office of the sign-in
    qint32 contador;  // the counter of the new identifier
    QString cuit;     // the signed-in declarant
    QString fecha;    // operation date, dd/mm/yyyy
    QString cddtprd;  // the regime's GEN code
};

// The IDDT of the first header whose IDDTEXT is the number; "" when none.
QString IddtDeIddtext(const QString &pIddtext);
// The header, items, sub-items, complementary data, documents and advantages of pViejo moved
// to pNuevo; the items remember the origin number and their own item number. Raises when a
// statement fails; the caller holds the transaction.
void ReKey(const QString &pNuevo, const QString &pViejo, const QString &pOrigen,
           const Cabecera &pCabecera);
// One cancellation line of the origin for each item without sub-items ("0000") and each
// sub-item of the new declaration. Raises when the lines cannot be written.
void AgregaCancelaciones(const QString &pNuevo, const QString &pOrigen);
// The states a licence conversion leaves to be validated again: header, items and the
// gross-income row of the new declaration. Failures are tolerated.
void InvalidaEstados(const QString &pNuevo);

} // namespace LAPIDb
