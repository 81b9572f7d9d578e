/*
 * Collects the identifiers an item cancels from DCN into a string list, one entry per row, with
 * duplicates kept.
 */
#include "AraCallSitoDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace AraCallSitoDb {

bool LeeCancelacionesItem(const QString &pIddt, const QString &pNart, QStringList &pIdentificadores)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT IDCNAPU FROM DCN WHERE NDCNART = ? AND IDCN = ?"),
            {pNart, pIddt}, rs))
        return false;
    // Cleared only after the query has given rows, so a False return leaves the caller's list
    // untouched.
    pIdentificadores.clear();
    for (; !rs.eof(); rs.moveNext())
        pIdentificadores.append(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDCNAPU"))));
    return true;
}

} // namespace AraCallSitoDb
