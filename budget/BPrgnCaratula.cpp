// The header-level results of the declaration's tariff calculation.
#include "BPrgnCaratula.h"

#include "BPrgnLiqDb.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace BPrgn {
namespace {

CDataBase &baseCaratula()
{
    return Inicio::baseDeDatos(QStringLiteral("BPrgn"));
}

// A code without a TAX row valid at the operation date still gets its line in the list, under a
// fixed text.
QString descripcionTax(const QString &pCodigo)
{
    CDataBase &db = baseCaratula();
    QString fecha = db.OperDate();
    Recordset tax;
    if (!db.ValidaRef(QStringLiteral("TAX"), QStringLiteral("CTAX"), pCodigo, fecha,
                      QStringLiteral("DTAXEFF"), QStringLiteral("DTAXFIN"), tax))
        return QStringLiteral("Sin descripción");
    return UtilFnc::LeeCampoTexto(tax.value(QStringLiteral("LTAXABR")));
}

// "0.00": the benefits' amounts go without thousands separators.
QString sinMiles(const Decimal &pMonto)
{
    // Only the decimal point is swapped: 1234.5 becomes "1234,50".
    return pMonto.toDotString(2).replace(u'.', u',');
}

// Zero shows as "*", a positive amount goes through the given format and a negative one leaves the
// cell blank. This touches the list alone: the stored row takes the amount itself.
QString importe(const Decimal &pMonto, QString (*pFormato)(const Decimal &))
{
    if (pMonto.isZero())
        return QStringLiteral("*");
    return pMonto > Decimal(0) ? pFormato(pMonto) : QString();
}

QString conMiles(const Decimal &pMonto)
{
    return pMonto.format(2);
}

// One shape serves both tables. An empty motive is stored as the word "NULO", while the form's
// list gets the empty text; the benefits' insert leaves out the type, the motive and montoBoc.
BPrgnLiqDb::ConceptoCaratula fila(const QuelobConcepto &pConcepto)
{
    return {pConcepto.Codigo(),
            pConcepto.Monto(),
            pConcepto.Base(),
            pConcepto.Tipo(),
            pConcepto.Coeficiente(),
            pConcepto.MotivoGarantia().isEmpty() ? QStringLiteral("NULO")
                                                 : pConcepto.MotivoGarantia(),
            pConcepto.MontoBoc()};
}

} // namespace

void GrabaConceptosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula)
{
    CDataBase &db = baseCaratula();
    // Filled during the loop and handed to the form only after the commit, so an exception on the
    // way leaves lstLQA as it was.
    QList<FilaCaratula> filas;
    Transaction t(db);
    BPrgnLiqDb::BorraConceptosCaratula(pIddt);
    for (const QuelobConceptoRef &c : *pAra.Conceptos()) {
        BPrgnLiqDb::InsertaConceptoCaratula(pIddt, fila(*c));
        filas.append(
            {descripcionTax(c->Codigo()),
             {importe(c->Monto(), conMiles), conMiles(c->Base()), conMiles(c->Coeficiente()),
              db.NatLNat(QStringLiteral("TIPTAX"), c->Tipo()), c->MotivoGarantia()}});
    }
    t.commit();
    pCaratula.lstLQA.append(filas);
}

void GrabaBeneficiosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula)
{
    CDataBase &db = baseCaratula();
    QList<FilaCaratula> filas;
    Transaction t(db);
    BPrgnLiqDb::BorraBeneficiosCaratula(pIddt);
    for (const QuelobConceptoRef &b : *pAra.Beneficios()) {
        BPrgnLiqDb::InsertaBeneficioCaratula(pIddt, fila(*b));
        // The insert into BNC carries no type, so the list shows the text of the fixed TIPTAX code
        // "2", whatever type the benefit itself has.
        filas.append(
            {descripcionTax(b->Codigo()),
             {importe(b->Monto(), sinMiles), sinMiles(b->Base()), sinMiles(b->Coeficiente()),
              db.NatLNat(QStringLiteral("TIPTAX"), QStringLiteral("2")), b->MotivoGarantia()}});
    }
    t.commit();
    pCaratula.lstLQA.append(filas);
}

void CargaDocumentosCaratula(const QString &pIddt, CAraCall &pAra, ListasCaratula &pCaratula)
{
    CDataBase &db = baseCaratula();
    // The rows added to lstDVD follow the order of this list, so the two match by position only if
    // lstDVD came in empty.
    pCaratula.gDoc = pAra.Documentos();
    BPrgnLiqDb::BorraDocumentosCaratula(pIddt, Catalogo::ObtieneCodDoc2(),
                                        Catalogo::ObtieneCodDoc1());
    for (const QuelobItemRef &d : *pCaratula.gDoc) {
        const QString codigo = d->Clave();
        QString fecha = db.OperDate();
        Recordset doc;
        // These defaults stay when the code is not valid in DOC at the operation date: the
        // document is still listed, with the DOCMOM text of code "1".
        QString descripcion = QStringLiteral("No hay descripción");
        QString momento = QStringLiteral("1");
        if (db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), codigo, fecha,
                         QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), doc)) {
            descripcion = UtilFnc::LeeCampoTexto(doc.value(QStringLiteral("LDOCDESC")));
            momento = UtilFnc::LeeCampoTexto(doc.value(QStringLiteral("CDOCMOM")));
        }
        pCaratula.lstDVD.append(
            {descripcion,
             {db.NatLNat(QStringLiteral("DOCMOM"), momento), QString(), QString(), codigo}});
    }
}

} // namespace BPrgn
