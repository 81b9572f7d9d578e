#pragma once

#include "Decimal.h"

#include <QString>

// The guarantee motive memory: while a general budget is open, one row per guarantee motive
// in the work file "MOTMEM.LOG" with the amount to guarantee under it (VALOR) and the part the
// guarantee lines entered so far cover (VALOR_AFECT). Each routine opens the file, changes it,
// saves it and lets it go before returning; failures of the file reach the caller.
namespace BPrgn {

// The file: "MOTMEM.LOG" in the work folder.
QString ArchivoMotivosGarantia();

// Adds the amount to the motive's row (exact code), creating the file or the row when
// missing; the row's covered part goes back to 0.
void AcumulaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto);
// Every VALOR to 2 places, half away from zero. Nothing without a file.
void RedondeaMotivosGarantia();
// Removes the file, so that a budget never starts from the amounts of an earlier one.
void BorraMotivosGarantia();

// A motive of option 10 of PTR MOTGAR is never looked up, reserved or released.
bool MotivoExentoDeMemoria(const QString &pMotivo);
// A guarantee line entered under the motive: its amount is reserved when the motive has that
// much still available (or the two agree to the first decimal, cut). False, with the box shown
// and the file unchanged, when the file or the motive's row is missing (7024), when the
// guarantee is a global one that is not in force (7021), or when the line asks for more than is
// left (7023).
bool ReservaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto,
                           bool pGlobalNoVigente = false);
// A guarantee line removed or taken back for editing gives its amount back. False, with the
// box shown and the file unchanged, when the file or the motive's row is missing.
bool LiberaMotivoGarantia(const QString &pMotivo, const Decimal &pMonto);

} // namespace BPrgn
