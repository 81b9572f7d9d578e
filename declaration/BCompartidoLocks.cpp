/*
 * Takes and frees the lock on a declaration by writing DDT.CDDTZELID inside short transactions,
 * one per call. The overloads without a database pass the global one on to those that do the work.
 * Taking and freeing a single lock both read the row through lockedRowSql, so the value they see
 * cannot change before their commit. The two bulk routines pick their rows by the identifier from
 * ZelInfo::GetZelId(), and the deletion goes through the catalogue first, so that detail rows and
 * DDT rows disappear together.
 */
#include "BCompartidoLocks.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "UtilFnc.h"
#include "ZelInfo.h"

namespace BCompartido {
namespace {

// The row of a declaration, kept for this transaction against the other workstations:
// FOR UPDATE on PostgreSQL; SQLite holds its write lock from the start of the transaction.
QString lockedRowSql(CDataBase &db)
{
    return QStringLiteral("SELECT IDDT, CDDTZELID FROM DDT WHERE IDDTEXT = ?") + db.forUpdate();
}

const QString Holder = QStringLiteral("CDDTZELID");

} // namespace

bool LockDDT(const QString &pIddtext, const QString &pZelId, QString &pHolder)
{
    return LockDDT(*Inicio::gDataBase, pIddtext, pZelId, pHolder);
}

bool LockDDT(CDataBase &db, const QString &pIddtext, const QString &pZelId, QString &pHolder)
{
    Recordset rs;
    try {
        db.BeginTrans();
        // No row means nothing to protect, so the transaction is only closed and the caller may go
        // on.
        if (!db.GetRs(lockedRowSql(db), {pIddtext}, rs, CDataBase::Updatable)) {
            rs.close();
            db.RollBackTrans();
            return true;
        }
        const Value holder = rs.value(Holder);
        if (holder.isNull()) {
            // The row has been held since the SELECT, so two workstations cannot both read null
            // here and both write their identifier.
            rs.setValue(Holder, pZelId);
            rs.update();
            rs.updateBatch();
            rs.close();
            db.CommitTrans();
            return true;
        }
        // Asking again for a lock already held succeeds without a write; the commit only ends the
        // transaction and lets the row go.
        if (holder.toText() == pZelId) {
            rs.close();
            db.CommitTrans();
            return true;
        }
        // pHolder is written on this path alone; after True it still has whatever the caller put
        // in it.
        pHolder = holder.toText();
        rs.close();
        db.RollBackTrans();
        return false;
    } catch (const std::exception &e) {
        rs.close();
        // Unprotected: a rollback that fails reports its own error instead.
        db.RollBackTrans();
        // A ZelError keeps its number and description and changes only its source; other
        // exceptions get UnexpectedNumber and their own text.
        const auto *error = dynamic_cast<const ZelError *>(&e);
        throw ZelError(error ? error->number() : ZelError::UnexpectedNumber,
                       error ? error->description() : QString::fromLocal8Bit(e.what()),
                       QStringLiteral("BCompartido.LockDDT"));
    }
}

void UnlockDDT(const QString &pIddtext)
{
    UnlockDDT(*Inicio::gDataBase, pIddtext);
}

void UnlockDDT(CDataBase &db, const QString &pIddtext)
{
    Recordset rs;
    try {
        db.BeginTrans();
        if (db.GetRs(lockedRowSql(db), {pIddtext}, rs, CDataBase::Updatable)) {
            rs.setValue(Holder, Value::null());
            rs.update();
            rs.updateBatch();
            rs.close();
            db.CommitTrans();
        } else {
            rs.close();
            db.RollBackTrans();
        }
    } catch (const std::exception &) {
        rs.close();
        // Unprotected: a rollback that fails reports its own error instead.
        db.RollBackTrans();
    }
}

void UnlockAllDDT()
{
    CDataBase &db = *Inicio::gDataBase;
    // Tells a failed BeginTrans, which leaves nothing to undo, from a later failure.
    bool begun = false;
    try {
        db.BeginTrans();
        begun = true;
        db.ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTZELID = NULL WHERE CDDTZELID = ?"),
                      {ZelInfo::GetZelId()});
        db.CommitTrans();
    } catch (const std::exception &) {
        if (begun) {
            try {
                db.RollBackTrans();
            } catch (const std::exception &) {
            }
        }
    }
}

void BorraDeclaracionesPendientes()
{
    CDataBase &db = *Inicio::gDataBase;
    // One condition serves both the SELECT and the DELETE, so they cannot drift apart.
    const QString pendientes =
        QStringLiteral(" FROM DDT WHERE CDDTETA IS NOT NULL AND CDDTZELID = ?");
    Recordset rs;
    bool begun = false;
    try {
        if (!db.GetRs(QStringLiteral("SELECT *") + pendientes, {ZelInfo::GetZelId()}, rs)) {
            rs.close();
            return;
        }
        db.BeginTrans();
        begun = true;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Both numbers: a declaration stamped elsewhere may carry an external number other
            // than its identifier.
            if (!Catalogo::BorraDetallado(
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDDTEXT"))),
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IDDT"))))) {
                // One refusal undoes the deletions made for the earlier declarations of the loop
                // too.
                db.RollBackTrans();
                rs.close();
                return;
            }
        }
        rs.close();
        db.ExecuteSQL(QStringLiteral("DELETE") + pendientes, {ZelInfo::GetZelId()});
        db.CommitTrans();
    } catch (const std::exception &) {
        if (begun) {
            try {
                db.RollBackTrans();
            } catch (const std::exception &) {
            }
        }
        rs.close();
    }
}

} // namespace BCompartido
