/*
 * Runs the queries behind the first sheet's header and footer. Row queries go through lee and hand
 * back the whole record set, sums go through unico and give one value, and the two yes-or-no
 * questions answer with what GetRs returns. Nothing is cached, so each call queries again. The one
 * write is guardaImprimirConCanal, whose row pidioImprimirConCanal later looks for.
 */
#include "ImpCaratulaDb.h"

#include "CDataBase.h"

namespace ImpCaratulaDb {
namespace {

Recordset lee(CDataBase &db, const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    db.GetRs(sql, params, rs);
    return rs;
}

// A SUM over no rows still yields one row, holding Null, so that case and an empty set both come
// back as Null. Callers must tell it from a sum of zero.
Value unico(CDataBase &db, const QString &sql, const QList<Value> &params)
{
    Recordset rs = lee(db, sql, params);
    return rs.eof() ? Value::null() : rs.value(0);
}

} // namespace

// KIND keeps the two descriptions apart: UNION drops equal rows, so without it the same text under
// both codes would come back once. Either row may be absent and no order is set, so read KIND, not
// the position.
Recordset descripcionesCabecera(CDataBase &db, const QString &modoTransporte, const QString &iva)
{
    return lee(db,
               QStringLiteral("SELECT LPTRNAT, 'A' AS KIND FROM PTR WHERE CTPT = 'MODTRN' "
                              "AND CPTRNAT = ? "
                              "UNION SELECT LPTRNAT, 'B' AS KIND FROM PTR WHERE CTPT = 'CONTRI' "
                              "AND CPTRNAT = ?"),
               {modoTransporte, iva});
}

Recordset tpr(CDataBase &db, const QString &iddt, const QString &columna)
{
    // A column name cannot travel bound, so it is written into the statement and must be a plain
    // identifier. The check runs in debug builds only; pass fixed names.
    Q_ASSERT(CDataBase::isIdentifier(columna));
    return lee(db, QStringLiteral("SELECT %1 FROM TPR WHERE IDDT = ?").arg(columna), {iddt});
}

Recordset embalajes(CDataBase &db, const QString &iddt)
{
    return lee(db, QStringLiteral("SELECT CBULNATEMB FROM BUL WHERE IDDT = ?"), {iddt});
}

Recordset garantias(CDataBase &db, const QString &iddt)
{
    // In key order: without one, either database may give them in the order they were stored,
    // so that the official print and its reprint could differ.
    return lee(db,
               QStringLiteral("SELECT CLGPGAR FROM LGP WHERE IDDT = ? ORDER BY CLGPGAR, CLGPMOT"),
               {iddt});
}

Recordset pagos(CDataBase &db, const QString &iddt)
{
    // The sort uses every selected column, with CLPPBOL last, so that the payments print in the
    // same order each time.
    return lee(db,
               QStringLiteral("SELECT CLPPEXE, CLPPBOL, CLPPTIPCTA, CLPPMDPAGO FROM LPP "
                              "WHERE IDDT = ? ORDER BY CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL"),
               {iddt});
}

Recordset datosComplementarios(CDataBase &db, const QString &iddt)
{
    // In key order, like the guarantees: the text stops once it passes its limit, so the
    // order decides which data print at all.
    return lee(db,
               QStringLiteral("SELECT CCPL, MCPL FROM CPL WHERE ICPL = ? AND NART = '0000' "
                              "AND ICPLDIF = 'D' ORDER BY CCPL"),
               {iddt});
}

Recordset tiposDocumento(CDataBase &db)
{
    QString fecha = db.OperDate();
    const QString d = db.DBDate(fecha);
    // A type counts from DDOCINI up to, but not including, DDOCFIN: one that starts on the
    // operation date is in, one that ends on it is out. Both %1 take the same date.
    return lee(db,
               QStringLiteral("SELECT CDOC, APTR FROM DOC, PTR WHERE CDOCINT = CPTRNAT "
                              "AND DDOCINI <= %1 AND DDOCFIN > %1 AND CTPT = 'CODDOC' "
                              "AND APTR IN (1, 4, 5) ORDER BY APTR")
                   .arg(d),
               {});
}

Recordset documentos(CDataBase &db, const QString &iddt, const QString &factura,
                     const QString &certificado, const QString &tercero)
{
    // Rows sort by the code's value, not by the order of the arguments, so callers must match
    // CDVDDOC to know which document a row is. A code may have several rows or none.
    return lee(db,
               QStringLiteral("SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? "
                              "AND NART = '0000' AND CDVDDOC IN (?, ?, ?) "
                              "ORDER BY CDVDDOC, LDVDREFDOC"),
               {iddt, factura, certificado, tercero});
}

bool tieneLiquidacion(CDataBase &db, const QString &iddt)
{
    Recordset rs;
    return db.GetRs(QStringLiteral("SELECT ILIQ FROM LIQ WHERE ILIQ = ?"), {iddt}, rs);
}

Value sumaLiquidacion(CDataBase &db, const QString &iddt, const QString &columna)
{
    Q_ASSERT(CDataBase::isIdentifier(columna));
    return unico(db, QStringLiteral("SELECT SUM(%1) FROM LIQ WHERE ILIQ = ?").arg(columna), {iddt});
}

Value sumaLineas(CDataBase &db, const QString &iddt, const QString &tipo)
{
    return unico(db, QStringLiteral("SELECT SUM(MLIT) FROM LIT WHERE ILIQ = ? AND CLITTYP = ?"),
                 {iddt, tipo});
}

Value sumaBeneficios(CDataBase &db, const QString &iddt)
{
    // Only the rows under NART '0000', the header's number, are added; those kept under an item's
    // number stay out.
    return unico(db, QStringLiteral("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART = '0000'"),
                 {iddt});
}

Value sumaDrawback(CDataBase &db, const QString &iddt)
{
    return unico(db,
                 QStringLiteral("SELECT SUM(MDBKTAX) FROM DBK WHERE IDBK = ? "
                                "AND NDBKARTE = '0000'"),
                 {iddt});
}

Recordset umbralCanal(CDataBase &db, const QString &destinacion)
{
    return lee(db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'IMPCCN'"),
               {destinacion});
}

bool pidioImprimirConCanal(CDataBase &db, const QString &iddt)
{
    // Neither NART nor ICPLDIF is tested, so a row with this code under any item would also answer
    // true.
    Recordset rs;
    return db.GetRs(QStringLiteral("SELECT MCPL FROM CPL WHERE ICPL = ? "
                                   "AND CCPL = 'IMPRIMECONCANAL'"),
                    {iddt}, rs);
}

Recordset fechaOficializacion(CDataBase &db, const QString &iddt)
{
    return lee(db, QStringLiteral("SELECT DDDTOFICIA FROM DDT WHERE IDDT = ?"), {iddt});
}

void guardaImprimirConCanal(CDataBase &db, const QString &iddt, const QString &recibo)
{
    // This is a plain insert that does not look for an earlier row, so ask pidioImprimirConCanal
    // first to keep it to one. ICPLDIF 'S' keeps the row out of datosComplementarios, which reads
    // 'D'.
    db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, ICPLDIF, CCPL, MCPL) "
                              "VALUES (?, '0000', 'S', 'IMPRIMECONCANAL', ?)"),
               {iddt, recibo});
}

} // namespace ImpCaratulaDb
