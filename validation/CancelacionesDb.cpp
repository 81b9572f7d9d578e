// Reads and writes of the checks of an item's cancellation lines.
#include "CancelacionesDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace CancelacionesDb {

bool LeeCanDdt(const QString &pSubregimen, const QString &pTipoItem, QString &pCanDdt)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha;
    // DBDate gives the date as SQL text, so it is put into the statement itself, while the
    // subregime and item type are bound to the ? marks. One arg call fills both %1 marks. The end
    // is exclusive: a row whose DSTRFIN equals that date is already out.
    const QString hoy = db.DBDate(fecha);
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT CSTRCANDDT FROM STR WHERE ISTA = ? AND CSTRTYPART = ? "
                                 "AND DSTREFF <= %1 AND DSTRFIN > %1")
                      .arg(hoy),
                  {pSubregimen, pTipoItem}, rs))
        return false;
    pCanDdt = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTRCANDDT")));
    return true;
}

bool LeeIdalDeDestinacion(const QString &pIddtext, QString &pIdal)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT IDAL FROM DDT WHERE IDDTEXT = ?"),
                                     {pIddtext}, rs))
        return false;
    // Reached only with a row, so without one pIdal keeps what the caller had in it.
    pIdal = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDAL")));
    return true;
}

} // namespace CancelacionesDb
