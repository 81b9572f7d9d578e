#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The SQL of the run's list and sub-item checks.
namespace ChequeosItemDb {

// The item's complementary-information rows of the kind ("D" data, "S" value suffixes). False
// when none.
bool LeeInfCpl(const QString &pIddt, const QString &pNart, const QString &pTipoFila,
               Recordset &pRs);
// The item's advantage rows. False when none.
bool LeeVentajas(const QString &pIddt, const QString &pNart, Recordset &pRs);
// The item's sub-items without its own row "0000", by number, open for writing. False when
// none.
bool LeeSubitems(const QString &pIddt, const QString &pNart, Recordset &pRs);
// Whether another sub-item of the item than pIsbt has these value suffixes and unit value.
bool HaySubitemIgual(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                     const Decimal &pUnitario, const QString &pIsbt);

} // namespace ChequeosItemDb
