#include "MarcasDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace MarcasDb {

void AgregaMarca(const QString &pIddt, const QString &pNart, const QString &pRegla,
                 const QString &pMarca, const Value &pValor)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) VALUES (?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), Value(pRegla), Value(pMarca), pValor});
}

void AgregaRegla(const QString &pIddt, const QString &pNart, const QString &pRegla,
                 const Value &pAzar, const QString &pCorrida)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral(
            "INSERT INTO RGD (IDDT, NART, KRGLID, AZAR, CORRIDA) VALUES (?, ?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), Value(pRegla), pAzar, Value(pCorrida)});
}

bool LeeMarcas(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM MRK WHERE IDDT = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool LeeReglas(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM RGD WHERE IDDT = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool SumasMercosur(const QString &pIddt, Recordset &pRs)
{
    // PTR first: SQLite takes the tables of a CROSS JOIN in the order written, and would
    // otherwise walk every mark of the declaration to spare the grouping its sort. Run once per
    // stored item, that grew with the square of the items.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT SUM(VALOR) AS valor, NART AS nart FROM PTR CROSS JOIN MRK "
                       "WHERE IDDT = ? AND MARCA = LPTRNAT AND CTPT = 'MRCMER' GROUP BY NART"),
        {Value(pIddt)}, pRs);
}

bool InvalidaItem(const QString &pIddt, const QString &pNart, const QString &pInvalido)
{
    return Inicio::baseDeDatos().ExecuteSQL(
        QStringLiteral("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?"),
        {Value(pInvalido), Value(pInvalido), Value(pIddt), Value(pNart)});
}

} // namespace MarcasDb
