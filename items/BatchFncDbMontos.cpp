// The SQL of the item amounts shared by the item form, the total run and the tariff object.
#include "BatchFncDb.h"

#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "Globals.h"
#include "ItemDb.h"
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
    // Added up here, amount by amount: SQLite would add its binary copies of them.
    const QString sql =
        QStringLiteral("SELECT %1 FROM ART WHERE IDDT = ? AND CARTTYP <> 'G' AND NARTEXT <> ?")
            .arg(pColumna);
    Recordset rs;
    if (!db.GetRs(sql, {Constantes::gIddtActual, pNartext}, rs))
        return Decimal();
    Decimal suma;
    for (; !rs.eof(); rs.moveNext())
        suma = suma + UtilFnc::LeeCampoDecimal(rs.value(0));
    return suma;
}

} // namespace BatchFncDb
