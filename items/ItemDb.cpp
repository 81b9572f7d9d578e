#include "ItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace ItemDb {

bool ExistePTR(const QString &ctpt, const QString &cptrnat, const QString &lptrnatobj)
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    QString sql = QStringLiteral("SELECT CTPT FROM PTR WHERE CTPT = ? AND CPTRNAT = ?");
    QList<Value> params{ctpt, cptrnat};
    if (!lptrnatobj.isEmpty()) {
        sql += QStringLiteral(" AND LPTRNATOBJ = ?");
        params.append(lptrnatobj);
    }
    Recordset rs;
    return Inicio::gDataBase->GetRs(sql, params, rs);
}

bool HayItemsModificados(const QString &pIddt, bool &pEncontrado)
{
    pEncontrado = false;
    if (pIddt.isEmpty())
        return false;
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    Recordset rs;
    if (!Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART WHERE IDDT = ?"), {pIddt}, rs))
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        if (UtilFnc::LeeCampoTexto(rs.value(0)) == Constantes::gInvalido &&
            UtilFnc::LeeCampoTexto(rs.value(1)) == Constantes::gInvalido) {
            pEncontrado = true;
            break;
        }
    }
    return true;
}

} // namespace ItemDb
