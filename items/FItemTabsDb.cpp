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

} // namespace FItemTabsDb
