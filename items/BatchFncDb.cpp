/*
 * Answers the item checks' questions from PTR, ZCP, EST, LST and ART with single SELECTs, keeping
 * nothing between calls. Plain existence questions go through hayFila, which drops the row it
 * finds; the other functions hand back the row or texts read from it. Callers' values are bound to
 * "?", while the SQL text itself is put together only from fixed pieces and the dates DBDate
 * returns.
 */
#include "BatchFncDb.h"

#include "BatchFncProtocolo.h"
#include "CDataBase.h"
#include "ItemDb.h"
#include "UtilFnc.h"

using BatchFncProtocolo::base;

namespace BatchFncDb {
namespace {

bool hayFila(const QString &sql, const QList<Value> &params)
{
    // The recordset serves only to make the query run; the answer is whether GetRs found a row.
    Recordset rs;
    return base().GetRs(sql, params, rs);
}

} // namespace

bool EsCourier(const QString &pIsta)
{
    return hayFila(QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'COURIER'"),
                   {pIsta});
}

bool LeeZcp(const QString &pCodigo, bool pSoloItem, Recordset &pRs)
{
    CDataBase &db = base();
    QString fecha;
    const QString desde = db.DBDate(fecha);
    const QString hasta = db.DBDate(fecha);
    // The start day counts and the end day does not: a row from 01/03 to 31/03 is valid on 30/03
    // but no longer on 31/03.
    const QString sql = QStringLiteral("SELECT * FROM ZCP WHERE CZCP = ?%1 AND DZCPINI <= %2 AND "
                                       "DZCPFIN > %3")
                            .arg(pSoloItem ? QStringLiteral(" AND IZCPIG = 'I'") : QString(),
                                 desde, hasta);
    return db.GetRs(sql, {pCodigo}, pRs);
}

bool ExisteEstado(const QString &pCodigo)
{
    return hayFila(QStringLiteral("SELECT CESTCOD FROM EST WHERE CESTCOD = ?"), {pCodigo});
}

bool ExisteLista(const QString &pCodigo, const QString &pIndNalGat)
{
    return hayFila(QStringLiteral("SELECT CODLISTA FROM LST WHERE CODLISTA = ? AND INDNALGAT = ?"),
                   {pCodigo, pIndNalGat});
}

bool ExisteNartext(const QString &pIddt, const QString &pNartext)
{
    return hayFila(QStringLiteral("SELECT NARTEXT FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
                   {pIddt, pNartext});
}

bool TipoDeItem(const QString &pIddt, const QString &pNartext, QString &pTipo)
{
    Recordset rs;
    // When no item matches, pTipo keeps its earlier value, so it may be read only after true.
    if (!base().GetRs(QStringLiteral("SELECT CARTTYP FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
                      {pIddt, pNartext}, rs))
        return false;
    pTipo = UtilFnc::LeeCampoTexto(rs.value(0));
    return true;
}

QString NombrePaisMercosur(const QString &pPais)
{
    Recordset rs;
    if (!base().GetRs(QStringLiteral("SELECT CPTRNAT, LPTRNAT FROM PTR WHERE CTPT = 'PAYMRC' AND "
                                     "CPTRNAT = ?"),
                      {pPais}, rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LPTRNAT")));
}

std::optional<FormatoDocExport> LeeFormatoDocExport(const QString &pPais, bool pSoloObligatorio)
{
    QString sql = QStringLiteral(
        "SELECT LPTRNAT, LPTRNATOBJ, LPTRORI FROM PTR WHERE CTPT = 'FORMRC' AND CPTRNAT = ?");
    // With this condition an empty result can mean either no row for the country or one that does
    // not bind.
    if (pSoloObligatorio)
        sql += QStringLiteral(" AND LPTRNATOBJ = 'S'");
    Recordset rs;
    if (!base().GetRs(sql, {pPais}, rs))
        return std::nullopt;
    // Filled by position: the SELECT's column order must stay that of the struct's fields.
    return FormatoDocExport{UtilFnc::LeeCampoTexto(rs.value(0)),
                            UtilFnc::LeeCampoTexto(rs.value(1)),
                            UtilFnc::LeeCampoTexto(rs.value(2))};
}

} // namespace BatchFncDb
