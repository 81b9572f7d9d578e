/*
 * Reads table DDT through the global database object: one query lists declarations for the picker,
 * the other asks whether one still exists. In both, a false answer from GetRs is taken as no rows.
 */
#include "EligeIddtDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace EligeIddtDb {

QList<Declaracion> Declaraciones(const QString &cuit, const QString &aduana, bool conEstado)
{
    // The columns are read by position below, so their order must match the fields of Declaracion:
    // IDDTEXT is 0 and CDDTIMPEXP is 4.
    QString sql = QStringLiteral("SELECT IDDTEXT, NDDTIMMIOE, LDDTNOMFOD, IEXT, CDDTIMPEXP FROM DDT "
                                 "WHERE CDDTAGR = ? AND CDDTBUR = ?");
    if (!conEstado)
        sql += QStringLiteral(" AND CDDTETA IS NULL");
    sql += QStringLiteral(" ORDER BY IDDTEXT");
    QList<Declaracion> filas;
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(sql, {cuit, aduana}, rs))
        return filas;
    filas.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        filas.append({UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                      UtilFnc::LeeCampoTexto(rs.value(2)), UtilFnc::LeeCampoTexto(rs.value(3)),
                      UtilFnc::LeeCampoTexto(rs.value(4))});
    rs.close();
    return filas;
}

bool Existe(const QString &iddtext)
{
    Recordset rs;
    const bool existe = Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ?"), {iddtext}, rs);
    rs.close();
    return existe;
}

} // namespace EligeIddtDb
