// Before an item is budgeted: the checks in their fixed order, and the form's values handed to
// the calculation object. Also the form's answers to the calculation's progress and to the
// tariff control's request to check a complementary value.
#include "FItem.h"

#include "BatchFncCtc.h"
#include "BatchFncMontos.h"
#include "BatchFncDesc.h"
#include "BatchFncValida.h"
#include "BatchFncValidaCancelaciones.h"
#include "CAraCall.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FDescItem.h"
#include "Globals.h"
#include "UtilFncValidation.h"
#include "ZelError.h"
#include "ZelSrvMascara.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The FOB field's state number from the field-state rule: V, S, D, P and other letters are
// -10 and below.
constexpr int EstadoFobCerrado = -10;

} // namespace

bool FItem::ChequeaPresupuesto()
{
    // Each check shows its own message; from the advantages on the form stays disabled while
    // they run and comes back with the first refusal.
    if (!UtilFnc::ValidaObligatorios(this, {AcMartfob}))
        return false;
    bool cancelUnidad = false;
    AcCartuntdcl_Validate(cancelUnidad);
    // The list check below then validates the unit again.
    AcCartuntdcl->setIsTextOk(false);
    if (!UtilFnc::ValidaControlesLista(
            {AcCartuntdcl, AcQartuntdcl, AcQartkgrnet, AcQartuntest, AcQartunde}))
        return false;
    if (!UtilFnc::ValidaControles(this))
        return false;

    if (!ValidaMontosItem())
        return false;

    if (!gCantEstSbt.isZero() && !(gCantEstSbt == AcQartuntest->value().toDecimal())) {
        Catalogo::MuestraError(2163);
        return false;
    }
    if (!ValidaInfCpl())
        return false;

    setEnabled(false);
    auto rehabilita = [this] {
        setEnabled(true);
        return false;
    };
    if (!ValidaVentajas())
        return rehabilita();
    if (!BatchFnc::ValidaUnidadesCantidades(
            AcCartuntdcl->text(), LaCartuntestDesc->text(), AcQartuntdcl->value().toDecimal(),
            AcQartuntest->value().toDecimal(), AcQartkgrnet->value().toDecimal()))
        return rehabilita();
    if (!ValidaSubitems())
        return rehabilita();
    const bool sinSubitems = LVSItem->topLevelItemCount() == 0;
    if (sinSubitems) {
        // The sub-item check covers the descriptions of an item that has them.
        FDescItem &desc = FDescItem::Default();
        if (!BatchFnc::ValidaDescYRotulo(Constantes::gIstaActual, AcCarttyp->value().toText(),
                                         desc.gDescArt, desc.gCodRotulo, desc.gValRotulo))
            return rehabilita();
    }
    if (gAraCall->PosTieneSuf && gAraCall->SufijosIng.isEmpty() && sinSubitems) {
        Catalogo::MuestraError(1040);
        return rehabilita();
    }
    const QString fecha = Inicio::baseDeDatos().OperDate();
    gAraCall->CTC().CalculoMinIns(AcQartuntdcl->value().toDecimal());
    if (!BatchFnc::ValidaInsumosPlazaCtc(*this, fecha, Constantes::gIstaActual, gAraCall->CTC())) {
        TInfo->setCurrentIndex(TabInsumos);
        lVInsPlz->setFocus();
        return rehabilita();
    }
    if (!validaCancelacionesItem(fecha))
        return rehabilita();
    if (!BatchFnc::ValidaCtcItem(*this, AcIespnce->value().toText(),
                                 AcCartuntdcl->value().toText())) {
        TInfo->setCurrentIndex(TabCtc);
        lVCtc->setFocus();
        return rehabilita();
    }
    return true;
}

void FItem::LoadAraProperties()
{
    try {
        CAraCall &ara = *gAraCall;
        ara.Iespnce = AcIespnce->text();
        ara.Iespnalgat = AcIespnalgat->text();
        ara.CArtAcu = AcLista->text();
        ara.Cartpayori = AcCartpayori->text();
        ara.Cartuso = AcCartuso->text();
        ara.Cartpayprc = AcCartpayprc->text();
        ara.Qartuntdcl = AcQartuntdcl->value();
        ara.Cartuntdcl = AcCartuntdcl->text();
        ara.Qartkgrnet = AcQartkgrnet->value();
        ara.Qartunde = AcQartunde->value();
        ara.QartuntEst = AcQartuntest->value();
        ara.Nartprdfin = AcNartprdfin->text();
        ara.Carttyp = AcCarttyp->text();
        ara.Martinstmp = AcMartinstmp->value();
        ara.Martinscon = AcMartinscon->value();
        ara.Martcoefic = AcMartcoefic->value();
        ara.CartcodEan = adcCodEAN->value().toText();
        ara.AraObj = &Ara;
        ara.hWnd = qint32(winId());
        ara.MARTFOB = AcMartfob->value();
        ara.MARTAJUINC = AcMartajuinc->value();
        ara.MArtAjuDed = AcMartjuded->value();
        ara.MARTFLE = AcMartfle->value();
        ara.MARTASS = AcMartass->value();
        ara.nartext = AcNartext->text();
        ara.CartPagReg = acCartPagReg->text();
        ara.CartCalDst = acCartCalDst->text();
        ara.SufijosIng = gListaSufijos.join(u'-');
    } catch (...) {
        rethrowWithSource(QStringLiteral("FItem.LoadAraProperties"));
    }
}

void FItem::gAraCall_Progress(QString &pCaption, int &pPorcent)
{
    lblProgreso->setVisible(true);
    Barra1->setVisible(true);
    lblProgreso->setText(pCaption);
    lblProgreso->repaint();
    Barra1->setValue(pPorcent);
    Barra1->repaint();
}

void FItem::Ara_ValidaValorCpl(bool &pResultado, const QString &pCodigo, QString &pValor)
{
    QString errText;
    ZelSrv::ValidaMascaraZCP(pResultado, pCodigo, pValor, errText);
}

void FItem::conectaPresupuesto()
{
    connect(gAraCall.get(), &CAraCall::Progress, this, &FItem::gAraCall_Progress,
            Qt::DirectConnection);
    connect(BPresup, &QPushButton::clicked, this, &FItem::BPresup_Click);
    Ara.setValidaValorCpl([this](bool &resultado, const QString &codigo, QString &valor) {
        Ara_ValidaValorCpl(resultado, codigo, valor);
    });
}

// The cancellation rules for the item as the form holds it; a refusal brings the cancellations
// forward.
bool FItem::validaCancelacionesItem(const QString &pFecha)
{
    if (BatchFnc::ValidaCancelaciones(*this, pFecha, AcIespnce->value().toText(),
                                      AcCartuntdcl->value().toText(),
                                      AcQartuntdcl->value().toDecimal(), false, gAraCall->CStaDbk,
                                      gAraCall->CTC(), AcCarttyp->value().toText()))
        return true;
    TInfo->setCurrentIndex(TabCancelaciones);
    lstCancel->setFocus();
    return false;
}

// The item's amounts and quantities together; 2134 (the FOB against the declaration's) is passed
// over while the FOB is closed to typing.
bool FItem::ValidaMontosItem()
{
    QString errText = QStringLiteral("0");
    if (!BatchFnc::ValidaMontos(AcMartfob->value().toDecimal(), AcMartjuded->value().toDecimal(),
                                AcMartajuinc->value().toDecimal(),
                                AcQartkgrnet->value().toDecimal(), AcCartuntdcl->value().toText(),
                                AcQartuntdcl->value().toDecimal(), LaCartuntestDesc->text(),
                                AcQartuntest->value().toDecimal(), LaCartundeDesc->text(),
                                AcQartunde->value().toDecimal(), errText)) {
        const int numero = errText.toInt();
        const bool fobCerrado = Value(AcMartfob->tag()).toInt() <= EstadoFobCerrado;
        if (!(numero == 2134 && fobCerrado)) {
            Dialogs::message(QStringLiteral("[%1] - %2")
                                 .arg(numero)
                                 .arg(Catalogo::ObtieneTextoMensaje(numero)),
                             QStringLiteral("ZUR"), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return false;
        }
    }
    return true;
}
