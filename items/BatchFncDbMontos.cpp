// The SQL of the item amounts shared by the item form, the total run and the tariff object.
#include "BatchFncDb.h"

#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "Globals.h"
#include "ItemDb.h"
#include "LecturaRecordada.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace BatchFncDb {

Decimal SumaColumnaItems(const QString &pColumna, const QString &pNartext)
{
    CDataBase &db = BatchFncProtocolo::base();
    // The column becomes part of the text: only a plain name may.
    if (!CDataBase::isIdentifier(pColumna))
        throw ZelError(5, QStringLiteral("Nombre de columna no válido: ") + pColumna,
                       QStringLiteral("BatchFncDb.SumaColumnaItems"));
    // Every change of an item's amount or of a sub-item's total asks for the other items' sums,
    // and they stay as they are while the item is edited: kept until ART may have changed.
    thread_local LecturaRecordada<Decimal> sumas(QStringLiteral("ART"));
    const QString iddt = Constantes::gIddtActual;
    const QString clave = iddt + u'|' + pColumna.toUpper() + u'|' + pNartext;
    return sumas
        .valor(db, clave,
               [&]() -> std::optional<Decimal> {
                   // Added up here, amount by amount: SQLite would add its binary copies of them.
                   const QString sql = QStringLiteral("SELECT %1 FROM ART WHERE IDDT = ? AND "
                                                      "CARTTYP <> 'G' AND NARTEXT <> ?")
                                           .arg(pColumna);
                   // No other item adds up to 0; a failed read throws and keeps nothing.
                   Recordset rs;
                   if (!db.GetRs(sql, {iddt, pNartext}, rs))
                       return Decimal();
                   Decimal suma;
                   for (; !rs.eof(); rs.moveNext())
                       suma = suma + UtilFnc::LeeCampoDecimal(rs.value(0));
                   return suma;
               })
        .value_or(Decimal());
}

} // namespace BatchFncDb
