// The post-shipment item's cancellation lines and locally bought inputs into their tables.
#include "PostCancelDb.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "DrawBackGraba.h"
#include "Globals.h"
#include "ItemWritersDb.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

namespace {

using ItemWritersDb::Fila;

// Lines may come shorter than the full column list: a missing column reads as a null QString
// instead of running past the end. Only the upper bound is tested, so c must not be negative.
QString columna(const QStringList &linea, int c)
{
    return c < linea.size() ? linea.at(c) : QString();
}

// The number an order text starts with ("12b" is 12), 0 when it starts with none.
QString numeroInicial(const QString &texto)
{
    // Blanks and one sign may come before the digits, and whatever follows them is ignored. The
    // pattern is static, so it is built once and not for each line.
    static const QRegularExpression inicio(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = inicio.match(texto);
    // Going through a number drops the plus sign and leading zeros: " +007x" gives "7". Digits too
    // many for 64 bits make toLongLong() return 0, so the text is then "0".
    return m.hasMatch() ? QString::number(m.captured(1).toLongLong()) : QStringLiteral("0");
}

// A cancelled item or sub-item as the drawback rows take it: a 16-bit integer.
qint16 entero(const QString &texto)
{
    // Stricter than numeroInicial: the whole trimmed text must be a number from -32768 to 32767.
    // "12" passes, while "12b", "40000" and an empty text raise error 13.
    bool ok = false;
    const qint16 n = texto.trimmed().toShort(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"));
    return n;
}

} // namespace

namespace PostCancelDb {

// Works by deleting and adding again, so saving the same list twice does not double the rows. An
// empty pLineas simply leaves the item with no rows in the three tables. Every way out before
// tx.commit() leaves the old rows in place.
bool GrabaCancelaciones(const QString &pIddt, const QString &pNart,
                        const QList<QStringList> &pLineas, const QString &pIctc, qint16 pVersion,
                        const ItemDbk &pItem)
{
    CDataBase &db = Inicio::baseDeDatos();
    // State and date are read once, before the transaction, so all the lines of one save carry the
    // same pair.
    const QString estado = db.PtrCNat(QStringLiteral("TIPECA"), 1);
    // OperDate() must give day, month and year in this form; any other text makes an invalid
    // QDate.
    const Value fecha = QDate::fromString(db.OperDate(), QStringLiteral("dd/MM/yyyy"));
    Transaction tx(db);
    // Each table names its declaration and item columns differently, but all three take the same
    // pair of values. The first deletion that fails stops the rest and leaves tx uncommitted.
    if (!db.ExecuteSQL(QStringLiteral("DELETE FROM DCN WHERE IDCN = ? AND NDCNART = ?"), {pIddt, pNart}) ||
        !db.ExecuteSQL(QStringLiteral("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ?"), {pIddt, pNart}) ||
        !db.ExecuteSQL(QStringLiteral("DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ?"),
                       {pIddt, pNart}))
        return false;
    for (const QStringList &l : pLineas) {
        // Columns 9, 16, 17 and 20 of the line are not used here. The quantity in column 4 is
        // rounded to six decimals for DCN (1.2345678 becomes 1.234568), while GrabaTDB below gets
        // it unrounded.
        Fila fila{{QStringLiteral("IDCN"), pIddt},
                  {QStringLiteral("NDCNART"), pNart},
                  {QStringLiteral("IDCNAPU"), columna(l, 0)},
                  {QStringLiteral("NDCNARTAPU"), columna(l, 1)},
                  {QStringLiteral("NDCNSBTAPU"), columna(l, 2)},
                  {QStringLiteral("IDCNESPNCE"), columna(l, 3)},
                  {QStringLiteral("QDCNAPU"), Catalogo::ConvierteDecimal(columna(l, 4)).rounded(6)},
                  {QStringLiteral("CDCNETA"), estado},
                  {QStringLiteral("DDCNETA"), fecha},
                  {QStringLiteral("CDCNEXPAPU"), columna(l, 5)},
                  {QStringLiteral("NDCNORDEN"), numeroInicial(columna(l, 6))},
                  {QStringLiteral("CDCNRESOL"), columna(l, 7)},
                  {QStringLiteral("CDCNNCM"), columna(l, 8)},
                  {QStringLiteral("QETI"), Catalogo::ConvierteDecimal(columna(l, 18))},
                  {QStringLiteral("QIIM"), Catalogo::ConvierteDecimal(columna(l, 19))}};
        if (columna(l, 10) == Constantes::gSi) {
            // DCN takes item and sub-item as texts, but the drawback rows need integers. A
            // drawback line with either of them blank therefore raises here and undoes the whole
            // save.
            const qint16 nartApu = entero(columna(l, 1));
            const qint16 isbtApu = entero(columna(l, 2));
            const Decimal monto1 = Catalogo::ConvierteDecimal(columna(l, 13));
            const Decimal monto2 = Catalogo::ConvierteDecimal(columna(l, 15));
            QString errText;
            // GrabaTDB runs only after GrabaDBK has succeeded. Returning without a commit also
            // drops the rows already added for earlier lines.
            if (!DrawBack::GrabaDBK(pIddt, pNart, columna(l, 0), nartApu, isbtApu, columna(l, 3),
                                    columna(l, 12), monto1, columna(l, 14), monto2, errText) ||
                !DrawBack::GrabaTDB(pIddt, pNart, columna(l, 0), columna(l, 11), nartApu, isbtApu,
                                    columna(l, 3), Catalogo::ConvierteDecimal(columna(l, 4)), monto1,
                                    monto2, pItem.unidad, pItem.cantidad, pItem.posicion, true))
                return false;
        } else if (!pIctc.isEmpty()) {
            // Only these rows name the certificate columns: fila has 17 entries with them and 15
            // without.
            fila.append({QStringLiteral("IDCNCTC"), pIctc});
            fila.append({QStringLiteral("NDCNVER"), qint32(pVersion)});
        }
        ItemWritersDb::AgregaFilas(QStringLiteral("DCN"), {fila});
    }
    tx.commit();
    return true;
}

void GrabaInsumosPlaza(const QString &pIddt, const QString &pNart, const QList<QStringList> &pLineas)
{
    CDataBase &db = Inicio::baseDeDatos();
    Transaction tx(db);
    // Execute raises on failure, so there is no result to test here, unlike the ExecuteSQL
    // deletions of GrabaCancelaciones.
    db.Execute(QStringLiteral("DELETE FROM AFI WHERE IDDT = ? AND NART = ?"), {pIddt, pNart});
    // All rows are built first and added in one call, as they share the same six columns. The
    // quantity is kept to two decimals: 1.239 is stored as 1.24.
    QList<Fila> filas;
    for (const QStringList &l : pLineas)
        filas.append({{QStringLiteral("IDDT"), pIddt},
                      {QStringLiteral("NART"), pNart},
                      {QStringLiteral("IAFIDOC"), columna(l, 0)},
                      {QStringLiteral("CAFICVEN"), columna(l, 1)},
                      {QStringLiteral("CAFIPARA"), columna(l, 2)},
                      {QStringLiteral("QAFICANC"), Catalogo::ConvierteDecimal(columna(l, 3)).rounded(2)}});
    ItemWritersDb::AgregaFilas(QStringLiteral("AFI"), filas);
    tx.commit();
}

bool TieneVentaja(const QString &pIddt, const QString &pNart, const QString &pVentaja)
{
    Recordset rs;
    // The values follow the order of the placeholders: advantage first, then declaration and item.
    return Inicio::baseDeDatos().GetRs(
               QStringLiteral("SELECT CSRG FROM SRG WHERE CSRG = ? AND ISRG = ? AND NART = ?"),
               {pVentaja, pIddt, pNart}, rs) &&
           !rs.eof();
}

} // namespace PostCancelDb
