#pragma once

#include "Value.h"

#include <QString>

class Recordset;

// The SQL of an item's marks (MRK) and rules (RGD). Values are bound.
namespace MarcasDb {

void AgregaMarca(const QString &pIddt, const QString &pNart, const QString &pRegla,
                 const QString &pMarca, const Value &pValor);
void AgregaRegla(const QString &pIddt, const QString &pNart, const QString &pRegla,
                 const Value &pAzar, const QString &pCorrida);
bool LeeMarcas(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeReglas(const QString &pIddt, const QString &pNart, Recordset &pRs);
// Per item number of the declaration (nart), the sum of its Mercosur marks (valor).
bool SumasMercosur(const QString &pIddt, Recordset &pRs);
// Puts the item back to not validated; False when the statement failed.
bool InvalidaItem(const QString &pIddt, const QString &pNart, const QString &pInvalido);

} // namespace MarcasDb
