/*
 * Runs the queries on the item marks in MRK and on the rows of a mark code in MDES, filling the
 * caller's recordset and handing back what GetRs returns. The three queries on one mark code
 * within a declaration share a FROM and WHERE tail, so each passes the declaration first, then the
 * code.
 */
#include "MarcasDespDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace MarcasDespDb {

namespace {

const QString itemsDeLaMarca = QStringLiteral(" FROM MRK WHERE IDDT = ? AND MARCA = ? AND NART <> '0000'");

} // namespace

bool CodigosDeItems(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT DISTINCT MARCA FROM MRK WHERE IDDT = ? AND NART <> '0000' ORDER BY MARCA"),
        {Value(pIddt)}, pRs);
}

bool TipoDeMarca(const QString &pCodigo, QString pFecha, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    // DBDate checks the date and gives it as a literal of the database's own form.
    const QString fecha = db.DBDate(pFecha);
    // The start is inclusive and the end exclusive: a row from 01/01/2004 to 01/06/2004 is found
    // on 31/05/2004 but not on 01/06/2004.
    return db.GetRs(QStringLiteral("SELECT CMDESTIP FROM MDES WHERE CMDESCOD = ? AND DMDESINI <= ")
                        + fecha + QStringLiteral(" AND DMDESFIN > ") + fecha,
                    {Value(pCodigo)}, pRs);
}

bool AgregadoDeMarca(Agregado pAgregado, const QString &pIddt, const QString &pCodigo,
                     Recordset &pRs)
{
    // Stands for Cantidad, whose case assigns nothing. COUNT(*) counts rows with a Null VALOR too,
    // which the other four aggregates skip.
    const char *columna = "COUNT(*)";
    switch (pAgregado) {
    case Agregado::Suma: columna = "SUM(VALOR)"; break;
    case Agregado::Minimo: columna = "MIN(VALOR)"; break;
    case Agregado::Maximo: columna = "MAX(VALOR)"; break;
    case Agregado::Promedio: columna = "AVG(VALOR)"; break;
    case Agregado::Cantidad: break;
    }
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT ") + QLatin1String(columna) + itemsDeLaMarca,
        {Value(pIddt), Value(pCodigo)}, pRs);
}

bool ValoresDeMarca(const QString &pIddt, const QString &pCodigo, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT VALOR") + itemsDeLaMarca,
                                       {Value(pIddt), Value(pCodigo)}, pRs);
}

bool RepetidosDeMarca(const QString &pIddt, const QString &pCodigo, Recordset &pRs)
{
    // GROUP BY puts Null values into one group, so a repeated Null comes back as well.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT VALOR, COUNT(*) AS CUENTA") + itemsDeLaMarca
            + QStringLiteral(" GROUP BY VALOR HAVING COUNT(*) > 1 ORDER BY CUENTA DESC, VALOR"),
        {Value(pIddt), Value(pCodigo)}, pRs);
}

} // namespace MarcasDespDb
