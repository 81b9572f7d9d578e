/*
 * Reads and writes the declaration tables for a run that validates items, with parameters bound
 * into the SQL. The queries either fill a caller's Recordset, opened updatable where the caller
 * edits the row, or add amounts up in Decimal. The two writers commit their statements as one
 * transaction. Deleting an item's old results goes through a procedure registered by name, whose
 * body is a C++ function here. SumasItems and SumaRestosPrimerItem skip the same type "G" items,
 * so a remainder lands on an item that was part of the sum.
 */
#include "ValidacionDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <utility>

namespace ValidacionDb {

namespace {

// The result tables of an item's budget whose writers only append, with their declaration
// column.
const std::pair<const char *, const char *> TablasResultado[] = {
    {"BNF", "IBNF"}, {"LQA", "ILIQ"}, {"DSC", "IDDT"},  {"SVL", "IDDT"},
    {"MRK", "IDDT"}, {"RGD", "IDDT"}, {"LMSG", "IDDT"}, {"MAPL", "IDDT"},
};

// Inputs are read by position, 0 for IDDT and 1 for NART, so their order must match the AddParamSP
// calls in sp_BorraBatch.
Recordset borraBatch(CDataBase &db, const QList<Value> &inputs)
{
    const Value iddt = inputs.value(0);
    const Value nart = inputs.value(1);
    // The eight deletes are committed together, so a new budget is not stored over a half-cleared
    // item.
    Transaction tx(db);
    for (const auto &[tabla, clave] : TablasResultado)
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NART = ?")
                       .arg(QLatin1String(tabla), QLatin1String(clave)),
                   {iddt, nart});
    tx.commit();
    return Recordset();
}

} // namespace

bool ItemsInvalidos(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ? ORDER BY NARTEXT"),
        {pIddt, Constantes::gInvalido}, pRs, CDataBase::Updatable);
}

bool FilaNox(const QString &pIsta, const QString &pCarttyp, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    return db.ValidaRefCompuestos(QStringLiteral("nox"), QStringLiteral("ista"), pIsta,
                                  QStringLiteral("carttyp"), pCarttyp, fecha,
                                  QStringLiteral("dnoxeff"), QStringLiteral("dnoxfin"), pRs);
}

bool AbreItem(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"), {pIddt, pNart}, pRs,
        CDataBase::Updatable);
}

void sp_BorraBatch(const QString &pIddt, const QString &pNart)
{
    // The static initializer registers the procedure on the first call and not again, so
    // registration always precedes ExecSP.
    static const bool registrado = [] {
        CDataBase::registerProcedure(QStringLiteral("sp_BorraBatch"), borraBatch);
        return true;
    }();
    (void)registrado;
    CDataBase &db = Inicio::baseDeDatos();
    // Parameters are kept on the shared database object between calls: clear them first, then add
    // them in the order borraBatch reads them.
    db.ClearParamSP();
    db.AddParamSP(QStringLiteral("@IDDT_1"), 8, 1, 0, pIddt);
    db.AddParamSP(QStringLiteral("@NART_2"), 8, 1, 0, pNart);
    db.ExecSP(QStringLiteral("sp_BorraBatch"));
}

Sumas SumasItems(const QString &pIddt)
{
    // Added up here, amount by amount: SQLite would add its binary copies of them, and a
    // remainder taken from that sum would carry the binary error into an item.
    Recordset rs;
    // In SQL a NULL CARTTYP fails the <> test too, so such an item is left out like one of type
    // "G".
    Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT MARTFOB, MARTFLE, MARTASS FROM ART "
                                               "WHERE IDDT = ? AND CARTTYP <> 'G'"),
                                {pIddt}, rs);
    Sumas sumas;
    for (; !rs.eof(); rs.moveNext()) {
        sumas.fob = sumas.fob + UtilFnc::LeeCampoDecimal(rs.value(0));
        sumas.flete = sumas.flete + UtilFnc::LeeCampoDecimal(rs.value(1));
        sumas.seguro = sumas.seguro + UtilFnc::LeeCampoDecimal(rs.value(2));
    }
    return sumas;
}

// On False both output amounts keep the values the caller gave them.
bool FleteSeguroDeclaracion(const QString &pIddt, Decimal &pFlete, Decimal &pSeguro)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?"), {pIddt}, rs))
        return false;
    pFlete = UtilFnc::LeeCampoDecimal(rs.value(0));
    pSeguro = UtilFnc::LeeCampoDecimal(rs.value(1));
    return true;
}

bool SumaRestosPrimerItem(const QString &pIddt, const Decimal &pFlete, const Decimal &pSeguro)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    Recordset rs;
    // The row is read inside the transaction that updates it, with the database's own locking
    // clause appended, since the new amounts are computed here from the ones read.
    if (!db.GetRs(QStringLiteral("SELECT NART, MARTFLE, MARTASS FROM ART WHERE IDDT = ? AND "
                                 "CARTTYP <> 'G' ORDER BY NART LIMIT 1") +
                      db.forUpdate(),
                  {pIddt}, rs))
        return false;
    db.Execute(
        QStringLiteral("UPDATE ART SET MARTFLE = ?, MARTASS = ? WHERE IDDT = ? AND NART = ?"),
        {UtilFnc::LeeCampoDecimal(rs.value(1)) + pFlete,
         UtilFnc::LeeCampoDecimal(rs.value(2)) + pSeguro, pIddt, rs.value(0)});
    tx.commit();
    return true;
}

} // namespace ValidacionDb
