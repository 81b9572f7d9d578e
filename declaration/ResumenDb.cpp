/*
 * Reads the stored states of one declaration and of its items, without judging them. A caller
 * starts from the external number with LeeCabecera and passes the `iddt` it gets to LeeItems,
 * because items hang on the internal identifier.
 */
#include "ResumenDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ResumenDb {

// GetRs answering false means no row, which becomes nullopt.
std::optional<Cabecera> LeeCabecera(const QString &iddtext)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT IDDT, ISTA, DDDTOFICIA, CDDTSTUSGG, CDDTSTUBUL, CDDTSTUDEV "
                           "FROM DDT WHERE IDDTEXT = ?"),
            {iddtext}, rs))
        return std::nullopt;
    Cabecera c;
    c.iddt = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDDT")));
    c.ista = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("ISTA")));
    const Value oficia = rs.value(QStringLiteral("DDDTOFICIA"));
    // A null date is not converted, so `oficia` stays a null QDate.
    if (!oficia.isNull())
        c.oficia = UtilFnc::LeeCampoFecha(oficia).date();
    c.stusgg = rs.value(QStringLiteral("CDDTSTUSGG"));
    c.stubul = rs.value(QStringLiteral("CDDTSTUBUL"));
    c.studev = rs.value(QStringLiteral("CDDTSTUDEV"));
    rs.close();
    return c;
}

// A declaration without items gives an empty list, the same as an unknown identifier.
QList<EstadoItem> LeeItems(const QString &iddt)
{
    QList<EstadoItem> items;
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT NARTEXT, CARTSTUDEV, CARTETA FROM ART "
                                                    "WHERE IDDT = ? ORDER BY NARTEXT"),
                                     {iddt}, rs))
        return items;
    for (; !rs.eof(); rs.moveNext())
        items.append({rs.value(QStringLiteral("NARTEXT")), rs.value(QStringLiteral("CARTSTUDEV")),
                      rs.value(QStringLiteral("CARTETA"))});
    rs.close();
    return items;
}

} // namespace ResumenDb
