/*
 * Reads and rewrites the CCM and DCM rows of a declaration and answers queries about its items,
 * their marks and the PTR code table. Callers name an item by NARTEXT, while CCM, DCM and MRK
 * refer to it by NART, so most queries join ART to pass from one to the other. The loaders return
 * rows of text cells, and the two writers expect the same column order back. Marks are explained
 * through PTR, where CTPT chooses the list being searched. Everything runs on the one connection
 * in Inicio::gDataBase, which must be set before any call.
 */
#include "PacOriDb.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace PacOriDb {

namespace {

// Follows the global pointer on each call, so no copy of the connection is kept here.
CDataBase &db()
{
    return *Inicio::gDataBase;
}

// Columns are read by position, so changing the order of a SELECT means changing the indexes of
// its readers.
QString texto(const Recordset &rs, int columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(columna));
}

// The rows of one query, every cell as text; the first cell is the item number.
void agrega(Filas &filas, const QString &sql, const QString &iddt)
{
    // Rows are added to what filas already holds, which lets the loaders join the results of two
    // queries.
    Recordset rs;
    db().GetRs(sql, {iddt}, rs);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fila{Item4(texto(rs, 0))};
        // The width follows the query, so the same loop serves the four columns of CCM and the six
        // of DCM.
        for (int c = 1; c < rs.fieldCount(); ++c)
            fila << texto(rs, c);
        filas << fila;
    }
}

// The internal number of the item the row names; raises when the declaration has none.
QString nartDe(const QString &iddt, const QString &item)
{
    // In GrabaCCM and GrabaDCM the error leaves the loop before tx.commit(), so one row with an
    // unknown item stops the whole save.
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT NART FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
                    {iddt, Item4(item)}, rs))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La declaración no tiene el ítem %1.").arg(Item4(item)));
    return texto(rs, 0);
}

// A row shorter than expected yields an empty text instead of an index out of range.
QString celda(const QStringList &fila, int c)
{
    return c < fila.size() ? fila[c] : QString();
}

} // namespace

// Gives an item number its four-digit form: "7" and " 7 " become "0007". Four is a minimum, so
// "12345" keeps its five digits. Text that is not a number, or is negative, comes back exactly as
// it was, spaces included.
QString Item4(const QString &numero)
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return numero;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Joins two queries: first the rows tied to an item of ART, shown with its NARTEXT, then those
// stored under NART '0000'. Cells are item, CCCM, MCCM and CCCMNART, the order GrabaCCM reads.
Filas CargaCCM(const QString &iddt)
{
    try {
        Filas filas;
        agrega(filas,
               QStringLiteral("SELECT ART.NARTEXT, CCM.CCCM, CCM.MCCM, CCM.CCCMNART FROM CCM, ART "
                              "WHERE CCM.IDDT = ? AND CCM.IDDT = ART.IDDT AND CCM.NART = ART.NART "
                              "ORDER BY CCM.NCCMID"),
               iddt);
        // These rows are read without ART and show NART itself as the item, so they come after all
        // the others whatever their NCCMID.
        agrega(filas,
               QStringLiteral("SELECT NART, CCCM, MCCM, CCCMNART FROM CCM WHERE IDDT = ? "
                              "AND NART = '0000' ORDER BY NCCMID"),
               iddt);
        return filas;
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPacOri.CargarCCM"));
    }
}

// Same two steps as CargaCCM. The cells are item, CIDCM, CDCMNART, CDCMPAYPAC, CDCMUNTEST and
// QDCMUNTEST; GrabaDCM takes them by these positions, and the quantity travels as text.
Filas CargaDCM(const QString &iddt)
{
    try {
        Filas filas;
        agrega(filas,
               QStringLiteral("SELECT ART.NARTEXT, DCM.CIDCM, DCM.CDCMNART, DCM.CDCMPAYPAC, "
                              "DCM.CDCMUNTEST, DCM.QDCMUNTEST FROM DCM, ART WHERE DCM.IDDT = ? "
                              "AND ART.IDDT = DCM.IDDT AND DCM.NART = ART.NART ORDER BY DCM.NDCMID"),
               iddt);
        agrega(filas,
               QStringLiteral("SELECT NART, CIDCM, CDCMNART, CDCMPAYPAC, CDCMUNTEST, QDCMUNTEST "
                              "FROM DCM WHERE IDDT = ? AND NART = '0000' ORDER BY NDCMID"),
               iddt);
        return filas;
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPacOri.CargarDCM"));
    }
}

// Replaces all CCM rows of the declaration with the given ones; an empty list just leaves it with
// none. The INSERT gives no NCCMID, the column CargaCCM sorts by, so the reading order depends on
// the value the database assigns.
void GrabaCCM(const QString &iddt, const Filas &filas)
{
    try {
        // The earlier rows go only together with the writing of the new ones.
        Transaction tx(db());
        db().Execute(QStringLiteral("DELETE FROM CCM WHERE IDDT = ?"), {iddt});
        for (const QStringList &f : filas)
            db().Execute(QStringLiteral("INSERT INTO CCM (IDDT, NART, CCCM, MCCM, DESARROLLO, "
                                        "CCCMNART) VALUES (?, ?, ?, ?, 1, ?)"),
                         {iddt, nartDe(iddt, celda(f, 0)), celda(f, 1), celda(f, 2),
                          celda(f, 3)});
        // Must come after the last INSERT: until here neither the deletion nor the new rows are
        // final.
        tx.commit();
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPacOri.GrabarCCM"));
    }
}

// Replaces all DCM rows in one transaction, as GrabaCCM does, and works out DESARROLLO for each
// row from the marks of its item.
void GrabaDCM(const QString &iddt, const Filas &filas)
{
    try {
        Transaction tx(db());
        db().Execute(QStringLiteral("DELETE FROM DCM WHERE IDDT = ?"), {iddt});
        for (const QStringList &f : filas) {
            // Resolved once, because both the mark query and the INSERT need the internal number
            // and not the one shown to the user.
            const QString nart = nartDe(iddt, celda(f, 0));
            Recordset rom;
            // True when the item has at least one of the three marks with VALOR 1; a mark present
            // with another value does not count.
            const bool esRom = db().GetRs(
                QStringLiteral("SELECT 1 FROM MRK WHERE IDDT = ? AND NART = ? AND MARCA IN "
                               "('CCROMCO', 'CCROMIZ', 'CCROMEX') AND VALOR = 1"),
                {iddt, Item4(nart)}, rom);
            // DESARROLLO is 2 for an item with an active ROM mark and 1 otherwise: with CCROMIZ at
            // 1 the row gets 2, with CCROMIZ at 0 and no other it gets 1. The quantity is turned
            // back from text into a number here.
            db().Execute(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, "
                                        "CDCMPAYPAC, DESARROLLO, CDCMUNTEST, QDCMUNTEST) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {iddt, nart, celda(f, 1), celda(f, 2), celda(f, 3), esRom ? 2 : 1,
                          celda(f, 4), Catalogo::ConvierteDecimal(celda(f, 5))});
        }
        tx.commit();
    } catch (...) {
        rethrowWithSource(QStringLiteral("FPacOri.GrabarDCM"));
    }
}

// The mark alone is enough: its VALOR is not looked at.
QStringList ItemsDocex(const QString &iddt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT ART.NARTEXT FROM ART, MRK WHERE ART.IDDT = ? "
                              "AND MRK.IDDT = ART.IDDT AND MRK.NART = ART.NART "
                              "AND MRK.MARCA = 'DOCEX' ORDER BY ART.NARTEXT"),
               {iddt}, rs);
    QStringList items;
    for (; !rs.eof(); rs.moveNext())
        items << Item4(texto(rs, 0));
    return items;
}

// Pairs each item with the ordinal (CPTRORI) that the 'MRCCCM' list gives to its mark. Marks
// missing from that list drop out of the join, and VALOR plays no part.
QList<MarcaDocumento> MarcasDocumento(const QString &iddt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT ART.NARTEXT, PTR.CPTRORI FROM MRK, ART, PTR "
                              "WHERE MRK.IDDT = ? AND ART.IDDT = MRK.IDDT AND ART.NART = MRK.NART "
                              "AND PTR.CTPT = 'MRCCCM' AND PTR.CPTRNAT = MRK.MARCA "
                              "ORDER BY MRK.NART"),
               {iddt}, rs);
    QList<MarcaDocumento> marcas;
    for (; !rs.eof(); rs.moveNext())
        marcas.append({Item4(texto(rs, 0)), texto(rs, 1).trimmed()});
    return marcas;
}

// Finds the 'CCMLST' code whose APTR equals the ordinal. Text that is not a number returns empty
// without a query, the same result as an ordinal with no code.
QString DocumentoDeOrdinal(const QString &ordinal)
{
    bool ok = false;
    const int aptr = ordinal.toInt(&ok);
    if (!ok)
        return {};
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CCMLST' AND APTR = ?"),
                    {aptr}, rs))
        return {};
    return texto(rs, 0);
}

// The reverse of DocumentoDeOrdinal. When the code is unknown it returns false and leaves ordinal
// untouched.
bool OrdinalDeDocumento(const QString &codigo, QString &ordinal)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT APTR FROM PTR WHERE CTPT = 'CCMLST' AND CPTRNAT = ?"),
                    {codigo}, rs))
        return false;
    ordinal = texto(rs, 0);
    return true;
}

// Goes from ordinal to mark, the opposite way to MarcasDocumento. The ordinal is compared as
// given, with no conversion to a number. On false, marca keeps its earlier content.
bool MarcaDeOrdinal(const QString &ordinal, QString &marca)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'MRCCCM' AND CPTRORI = ?"),
                    {ordinal}, rs))
        return false;
    marca = texto(rs, 0);
    return true;
}

// The item is compared as it comes, without Item4, so the caller must pass it in the stored form.
// When nothing matches, m is not changed.
bool MarcaDeItem(const QString &iddt, const QString &item, const QString &marca, MarcaItem &m)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT MRK.VALOR, ART.CARTPAYPRC, ART.NARTEXT FROM MRK, ART "
                                   "WHERE ART.IDDT = ? AND ART.NARTEXT = ? AND MRK.IDDT = ART.IDDT "
                                   "AND MRK.NART = ART.NART AND MRK.MARCA = ?"),
                    {iddt, item, marca}, rs))
        return false;
    // VALOR stays a Value and not text, so the caller can still tell a null from a written value.
    m = {rs.value(0), texto(rs, 1), texto(rs, 2)};
    return true;
}

// Items with an active 'MRCMER' mark other than those coded EE or RC, with their statistical
// quantity. There is one row per mark: an item with two such marks comes twice.
QList<ItemCertificado> ItemsCertificados(const QString &iddt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT ART.NARTEXT, ART.QARTUNTEST FROM ART, MRK, PTR "
                              "WHERE ART.IDDT = ? AND MRK.IDDT = ART.IDDT AND MRK.NART = ART.NART "
                              "AND MRK.VALOR = 1 AND PTR.CTPT = 'MRCMER' "
                              "AND PTR.LPTRNAT = MRK.MARCA AND PTR.CPTRNAT NOT IN ('EE', 'RC') "
                              "ORDER BY ART.NARTEXT"),
               {iddt}, rs);
    QList<ItemCertificado> items;
    for (; !rs.eof(); rs.moveNext())
        items.append({Item4(texto(rs, 0)), rs.value(1)});
    return items;
}

// Crosses each MMC row with each 'MRCMER' mark of the same item: two MMC rows and three marks give
// six pairs. The value returned is that of MMC; the mark's own VALOR is neither read nor filtered.
QList<ParMarca> ParesMarcas(const QString &iddt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT MMC.VALOR, MRK.MARCA, ART.NARTEXT FROM MMC, MRK, PTR, ART "
                              "WHERE MMC.IDDT = ? AND MRK.IDDT = MMC.IDDT AND MRK.NART = MMC.NART "
                              "AND PTR.CTPT = 'MRCMER' AND PTR.LPTRNAT = MRK.MARCA "
                              "AND ART.IDDT = MMC.IDDT AND ART.NART = MMC.NART "
                              "ORDER BY MMC.NART, MMC.NMMCID, MRK.MARCA"),
               {iddt}, rs);
    QList<ParMarca> pares;
    for (; !rs.eof(); rs.moveNext())
        pares.append({rs.value(0), texto(rs, 1), Item4(texto(rs, 2))});
    return pares;
}

// Counts any active 'MRCMER' mark, including the EE and RC ones that TieneMarcaPacRom leaves out.
// The item is not padded here, so it must arrive with its four digits.
bool TieneMarcaActiva(const QString &iddt, const QString &item)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT 1 FROM MRK, PTR, ART WHERE ART.IDDT = ? "
                                     "AND ART.NARTEXT = ? AND MRK.IDDT = ART.IDDT "
                                     "AND MRK.NART = ART.NART AND MRK.VALOR = 1 "
                                     "AND PTR.CTPT = 'MRCMER' AND PTR.LPTRNAT = MRK.MARCA"),
                      {iddt, item}, rs);
}

// Covers all items of the declaration, marked or not. The unit stays a Value so that a null one
// can be recognised.
QList<ItemUnidad> UnidadesItems(const QString &iddt)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT NARTEXT, CARTUNTEST FROM ART WHERE IDDT = ? "
                              "ORDER BY NARTEXT"),
               {iddt}, rs);
    QList<ItemUnidad> items;
    for (; !rs.eof(); rs.moveNext())
        items.append({Item4(texto(rs, 0)), rs.value(1)});
    return items;
}

// Type 1 takes items with the DOCEX mark, whatever its value; type 2 those with an active 'MRCMER'
// mark other than EE. RC is accepted here, unlike in ListaItems. Another type returns an empty
// list without a query.
Filas ItemsAsignables(const QString &iddt, int tipo)
{
    Filas filas;
    Recordset rs;
    if (tipo == 1)
        db().GetRs(QStringLiteral("SELECT ART.NARTEXT, ART.IESPNCE FROM ART, MRK "
                                  "WHERE ART.IDDT = ? AND MRK.IDDT = ART.IDDT "
                                  "AND MRK.NART = ART.NART AND MRK.MARCA = 'DOCEX' "
                                  "ORDER BY ART.NARTEXT"),
                   {iddt}, rs);
    else if (tipo == 2)
        db().GetRs(QStringLiteral("SELECT ART.NARTEXT, ART.IESPNCE FROM ART, MRK, PTR "
                                  "WHERE ART.IDDT = ? AND ART.IDDT = MRK.IDDT "
                                  "AND ART.NART = MRK.NART AND MRK.VALOR = 1 "
                                  "AND PTR.LPTRNAT = MRK.MARCA AND PTR.CTPT = 'MRCMER' "
                                  "AND PTR.CPTRNAT NOT IN ('EE') ORDER BY ART.NARTEXT"),
                   {iddt}, rs);
    else
        return filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({texto(rs, 0), texto(rs, 1)});
    return filas;
}

// Type 1 selects by DOCEX and any other value falls into the second query, so there is no empty
// answer for an unknown type. The item number is the second cell here, not the first.
Filas ListaItems(const QString &iddt, int tipo)
{
    Recordset rs;
    if (tipo == 1)
        db().GetRs(QStringLiteral("SELECT ART.IESPNCE, ART.NARTEXT, ART.CARTETA, ART.IEXT "
                                  "FROM ART, MRK WHERE ART.IDDT = ? AND MRK.IDDT = ART.IDDT "
                                  "AND MRK.NART = ART.NART AND MRK.MARCA = 'DOCEX' "
                                  "ORDER BY ART.NARTEXT"),
                   {iddt}, rs);
    else
        db().GetRs(QStringLiteral("SELECT ART.IESPNCE, ART.NARTEXT, ART.CARTETA, ART.IEXT "
                                  "FROM ART, MRK, PTR WHERE ART.IDDT = ? "
                                  "AND MRK.IDDT = ART.IDDT AND MRK.NART = ART.NART "
                                  "AND MRK.VALOR = 1 AND PTR.LPTRNAT = MRK.MARCA "
                                  "AND PTR.CTPT = 'MRCMER' AND PTR.CPTRNAT NOT IN ('EE', 'RC') "
                                  "ORDER BY ART.NARTEXT"),
                   {iddt}, rs);
    Filas filas;
    // CARTETA is a code, so NatLNat replaces it using the 'STADDT' list; this adds a call for each
    // row.
    for (; !rs.eof(); rs.moveNext())
        filas.append({texto(rs, 0), texto(rs, 1),
                      db().NatLNat(QStringLiteral("STADDT"), texto(rs, 2)), texto(rs, 3)});
    return filas;
}

// Says only whether such a mark exists, even with VALOR at 0 or null; ValorMarcaDocumento gives
// the value.
bool TieneMarcaDocumentoItem(const QString &iddt, const QString &item)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT MRK.MARCA FROM ART, MRK, PTR WHERE ART.IDDT = ? "
                                     "AND ART.NARTEXT = ? AND MRK.IDDT = ART.IDDT "
                                     "AND MRK.NART = ART.NART AND PTR.CTPT = 'MRCCCM' "
                                     "AND PTR.CPTRNAT = MRK.MARCA"),
                      {iddt, Item4(item)}, rs);
}

// Applies the same conditions as ItemsCertificados to a single item: an active mark, with EE and
// RC left out.
bool TieneMarcaPacRom(const QString &iddt, const QString &item)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT MRK.MARCA FROM MRK, PTR, ART WHERE MRK.IDDT = ? "
                                     "AND MRK.MARCA = PTR.LPTRNAT AND PTR.CTPT = 'MRCMER' "
                                     "AND MRK.VALOR = 1 AND ART.IDDT = MRK.IDDT "
                                     "AND ART.NART = MRK.NART AND ART.NARTEXT = ? "
                                     "AND PTR.CPTRNAT NOT IN ('EE', 'RC')"),
                      {iddt, Item4(item)}, rs);
}

// The code is compared as given, without trimming.
bool EsDocumento(const QString &codigo)
{
    Recordset rs;
    return db().GetRs(
        QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CCMLST' AND CPTRNAT = ?"),
        {codigo}, rs);
}

// Looks at the code table as a whole, not at a declaration: a single 'CCMLST' row with a null
// LPTRNATOBJ makes it true.
bool DocumentosPidenMarca()
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CCMLST' "
                                     "AND LPTRNATOBJ IS NULL"),
                      rs);
}

// Two kinds of absence must be kept apart: nullopt means the item has no such mark, while a null
// Value inside means the mark exists without a value. If several marks match, only the first row
// is read, and the query sets no order.
std::optional<Value> ValorMarcaDocumento(const QString &iddt, const QString &item)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT MRK.VALOR FROM ART, MRK, PTR WHERE ART.IDDT = ? "
                                   "AND ART.NARTEXT = ? AND MRK.IDDT = ART.IDDT "
                                   "AND MRK.NART = ART.NART AND PTR.CTPT = 'MRCCCM' "
                                   "AND PTR.CPTRNAT = MRK.MARCA"),
                    {iddt, Item4(item)}, rs))
        return std::nullopt;
    return rs.value(0);
}

// Both results are trimmed, so they can be compared directly with typed codes. On false they keep
// what the caller had in them.
bool DatosItem(const QString &iddt, const QString &item, QString &pais, QString &unidad)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT CARTPAYPRC, CARTUNTEST FROM ART WHERE IDDT = ? "
                                   "AND NARTEXT = ?"),
                    {iddt, Item4(item)}, rs))
        return false;
    pais = texto(rs, 0).trimmed();
    unidad = texto(rs, 1).trimmed();
    return true;
}

// The rule is trimmed but the mask is passed on as stored, so any spaces in it reach the caller.
bool FormatoPais(const QString &pais, QString &mascara, QString &regla)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT LPTRNAT, LPTRORI FROM PTR WHERE CTPT = 'FORMRC' "
                                   "AND CPTRNAT = ?"),
                    {pais}, rs))
        return false;
    mascara = texto(rs, 0);
    regla = texto(rs, 1).trimmed();
    return true;
}

// Returns code and text pairs of one PTR list, sorted by code; an unknown type gives an empty
// list.
Filas ListaPtr(const QString &tipo)
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = ? ORDER BY CPTRNAT"),
               {tipo}, rs);
    Filas filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({texto(rs, 0), texto(rs, 1)});
    return filas;
}

// The units have their own table, UMM, but come in the same two-cell shape as ListaPtr.
Filas ListaUnidades()
{
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT CUMMUNTMSR, LUMMUNTMSR FROM UMM ORDER BY CUMMUNTMSR"), rs);
    Filas filas;
    for (; !rs.eof(); rs.moveNext())
        filas.append({texto(rs, 0), texto(rs, 1)});
    return filas;
}

// Needs both the row and an S in it. The row test goes first, so the cell is read only when there
// is one.
bool AdmiteDua()
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = 'CTRDUA' AND APTR = 1"),
                      rs) &&
           texto(rs, 0).trimmed() == u"S";
}

// DSTAFIN must be later than this computer's current date and time, not just the date: an end
// stored as today at 00:00 is already past at 10:00. A null DSTAFIN fails the comparison in SQL,
// so that row does not count.
bool SubregimenImportacion(const QString &ista)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT ISTA FROM STA WHERE ISTA = ? AND DSTAFIN > ? "
                                     "AND CSTAIMPEXP = 'I'"),
                      {ista, Value(QDateTime::currentDateTime())}, rs);
}

} // namespace PacOriDb
