/*
 * Runs the statements that store an item's description lines, its sub-item row, its value suffixes
 * and the declaration's quotas. Each function sends its own SQL through the shared database object
 * and opens no transaction; grouping several calls into one unit is left to the caller. Values are
 * bound by position, so each list must follow the order of its placeholders.
 */
#include "BatchFncResultadosDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace BatchFncResultadosDb {

namespace {

// Turns a null QString into an empty, non-null one, so the column gets an empty text whichever of
// the two the caller held.
Value textoGrabado(const QString &value)
{
    return Value(value.isNull() ? QStringLiteral("") : value);
}

} // namespace

void AgregaLineaDSC(const QString &pIddt, const QString &pNart, const QString &pLinea,
                    const QString &pTexto)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO DSC (IDDT, NART, CDSCLIN, LDSCDESC) VALUES (?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), Value(pLinea), textoGrabado(pTexto)});
}

void GrabaSBTItem(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                  const Value &pCodEan)
{
    CDataBase &db = Inicio::baseDeDatos();
    // The count of changed rows tells whether row "0000" exists; the insert runs only when it is
    // 0. The update binds its keys last, the insert first.
    if (db.Execute(QStringLiteral("UPDATE SBT SET CSBTCODEAN = ?, CSBTSVL = ? "
                                  "WHERE IDDT = ? AND NART = ? AND ISBT = '0000'"),
                   {pCodEan, textoGrabado(pSufijos), Value(pIddt), Value(pNart)}) > 0)
        return;
    db.Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTCODEAN, CSBTSVL) "
                              "VALUES (?, ?, '0000', ?, ?)"),
               {Value(pIddt), Value(pNart), pCodEan, textoGrabado(pSufijos)});
}

bool LeeSUFVAL(Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM SUFVAL"), {}, pRs);
}

void AgregaSVL(const QString &pIddt, const QString &pNart, const QString &pCodigo,
               const QString &pDescripcion)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO SVL (IDDT, NART, CSVLSVL, LSVLSVL) VALUES (?, ?, ?, ?)"),
        {Value(pIddt), Value(pNart), textoGrabado(pCodigo), textoGrabado(pDescripcion)});
}

void BorraCupos(const QString &pIddt, const QString &pCupoL, const QString &pCupoV)
{
    // An empty code matches only rows whose CCUP is itself empty, so passing one quota alone
    // leaves the other codes' rows in place.
    Inicio::baseDeDatos().ExecuteSQL(
        QStringLiteral("DELETE FROM DCP WHERE IDDT = ? AND (CCUP = ? OR CCUP = ?)"),
        {Value(pIddt), textoGrabado(pCupoL), textoGrabado(pCupoV)});
}

void AgregaCupo(const QString &pIddt, const QString &pCupo, const QString &pDescripcion)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES (?, ?, ?)"),
        {Value(pIddt), Value(pCupo), textoGrabado(pDescripcion)});
}

} // namespace BatchFncResultadosDb
