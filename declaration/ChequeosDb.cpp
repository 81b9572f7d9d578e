/*
 * Answers the look-ups of the declaration checks, each with one query on the database that
 * baseDatos hands out. An empty optional means that no row was found, which callers must tell
 * apart from a value of 0. Nothing is written or kept between calls.
 */
#include "ChequeosDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace ChequeosDb {

CDataBase &baseDatos()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("No hay base de datos abierta"),
                       QStringLiteral("BCompartido"));
    return *Inicio::gDataBase;
}

namespace {

CDataBase &db()
{
    return baseDatos();
}

} // namespace

// The start day counts and the end day does not: a permission with DUDDFIN equal to the operation
// date is already over. The date is SQL text from DBDate, placed twice in the statement, while the
// other values are bound.
bool ExisteUsuarioDeposito(const QString &aduana, const QString &cuit, const QString &deposito)
{
    QString fecha;
    const QString hoy = db().DBDate(fecha);
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT * FROM UDD WHERE CUDDBUR = ? AND NUDDIMM = ? AND "
                                     "CUDDMAG = ? AND DUDDEFF <= %1 AND DUDDFIN > %1")
                          .arg(hoy),
                      {aduana, cuit, deposito}, rs);
}

// A SUM over no items still yields one row, holding NULL, which reads as 0.
std::optional<Decimal> SumaFobVerificado(const QString &iddt, const QString &codigoSi)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT SUM(MARTFOBDOL) FROM ART WHERE IDDT = ? AND "
                                   "CARTVERIF = ?"),
                    {iddt, codigoSi}, rs))
        return std::nullopt;
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

std::optional<Decimal> PlazoTransito(const QString &aduana, const QString &destino)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT TPLZTRAS FROM PLZ WHERE CPLZBURREG = ? AND "
                                   "CPLZBURDEST = ?"),
                    {aduana, destino}, rs))
        return std::nullopt;
    return UtilFnc::LeeCampoDecimal(rs.value(0));
}

// Lines without IDCNCTC are filtered out. The query sets no order, so with several matching lines
// the database decides which comes first.
std::optional<CertificadoItem> CertificadoDeItem(const QString &iddt, const QString &nart)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT IDCNCTC, NDCNVER FROM DCN WHERE IDCN = ? AND "
                                   "NDCNART = ? AND IDCNCTC IS NOT NULL"),
                    {iddt, nart}, rs))
        return std::nullopt;
    CertificadoItem c;
    c.ictc = UtilFnc::LeeCampoTexto(rs.value(0));
    // A fractional version is rounded half to even, so 2.5 gives 2 and 3.5 gives 4; a NULL gives
    // 0. The result has to fit the 16 bits of qint16, at most 32767.
    c.version = qint16(UtilFnc::LeeCampoDecimal(rs.value(1)).roundedEven(0).toLongLong());
    return c;
}

} // namespace ChequeosDb
