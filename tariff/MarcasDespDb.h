#pragma once

#include <QString>

class Recordset;

// The SQL of the declaration marks: the item marks of a declaration (item number not "0000")
// and the transformation of a mark code. Values are bound.
namespace MarcasDespDb {

enum class Agregado { Suma, Minimo, Maximo, Promedio, Cantidad };

// The distinct mark codes of the declaration's items (MARCA).
bool CodigosDeItems(const QString &pIddt, Recordset &pRs);
// CMDESTIP of the transformations of the code valid at pFecha (dd/mm/yyyy, yyyymmdd or empty
// for the operation date).
bool TipoDeMarca(const QString &pCodigo, QString pFecha, Recordset &pRs);
// One row, one column: the aggregate over the item values of the code.
bool AgregadoDeMarca(Agregado pAgregado, const QString &pIddt, const QString &pCodigo,
                     Recordset &pRs);
// Every item value of the code (VALOR, Null included).
bool ValoresDeMarca(const QString &pIddt, const QString &pCodigo, Recordset &pRs);
// The item values of the code occurring more than once, the most frequent first (VALOR, CUENTA).
bool RepetidosDeMarca(const QString &pIddt, const QString &pCodigo, Recordset &pRs);

} // namespace MarcasDespDb
