// The parameter row of the last connection, the node of an office and the removal of an
// item's dependent rows.
#include "BCompartido.h"

#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "StringTable.h"

#include <utility>

namespace BCompartido {
namespace {

// The item tables that the item's store writes again, each with its declaration and item
// columns. The item tables of later subsystems join this list when they are created.
const std::pair<const char *, const char *> ItemTables[] = {
    {"SRG", "ISRG"}, {"CPL", "ICPL"}, {"DSC", "IDDT"}, {"SVL", "IDDT"}, {"SBT", "IDDT"},
    {"CID", "IDDT"}, {"MRK", "IDDT"}, {"RGD", "IDDT"}, {"LMSG", "IDDT"}, {"MAPL", "IDDT"},
    {"BNF", "IBNF"}, {"DVD", "IDVD"}, {"LQA", "ILIQ"},
};

// The body that ExecSP runs for the name registered below. The inputs arrive in the order
// BorraComplement adds them, the item first and the declaration second. The deletes share one
// transaction, and one that throws skips the commit.
Recordset sp_BorraComplement(CDataBase &db, const QList<Value> &inputs)
{
    const Value nart = inputs.value(0);
    const Value iddt = inputs.value(1);
    Transaction transaction(db);
    // Table and column names cannot be bound as parameters, so they come from the fixed list
    // above; the first pass runs DELETE FROM SRG WHERE ISRG = ? AND NART = ?.
    for (const auto &[table, key] : ItemTables)
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NART = ?")
                       .arg(QLatin1String(table), QLatin1String(key)),
                   {iddt, nart});
    // This table and the two after it name their item column differently, so they cannot go
    // through the loop, which fixes it as NART.
    db.Execute(QStringLiteral("DELETE FROM DCN WHERE IDCN = ? AND NDCNART = ?"), {iddt, nart});
    // The drawback rows of the item's cancellation lines are written again with them.
    db.Execute(QStringLiteral("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ?"), {iddt, nart});
    db.Execute(QStringLiteral("DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ?"),
               {iddt, nart});
    transaction.commit();
    return Recordset();
}

void registerBorraComplement()
{
    // The local static runs its initialiser once, on the first call, so later calls do not
    // register the procedure again.
    static const bool registered = [] {
        CDataBase::registerProcedure(QStringLiteral("sp_BorraComplement"), sp_BorraComplement);
        return true;
    }();
    (void)registered;
}

} // namespace

bool GrabaFecUltCx()
{
    CDataBase &db = *Inicio::gDataBase;
    Recordset rs;
    try {
        const QString nombre = QStringLiteral("FecUltCx");
        // A missing row is added with its key first and a found one is edited in place; both paths
        // meet at the CPRMVAL assignment.
        if (!db.GetRs(QStringLiteral("SELECT * FROM PRM WHERE CPRMPARAM = ?"), {nombre}, rs,
                      CDataBase::Updatable)) {
            rs.addNew();
            rs.setValue(QStringLiteral("CPRMPARAM"), nombre);
        }
        rs.setValue(QStringLiteral("CPRMVAL"), db.OperDate());
        rs.update();
        rs.updateBatch();
        rs.close();
        return true;
    } catch (const std::exception &) {
        rs.close();
        return false;
    }
}

bool ObtieneNodoAduana(const QString &pAduana, QString &pNodo)
{
    CDataBase &db = *Inicio::gDataBase;
    QString hoy;
    const QString fecha = db.DBDate(hoy);
    Recordset rs;
    // arg replaces both %1 markers with the same date text. The end date is exclusive: a row whose
    // DBURFIN equals that date no longer counts.
    db.GetRs(QStringLiteral("SELECT CBUR, CBURNODO FROM BUR WHERE CBUR = ? AND DBUREFF <= %1 "
                            "AND DBURFIN > %1")
                 .arg(fecha),
             {pAduana}, rs);
    int mensaje = 1;
    if (!rs.eof()) {
        const Value nodo = rs.value(QStringLiteral("CBURNODO"));
        // Only a null counts as no node; an empty text is accepted and returned.
        if (!nodo.isNull()) {
            pNodo = nodo.toText();
            return true;
        }
        mensaje = 2;
    }
    Dialogs::message(Catalogo::ObtieneMensaje(mensaje), StringTable::text(100),
                     Dialogs::Icon::Critical);
    return false;
}

bool BorraComplement(const QString &pIddt, const QString &pNart)
{
    // Registration has to precede ExecSP, which is given the procedure only by name.
    registerBorraComplement();
    CDataBase &db = *Inicio::gDataBase;
    // The connection is shared, so parameters left by an earlier call are cleared before these are
    // added.
    db.ClearParamSP();
    db.AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    db.AddParamSP(QStringLiteral("@NART_1"), 200, 1, 4, pNart);
    db.AddParamSP(QStringLiteral("@IDDT_2"), 200, 1, 16, pIddt);
    db.ExecSP(QStringLiteral("sp_BorraComplement"));
    return true;
}

} // namespace BCompartido
