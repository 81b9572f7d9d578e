#pragma once

#include "Decimal.h"

#include <QString>

class CCtc;

// The total validation run's checks of an item's certificate lines (CID) and locally bought
// inputs (AFI): no box; every failing line is a line of the run's log under the item number,
// and on False pMsg holds the reason.
namespace BatchFnc {

// When the declaration's motive asks for certificates, the item's lines go to sd_verctc, all of
// them: an accepted line's CID row gets its version, residue 0 and its validity; a refused one
// is logged ("Certificados - Ident.CTC.: ..."). No line is message 152. A motive that asks for
// none passes (with message 153 in pMsg when the item still has lines).
bool ValidaCertificadosBatch(const QString &pNart, const QString &pPosicion,
                             const QString &pUnidad, QString &pMsg);

// When the subregime asks for a certificate, the certificate the item's cancellation lines
// name is loaded from the central system (sd_valctc) into pCtc, its bounds computed for
// pCantidad, and every input checked against it (one log line per failing input,
// "Comprado en Plaza - Factura.: ..."). A subregime that asks for none refuses inputs with
// message 154.
bool ValidaCompradoEnPlazaBatch(const QString &pNart, CCtc &pCtc, const QString &pPosicion,
                                const QString &pUnidad, const Decimal &pCantidad, QString &pMsg);

} // namespace BatchFnc
