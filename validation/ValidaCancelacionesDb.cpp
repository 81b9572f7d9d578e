// Reads and writes of the run's check of an item's stored cancellation lines.
#include "ValidaCancelacionesDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>

namespace ValidaCancelacionesDb {

namespace {

// Shared by both SELECTs because lineaDcn reads all of these columns; a new field of LineaDcn has
// to be added here, in the struct and in lineaDcn.
const QString ColumnasDcnLote = QStringLiteral(
    "IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, QDCNAPU, CDCNEXPAPU, NDCNORDEN, CDCNRESOL");

LineaDcn lineaDcn(const Recordset &rs)
{
    const auto texto = [&rs](const char *c) {
        return UtilFnc::LeeCampoTexto(rs.value(QString::fromLatin1(c)));
    };
    // Filled by position in the order of LineaDcn's fields. All but QDCNAPU are texts, so two of
    // them swapped would still compile.
    return {texto("IDCNAPU"),    texto("NDCNARTAPU"),
            texto("NDCNSBTAPU"), texto("IDCNESPNCE"),
            UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QDCNAPU"))),
            texto("CDCNEXPAPU"), texto("NDCNORDEN"),
            texto("CDCNRESOL")};
}

} // namespace

QList<LineaDcn> LeeLineas(const QString &pIddt, const QString &pNart)
{
    QList<LineaDcn> lineas;
    Recordset rs;
    // The answer of GetRs is not looked at: eof ends the loop, and an item without lines gives an
    // empty list.
    Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT %1 FROM DCN WHERE IDCN = ? AND NDCNART = ? "
                                               "ORDER BY IDCNAPU, NDCNARTAPU, NDCNSBTAPU")
                                    .arg(ColumnasDcnLote),
                                {pIddt, pNart}, rs);
    for (; !rs.eof(); rs.moveNext())
        lineas.append(lineaDcn(rs));
    return lineas;
}

bool LeeLinea(const QString &pIddt, const QString &pNart, const QString &pIddApu,
              const QString &pNartApu, const QString &pIsbtApu, LineaDcn &pLinea)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT %1 FROM DCN WHERE IDCN = ? AND NDCNART = ? AND IDCNAPU = ? "
                           "AND NDCNARTAPU = ? AND NDCNSBTAPU = ?")
                .arg(ColumnasDcnLote),
            {pIddt, pNart, pIddApu, pNartApu, pIsbtApu}, rs))
        return false;
    // Written only when a row was found; otherwise pLinea keeps the caller's contents.
    pLinea = lineaDcn(rs);
    return true;
}

void Sella(const QString &pIddt, const QString &pNart, const LineaDcn &pLinea,
           const QString &pEstado, const QString &pFecha)
{
    // The line is found again by the three key fields of pLinea, so they must be as LeeLineas or
    // LeeLinea read them; its other fields play no part. pFecha is read with the day first and
    // bound as a date, not as text. The count of changed rows is not returned, so the caller does
    // not learn of a line that is no longer there.
    Inicio::baseDeDatos().Execute(
        QStringLiteral("UPDATE DCN SET CDCNETA = ?, DDCNETA = ? WHERE IDCN = ? AND NDCNART = ? "
                       "AND IDCNAPU = ? AND NDCNARTAPU = ? AND NDCNSBTAPU = ?"),
        {pEstado, Value(QDate::fromString(pFecha, QStringLiteral("dd/MM/yyyy"))), pIddt, pNart,
         pLinea.IDCNAPU, pLinea.NDCNARTAPU, pLinea.NDCNSBTAPU});
}

bool TieneNoCancDit(const QString &pIddt, const QString &pNart)
{
    Recordset rs;
    // Only the existence of a row matters: the code is already fixed in the condition, so rs is
    // not read.
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? AND CSRG = 'NOCANCDIT'"),
        {pIddt, pNart}, rs);
}

bool BorraDrawBack(const QString &pIddt, const QString &pNart, const QString &pIddApu,
                   qint16 pNartApu, qint16 pIsbtApu)
{
    CDataBase &db = Inicio::baseDeDatos();
    // DBK and TDB name their key columns differently but take the same five values in the same
    // order. The && runs the second DELETE only after the first succeeded, so True means that both
    // did. Item and sub-item of the cancelled line are bound as numbers here, whereas the DCN
    // queries above take them as texts.
    return db.ExecuteSQL(QStringLiteral("DELETE FROM DBK WHERE IDBK = ? AND NDBKARTE = ? AND "
                                        "IDBKAPU = ? AND NDBKARTI = ? AND NDBKSBTI = ?"),
                         {pIddt, pNart, pIddApu, int(pNartApu), int(pIsbtApu)}) &&
           db.ExecuteSQL(QStringLiteral("DELETE FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = ? AND "
                                        "ITDBEXTI = ? AND NTDBARTI = ? AND NTDBSBTI = ?"),
                         {pIddt, pNart, pIddApu, int(pNartApu), int(pIsbtApu)});
}

} // namespace ValidaCancelacionesDb
