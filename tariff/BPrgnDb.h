#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// The SQL of the general budget's checks and totals.
namespace BPrgnDb {

// Sum of the items' liquidation lines of one TIPTAX option (0 when none).
Decimal SumaLiquidacionItems(const QString &pIddt, int pOpcionTiptax);
// Sum of the items' benefits (0 when none).
Decimal SumaBeneficiosItems(const QString &pIddt);
// The declaration's TPR row (CTPRIGCO). True when there is one.
bool LeeIgco(const QString &pIddt, Recordset &pRs);
// Whether the header holds the document with the presented code.
bool DocumentoPresentado(const QString &pIddt, const QString &pCodDoc, const QString &pSi);
// Every document row of the declaration, header and items.
bool LeeDocumentos(const QString &pIddt, Recordset &pRs);
// The declaration's transfer code, when its TPR row holds one.
bool LeeTransferencia(const QString &pIddt, QString &pCtprtld);
// The packaging nature of the first package of the declaration.
bool LeeNatEmbalaje(const QString &pIddt, QString &pNat);
} // namespace BPrgnDb
