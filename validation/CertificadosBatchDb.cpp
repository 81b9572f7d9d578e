// Reads and writes of the run's checks of an item's certificate lines and locally bought inputs.
#include "CertificadosBatchDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace CertificadosBatchDb {

QList<LineaCid> LeeCid(const QString &pIddt, const QString &pNart)
{
    QList<LineaCid> lineas;
    Recordset rs;
    // The answer of GetRs is not looked at: eof alone ends the loop, so an item without lines
    // gives an empty list.
    Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT IETI, NIIMORDEN FROM CID WHERE IDDT = ? "
                                               "AND NART = ? ORDER BY IETI, NIIMORDEN"),
                                {pIddt, pNart}, rs);
    for (; !rs.eof(); rs.moveNext())
        lineas.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IETI"))),
                       qint32(rs.value(QStringLiteral("NIIMORDEN")).toInt())});
    return lineas;
}

QList<InsumoAfi> LeeAfi(const QString &pIddt, const QString &pNart)
{
    QList<InsumoAfi> insumos;
    Recordset rs;
    Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? "
                       "AND NART = ? ORDER BY IAFIDOC"),
        {pIddt, pNart}, rs);
    // InsumoAfi is filled by position, not by name. The first three fields are all QString, so a
    // change of their order in the struct or here would still compile and mix up the values.
    for (; !rs.eof(); rs.moveNext())
        insumos.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IAFIDOC"))),
                        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAFICVEN"))),
                        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CAFIPARA"))),
                        UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QAFICANC")))});
    return insumos;
}

bool ActualizaCid(const QString &pIddt, const QString &pNart, const QString &pIeti,
                  qint32 pNiimorden, qint32 pVersion, const QDate &pDesde, const QDate &pHasta)
{
    // The values follow the order of the ? marks: three for SET, then the four of the key.
    // NCIDSRES is a literal 0 and takes no value, so pDesde comes right after pVersion. NIIMORDEN
    // belongs to the key because LeeCid can list one IETI under several orders. The count of
    // changed rows becomes the result, so 0 rows is False.
    return Inicio::baseDeDatos().Execute(
               QStringLiteral("UPDATE CID SET NETIVER = ?, NCIDSRES = 0, DCIDEFF = ?, DCIDFIN = ? "
                              "WHERE IDDT = ? AND NART = ? AND IETI = ? AND NIIMORDEN = ?"),
               {pVersion, Value(pDesde), Value(pHasta), pIddt, pNart, pIeti, pNiimorden}) > 0;
}

} // namespace CertificadosBatchDb
