// The general budget form: the settlement, its totals in three currencies, the benefits and the
// states of tabs and buttons that follow from them.
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "BCompartidoPresupuesto.h"
#include "BMainLookups.h"
#include "BPrgnCaratula.h"
#include "BPrgnConceptos.h"
#include "BPrgnMotivos.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CLitMen.h"
#include "CalculaCotiz.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "frmPresupLQA.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QColor Rojo(192, 0, 0);
const QColor Verde(0, 128, 0);

// Column 1 holds the amount in the lists built here, hence the right alignment. The list owns the
// new item.
QTreeWidgetItem *filaLista(QTreeWidget *lista, const QStringList &columnas)
{
    auto *item = new QTreeWidgetItem(lista, columnas);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A null colour leaves the text colour alone and just sets bold, as the separator rows need.
void resaltaFila(QTreeWidgetItem *item, const QColor *color)
{
    for (int c = 0; c < item->columnCount(); ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
        if (color)
            item->setForeground(c, *color);
    }
}

void llenaLista(QTreeWidget *pLista, const QList<BPrgn::FilaCaratula> &pFilas)
{
    pLista->clear();
    for (const BPrgn::FilaCaratula &f : pFilas)
        new QTreeWidgetItem(pLista, QStringList{f.texto} + f.subItems);
}

} // namespace

// Fills the settlement list and the totals. Mode 0 works the budget out from the declaration and
// also fills the header document and certificate lists; any other mode reads the stored lines of
// gIddtActual. False means that the budget, the lines or a quote could not be obtained.
bool frmPresupGral::CargaLiquidacionGeneral()
{
    Decimal totPag, totGar;
    CLitMen lineas;
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("frmPresupGral"));
    if (gModo == 0) {
        BCompartido::PresupuestoGral presupuesto;
        presupuesto.iddt = iddtDDT();
        presupuesto.qddtRegSus = gRsDDT->value(QStringLiteral("QDDTREGSUS"));
        presupuesto.arancel = gArancel;
        presupuesto.tiptaxG = gTiptaxG;
        presupuesto.araCall = gAraCall.get();
        BPrgn::ListasCaratula caratula;
        if (!BCompartido::PresupuestoGeneral(lineas, presupuesto, caratula))
            return false;
        frmPresupLQA &lqa = frmPresupLQA::Carga();
        llenaLista(lqa.lstLQA, caratula.lstLQA);
        llenaLista(lqa.lstDVD, caratula.lstDVD);
        // A missing document list is replaced by a new one, so lqa.gDoc does not keep the list of
        // an earlier budget.
        lqa.gDoc = caratula.gDoc ? caratula.gDoc : QuelobLista::nueva();
        LstCertInsp->clear();
        for (const BPresGralDb::CertInsp &c : presupuesto.certificados)
            new QTreeWidgetItem(LstCertInsp, {c.numero, c.marca});
    } else {
        if (!lineas.Carga(Constantes::gIddtActual, QStringLiteral("*")))
            return false;
        CargaMotivosGarantia(lineas);
    }

    if (!lineas.HayLiquidacion()) {
        // AgregaConceptoLiq adds to both totals by reference while it writes the rows.
        for (lineas.PrimerConcepto(); !lineas.FinLiquidacion(); lineas.AvanzaConcepto())
            AgregaConceptoLiq(lineas, totPag, totGar);
        // Only a budget just worked out is written; in the other mode the lines have come from
        // storage.
        if (gModo == 0)
            lineas.ToArchivoLit(iddtDDT());
    }

    QString errText;
    const QString fecha = db.OperDate();
    if (!CalculaCotiz::ObtieneCotizLocal(fecha, Constantes::gImpExp, errText))
        return false;
    (void)CalculaCotiz::LiqALocal(totPag, gTotPagLoc, Constantes::gImpExp, errText);
    // Without the yes code no dollar quote is asked for and gTotPagDol is not touched here.
    if (gPosdol == Constantes::gSi) {
        if (!CalculaCotiz::ObtieneCotizDolar(fecha, Constantes::gImpExp, errText))
            return false;
        (void)CalculaCotiz::LiqADolar(totPag, gTotPagDol, fecha, Constantes::gImpExp, errText);
    }

    // Set after the last early return, so a failed load leaves the earlier gTotPag and gTotGar in
    // place.
    gTotPag = totPag;
    resaltaFila(filaLista(LvLiqGen, {QStringLiteral(".")}), nullptr);
    resaltaFila(filaLista(LvLiqGen, {QStringLiteral("TOTAL a Pagar"), gTotPag.format(2)}), &Rojo);
    gTotGar = totGar;
    resaltaFila(filaLista(LvLiqGen, {QStringLiteral("TOTAL a Garantizar"), gTotGar.format(2)}), &Verde);

    LvBen->clear();
    if (gModo == 0)
        CargaBeneficios();
    return true;
}

void frmPresupGral::AgregaConceptoLiq(CLitMen &pLit, Decimal &pTotPag, Decimal &pTotGar)
{
    QString tax, tipo, motivo;
    Decimal monto, saldo, montoBoc;
    QDateTime vence;
    pLit.GetConceptos(tax, tipo, monto, saldo, montoBoc, vence, motivo);
    // A concept without a type gets no row and counts in no total.
    if (tipo.trimmed().isEmpty())
        return;
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("frmPresupGral"));
    QString concepto = db.NatLNat(QStringLiteral("CODTAX"), tax.trimmed());
    if (concepto.isEmpty())
        concepto = QStringLiteral("Sin descripción");
    filaLista(LvLiqGen, {concepto, monto.format(2), tipo,
                    db.NatLNat(QStringLiteral("MOTGAR"), motivo.trimmed())});
    // Type P is to be paid and G to be guaranteed: P 100.10, P 50 and G 5 give 150.10 and 5.
    // Another type is listed but added to neither total.
    if (tipo == u"P")
        pTotPag = pTotPag + monto;
    else if (tipo == u"G")
        pTotGar = pTotGar + monto;
}

void frmPresupGral::CargaMotivosGarantia(CLitMen &pLit)
{
    BPrgn::CargaMotivosGarantia(pLit, gTiptaxG);
    // Goes back to the first concept, so the caller does not depend on where the loading of the
    // motives stopped.
    pLit.PrimerConcepto();
}

void frmPresupGral::CargaBeneficios()
{
    Decimal total;
    for (const BPresGralDb::Beneficio &b : BPresGralDb::LeeBeneficiosCaratula(Constantes::gIddtActual)) {
        filaLista(LvBen, {b.tax, b.monto.format(2), BMain::ObtieneAbrevTax(b.tax)});
        total = total + b.monto;
    }
    // The separator and the total are added even when there are no benefits, and then the total is
    // zero.
    resaltaFila(filaLista(LvBen, {QStringLiteral(".")}), nullptr);
    resaltaFila(filaLista(LvBen, {QStringLiteral("TOTAL"), total.format(2)}), &Verde);
}

// Sets the starting state of the form from the totals, so gTotPag, gTotGar and the local and
// dollar totals must be loaded before it is called.
void frmPresupGral::EvtSetBotonW512()
{
    frmPresupLQA &lqa = frmPresupLQA::Carga();
    if (gArancel) {
        // With no header documents there is nothing to confirm: gOkLQA is true at once and the
        // tabs open here as BPresCar_Click would open them. With documents, BPresCar is enabled
        // and the tabs are opened by its click.
        if (AraGral.Documentos()->Cantidad() < 1) {
            gOkLQA = true;
            BPresCar->setEnabled(AraGral.Conceptos()->Cantidad() > 0);
            lqa.cmdCancel->setEnabled(false);
            TPGral->setTabEnabled(SolapaGarantia, gTotGar > Decimal());
            TPGral->setTabEnabled(SolapaSubCta, gTotPag > Decimal());
            gOkCI = !gAraCall->CertifInsp;
            TPGral->setTabEnabled(SolapaCertInsp, gAraCall->CertifInsp);
            // With nothing to pay or guarantee there is no line to enter, so Ok is available at
            // once.
            BOk->setEnabled(gTotPag.isZero() && gTotGar.isZero());
        } else {
            BPresCar->setEnabled(true);
            lqa.cmdCancel->setEnabled(true);
        }
        TPGral->setTabEnabled(SolapaBeneficios, true);
    } else {
        for (int solapa : {SolapaCertInsp, SolapaSubCta, SolapaGarantia})
            TPGral->setTabEnabled(solapa, false);
        TPGral->setTabEnabled(SolapaBeneficios, true);
        BOk->setEnabled(false);
    }
    // Almacenar writes declaration-level results, so it is offered in mode 0 alone.
    BAlacenar->setEnabled(gModo == 0);
    BCancel->setEnabled(true);
    // These labels start at the full totals, and AplicaReglaOk reads them back as the pending
    // balances.
    LaTotSubCta->setText(gTotPagDol.format(2));
    LaSaldoPes->setText(gTotPagLoc.format(2));
    LaTotGar->setText(gTotGar.format(2));
    TPGral->setCurrentIndex(SolapaBeneficios);
}

// Works from the texts of the labels and not from the totals, because the totals stay the same
// while lines are entered. A single pending amount is enough to keep Ok off: 0,00 in local
// currency and 0,00 to guarantee with 0,05 in dollars still disables it.
void frmPresupGral::AplicaReglaOk()
{
    BOk->setEnabled(gOkCI && Catalogo::ConvierteDecimal(LaSaldoPes->text()).isZero() &&
                    Catalogo::ConvierteDecimal(LaTotGar->text()).isZero() &&
                    Catalogo::ConvierteDecimal(LaTotSubCta->text()).isZero());
}
