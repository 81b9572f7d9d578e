/*
 * Holds the fixed SQL behind the complementary sheets. Each function passes its statement and the
 * values for the placeholders to CDataBase::GetRs and hands back that answer, with the rows left
 * in the caller's Recordset. Values are matched to the question marks by position, so a condition
 * added or moved needs the same change in the list beside it. Row order matters to the callers:
 * CargarPACORI and the suffix lookup in CargarSubItems read only the first row of some results. No
 * state is kept between reads.
 */
#include "CImpCompDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace CImpCompDb {

// The declaration and item are matched against IDCN and NDCNART here, where the other reads of an
// item use IDDT and NART.
bool LeeCancelaciones(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? "
                                   "ORDER BY NDCNART, IDCNAPU, NDCNSBTAPU, NDCNARTAPU"),
                    {iddt, nart}, rs);
}

bool LeeInsumosPlaza(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    // COALESCE sorts a null CAFIPARA together with the empty ones; without it the place of the
    // nulls would depend on the database.
    return db.GetRs(QStringLiteral("SELECT * FROM AFI WHERE IDDT = ? AND NART = ? "
                                   "ORDER BY NART, COALESCE(CAFIPARA, ''), IAFIDOC, CAFICVEN"),
                    {iddt, nart}, rs);
}

bool LeeItem(CDataBase &db, const QString &iddt, const QString &nart, bool conSubitems,
             Recordset &rs)
{
    // An unmarked item yields no row on this path, which is how CargarSubItems leaves before
    // reading SBT. CargarDescripciones takes the other path and tests CARTSBITEM itself.
    if (conSubitems)
        return db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ? "
                                       "AND CARTSBITEM = ?"),
                        {iddt, nart, Constantes::gSi}, rs);
    return db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                    {iddt, nart}, rs);
}

bool LeeSubitems(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    return db.GetRs(
        QStringLiteral("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? ORDER BY ISBT"),
        {iddt, nart}, rs);
}

bool LeeSufijo(CDataBase &db, const QString &iddt, const QString &nart, const QString &codigo,
               bool porPrefijo, Recordset &rs)
{
    // By prefix, "ZA01" is cut to "ZA" and can match several rows, say ZA01 and ZA07; the ORDER BY
    // settles that the caller gets ZA01.
    if (porPrefijo)
        return db.GetRs(QStringLiteral("SELECT LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? "
                                       "AND SUBSTR(CSVLSVL, 1, 2) = ? ORDER BY CSVLSVL"),
                        {iddt, nart, codigo.left(2)}, rs);
    return db.GetRs(QStringLiteral("SELECT LSVLSVL FROM SVL WHERE IDDT = ? AND NART = ? "
                                   "AND CSVLSVL = ?"),
                    {iddt, nart, codigo}, rs);
}

bool LeeTerceros(CDataBase &db, const QString &iddt, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT * FROM TRC WHERE IDDT = ? "
                                   "ORDER BY CTRCTIPDOC, CTRCNUMDOC"),
                    {iddt}, rs);
}

bool LeeInfoCatalogada(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT * FROM ICT WHERE IDDT = ? AND NART = ? "
                                   "ORDER BY NART, ISBT, CCTG"),
                    {iddt, nart}, rs);
}

bool LeeCupos(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    // An item carries two quota pairs, NARTCUPO with CARTCUPO and NARTOCUPO with CARTOCUPO, and
    // each half of the UNION resolves one of them. UNION also drops a row that both halves
    // produce. The sort goes by position because the halves name their second column differently,
    // and iddt and nart are bound twice, once for each half.
    return db.GetRs(QStringLiteral("SELECT DCP.CCUPDESC AS CUPO, ART.CARTCUPO AS ACUERDO "
                                   "FROM ART INNER JOIN DCP ON ART.IDDT = DCP.IDDT "
                                   "AND ART.NARTCUPO = DCP.CCUP "
                                   "WHERE ART.IDDT = ? AND ART.NART = ? "
                                   "UNION "
                                   "SELECT DCP.CCUPDESC, ART.CARTOCUPO "
                                   "FROM ART INNER JOIN DCP ON ART.IDDT = DCP.IDDT "
                                   "AND ART.NARTOCUPO = DCP.CCUP "
                                   "WHERE ART.IDDT = ? AND ART.NART = ? "
                                   "ORDER BY 1, 2"),
                    {iddt, nart, iddt, nart}, rs);
}

bool LeeCertificados(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT IETI, NETIVER FROM CID WHERE IDDT = ? AND NART = ? "
                                   "ORDER BY IETI, NIIMORDEN"),
                    {iddt, nart}, rs);
}

bool LeeMarcasOrigen(CDataBase &db, const QString &iddt, Recordset &rs)
{
    // NARTEXT comes from the join, so a mark whose item has no ART row drops out.
    return db.GetRs(QStringLiteral("SELECT MMC.MARCA, MMC.VALOR, ART.NARTEXT FROM MMC, ART "
                                   "WHERE MMC.IDDT = ? AND MMC.MARCA IN ('CCPAC', 'CCROM') "
                                   "AND MMC.VALOR = 1 AND MMC.IDDT = ART.IDDT "
                                   "AND MMC.NART = ART.NART ORDER BY ART.NARTEXT, MMC.MARCA"),
                    {iddt}, rs);
}

bool LeeCertificadosOrigen(CDataBase &db, const QString &iddt, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT DCM.*, ART.NARTEXT FROM DCM, ART WHERE DCM.IDDT = ? "
                                   "AND DCM.IDDT = ART.IDDT AND DCM.NART = ART.NART "
                                   "ORDER BY ART.NARTEXT, DCM.CIDCM"),
                    {iddt}, rs);
}

bool LeePais(CDataBase &db, const QString &codigo, Recordset &rs)
{
    return db.GetRs(
        QStringLiteral("SELECT LPTRORI FROM PTR WHERE CTPT = 'PAYMRC' AND CPTRNAT = ?"),
        {codigo}, rs);
}

bool LeeMarcaItem(CDataBase &db, const QString &iddt, const QString &nart, Recordset &rs)
{
    // The descending order puts CCROM before CCPAC. CargarPACORI looks at the first row alone, so
    // an item with both marks counts as ROM; ascending order would turn it into PAC.
    return db.GetRs(QStringLiteral("SELECT NART, MARCA FROM MMC WHERE IDDT = ? "
                                   "AND MARCA IN ('CCROM', 'CCPAC') AND NART = ? AND VALOR = 1 "
                                   "ORDER BY MARCA DESC"),
                    {iddt, nart}, rs);
}

bool LeeDocumentosExportacion(CDataBase &db, const QString &iddt, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT CCM.*, ART.NARTEXT FROM CCM, ART WHERE CCM.IDDT = ? "
                                   "AND CCM.IDDT = ART.IDDT AND ART.NART = CCM.NART "
                                   "ORDER BY ART.NARTEXT, CCM.CCCM"),
                    {iddt}, rs);
}

bool LeeDistribucionIBrutos(CDataBase &db, const QString &iddt, Recordset &rs)
{
    QString fecha;
    const QString d = db.DBDate(fecha);
    // The date enters the statement as text: arg() fills both places of %1, while the declaration
    // stays a bound value. The period includes its first day and excludes DJRDFIN. All four tables
    // are inner joined, so a declaration lacking a match in one of them gives no rows and
    // CargarIBrutos falls back to LeeInscripcionIBrutos.
    return db.GetRs(QStringLiteral("SELECT QDIBCOEFIC, CDIBVEN, LJRD, CCIBEXENTO, CCIBINSCON, "
                                   "CCIBNUMINS, MLIT, CJRDTAX, DIB.IDDT, CJRD "
                                   "FROM DIB, JRD, CIB, LIT WHERE DIB.IDDT = LIT.ILIQ "
                                   "AND DIB.IDDT = ? AND DIB.IDDT = CIB.IDDT "
                                   "AND JRD.CJRDTAX = LIT.CLITTAX AND JRD.CJRD = DIB.CDIBJURIS "
                                   "AND DJRDEFF <= %1 AND DJRDFIN > %1 "
                                   "ORDER BY DIB.CDIBJURIS, LIT.CLITTYP")
                        .arg(d),
                    {iddt}, rs);
}

bool LeeInscripcionIBrutos(CDataBase &db, const QString &iddt, Recordset &rs)
{
    // Reads CIB alone, so the registration is found even when there is no distribution to join it
    // with.
    return db.GetRs(
        QStringLiteral("SELECT CCIBEXENTO, CCIBNUMINS, CCIBINSCON FROM CIB WHERE IDDT = ?"),
        {iddt}, rs);
}

} // namespace CImpCompDb
