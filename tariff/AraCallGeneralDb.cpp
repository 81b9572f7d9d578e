/*
 * Totals a declaration's item bases in one bound query; a SUM over no rows still yields one row,
 * so its Null reaches the caller with True.
 */
#include "AraCallGeneralDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace AraCallGeneralDb {

bool SumaBaseImponible(const QString &pIddt, Value &pSuma)
{
    Recordset rs;
    if (!Inicio::baseDeDatos(QStringLiteral("CAraCall"))
             .GetRs(QStringLiteral("SELECT SUM(MARTBASIMP) FROM ART WHERE IDDT = ?"),
                    {Value(pIddt)}, rs))
        return false;
    pSuma = rs.value(0);
    rs.close();
    return true;
}

} // namespace AraCallGeneralDb
