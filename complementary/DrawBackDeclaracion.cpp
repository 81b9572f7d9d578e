// The drawback data of a declaration at header level.
#include "DrawBackDeclaracion.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace {

// Raises error 91 when no database is open, so the callers below can use the reference without
// testing it.
CDataBase &base()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

// The result is SQL text, not a value: callers splice it into the statement with arg(), unquoted,
// and must not bind it as a parameter.
QString fechaOperacion(CDataBase &db)
{
    QString vacia;
    return db.DBDate(vacia);
}

bool opcionDbk(const QString &subregimen, int opcion)
{
    return Catalogo::ComparaCstaDbk(subregimen, base().OperDate(), opcion);
}

// Reads the first column of the first row; when GetRs answers false the sum is a default Decimal.
Decimal suma(const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    if (!base().GetRs(sql, params, rs))
        return Decimal();
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

} // namespace

namespace BCompartido {

bool GrabaDrawBack(const QString &pIddt, QString &pMsg)
{
    pMsg.clear();
    return trapped(QStringLiteral("BCompartido.GrabaDrawBack"), [&] {
        CDataBase &db = base();
        // The subregime comes from the open declaration and not from pIddt, so the two must belong
        // together.
        const QString subregimen = Constantes::gIstaActual;
        Recordset srg;
        const bool conVentaja = db.GetRs(
            QStringLiteral("SELECT ISRG FROM SRG WHERE ISRG = ? AND CSRG = ?"),
            {pIddt, db.PtrLNat(QStringLiteral("DRAWBK"), 1)}, srg);
        // This update runs before BeginTrans, so a rollback further down does not undo it. The
        // else branch blanks all three columns, which removes what an earlier run left.
        if (conVentaja && opcionDbk(subregimen, 2))
            db.Execute(QStringLiteral("UPDATE DDT SET CDDTDWB = ?, DDDTDWB = %1, CDDTPAGDWB = NULL "
                                      "WHERE IDDT = ?")
                           .arg(fechaOperacion(db)),
                       {db.PtrCNat(QStringLiteral("TRADBK"), 2), pIddt});
        else
            db.Execute(QStringLiteral("UPDATE DDT SET CDDTDWB = NULL, DDDTDWB = NULL, "
                                      "CDDTPAGDWB = NULL WHERE IDDT = ?"),
                       {pIddt});
        if (!opcionDbk(subregimen, 3))
            return true;

        Recordset dcn;
        bool califica = false;
        if (db.GetRs(QStringLiteral("SELECT IDCNAPU FROM DCN WHERE IDCN = ?"), {pIddt}, dcn)) {
            // Characters 6 to 9 of the cancelled declaration's identifier are its subregime:
            // "24001IC04000123A" gives "IC04". The loop stops at the first one that qualifies.
            for (; !dcn.eof() && !califica; dcn.moveNext())
                califica = opcionDbk(UtilFnc::LeeCampoTexto(dcn.value(0)).mid(5, 4), 2);
        }
        if (!califica) {
            pMsg = Catalogo::ObtieneMensaje(9151);
            return false;
        }
        db.BeginTrans();
        try {
            // The old header rows must go before InsertoDBK runs, because its sum takes in every
            // row of the tax code, item "0000" included. With item rows of 100 and 50 and an old
            // header row of 150, skipping this delete would store 300 instead of 150.
            db.Execute(QStringLiteral("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'"),
                       {pIddt});
            db.Execute(QStringLiteral("DELETE FROM CDB WHERE ICDB = ?"), {pIddt});
            InsertoDBK(db.PtrCNat(QStringLiteral("CODTAX"), 31), pIddt);
            InsertoDBK(db.PtrCNat(QStringLiteral("CODTAX"), 115), pIddt);
            // Has to follow both InsertoDBK calls, since it adds up the rows they have just
            // written.
            InsertoCDB(pIddt);
            db.Execute(QStringLiteral("UPDATE DDT SET CDDTDWB = NULL, DDDTDWB = NULL, "
                                      "CDDTPAGDWB = ? WHERE IDDT = ?"),
                       {db.PtrCNat(QStringLiteral("PAGORE"), 1), pIddt});
            db.CommitTrans();
        } catch (...) {
            // Undoes the deletes and inserts together, then passes the error on to the enclosing
            // trapped().
            db.RollBackTrans();
            throw;
        }
        return true;
    });
}

void InsertoDBK(const QString &pCodTax, const QString &pIddt)
{
    trapped(QStringLiteral("BCompartido.InsertoDBK"), [&] {
        CDataBase &db = base();
        const Decimal total = suma(
            QStringLiteral("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? AND CDBKTAX = ?"),
            {pIddt, pCodTax});
        db.Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, "
                                  "CDBKNCM, CDBKTAX, MDBKTAX, DDBKREG) VALUES "
                                  "(?, '0000', '0', 0, 0, '0', ?, ?, %1)")
                       .arg(fechaOperacion(db)),
                   {pIddt, pCodTax, Value(total)});
    });
}

// Restricting the sum to item "0000" keeps the item rows from being counted twice: header rows of
// 150 and 30 give 180, whatever the items hold.
void InsertoCDB(const QString &pIddt)
{
    trapped(QStringLiteral("BCompartido.InsertoCDB"), [&] {
        CDataBase &db = base();
        const Decimal total = suma(
            QStringLiteral("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000'"),
            {pIddt});
        db.Execute(QStringLiteral("INSERT INTO CDB (ICDB, CCDBRESOL, DCDBCRE, MCDB, CCDBETA) "
                                  "VALUES (?, NULL, %1, ?, ?)")
                       .arg(fechaOperacion(db)),
                   {pIddt, Value(total), db.PtrCNat(QStringLiteral("ETADBK"), 1)});
    });
}

} // namespace BCompartido
