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

// A product of the catalogue as the item checks it: the five properties an item or sub-item
// must agree with when it declares the product's EAN code.
struct ProductoCatalogado
{
    QString Codigo;
    QString Naladisa;   // position of the regional nomenclature
    QString Posicion;   // tariff position
    QString PaisOrigen; // country of origin
    QString Sufijos;    // value suffixes
};
