#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

// The checks of a guarantee line of the general budget against the central system (sd_gar)
// and the guarantee motive memory.
namespace BPrgn {

struct LineaGarantiaNueva
{
    QString numero;     // guarantee number, 12 characters
    QString motivo;     // guarantee motive, a code of MGA
    Decimal monto;      // amount applied
    Decimal pendiente;  // balance still to guarantee
    QString cuitImp;    // the importer or exporter of the budget
    QString tipcmaDol;  // PTR TIPCMA option 1: the currency every guarantee must be in
    QString iddt;       // the budget's identifier; empty: the open declaration's
};

// Every check of a new line, in order, each refusal shown in its box; when all pass, the
// amount is reserved under the motive in the motive memory (unless the motive is exempt) and
// True is returned.
bool ValidaGarantia(const LineaGarantiaNueva &pLinea);

// Whether the motive is a code of table MGA valid at the operation date.
bool MotivoGarantiaVigente(const QString &pMotivo);

// The destination type whose rules the line follows: characters 6 to 9 of the open
// identifier, or, when that identifier is a pending settlement's (PTR LIQMAN option 0), of the
// document it refers to. Nothing, after message 7027, when the settlement has no LIQ row.
std::optional<QString> DestinoDeLaLiquidacion(const QString &pIddt);

} // namespace BPrgn
