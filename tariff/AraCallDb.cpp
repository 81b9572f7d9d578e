#include "AraCallDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace AraCallDb {

bool LeeDDT(const QString &pIddtExt, Recordset &pRs)
{
    return Inicio::gDataBase->GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"),
                                    {Value(pIddtExt)}, pRs);
}

bool LeeTPR(const QString &pIddt, Recordset &pRs)
{
    return Inicio::gDataBase->GetRs(QStringLiteral("SELECT * FROM TPR WHERE IDDT = ?"),
                                    {Value(pIddt)}, pRs);
}

bool LeeCStaDbk(const QString &pIsta, QString &pCStaDbk)
{
    Recordset rs;
    QString date; // the operation date
    if (!Inicio::gDataBase->ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pIsta, date,
                                      QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
        return false;
    pCStaDbk = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTADBK")));
    return true;
}

bool ControlCuposActivo()
{
    Recordset rs;
    Inicio::gDataBase->GetRs(
        QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CTRCUPO' AND APTR = 1"), {}, rs);
    // Without the switch row the column cannot be read: the run ends with that error rather
    // than budget the item's quotas unchecked.
    const bool activo = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CPTRNAT"))) == u"S";
    rs.close();
    return activo;
}

} // namespace AraCallDb
