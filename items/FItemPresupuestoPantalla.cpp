// The budget window's lists from a fresh calculation, and what the broker typed there taken
// back into the calculation object and the item form.
#include "AraCallFncPantalla.h"

#include "CAraCall.h"
#include "CDataBase.h"
#include "FItemFilas.h"
#include "FItemTabsDb.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace AraCallFnc {

namespace {

// Turns a document's answer into the presence text of its row. Only the exact upper-case "SI" and
// "NO" count; an empty or different answer gives a single space, so the row claims neither
// presence nor absence.
QString presenciaDeRespuesta(const QString &respuesta)
{
    if (respuesta == u"NO")
        return Constantes::gNo;
    if (respuesta == u"SI")
        return Constantes::gSi;
    return QStringLiteral(" ");
}

// Complementary entries of one kind into the list.
void mezclaInfCpl(const QString &iddt, const QuelobLista &entradas, const QString &marca,
                  QTreeWidget &lista)
{
    for (const QuelobItemRef &entrada : entradas) {
        // Codes are matched whole against the first column, and only the first matching row is
        // updated.
        const QList<QTreeWidgetItem *> iguales =
            lista.findItems(entrada->Clave(), Qt::MatchExactly, 0);
        if (!iguales.isEmpty()) {
            // A row already in the list takes the new value and the new mark without the header
            // lookup below, which is made only for codes that have no row yet.
            iguales.first()->setText(1, entrada->Valor());
            FItemFilas::ponEtiqueta(iguales.first(), marca);
            continue;
        }
        Recordset rs;
        // A code the declaration carries at header level stays with the declaration.
        if (FItemTabsDb::LeeDatoCabecera(iddt, entrada->Clave(), rs))
            continue;
        auto *fila = new QTreeWidgetItem({entrada->Clave(), entrada->Valor()});
        FItemFilas::ponEtiqueta(fila, marca);
        lista.addTopLevelItem(fila);
    }
}

} // namespace

// Scans the top-level rows in order and returns the first whose tag equals the code, or null. The
// row still belongs to the list, so the caller must not delete it.
QTreeWidgetItem *FilaPorEtiqueta(const QTreeWidget &pLista, const QString &pEtiqueta)
{
    for (int i = 0; i < pLista.topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = pLista.topLevelItem(i);
        if (FItemFilas::etiqueta(fila) == pEtiqueta)
            return fila;
    }
    return nullptr;
}

QString TextoMonto(const Decimal &pValor)
{
    // The amount is rounded before it is written, and the decimal point then becomes a comma:
    // 1234.5 reads "1234,50", with no thousands separator.
    return UtilFnc::Redondea(Value(pValor), 2).toDotString(2).replace(u'.', u',');
}

QString TextoMontoMiles(const Decimal &pValor)
{
    // The stored budget's lists use this form and the fresh budget's lists use TextoMonto, so the
    // same amount can read differently in the two.
    return pValor.format(2);
}

void DescribeDocumento(const QString &pCodigo, QString &pDescripcion, QString &pMomento)
{
    CDataBase &db = Inicio::baseDeDatos();
    // Both outputs get their default first, so a code with no DOC row valid on the operation date
    // still shows a description and a moment.
    pDescripcion = StringTable::text(720);
    pMomento = db.PtrLNat(QStringLiteral("DOCMOM"), 1);
    QString fecha = db.OperDate();
    Recordset rs;
    if (db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), pCodigo, fecha,
                     QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), rs)) {
        pDescripcion = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LDOCDESC")));
        pMomento = db.NatLNat(QStringLiteral("DOCMOM"),
                              UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOCMOM"))));
    }
}

QString TextoMotivo(const QString &pCodigo)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    Recordset rs;
    if (db.ValidaRef(QStringLiteral("MGA"), QStringLiteral("CMGA"), pCodigo, fecha,
                     QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"), rs))
        return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LMGAABR")));
    // An unknown reason shows as its own code. An empty code without a match therefore comes back
    // empty, which the callers replace with a space.
    return pCodigo;
}

// Empties the three lists and refills them from the calculation's collections. Unlike the stored
// budget's loader, it puts no tag on the concept rows and selects no row.
void LlenaScreenPresup(CAraCall &pAra, QTreeWidget &pConceptos, QTreeWidget &pDocumentos,
                       QTreeWidget &pBeneficios)
{
    trapped(QStringLiteral("AraCallFnc.LlenaScreenPresup"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        pConceptos.clear();
        for (const QuelobConceptoRef &c : *pAra.Conceptos()) {
            const QString motivo = TextoMotivo(c->MotivoGarantia());
            pConceptos.addTopLevelItem(new QTreeWidgetItem(
                {db.NatLNat(QStringLiteral("CODTAX"), c->Codigo()), TextoMonto(c->Monto()),
                 TextoMonto(c->Base()), TextoMonto(c->Coeficiente()), c->Tipo(),
                 motivo.isEmpty() ? QStringLiteral(" ") : motivo}));
        }

        pDocumentos.clear();
        for (const QuelobItemRef &d : *pAra.Documentos()) {
            // One row per document code: two codes with one description are two documents.
            if (FilaPorEtiqueta(pDocumentos, d->Clave()))
                continue;
            QString descripcion, momento;
            DescribeDocumento(d->Clave(), descripcion, momento);
            // The answer goes in twice, as presence text in the third column and raw in the last.
            // The reference sits between them, where it can be read back once the window closes.
            auto *fila = new QTreeWidgetItem({descripcion.trimmed(), momento,
                                              presenciaDeRespuesta(d->Valor()), d->Texto(),
                                              d->Valor()});
            // This tag serves the duplicate check above and is also the key by which UpdateDocsAra
            // finds the document again.
            FItemFilas::ponEtiqueta(fila, d->Clave());
            pDocumentos.addTopLevelItem(fila);
        }

        pBeneficios.clear();
        for (const QuelobConceptoRef &b : *pAra.Beneficios())
            pBeneficios.addTopLevelItem(new QTreeWidgetItem(
                {b->Codigo(), db.NatLNat(QStringLiteral("CODTAX"), b->Codigo()),
                 TextoMonto(b->Coeficiente()), TextoMonto(b->Monto()), TextoMonto(b->Base())}));
    });
}

// Carries the references from the window's rows back to the documents, matched by the code in each
// row's tag and not by position or description. It relies on tagged rows, so the list must have
// been filled by one of the loaders.
void UpdateDocsAra(const QuelobListaRef &pDocumentos, const QTreeWidget &pLista)
{
    trapped(QStringLiteral("AraCallFnc.UpdateDocsAra"), [&] {
        for (int i = 0; i < pLista.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = pLista.topLevelItem(i);
            const QString codigo = FItemFilas::etiqueta(fila);
            const QString referencia = fila->text(ColDocReferencia);
            // A known document changes only its reference and keeps its answer; a reference
            // emptied in the list empties the stored one too. A code the collection lacks is added
            // with an empty answer.
            if (QuelobItemRef entrada = pDocumentos->Item(codigo))
                entrada->setTexto(referencia);
            else
                pDocumentos->Agrega(codigo, QString(), referencia);
        }
    });
}

// Merges into the list without clearing it, so rows whose codes are in neither collection stay as
// they were. The order matters for a code present in both: the "D" pass writes its row first, then
// the "S" pass overwrites value and mark, so the row ends as "S".
void UpdateInfCplAra(CAraCall &pAra, QTreeWidget &pLista)
{
    trapped(QStringLiteral("AraCallFnc.UpdateInfCplAra"), [&] {
        mezclaInfCpl(pAra.Iddt, *pAra.InfoCpl(), QStringLiteral("D"), pLista);
        mezclaInfCpl(pAra.Iddt, *pAra.SufAra(), QStringLiteral("S"), pLista);
    });
}

} // namespace AraCallFnc
