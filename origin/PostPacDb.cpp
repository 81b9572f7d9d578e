/*
 * Reads and replaces the PAC/ROM lines (DCM) of a declaration, together with the item quantities
 * and active marks they are compared with. Lines are addressed from outside by the external item
 * number NARTEXT, while DCM and MMC are keyed by the internal NART, so the queries go through ART
 * to translate. Reads are single queries; the replacement runs in one transaction. Item numbers
 * are compared as given, so callers must pass them in the stored form.
 */
#include "PostPacDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace PostPacDb {

namespace {

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

} // namespace

// Lines come back in NDCMID order. The inner join leaves out a DCM row whose item is no longer in
// ART.
bool LeeLineas(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT ART.NARTEXT, DCM.CIDCM, DCM.CDCMNART, "
                                     "DCM.CDCMPAYPAC, DCM.CDCMUNTEST, DCM.QDCMUNTEST "
                                     "FROM DCM INNER JOIN ART ON ART.IDDT = DCM.IDDT AND "
                                     "ART.NART = DCM.NART WHERE DCM.IDDT = ? ORDER BY DCM.NDCMID"),
                      {Value(pIddt)}, pRs);
}

// With several marks of value 1, the one with the lowest NMMCID is returned; empty text means
// there is none.
QString MarcaActiva(const QString &pIddt, const QString &pItem)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT MMC.MARCA FROM MMC INNER JOIN ART ON "
                                   "ART.IDDT = MMC.IDDT AND ART.NART = MMC.NART "
                                   "WHERE MMC.IDDT = ? AND MMC.VALOR = 1 AND ART.NARTEXT = ? "
                                   "ORDER BY MMC.NMMCID"),
                    {Value(pIddt), Value(pItem)}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("MARCA")));
}

// The join gives one row per DCM line, not per item: an item with three lines appears three times
// with the same quantity, so these quantities must not be added up.
bool LeeCantidades(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT ART.NARTEXT, ART.QARTUNTEST FROM ART INNER JOIN DCM "
                                     "ON DCM.IDDT = ART.IDDT AND DCM.NART = ART.NART "
                                     "WHERE ART.IDDT = ? ORDER BY ART.NARTEXT"),
                      {Value(pIddt)}, pRs);
}

// An empty list just deletes the existing lines. Several lines for one item are each inserted as a
// row of their own.
void GrabaLineas(const QString &pIddt, const QList<Linea> &pLineas)
{
    CDataBase &base = db();
    Transaction tx(base);
    // Deletes only rows whose item is still in ART, the same ones LeeLineas can show.
    base.Execute(QStringLiteral("DELETE FROM DCM WHERE IDDT = ? AND NART IN "
                                "(SELECT NART FROM ART WHERE IDDT = ?)"),
                 {Value(pIddt), Value(pIddt)});
    for (const Linea &l : pLineas) {
        Recordset art;
        // An unknown item throws before the commit is reached, so the deletion above is not
        // committed either.
        if (!base.GetRs(QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
                        {Value(pIddt), Value(l.item)}, art))
            throw ZelError::domain(
                QStringLiteral("La declaración no tiene el ítem %1.").arg(l.item),
                QStringLiteral("PostPacDb.GrabaLineas"));
        const QString nart = UtilFnc::LeeCampoTexto(art.value(QStringLiteral("NART")));
        Recordset mmc;
        // The item's active CCROM mark decides DESARROLLO: 2 with it, 1 without. It is looked up
        // for each line, since the line itself does not say which kind it is.
        const bool rom = base.GetRs(QStringLiteral("SELECT MARCA FROM MMC WHERE IDDT = ? AND "
                                                   "NART = ? AND MARCA = 'CCROM' AND VALOR = 1"),
                                    {Value(pIddt), Value(nart)}, mmc);
        base.Execute(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, CDCMPAYPAC, "
                                    "DESARROLLO, CDCMUNTEST, QDCMUNTEST) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {Value(pIddt), Value(nart), Value(l.destino), Value(l.itemDestino),
                      Value(l.pais), Value(rom ? 2 : 1), Value(l.unidad), Value(l.cantidad)});
    }
    tx.commit();
}

} // namespace PostPacDb
