#include "ItemDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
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

} // namespace ItemDb
