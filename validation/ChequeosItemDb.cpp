/*
 * Queries the CPL, SRG and SBT rows of one item, keyed by declaration and item number. The Lee
 * functions leave the rows in the caller's pRs, while HaySubitemIgual drops its own row set and
 * returns only whether a row was found. No state is kept between calls.
 */
#include "ChequeosItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace ChequeosItemDb {

bool LeeInfCpl(const QString &pIddt, const QString &pNart, const QString &pTipoFila,
               Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = ? AND ICPLDIF = ?"),
        {pIddt, pNart, pTipoFila}, pRs);
}

bool LeeVentajas(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM SRG WHERE ISRG = ? AND NART = ?"), {pIddt, pNart}, pRs);
}

bool LeeSubitems(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    // Updatable is asked for here alone, since the caller may write to these rows.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' "
                       "ORDER BY ISBT"),
        {pIddt, pNart}, pRs, CDataBase::Updatable);
}

bool HaySubitemIgual(const QString &pIddt, const QString &pNart, const QString &pSufijos,
                     const Decimal &pUnitario, const QString &pIsbt)
{
    Recordset rs;
    // Without the last condition the sub-item would find itself.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT ISBT FROM SBT WHERE IDDT = ? AND NART = ? AND CSBTSVL = ? "
                       "AND MSBTUNITAR = ? AND ISBT <> ?"),
        {pIddt, pNart, pSufijos, pUnitario, pIsbt}, rs);
}

} // namespace ChequeosItemDb
