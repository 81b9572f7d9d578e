/*
 * Builds, without running it, the query for offices whose DBUREFF has been reached and whose
 * DBURFIN is still ahead.
 */
#include "ZelSrvDb.h"

#include "CDataBase.h"
#include "Globals.h"

namespace ZelSrvDb {

QString ConsultaAduanasVigentes()
{
    QString hoy;
    const QString fecha = Inicio::gDataBase->DBDate(hoy);
    return QStringLiteral("SELECT LBUR, CBUR FROM BUR WHERE DBUREFF <= %1 AND DBURFIN > %1 "
                          "ORDER BY LBUR")
        .arg(fecha);
}

} // namespace ZelSrvDb
