/*
 * Reads ART for the item form, either as one whole item or as a short list of a declaration's
 * items. Values are bound as parameters, and the final-product filter chooses between two fixed
 * statements, so nothing is joined into the SQL text.
 */
#include "FItemCargaDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace FItemCargaDb {

bool LeeItem(const QString &iddt, const QString &nartext, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = ?"), {iddt, nartext}, rs);
}

bool LeeListaItems(const QString &iddt, bool soloFinales, Recordset &rs)
{
    // Both statements must return the same four columns, as listaItems reads them by name
    // whichever one ran, and adds the rows in the order they arrive.
    const QString sql = soloFinales
                            ? QStringLiteral("SELECT NARTEXT, IESPNCE, IEXT, CARTETA FROM ART "
                                             "WHERE IDDT = ? AND CARTTYP = 'G' ORDER BY NARTEXT")
                            : QStringLiteral("SELECT NARTEXT, IESPNCE, IEXT, CARTETA FROM ART "
                                             "WHERE IDDT = ? ORDER BY NARTEXT");
    return Inicio::baseDeDatos().GetRs(sql, {iddt}, rs);
}

} // namespace FItemCargaDb
