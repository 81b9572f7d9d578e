#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The SQL of the post-shipment's declaration-level results that the item results do not share
// (the declaration's benefits and its DDT columns), and of the application lines put back when
// the general budget is refused. Every value is bound; every statement raises when it fails, so
// that the caller's transaction leaves the tables as they were.
namespace PostCaratulaDb {

void BorraBNC(const QString &pIddt);
// Stored as the run gave them: no rounding, no row check.
void AgregaBNC(const QString &pIddt, const QString &pCodigo, const Decimal &pMonto,
               const Decimal &pBase, const Decimal &pCoeficiente);

// Channel, rule and texts of the run; False, nothing written, when the header row is missing.
bool GrabaResultadosDDT(const QString &pIddt, const QString &pCanal, const QString &pRegla,
                        const QString &pTextos);

// The declaration's APT rows replaced by the rows of the snapshot (columns by name). The
// snapshot is left on its first row.
void RestauraAPT(const QString &pIddt, Recordset &pSnapshot);

} // namespace PostCaratulaDb
