/*
 * Turns each request of the detail tabs into one parameterised statement and hands its result
 * straight back, keeping nothing. The reads fill the caller's Recordset from SRG or CPL, where the
 * declaration identifier is in ISRG and ICPL.
 */
#include "FItemTabsDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace FItemTabsDb {

bool LeeVentajas(const QString &iddt, const QString &nart, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM SRG WHERE ISRG = ? AND NART = ?"), {iddt, nart}, rs);
}

bool LeeInfoAd(const QString &iddt, const QString &nart, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = ?"), {iddt, nart}, rs);
}

bool LeeDatoCabecera(const QString &iddt, const QString &ccpl, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CPL WHERE NART = '0000' AND ICPL = ? AND CCPL = ?"),
        {iddt, ccpl}, rs);
}

bool EstadoDeclaracion(const QString &iddt, const QString &estado)
{
    // One statement sets both columns, so a failure cannot leave them with different states.
    return Inicio::baseDeDatos().ExecuteSQL(
        QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ?, CDDTSTUDEV = ? WHERE IDDT = ?"),
        {estado, estado, iddt});
}

} // namespace FItemTabsDb
