/*
 * Runs the budget's read-only queries on the connection asked for under "BPrgn". The sums share
 * one helper and come back as plain decimals, some reads copy the first row's value into a text,
 * and others hand the open Recordset to the caller to walk. The rules that turn these rows into
 * yes or no codes are left to the callers.
 */
#include "BPrgnDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace BPrgnDb {
namespace {

CDataBase &baseBPrgn()
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn"));
}

// The statement must put its total in the first column, which is read by position. SUM over no
// rows gives a row holding Null, and LeeCampoDecimal turns that into a number.
Decimal sumaUnica(const QString &pSql, const QList<Value> &pParams)
{
    Recordset rs;
    if (!baseBPrgn().GetRs(pSql, pParams, rs))
        return Decimal(0);
    const Decimal suma = UtilFnc::LeeCampoDecimal(rs.value(0));
    rs.close();
    return suma;
}

} // namespace

Decimal SumaLiquidacionItems(const QString &pIddt, int pOpcionTiptax)
{
    // The subquery translates the option number into the code stored in CLQATYP, so the code
    // itself is not fixed here.
    return sumaUnica(QStringLiteral("SELECT SUM(MLQA) FROM LQA WHERE ILIQ = ? AND NART <> '0000' "
                                    "AND CLQATYP = (SELECT CPTRNAT FROM PTR WHERE CTPT = "
                                    "'TIPTAX' AND APTR = ?)"),
                     {Value(pIddt), Value(pOpcionTiptax)});
}

Decimal SumaBeneficiosItems(const QString &pIddt)
{
    return sumaUnica(QStringLiteral("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART <> '0000'"),
                     {Value(pIddt)});
}

bool LeeIgco(const QString &pIddt, Recordset &pRs)
{
    return baseBPrgn().GetRs(QStringLiteral("SELECT CTPRIGCO FROM TPR WHERE IDDT = ?"),
                             {Value(pIddt)}, pRs);
}

// Only header rows (0000) match, so a document presented for a single item does not count.
bool DocumentoPresentado(const QString &pIddt, const QString &pCodDoc, const QString &pSi)
{
    Recordset rs;
    return baseBPrgn().GetRs(QStringLiteral("SELECT IDVD FROM DVD WHERE IDVD = ? AND NART = "
                                            "'0000' AND CDVDDOC = ? AND CDVDPRSDOC = ?"),
                             {Value(pIddt), Value(pCodDoc), Value(pSi)}, rs);
}

bool LeeDocumentos(const QString &pIddt, Recordset &pRs)
{
    return baseBPrgn().GetRs(QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC FROM DVD WHERE IDVD = ?"),
                             {Value(pIddt)}, pRs);
}

// A Null code is filtered out and gives False, as a missing TPR row does; pCtprtld is then left
// unchanged.
bool LeeTransferencia(const QString &pIddt, QString &pCtprtld)
{
    Recordset rs;
    if (!baseBPrgn().GetRs(QStringLiteral("SELECT CTPRTLD FROM TPR WHERE IDDT = ? AND CTPRTLD "
                                          "IS NOT NULL"),
                           {Value(pIddt)}, rs))
        return false;
    pCtprtld = UtilFnc::LeeCampoTexto(rs.value(0));
    return true;
}

bool LeeNatEmbalaje(const QString &pIddt, QString &pNat)
{
    Recordset rs;
    // The ORDER BY makes "first" mean the lowest NBULLIG; without it the database could return any
    // package.
    if (!baseBPrgn().GetRs(
            QStringLiteral("SELECT CBULNATEMB FROM BUL WHERE IDDT = ? ORDER BY NBULLIG"),
            {Value(pIddt)}, rs))
        return false;
    pNat = UtilFnc::LeeCampoTexto(rs.value(0));
    return true;
}

} // namespace BPrgnDb
