#pragma once

#include "Decimal.h"

#include <QString>

#include <functional>

class Recordset;

// The SQL of the post-shipment's declaration-level budget results (item "0000"), of the state
// of its general budget and of the application lines put back when the budget is refused.
// Every value is bound; every statement raises when it fails, so that the caller's unit of
// work leaves the tables as they were.
namespace PostCaratulaDb {

// The body as one transaction (a savepoint inside the caller's): any exception rolls it back.
void EnUnaTransaccion(const std::function<void()> &pBody);

struct FilaLiquidacion
{
    QString codigo, tipo, motivo; // motivo as the run gave it; "" when it has none
    Decimal monto, montoBoc, base, coeficiente;
};

// The row check of a declaration-level LQA row, over the unrounded numbers.
qint16 ControlLQA(const QString &pIddt, const FilaLiquidacion &pFila);

void BorraLQA(const QString &pIddt);
// Amounts rounded to 2 decimals, "NULO" for no guarantee reason.
void AgregaLQA(const QString &pIddt, const FilaLiquidacion &pFila);

void BorraBNC(const QString &pIddt);
void AgregaBNC(const QString &pIddt, const QString &pCodigo, const Decimal &pMonto,
               const Decimal &pBase, const Decimal &pCoeficiente);

// Header complementary data and suffixes are only added: True when the code is already there.
bool ExisteCPL(const QString &pIddt, const QString &pCodigo);
void AgregaCPL(const QString &pIddt, const QString &pCodigo, const QString &pDif,
               const QString &pValor);

// Channel, rule and texts of the run; False, nothing written, when the header row is missing.
bool GrabaResultadosDDT(const QString &pIddt, const QString &pCanal, const QString &pRegla,
                        const QString &pTextos);

void BorraMRK(const QString &pIddt);
void BorraRGD(const QString &pIddt);
void BorraLMSG(const QString &pIddt);

// DDT.CDDTSTUSGG of the declaration.
void GrabaEstadoPresupGral(const QString &pIddt, const QString &pEstado);

// The declaration's APT rows replaced by the rows of the snapshot (any order, any number of
// rows; columns by name). The snapshot is left on its first row.
void RestauraAPT(const QString &pIddt, Recordset &pSnapshot);

} // namespace PostCaratulaDb
