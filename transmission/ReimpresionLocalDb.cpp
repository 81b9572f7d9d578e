/*
 * Looks up a single DDT row by its IDDTEXT, passed as a bound parameter, and turns a false GetRs
 * into an empty optional.
 */
#include "ReimpresionLocalDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace ReimpresionLocalDb {

std::optional<QString> EstadoCopiaLocal(const QString &pIddtext)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT IDDT, CDDTETA FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, rs))
        return std::nullopt;
    return rs.value(QStringLiteral("CDDTETA")).toText();
}

} // namespace ReimpresionLocalDb
