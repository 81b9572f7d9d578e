#pragma once

#include <QString>

class Value;

// The SQL of the declaration-level tariff calculation.
namespace AraCallGeneralDb {

// Sum of the taxable bases of the declaration's items: Null when there is no item or no base.
// False when the query gives no row.
bool SumaBaseImponible(const QString &pIddt, Value &pSuma);

} // namespace AraCallGeneralDb
