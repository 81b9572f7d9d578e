// The SQL of the item's store and deletion.
#include "FItemGraba.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

#include <utility>

namespace FItemGrabaDb {

namespace {

// Every table that holds rows of one item, with its declaration and item columns; the item
// row itself goes last.
const std::pair<const char *, const char *> TablasDelItem[] = {
    {"SRG", "ISRG"}, {"CPL", "ICPL"}, {"DSC", "IDDT"},  {"SVL", "IDDT"},  {"SBT", "IDDT"},
    {"CID", "IDDT"}, {"AFI", "IDDT"}, {"RTL", "IDDT"},  {"DSN", "IDDT"},  {"MRK", "IDDT"},
    {"RGD", "IDDT"}, {"LMSG", "IDDT"}, {"MAPL", "IDDT"}, {"BNF", "IBNF"}, {"DVD", "IDVD"},
    {"LQA", "ILIQ"}, {"ICT", "IDDT"},  {"MMC", "IDDT"},  {"CCM", "IDDT"},  {"DCM", "IDDT"},
    {"ARL", "IRVI"},
};

// The body of sp_delete_ART. The inputs arrive in the order they were added, item first and
// declaration second, while the statements below bind the declaration first.
Recordset borraArt(CDataBase &db, const QList<Value> &inputs)
{
    const Value nart = inputs.value(0);
    const Value iddt = inputs.value(1);
    Transaction tx(db);
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // fixed list; the values are bound. The first pair gives DELETE FROM SRG WHERE ISRG = ? AND
    // NART = ?.
    for (const auto &[tabla, clave] : TablasDelItem)
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NART = ?")
                       .arg(QLatin1String(tabla), QLatin1String(clave)),
                   {iddt, nart});
    // DCN, DBK and TDB name their item column differently from NART, so they need statements of
    // their own.
    db.Execute(QStringLiteral("DELETE FROM DCN WHERE IDCN = ? AND NDCNART = ?"), {iddt, nart});
    db.Execute(QStringLiteral("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ?"), {iddt, nart});
    db.Execute(QStringLiteral("DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ?"),
               {iddt, nart});
    db.Execute(QStringLiteral("DELETE FROM ART WHERE IDDT = ? AND NART = ?"), {iddt, nart});
    tx.commit();
    return Recordset();
}

} // namespace

bool TieneReferenciasPrdFin(const QString &pIddt, const QString &pNartext)
{
    Recordset rs;
    const bool hay = Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? AND NARTPRDFIN = ?"),
        {pIddt, pNartext}, rs);
    rs.close();
    return hay;
}

void sp_delete_ART(const QString &pIddt, const QString &pNart)
{
    // The static initializer registers the procedure once, on the first call and before ExecSP
    // asks for it by name.
    static const bool registrado = [] {
        CDataBase::registerProcedure(QStringLiteral("sp_delete_ART"), borraArt);
        return true;
    }();
    (void)registrado;
    CDataBase &db = Inicio::baseDeDatos();
    db.ClearParamSP();
    // Must stay first: borraArt reads the parameters by position, with the item at 0 and the
    // declaration at 1.
    db.AddParamSP(QStringLiteral("@NART_1"), 200, 1, 4, pNart);
    db.AddParamSP(QStringLiteral("@IDDT_2"), 200, 1, 16, pIddt);
    db.ExecSP(QStringLiteral("sp_delete_ART"));
}

void BorraInsumosPlaza(const QString &pIddt, const QString &pNart)
{
    // GuardaInsumosPlaza calls this before it adds the current list, so storing an item twice does
    // not double its AFI rows.
    Inicio::baseDeDatos().Execute(QStringLiteral("DELETE FROM AFI WHERE IDDT = ? AND NART = ?"),
                                  {pIddt, pNart});
}

void MarcaCatalogo(const QString &pIddt, const QString &pNart, bool pCatalogado,
                   const QString &pCrc)
{
    // An item without catalogue mark gets Null in CARTCRC, which also clears a value left by an
    // earlier store.
    Inicio::baseDeDatos().Execute(
        QStringLiteral("UPDATE ART SET CARTCATAL = ?, CARTCRC = ? WHERE IDDT = ? AND NART = ?"),
        {pCatalogado ? Constantes::gSi : Constantes::gNo,
         pCatalogado ? Value(pCrc) : Value::null(), pIddt, pNart});
}

} // namespace FItemGrabaDb
