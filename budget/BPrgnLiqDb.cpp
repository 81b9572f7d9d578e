/*
 * Runs the SQL that replaces a declaration's header concepts, benefits and documents, and that
 * reads the rows its settlement lines are built from. The inserts do not look for existing rows,
 * so the matching delete has to run first. No transaction is opened here: BPrgn wraps each delete
 * and its inserts in one. The two readers fill a Recordset that the caller walks and closes.
 */
#include "BPrgnLiqDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace BPrgnLiqDb {
namespace {

CDataBase &baseLiq()
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn"));
}

} // namespace

void InsertaConceptoCaratula(const QString &pIddt, const ConceptoCaratula &pConcepto)
{
    baseLiq().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, MLQA, MLQABAS, "
                                     "CLQATYP, QLQACOEFIC, CLQAMOTGAR, MLQABOC) VALUES (?, "
                                     "'0000', ?, ?, ?, ?, ?, ?, ?)"),
                      {Value(pIddt), Value(pConcepto.codigo), Value(pConcepto.monto),
                       Value(pConcepto.base), Value(pConcepto.tipo), Value(pConcepto.coeficiente),
                       Value(pConcepto.motivo), Value(pConcepto.montoBoc)});
}

void InsertaBeneficioCaratula(const QString &pIddt, const ConceptoCaratula &pBeneficio)
{
    baseLiq().Execute(QStringLiteral("INSERT INTO BNC (IBNC, CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {Value(pIddt), Value(pBeneficio.codigo), Value(pBeneficio.monto),
                       Value(pBeneficio.base), Value(pBeneficio.coeficiente)});
}

// LQA also holds the item rows of the same settlement; the '0000' filter keeps them.
void BorraConceptosCaratula(const QString &pIddt)
{
    baseLiq().Execute(QStringLiteral("DELETE FROM LQA WHERE ILIQ = ? AND NART = '0000'"),
                      {Value(pIddt)});
}

// No item filter here: every BNC row under the identifier goes.
void BorraBeneficiosCaratula(const QString &pIddt)
{
    baseLiq().Execute(QStringLiteral("DELETE FROM BNC WHERE IBNC = ?"), {Value(pIddt)});
}

bool BorraDocumentosCaratula(const QString &pIddt, const QString &pCodTitulo,
                             const QString &pCodFactura)
{
    return baseLiq().ExecuteSQL(QStringLiteral("DELETE FROM DVD WHERE IDVD = ? AND NART = '0000' "
                                               "AND CDVDDOC <> ? AND CDVDDOC <> ?"),
                                {Value(pIddt), Value(pCodTitulo), Value(pCodFactura)});
}

// CargaConceptosLiq sums runs of adjacent rows, so it relies on this order: without it, one group
// could end up as several settlement lines.
bool LeeConceptosLiq(const QString &pIliq, Recordset &pRs)
{
    // Trimmed in the order too, so that a motive with blanks sorts beside the one without.
    return baseLiq().GetRs(QStringLiteral("SELECT CLQATAX, CLQATYP, CLQAMOTGAR, MLQA, MLQABOC "
                                          "FROM LQA WHERE ILIQ = ? ORDER BY CLQATAX, CLQATYP, "
                                          "TRIM(CLQAMOTGAR)"),
                           {Value(pIliq)}, pRs);
}

bool LeeJurisdicciones(const QString &pIddt, Recordset &pRs)
{
    CDataBase &db = baseLiq();
    QString fecha;
    const QString d = db.DBDate(fecha);
    // The start date is included and the end date is not: a row whose DJRDFIN is the date itself
    // is already out. A DIB row without a valid JRD row drops out of the join. The single arg()
    // call fills both %1 marks with the date text, while the identifier is bound.
    return db.GetRs(QStringLiteral("SELECT CJRD, CJRDTAX, QDIBCOEFIC FROM DIB, JRD WHERE DJRDEFF "
                                   "<= %1 AND DJRDFIN > %1 AND IDDT = ? AND CJRD = CDIBJURIS "
                                   "ORDER BY CDIBJURIS")
                        .arg(d),
                    {Value(pIddt)}, pRs);
}

} // namespace BPrgnLiqDb
