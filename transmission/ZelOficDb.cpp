/*
 * Reads the local tables that feed the officialization messages, from one fixed map that gives the
 * SQL text for each table name. AbreBloque opens the rows of a single block, and TablasConFilas
 * wraps the same texts in EXISTS to learn in one statement which tables have rows; both go through
 * consulta and agregaParametros, so they agree on the text and on the bound values. The remaining
 * functions run short queries of their own. Everything reaches the connection through database(),
 * which raises when none is set.
 */
#include "ZelOficDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

#include <map>

namespace ZelOficDb {
namespace {

struct Consulta
{
    // Points at a string literal, which lives as long as the program, so the struct owns nothing;
    // it becomes a QString only when a statement is built.
    const char16_t *sql;
    bool conItem; // the item number is the second bound value
};

// Where the rows come in no particular order, they follow the key, so that one declaration
// always travels the same way on both back ends.
const std::map<QString, Consulta> &consultas()
{
    // Built on the first call and then kept, so the references consulta hands out stay valid. Each
    // text needs one ? for the declaration and, when the flag is true, a second one after it for
    // the item; a flag that disagrees with its text would shift the values of the tables that
    // follow it in TablasConFilas. DBK uses a LEFT JOIN, so a drawback row without a matching
    // cancellation still comes out, with NROORD and EXPTE null, while the INNER JOIN of TDB drops
    // such a row.
    static const std::map<QString, Consulta> c = {
        {QStringLiteral("DDT"), {u"SELECT * FROM DDT WHERE IDDT = ?", false}},
        {QStringLiteral("TRC"), {u"SELECT * FROM TRC WHERE IDDT = ? ORDER BY CTRCTIPDOC, CTRCNUMDOC", false}},
        {QStringLiteral("ART"), {u"SELECT * FROM ART WHERE IDDT = ? AND NART = ?", true}},
        {QStringLiteral("SBT"), {u"SELECT * FROM SBT WHERE IDDT = ? AND NART = ? ORDER BY ISBT", true}},
        {QStringLiteral("SRG"), {u"SELECT * FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY CSRG", true}},
        {QStringLiteral("ICT"), {u"SELECT * FROM ICT WHERE IDDT = ? AND NART = ? ORDER BY ISBT, CCTG", true}},
        {QStringLiteral("DSN"),
         {u"SELECT * FROM DSN WHERE IDDT = ? AND NART = ? ORDER BY ISBT, NDSNBLQ", true}},
        {QStringLiteral("RTL"),
         {u"SELECT * FROM RTL WHERE IDDT = ? AND NART = ? ORDER BY ISBT, CRTLROT", true}},
        {QStringLiteral("DCN"),
         {u"SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? "
          u"ORDER BY IDCNAPU, NDCNARTAPU, NDCNSBTAPU",
          true}},
        // The cancelled item and sub-item are numbers in the drawback tables and four-digit
        // texts in DCN: they are compared as numbers.
        {QStringLiteral("DBK"),
         {u"SELECT DBK.*, DCN.NDCNORDEN AS NROORD, DCN.CDCNEXPAPU AS EXPTE FROM DBK LEFT JOIN "
          u"DCN ON DBK.IDBK = DCN.IDCN AND DBK.NDBKARTE = DCN.NDCNART AND "
          u"DBK.IDBKAPU = DCN.IDCNAPU AND DBK.NDBKARTI = CAST(DCN.NDCNARTAPU AS INTEGER) AND "
          u"DBK.NDBKSBTI = CAST(DCN.NDCNSBTAPU AS INTEGER) "
          u"WHERE DBK.IDBK = ? AND DBK.NDBKARTE = ? "
          u"ORDER BY DBK.IDBKAPU, DBK.NDBKARTI, DBK.NDBKSBTI, DBK.CDBKTAX",
          true}},
        {QStringLiteral("TDB"),
         {u"SELECT TDB.*, DCN.NDCNORDEN AS NROORD, DCN.CDCNEXPAPU AS EXPTE, "
          u"DCN.CDCNRESOL AS CERTIF FROM TDB INNER JOIN DCN ON TDB.ITDBIDDTE = DCN.IDCN AND "
          u"TDB.NTDBARTE = DCN.NDCNART AND TDB.ITDBEXTI = DCN.IDCNAPU AND "
          u"TDB.NTDBARTI = CAST(DCN.NDCNARTAPU AS INTEGER) AND "
          u"TDB.NTDBSBTI = CAST(DCN.NDCNSBTAPU AS INTEGER) "
          u"WHERE TDB.ITDBIDDTE = ? AND TDB.NTDBARTE = ? "
          u"ORDER BY TDB.ITDBEXTI, TDB.NTDBARTI, TDB.NTDBSBTI",
          true}},
        {QStringLiteral("CID"),
         {u"SELECT * FROM CID WHERE IDDT = ? AND NART = ? ORDER BY IETI, NIIMORDEN", true}},
        {QStringLiteral("AFI"), {u"SELECT * FROM AFI WHERE IDDT = ? AND NART = ? ORDER BY IAFIDOC", true}},
        {QStringLiteral("LIQ"), {u"SELECT * FROM LIQ WHERE ILIQ = ?", false}},
        {QStringLiteral("LIT"), {u"SELECT * FROM LIT WHERE ILIQ = ? ORDER BY CLITTAX, CLITTYP", false}},
        {QStringLiteral("LPP"),
         {u"SELECT * FROM LPP WHERE IDDT = ? "
          u"ORDER BY CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL",
          false}},
        {QStringLiteral("LGP"), {u"SELECT * FROM LGP WHERE IDDT = ? ORDER BY CLGPGAR, CLGPMOT", false}},
        {QStringLiteral("LCF"), {u"SELECT * FROM LCF WHERE IDDT = ? ORDER BY ILCF", false}},
        {QStringLiteral("DEP"), {u"SELECT * FROM DEP WHERE ILIQ = ? ORDER BY IDEPPAG, CDEPTAX", false}},
        {QStringLiteral("APL"), {u"SELECT * FROM APL WHERE ILIQ = ? ORDER BY CAPLCOM, NAPLCOM", false}},
        {QStringLiteral("APT"),
         {u"SELECT * FROM APT WHERE ILIQ = ? ORDER BY CAPTCOM, NAPTCOM, CAPTTAX, CAPTTIP",
          false}},
        {QStringLiteral("CDB"), {u"SELECT * FROM CDB WHERE ICDB = ?", false}},
        {QStringLiteral("CPL"), {u"SELECT * FROM CPL WHERE ICPL = ? AND NART = ? ORDER BY CCPL", true}},
        {QStringLiteral("DVD"),
         {u"SELECT * FROM DVD WHERE IDVD = ? AND NART = ? ORDER BY CDVDDOC, LDVDREFDOC", true}},
        {QStringLiteral("BUL"), {u"SELECT * FROM BUL WHERE IDDT = ? ORDER BY NBULLIG", false}},
        {QStringLiteral("CIB"), {u"SELECT * FROM CIB WHERE IDDT = ?", false}},
        {QStringLiteral("DIB"), {u"SELECT * FROM DIB WHERE IDDT = ? ORDER BY CDIBJURIS", false}},
        {QStringLiteral("LQA"),
         {u"SELECT * FROM LQA WHERE ILIQ = ? AND NART = ? ORDER BY CLQATAX, CLQATYP", true}},
        {QStringLiteral("BNF"), {u"SELECT * FROM BNF WHERE IBNF = ? AND NART = ? ORDER BY CBNFTAX", true}},
        {QStringLiteral("BNC"), {u"SELECT * FROM BNC WHERE IBNC = ? ORDER BY CBNCTAX", false}},
        {QStringLiteral("MRK"),
         {u"SELECT * FROM MRK WHERE IDDT = ? AND NART = ? ORDER BY MARCA, KRGLID", true}},
        {QStringLiteral("RGD"), {u"SELECT * FROM RGD WHERE IDDT = ? AND NART = ? ORDER BY KRGLID", true}},
        {QStringLiteral("LMSG"),
         {u"SELECT * FROM LMSG WHERE IDDT = ? AND NART = ? ORDER BY CLMSGTPL, CLMSGRID",
          true}},
        {QStringLiteral("MAPL"), {u"SELECT * FROM MAPL WHERE IDDT = ? AND NART = ? ORDER BY CMOD", true}},
        {QStringLiteral("MMC"), {u"SELECT * FROM MMC WHERE IDDT = ? AND NART = ? ORDER BY MARCA", true}},
        {QStringLiteral("CCM"), {u"SELECT * FROM CCM WHERE IDDT = ? AND NART = ? ORDER BY CCCM", true}},
        {QStringLiteral("DCM"), {u"SELECT * FROM DCM WHERE IDDT = ? AND NART = ? ORDER BY CIDCM", true}},
    };
    return c;
}

// Callers may use the reference without checking it, since a missing connection raises error 91
// here. The connection still belongs to Inicio.
CDataBase &database()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    return *Inicio::gDataBase;
}

// Collects the first column of a query whose single bound value is the declaration, in the order
// the query gives. A null cell becomes an empty text, so the list keeps one entry per row.
QList<QString> columna(const QString &sql, const QString &pIddt)
{
    Recordset rs;
    QList<QString> items;
    // A declaration without such rows is an ordinary case, so it gives an empty list and no error.
    if (!database().GetRs(sql, {pIddt}, rs))
        return items;
    for (; !rs.eof(); rs.moveNext())
        items.append(rs.value(0).isNull() ? QString() : rs.value(0).toText());
    return items;
}

// The name must match a key exactly, case included: "SRG" is found, "srg" raises error 5. `source`
// is the public function that asked, so the error points at it and not at this helper.
const Consulta &consulta(const QString &tabla, const QString &source)
{
    const auto it = consultas().find(tabla);
    if (it == consultas().end())
        throw ZelError(5, QStringLiteral("No hay bloque de la tabla ") + tabla, source);
    return it->second;
}

// Appends in the order of the ? marks, the declaration first. It adds to the list without clearing
// it, so TablasConFilas can call it once per table: LIQ and then SRG leave pIddt, pIddt, pNart.
void agregaParametros(const Consulta &c, const QString &pIddt, const QString &pNart,
                      QList<Value> &params)
{
    params.append(pIddt);
    if (c.conItem)
        params.append(pNart);
}

} // namespace

bool AbreBloque(const QString &tabla, const QString &pIddt, const QString &pNart, Recordset &rs)
{
    // An unknown table raises here, before the connection is touched. For a table without item
    // number pNart is ignored.
    const Consulta &c = consulta(tabla, QStringLiteral("ZelOficDb.AbreBloque"));
    QList<Value> params;
    agregaParametros(c, pIddt, pNart, params);
    return database().GetRs(QString::fromUtf16(c.sql), params, rs);
}

// Asks for one row with a 0 or 1 column per table and reads it back by position. For SRG and BNF
// the columns are T0 and T1 with four bound values, and a row of 0, 1 returns a set with BNF
// alone.
QSet<QString> TablasConFilas(const QList<QString> &tablas, const QString &pIddt,
                             const QString &pNart)
{
    QSet<QString> conFilas;
    // With no tables the statement would be a SELECT without columns.
    if (tablas.isEmpty())
        return conFilas;
    // Each table's own query, so that the answer cannot differ from what AbreBloque finds.
    // Short column names: the record set keeps every column's name.
    QString sql = QStringLiteral("SELECT ");
    QList<Value> params;
    // No query binds more than two values, so this is room enough for any list.
    params.reserve(2 * tablas.size());
    for (qsizetype i = 0; i < tablas.size(); ++i) {
        const Consulta &c = consulta(tablas[i], QStringLiteral("ZelOficDb.TablasConFilas"));
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += QStringLiteral("CASE WHEN EXISTS (") + QString::fromUtf16(c.sql) +
               QStringLiteral(") THEN 1 ELSE 0 END AS T") + QString::number(i);
        agregaParametros(c, pIddt, pNart, params);
    }
    Recordset rs;
    // A SELECT without FROM gives one row whatever the tables hold, so no row means no answer.
    // Raising keeps that from passing as "all empty", which would make EnviaDatosItem treat every
    // table of the item as having no rows.
    if (!database().GetRs(sql, params, rs))
        throw ZelError(5, QStringLiteral("La consulta de las tablas con filas no dio respuesta"),
                       QStringLiteral("ZelOficDb.TablasConFilas"));
    // The index is the one that numbered the columns above, so the order of `tablas` must not
    // change in between. A repeated table has a column for each mention and enters the set once.
    for (qsizetype i = 0; i < tablas.size(); ++i)
        if (rs.value(int(i)).toInt() != 0)
            conFilas.insert(tablas[i]);
    return conFilas;
}

bool TieneCertificacion(const QString &tabla, const QString &pIddt)
{
    static const QList<QString> tablas{QStringLiteral("MMC"), QStringLiteral("CCM"), QStringLiteral("DCM")};
    // A table name cannot be a bound value and is written into the text below, so only these three
    // names may get that far.
    if (!tablas.contains(tabla))
        throw ZelError(5, QStringLiteral("No es una tabla de la certificación: ") + tabla,
                       QStringLiteral("ZelOficDb.TieneCertificacion"));
    Recordset rs;
    // One row is enough to answer, hence the LIMIT; the result of GetRs is the answer itself.
    return database().GetRs(QStringLiteral("SELECT IDDT FROM %1 WHERE IDDT = ? LIMIT 1").arg(tabla),
                             {pIddt}, rs);
}

// DISTINCT is needed because the join repeats an item for each mark that matches: item 0001 with
// two such marks would come out twice. A mark whose item number has no ART row, as one kept under
// "0000" for the whole declaration, drops out of the join.
QList<QString> ItemsMarcados(const QString &pIddt)
{
    return columna(QStringLiteral("SELECT DISTINCT ART.NART FROM ART, MRK, PTR "
                                  "WHERE ART.NART = MRK.NART AND ART.IDDT = MRK.IDDT "
                                  "AND MRK.IDDT = ? AND MRK.MARCA = PTR.LPTRNAT "
                                  "AND (PTR.CTPT = 'MRCMER' OR PTR.CTPT = 'MRCCCM') "
                                  "ORDER BY ART.NART"),
                   pIddt);
}

// Reads DCM alone, so an item number is listed even when ART has no row for it.
QList<QString> ItemsConDestino(const QString &pIddt)
{
    return columna(QStringLiteral("SELECT DISTINCT NART FROM DCM WHERE IDDT = ? ORDER BY NART"),
                   pIddt);
}

} // namespace ZelOficDb
