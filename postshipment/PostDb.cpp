// The post-shipment's statements over the local tables.
#include "PostDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace PostDb {
namespace {

// The pointer is dereferenced without a test, so Inicio::gDataBase must be set before any function
// of this namespace is called.
CDataBase &db()
{
    return *Inicio::gDataBase;
}

} // namespace

// Looks up by IDDTEXT, the external number. The other functions here, apart from its updatable
// twin, take the internal IDDT, which the caller can read from this row.
bool LeeCabecera(const QString &pIddtext, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, pRs);
}

bool LeeCabeceraActualizable(const QString &pIddtext, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {pIddtext}, pRs,
                      CDataBase::Updatable);
}

// Opened updatable, like the other snapshots, so that callers can edit the rows in the recordset.
// The order is by NARTEXT, whereas SnapshotSbt follows NART.
bool SnapshotArt(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"),
                      {pIddt}, pRs, CDataBase::Updatable);
}

bool SnapshotSbt(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? ORDER BY NART, ISBT"),
                      {pIddt}, pRs, CDataBase::Updatable);
}

bool SnapshotApt(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM APT WHERE ILIQ = ?"), {pIddt}, pRs,
                      CDataBase::Updatable);
}

// Ordered by item first, so the cancellation lines of one item come together, and within it by the
// declaration, item and sub-item they cancel.
bool SnapshotDcn(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? "
                                     "ORDER BY NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU"),
                      {pIddt}, pRs, CDataBase::Updatable);
}

bool SnapshotAfi(const QString &pIddt, Recordset &pRs)
{
    return db().GetRs(QStringLiteral("SELECT * FROM AFI WHERE IDDT = ? "
                                     "ORDER BY NART, CAFIPARA, IAFIDOC, CAFICVEN"),
                      {pIddt}, pRs, CDataBase::Updatable);
}

void InvalidaCabecera(const QString &pIddt)
{
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ?, CDDTSTUDEV = ? WHERE IDDT = ?"),
                 {Constantes::gInvalido, Constantes::gInvalido, pIddt});
}

bool HayItemsInvalidos(const QString &pIddt)
{
    Recordset rs;
    // The result of GetRs is the whole answer; the rows themselves are not read.
    return db().GetRs(QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? AND CARTETA = ?"),
                      {pIddt, Constantes::gInvalido}, rs);
}

// Works out one freight and one insurance ratio from the header totals and applies them to each
// item's FOB. With FOB 200, freight 20 and insurance 5 the ratios are 0.1 and 0.025, so an item of
// FOB 50 gets 5 and 1.25. The shares add up to the totals only if the items' FOBs add up to
// pMddtfob.
bool ProrrateaItems(const QString &pIddt, const Decimal &pMddtfob, const Decimal &pMddtfle,
                    const Decimal &pMddtass)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ?"), {pIddt}, rs,
                    CDataBase::Updatable))
        return false;
    Decimal flete, seguro;
    // A zero FOB total would be a division by zero. The ratios then stay at zero and every item is
    // given zero freight and insurance.
    if (!pMddtfob.isZero()) {
        flete = pMddtfle / pMddtfob;
        seguro = pMddtass / pMddtfob;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Decimal fob = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("MARTFOB")));
        // Both shares come from MARTFOB, which is not changed here, so running this again with the
        // same totals gives the same result.
        rs.setValue(QStringLiteral("MARTASS"), seguro * fob);
        rs.setValue(QStringLiteral("MARTFLE"), flete * fob);
        rs.update();
    }
    // Each row is closed with update() before moving on, and the batch goes out once after the
    // loop.
    rs.updateBatch();
    rs.close();
    return true;
}

bool GrabaTotalesDdt(const QString &pIddt, const Decimal &pFob, const Decimal &pFle,
                     const Decimal &pAss)
{
    Recordset rs;
    // The three totals must be final when they get here: they replace the stored ones and are not
    // added to them.
    if (!db().GetRs(QStringLiteral("SELECT IDDT, MDDTFOB, MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?"),
                    {pIddt}, rs, CDataBase::Updatable))
        return false;
    rs.setValue(QStringLiteral("MDDTFOB"), pFob);
    rs.setValue(QStringLiteral("MDDTFLE"), pFle);
    rs.setValue(QStringLiteral("MDDTASS"), pAss);
    rs.update();
    rs.updateBatch();
    rs.close();
    return true;
}

} // namespace PostDb
