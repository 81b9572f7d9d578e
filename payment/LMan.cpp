// The manual liquidation's lists: filled from the item's collections, checked, written back or
// handed to the manual-settlement control.
#include "LMan.h"

#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Mandro.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace LMan {
namespace {

// All row data is held as text, so this is the one way the file reads a cell. The row must not be
// null, and a column the row has no text for reads as an empty string.
QString celda(const QTreeWidgetItem *fila, int columna)
{
    return fila->text(columna);
}

// The amount of a list row as the control takes it: blank is 0, anything else must read as a
// number in the regional form.
Decimal numeroRegional(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return Decimal();
    const std::optional<Decimal> valor = Decimal::parseLocale(texto);
    if (!valor)
        throw ZelError(13, QStringLiteral("No coinciden los tipos"));
    return *valor;
}

// The amount turned into text and back, as the merge compares it with zero.
bool esCero(const Decimal &monto)
{
    return UtilFnc::ConvierteDecimalPunto(monto.toDotString()).isZero();
}

// Reads "*" as 100 percent. The fills show "*" for a coefficient that is not positive, so a 0
// shown that way comes back as 100 when the collection is rebuilt from the list.
Decimal coeficienteDe(const QString &texto)
{
    return texto == u"*" ? Decimal(100) : Catalogo::ConvierteDecimal(texto);
}

// Turns the moment code of a DOC row into its option number. The recordset must stand on a row
// that LeeDoc found.
qint16 momentoDoc(const Recordset &rs)
{
    return Inicio::baseDeDatos().NatPtr(QStringLiteral("DOCMOM"),
                                        UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOCMOM"))));
}

// Gives the same fixed text when the code has no TAX row valid at the operation date and when the
// row's abbreviation is empty, so a concept line is never left without a first column.
QString abreviaturaTax(const QString &codigo)
{
    Recordset rs;
    if (LeeTax(codigo, rs)) {
        const QString abr = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LTAXABR")));
        if (!abr.isEmpty())
            return abr;
    }
    return QStringLiteral("Sin descripción");
}

// The list keeps its identity: whoever shares it sees the new entries.
void reemplaza(QuelobConceptos &lista, const QuelobConceptos &entradas)
{
    // The two lists must be different objects: the target is emptied before the entries are read,
    // so passing the same list twice would lose them all.
    lista.Limpia();
    for (const QuelobConceptoRef &c : entradas)
        lista.AgregaItem(c);
}

// Compares the cell with the code exactly, with no trimming or case folding, because the code
// columns are filled straight from the collections.
bool enLista(const QTreeWidget &lista, int columna, const QString &codigo)
{
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        if (celda(lista.topLevelItem(i), columna) == codigo)
            return true;
    }
    return false;
}

QTreeWidgetItem *nuevaFila(QTreeWidget &lista, const QStringList &columnas)
{
    auto *fila = new QTreeWidgetItem(columnas);
    // Qt items don't take the header's alignment by themselves, so it is copied cell by cell.
    // Column 0 holds the row's own text and keeps the default.
    for (int c = 1; c < columnas.size(); ++c) {
        if (lista.headerItem() && lista.headerItem()->textAlignment(c) & Qt::AlignRight)
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The tree owns the row from here on and deletes it on clear, so callers must not keep the
    // pointer past a refill.
    lista.addTopLevelItem(fila);
    return fila;
}

} // namespace

// Works in three stages: feed the control from the two lists, run it, then build both merged lists
// aside. The item's own lists are touched only by the last two steps.
bool CallMandro(Mandro &pMandro, CAraCall &pAra, qint32 &hWnd, QTreeWidget &lstLiq,
                QTreeWidget &lstBNF)
{
    return trapped(QStringLiteral("LMan.CallMandro"), [&] {
        pMandro.setInfoCpl(pAra.InfoCpl());
        pMandro.setSufijos(pAra.SufAra());

        // One list object serves both inputs: the control keeps a copy of each.
        auto entrada = QuelobConceptos::nueva();
        for (int i = 0; i < lstLiq.topLevelItemCount(); ++i) {
            QTreeWidgetItem *fila = lstLiq.topLevelItem(i);
            // Makes the row current before its amount is read, so if the text is no number the
            // list is left on the line that raised the error.
            lstLiq.setCurrentItem(fila);
            entrada->Agrega(celda(fila, 6), numeroRegional(celda(fila, 3)), Decimal(), QString(),
                            Decimal(), QString(), Decimal());
        }
        pMandro.setConceptosEntrada(entrada);
        entrada->Limpia();
        for (int i = 0; i < lstBNF.topLevelItemCount(); ++i) {
            QTreeWidgetItem *fila = lstBNF.topLevelItem(i);
            lstBNF.setCurrentItem(fila);
            // The percentage in column 1 travels in the argument that carries the amount for a
            // concept line; the benefit's own base and amount are not sent.
            entrada->Agrega(celda(fila, 4), numeroRegional(celda(fila, 1)), Decimal(), QString(),
                            Decimal(), QString(), Decimal());
        }
        pMandro.setBeneficiosEntrada(entrada);

        if (!pMandro.Ejecuta(hWnd))
            throw ZelError(ZelError::DomainNumber, pMandro.MensajeError(),
                           QStringLiteral("ExeAra"));

        // What the control settles replaces the item's entries of the codes on the lines: a
        // second settlement of a stored item, or an accept tried again after a failure, holds
        // each line once. The item's concepts change only when the whole merge has worked.
        auto conceptos = QuelobConceptos::nueva();
        // Example: the item holds A and B, the lines are B and C, and the control returns B 50, C
        // 0 and D 30. A is kept because it is on no line, the old B is dropped for the new one, C
        // is left out as zero and D as not on a line. The result is A and B 50.
        for (const QuelobConceptoRef &c : *pAra.Conceptos()) {
            if (!enLista(lstLiq, 6, c->Codigo()))
                conceptos->AgregaItem(c);
        }
        const QuelobConceptosRef calculados = pMandro.Conceptos();
        // The entries are copied first because the loop moves the control on with MoveNextTax
        // while it walks them.
        const QuelobConceptos::Entries computados(calculados->begin(), calculados->end());
        for (const QuelobConceptoRef &c : computados) {
            if (!esCero(c->Monto()) && enLista(lstLiq, 6, c->Codigo()))
                conceptos->AgregaItem(c);
            // Called for every computed entry, including those not merged, so the control advances
            // once per entry whatever the test above decides.
            pMandro.MoveNextTax();
        }
        // Reloading comes before either replacement, so leaving here keeps the item's concepts as
        // they were.
        if (!pAra.CargaBeneficios())
            return false;
        auto beneficios = QuelobConceptos::nueva();
        for (const QuelobConceptoRef &b : *pAra.Beneficios()) {
            if (!enLista(lstBNF, 4, b->Codigo()))
                beneficios->AgregaItem(b);
        }
        // The control's list is read again after the moves above and now supplies the benefits.
        // Unlike the concepts, an entry needs only a non-zero amount, not a matching line.
        for (const QuelobConceptoRef &b : *pMandro.Conceptos()) {
            if (!esCero(b->Monto()))
                beneficios->AgregaItem(b);
        }
        reemplaza(*pAra.Conceptos(), *conceptos);
        reemplaza(*pAra.Beneficios(), *beneficios);
        return true;
    });
}

// Column 6 carries the concept code, which CallMandro and Lst2LqaItem use to identify the line;
// the abbreviation in column 0 is for display only.
void LlenarLstLQA(QTreeWidget &lstLiq, const QuelobConceptos &pConceptos, const QString &pTipoLiq)
{
    trapped(QStringLiteral("LMan.LlenarLstLQA"), [&] {
        lstLiq.clear();
        for (const QuelobConceptoRef &c : pConceptos) {
            nuevaFila(lstLiq,
                      {abreviaturaTax(c->Codigo()),
                       c->Coeficiente().sign() > 0 ? c->Coeficiente().format(4) : QStringLiteral("*"),
                       pTipoLiq == u"LIQM" ? c->Base().format(2) : QString(), c->Monto().format(2),
                       c->Tipo(), c->MotivoGarantia(), c->Codigo()});
        }
    });
}

void LlenarLstBNF(QTreeWidget &lstBNF, const QuelobConceptos &pBeneficios)
{
    trapped(QStringLiteral("LMan.LlenarLstBNF"), [&] {
        lstBNF.clear();
        CDataBase &db = Inicio::baseDeDatos();
        for (const QuelobConceptoRef &b : pBeneficios) {
            // Benefits show two decimals where concept lines show four. Lst2BnfItem reads this
            // text back, so the collection then holds the coefficient as shown.
            const QString coef =
                b->Coeficiente().sign() > 0 ? b->Coeficiente().format(2) : QStringLiteral("*");
            nuevaFila(lstBNF, {db.NatLNat(QStringLiteral("DEOCON"), b->Codigo()), coef,
                               b->Base().format(2), b->Monto().format(2), b->Codigo()});
        }
    });
}

void LlenarLstDVD(QTreeWidget &lstDVD, const QuelobLista &pDocumentos)
{
    trapped(QStringLiteral("LMan.LlenarLstDVD"), [&] {
        lstDVD.clear();
        for (const QuelobItemRef &d : pDocumentos)
            nuevaFila(lstDVD, {d->Clave(), d->Texto()});
    });
}

// Reads from the recordset's current position without rewinding and leaves it at its end. A
// recordset already at the end gives an empty list.
void LlenarLstDVDRs(QTreeWidget &lstDVD, Recordset &pRs)
{
    lstDVD.clear();
    for (; !pRs.eof(); pRs.moveNext())
        nuevaFila(lstDVD, {UtilFnc::LeeCampoTexto(pRs.value(QStringLiteral("CDVDDOC"))),
                           UtilFnc::LeeCampoTexto(pRs.value(QStringLiteral("LDVDREFDOC")))});
}

void Lst2LqaItem(QuelobConceptos &pConceptos, QTreeWidget &lstLiq)
{
    trapped(QStringLiteral("LMan.Lst2LqaItem"), [&] {
        // The list is the only source from here on: whatever an entry held that has no column is
        // not carried over.
        pConceptos.Limpia();
        for (int i = 0; i < lstLiq.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lstLiq.topLevelItem(i);
            pConceptos.Agrega(celda(f, 6), Catalogo::ConvierteDecimal(celda(f, 3)),
                              Catalogo::ConvierteDecimal(celda(f, 2)), celda(f, 4),
                              coeficienteDe(celda(f, 1)), celda(f, 5).trimmed(), Decimal());
        }
    });
}

// The collection starts empty, so an entry is found only when a code is repeated in the list. The
// later row then overwrites the earlier one: two rows of one code with amounts 10 and 25 leave a
// single entry of 25.
void Lst2BnfItem(QuelobConceptos &pBeneficios, QTreeWidget &lstBNF)
{
    trapped(QStringLiteral("LMan.Lst2BnfItem"), [&] {
        pBeneficios.Limpia();
        for (int i = 0; i < lstBNF.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lstBNF.topLevelItem(i);
            const Decimal coeficiente = coeficienteDe(celda(f, 1));
            QuelobConceptoRef anterior;
            try {
                pBeneficios.ItemPorIndice(celda(f, 4), anterior);
            } catch (const ZelError &) {
                // A lookup that raises is treated as a code not yet added, which sends the row to
                // the insert branch.
                anterior.reset();
            }
            if (!anterior) {
                pBeneficios.Agrega(celda(f, 4), Catalogo::ConvierteDecimal(celda(f, 3)),
                                   Catalogo::ConvierteDecimal(celda(f, 2)), QString(), coeficiente,
                                   QString(), Decimal());
                continue;
            }
            anterior->setCodigo(celda(f, 4));
            anterior->setBase(Catalogo::ConvierteDecimal(celda(f, 2)));
            anterior->setCoeficiente(coeficiente);
            anterior->setMonto(Catalogo::ConvierteDecimal(celda(f, 3)));
        }
    });
}

void Lst2DvdItem(QuelobLista &pDocumentos, QTreeWidget &lstDVD)
{
    trapped(QStringLiteral("LMan.Lst2DvdItem"), [&] {
        // The tariff's answers are set aside before the collection is emptied, because each row
        // below looks up its earlier answer by code.
        auto respuestas = QuelobLista::nueva();
        for (qint32 i = 0; i < pDocumentos.Cantidad(); ++i) {
            QuelobItemRef d;
            pDocumentos.ItemPorIndice(i, d);
            respuestas->AgregaItem(d);
        }
        pDocumentos.Limpia();
        for (int i = 0; i < lstDVD.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = lstDVD.topLevelItem(i);
            const QString codigo = celda(f, 0);
            const QString referencia = celda(f, 1);
            QString presente = Constantes::gSi;
            const QuelobItemRef respuesta = respuestas->Item(codigo);
            // Presence is not a column, so it is worked out again for each row. A moment 2
            // document without reference is not present; neither is a guaranteeable one the tariff
            // answered "NO", with or without reference. Any other listed document counts as
            // present, even with an empty reference.
            if (referencia.isEmpty() && EsDocMomento2(codigo))
                presente = Constantes::gNo;
            else if (respuesta && EsDocGarantizable(*respuesta))
                presente = Constantes::gNo;
            QuelobItemRef anterior;
            try {
                pDocumentos.ItemPorIndice(codigo, anterior);
            } catch (const ZelError &) {
                anterior.reset();
            }
            if (!anterior) {
                pDocumentos.Agrega(codigo, presente, referencia);
            } else {
                // Reached only when the list repeats a code; the last row's presence and reference
                // stand.
                anterior->setValor(presente);
                anterior->setTexto(referencia);
            }
        }
    });
}

// A row with a reference satisfies its document at once. Without one, an answer of "SI" fails it,
// while a moment 2 or guaranteeable document passes by being listed. In the remaining cases the
// search goes on to later rows of the same code. An empty collection gives true.
bool ValidaDocsExigidos(const QuelobLista &pDocumentos, QTreeWidget &lstDVD)
{
    return trapped(QStringLiteral("LMan.ValidaDocsExigidos"), [&] {
        for (const QuelobItemRef &d : pDocumentos) {
            const bool momento2 = EsDocMomento2(d->Clave());
            const bool garantizable = EsDocGarantizable(*d);
            bool presente = false;
            for (int i = 0; i < lstDVD.topLevelItemCount(); ++i) {
                QTreeWidgetItem *f = lstDVD.topLevelItem(i);
                lstDVD.setCurrentItem(f);
                if (celda(f, 0) != d->Clave())
                    continue;
                if (!celda(f, 1).isEmpty()) {
                    presente = true;
                    break;
                }
                // Tested before the exceptions below, so a moment 2 document the tariff answered
                // "SI" still needs its reference.
                if (d->Valor() == u"SI")
                    break;
                if (momento2 || garantizable) {
                    presente = true;
                    break;
                }
            }
            if (!presente) {
                Dialogs::message(QStringLiteral("Falta información del Documento: ") + d->Clave(),
                                 QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
                return false;
            }
        }
        return true;
    });
}

bool LeeTax(const QString &pCodigo, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    return db.ValidaRef(QStringLiteral("TAX"), QStringLiteral("CTAX"), pCodigo, fecha,
                        QStringLiteral("DTAXEFF"), QStringLiteral("DTAXFIN"), pRs);
}

bool LeeDoc(const QString &pCodigo, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    return db.ValidaRef(QStringLiteral("DOC"), QStringLiteral("CDOC"), pCodigo, fecha,
                        QStringLiteral("DDOCINI"), QStringLiteral("DDOCFIN"), pRs);
}

bool EsDocExcluido(const QString &pInterno)
{
    const qint16 opcion = Inicio::baseDeDatos().NatPtr(QStringLiteral("CODDOC"), pInterno);
    // Option 3 and any number outside 1 to 6 are accepted.
    return opcion == 1 || opcion == 2 || opcion == 4 || opcion == 5 || opcion == 6;
}

bool EsDocMomento2(const QString &pCodigo)
{
    Recordset rs;
    // The moment is read only once a row was found; a code with no valid DOC row gives false.
    return LeeDoc(pCodigo, rs) && momentoDoc(rs) == 2;
}

bool EsDocGarantizable(const QuelobItem &pItem)
{
    Recordset rs;
    if (!LeeDoc(pItem.Clave(), rs) || momentoDoc(rs) != 1)
        return false;
    const Value garantia = rs.value(QStringLiteral("CDOCGAR"));
    // A null guarantee column counts as not guaranteeable and is ruled out before its text is
    // compared.
    return !garantia.isNull() && UtilFnc::LeeCampoTexto(garantia) == Constantes::gSi &&
           pItem.Valor() == u"NO";
}

bool ValidaLineaConcepto(const LineaConcepto &pLinea, const QString &pTipoLiq)
{
    if (pLinea.concepto.isEmpty() || pLinea.coeficiente.isEmpty() || pLinea.obligacion.isEmpty())
        return false;
    if (pTipoLiq == u"LIQM" && pLinea.base.isEmpty())
        return false;
    if (!pLinea.motivo.isEmpty())
        return true;
    // The guarantee motive may be left blank unless the obligation is option 1 of TIPTAX.
    return Inicio::baseDeDatos().NatPtr(QStringLiteral("TIPTAX"), pLinea.obligacion) != 1;
}

} // namespace LMan
