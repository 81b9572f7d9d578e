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
    pIdal = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDAL")));
    return true;
}

void VaciaGrp()
{
    Inicio::baseDeDatos().ExecuteSQL(QStringLiteral("DELETE FROM GRP"));
}

void AgregaGrp(const FilaGrp &pFila)
{
    Inicio::baseDeDatos().Execute(
        QStringLiteral("INSERT INTO GRP (ORDEN, EXPTE, QDCNAPU, QIIM, QETI) VALUES (?, ?, ?, ?, ?)"),
        {pFila.orden, pFila.expte, pFila.qdcnapu, pFila.qiim, pFila.qeti});
}

QList<FilaGrp> LeeGrp()
{
    QList<FilaGrp> filas;
    Recordset rs;
    Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT ORDEN, EXPTE, QDCNAPU, QIIM, QETI FROM GRP ORDER BY ORDEN, EXPTE"),
        {}, rs);
    for (; !rs.eof(); rs.moveNext()) {
        filas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ORDEN"))),
                      UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("EXPTE"))),
                      UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QDCNAPU"))),
                      UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QIIM"))),
                      UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QETI")))});
    }
    return filas;
}

} // namespace CancelacionesDb
