/*
 * Reads the rows of one item from three tables over the shared connection, with declaration and
 * item number bound as parameters. The functions keep no state; the recordset belongs to the
 * caller.
 */
#include "FItemCancelacionesDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace FItemCancelacionesDb {

bool LeeCancelaciones(const QString &iddt, const QString &nart, Recordset &rs)
{
    // DCN names its key columns IDCN and NDCNART, where the other two tables use IDDT and NART.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ?"), {iddt, nart}, rs);
}

bool LeeCertificados(const QString &iddt, const QString &nart, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CID WHERE IDDT = ? AND NART = ?"), {iddt, nart}, rs);
}

bool LeeInsumosPlaza(const QString &iddt, const QString &nart, Recordset &rs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM AFI WHERE IDDT = ? AND NART = ?"), {iddt, nart}, rs);
}

} // namespace FItemCancelacionesDb
