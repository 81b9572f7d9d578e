/*
 * Reads the KSCA relations of a model that are valid at a date and copies each row, in query
 * order, into a plain structure.
 */
#include "ModelosDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ModelosDb {

QVector<RelacionModelo> LeeRelaciones(const QString &pCodModelo, QString &pFecha)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QString fecha = db.DBDate(pFecha);
    Recordset rs;
    // Both %1 marks take the same date literal from the one arg call; the model code is bound.
    db.GetRs(QStringLiteral("SELECT KSCATOC1, KSCATOC2, KSCADIF, KSCAREL, KSCAHAL, KSCAMARCA "
                            "FROM KSCA WHERE KSCAMOD = ? AND KSCADEBEFF <= %1 AND KSCAFINEFF > %1 "
                            "ORDER BY KSCATOC1, KSCATOC2, KSCAREL")
                 .arg(fecha),
             {Value(pCodModelo)}, rs);
    QVector<RelacionModelo> out;
    auto texto = [&](const char *columna) {
        return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
    };
    for (; !rs.eof(); rs.moveNext()) {
        // The raw value is read beside its text because difNula is set for Null and for empty
        // alike.
        const Value dif = rs.value(QStringLiteral("KSCADIF"));
        out.append({texto("KSCATOC1"), texto("KSCATOC2"), texto("KSCADIF"),
                    dif.isNull() || dif.isEmpty(), texto("KSCAREL"), texto("KSCAHAL"),
                    texto("KSCAMARCA")});
    }
    return out;
}

} // namespace ModelosDb
