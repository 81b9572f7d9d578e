#pragma once

#include "Decimal.h"

#include <QString>

// The drawback rows of one cancellation line: DBK (one row per tax concept the central
// system returned) and TDB (the line's detail). Both append inside the caller's transaction;
// a failure leaves nothing of the call written and answers False.
namespace DrawBack {

// One DBK row per non-empty tax code, the first before the second; with the first code
// empty, one row with the second pair whatever it holds. CDBKNCM takes the first 10
// characters of pPosicion, DDBKREG the operation date. On an error its description goes to
// pErrText.
bool GrabaDBK(const QString &pIddt, const QString &pNart, const QString &pIddtApu, qint16 pNartApu,
              qint16 pIsbtApu, const QString &pPosicion, const QString &pTax1,
              const Decimal &pMonto1, const QString &pTax2, const Decimal &pMonto2,
              QString &pErrText);

// One TDB row: the line (declaration, item, cancelled declaration as the line holds it and as
// the central system identifies it, cancelled item and sub-item), its position and quantity,
// the two amounts, and the cancelling item's declared unit, quantity and position. CTDBETA is
// the code of option 1 of ETADBK; ITDBEXTE the open declaration only when pMarcaExte is set.
bool GrabaTDB(const QString &pIddt, const QString &pNart, const QString &pIddtApu,
              const QString &pIddtApuInterno, qint16 pNartApu, qint16 pIsbtApu,
              const QString &pPosicion, const Decimal &pCantidad, const Decimal &pMtdbder,
              const Decimal &pMtdbest, const QString &pUnidad, const Decimal &pCantDcl,
              const QString &pPosItem, bool pMarcaExte);

} // namespace DrawBack
