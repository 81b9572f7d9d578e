/*
 * Reads SBT and DDT through the connection that Inicio::baseDeDatos() gives, with the keys bound
 * as parameters; nothing is kept between calls. A missing row is a plain False in the two SBT
 * reads but an exception in the DDT read, so callers must handle them differently.
 */
#include "FItemSubitemsDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace FItemSubitemsDb {

bool LeeSubitems(const QString &iddt, const QString &nart, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT CSBTSVL, MSBTUNITAR, QSBTUNTDCL, MSBTFOB, QSBTDE, IEXT, ISBTREF, "
                       "MSBTFOBDOL, QSBTUNTEST, QSBTVALST, CSBTCODEAN, ISBT FROM SBT "
                       "WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' ORDER BY ISBT"),
        {iddt, nart}, rs);
}

bool LeeSufijosItem(const QString &iddt, const QString &nart, QString &sufijos)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'"),
            {iddt, nart}, rs))
        return false;
    // Written only once a row was found, so on False the caller's text stays as it was.
    sufijos = UtilFnc::LeeCampoTexto(rs.value(0));
    rs.close();
    return true;
}

Decimal FobDeclaracion(const QString &iddt)
{
    Recordset rs;
    // Matches on IDDTEXT, not on the IDDT column of the SBT reads, so the caller must pass that
    // form of the identifier.
    if (!Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDTEXT = ?"),
                                     {iddt}, rs))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("No se encuentra la declaración %1.").arg(iddt),
                       QStringLiteral("FItemSubitemsDb.FobDeclaracion"));
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

} // namespace FItemSubitemsDb
