#pragma once

#include "Value.h"

#include <QString>

class Recordset;

// The SQL of the budget results carried into the item tables.
namespace BatchFncResultadosDb {

void AgregaLineaDSC(const QString &pIddt, const QString &pNart, const QString &pLinea,
                    const QString &pTexto);
void GrabaSBTItem(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                  const Value &pCodEan);
bool LeeSUFVAL(Recordset &pRs);
void AgregaSVL(const QString &pIddt, const QString &pNart, const QString &pCodigo,
               const QString &pDescripcion);
// Removes the declaration's rows of both codes; a failure is tolerated.
void BorraCupos(const QString &pIddt, const QString &pCupoL, const QString &pCupoV);
void AgregaCupo(const QString &pIddt, const QString &pCupo, const QString &pDescripcion);

} // namespace BatchFncResultadosDb
