#pragma once

#include <QString>

// The item form's product-catalogue object: the date and the declarant under which EAN codes
// are looked up in the catalogue. The catalogue look-ups join it with the catalogue tab.
class CCodProd
{
public:
    QString Fecha; // operation date, dd/mm/yyyy
    QString CUIT;  // the signed-in declarant
};
