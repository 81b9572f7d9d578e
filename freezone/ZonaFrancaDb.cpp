/*
 * Looks up descriptions in the reference tables and builds the queries on the deposits tied to a
 * CUIT. The two deposit functions share one SELECT and differ in what they add at its end;
 * consultaDepositos hands its text to the caller, while the other lookups run theirs through
 * GetRs. Table names, column names and date literals are written into the text, and codes, office
 * and CUIT are bound in the order of their question marks.
 */
#include "ZonaFrancaDb.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "Value.h"

namespace ZonaFrancaDb {

QString descripcion(CDataBase &db, const QString &tabla, const QString &columnaDesc,
                    const QString &columnaCodigo, const QString &codigo,
                    const QString &columnaDesde, const QString &columnaHasta,
                    const QString &fechaSql, bool desdeEstricto, const QString &columnaAduana,
                    const QString &aduana)
{
    // The end date is exclusive: a row valid until 20 March is no longer found for 20 March. The
    // date literal serves both comparisons.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 %5 %6 AND %7 > %6")
                      .arg(columnaDesc, tabla, columnaCodigo, columnaDesde,
                           desdeEstricto ? QStringLiteral("<") : QStringLiteral("<="), fechaSql,
                           columnaHasta);
    QList<Value> params{Value(codigo)};
    if (!columnaAduana.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(columnaAduana);
        params.append(Value(aduana));
    }
    Recordset rs;
    if (!db.GetRs(sql, params, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

namespace {

// The deposits of the office related to the CUIT at that office, valid at the operation date.
QString depositosDelUsuario(CDataBase &db, QList<Value> &params, const QString &aduana,
                            const QString &cuit)
{
    QString vacia;
    const QString d = db.DBDate(vacia);
    // Replaces whatever the list held. The office goes in twice, around the CUIT, to follow the
    // question marks of cmagcodbur, nuddimm and cuddbur.
    params = {Value(aduana), Value(cuit), Value(aduana)};
    return QStringLiteral("SELECT lmag, cmag FROM MAG, UDD WHERE cuddmag = cmag AND dmageff <= %1"
                          " AND dmagfin > %1 AND cmagcodbur = ? AND nuddimm = ? AND duddeff <= %1"
                          " AND duddfin > %1 AND cuddbur = ?")
        .arg(d);
}

} // namespace

QString consultaDepositos(CDataBase &db, QList<Value> &params, const QString &aduana,
                          const QString &cuit)
{
    return depositosDelUsuario(db, params, aduana, cuit) + QStringLiteral(" ORDER BY lmag");
}

std::optional<QString> depositoDelUsuario(CDataBase &db, const QString &codigo,
                                          const QString &aduana, const QString &cuit)
{
    QList<Value> params;
    // The shared text has no ORDER BY, so a condition can still be added; its value must be
    // appended last.
    const QString sql =
        depositosDelUsuario(db, params, aduana, cuit) + QStringLiteral(" AND cmag = ?");
    params.append(Value(codigo));
    Recordset rs;
    if (!db.GetRs(sql, params, rs))
        return std::nullopt;
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

} // namespace ZonaFrancaDb
