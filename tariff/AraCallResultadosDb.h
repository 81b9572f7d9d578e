#pragma once

#include "Decimal.h"

#include <QString>

#include <functional>

class Recordset;

// The SQL of an item's tariff results in the local tables: concepts (LQA), benefits (BNF),
// documents (DVD), complementary data and suffixes (CPL) and models (MAPL). Every value is
// bound. The writers raise on failure and run inside the caller's transaction when there is
// one (their own otherwise), so that a failed store leaves the tables as they were.
namespace AraCallResultadosDb {

struct FilaLQA
{
    QString codigo;
    QString tipo;
    QString motivo; // empty when the concept has none
    Decimal monto;
    Decimal montoBoc;
    Decimal base;
    Decimal coeficiente;
};

struct FilaBNF
{
    QString codigo;
    Decimal monto;
    Decimal base;
    Decimal coeficiente;
};

// The row check values of LQA and BNF rows, over the values as held (before rounding). Every
// writer of those tables uses these.
qint16 ControlLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila);
qint16 ControlBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila);

// Runs the body as one unit of work: a transaction, or a savepoint inside the caller's.
void EnUnaTransaccion(const std::function<void()> &pBody);

// Adds one row; LQA stores the amounts rounded to 2 decimals and "NULO" for no motive.
void AgregaLQA(const QString &pIddt, const QString &pNart, const FilaLQA &pFila);
void AgregaBNF(const QString &pIddt, const QString &pNart, const FilaBNF &pFila);
void AgregaDVD(const QString &pIddt, const QString &pNart, const QString &pDoc,
               const QString &pReferencia, const QString &pPresentado);

// The item's rows of each table; True when there is at least one.
bool LeeLQA(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeBNF(const QString &pIddt, const QString &pNart, Recordset &pRs);
bool LeeDVD(const QString &pIddt, const QString &pNart, Recordset &pRs);

// Complementary data ("D"): the item's row of the code or the declaration-level one, else a
// new item row. A value suffix ("S"): the item's own row of the code, else a new one.
void GrabaCplDato(const QString &pIddt, const QString &pNart, const QString &pCodigo,
                  const QString &pValor);
void GrabaCplSufijo(const QString &pIddt, const QString &pNart, const QString &pCodigo,
                    const QString &pValor);

void AgregaMAPL(const QString &pIddt, const QString &pNart, qint16 pModelo,
                const QString &pMotivo);

} // namespace AraCallResultadosDb
