// The post-shipment item form's entry fields: their settings and the checks of what is typed.
#include "FPostItem.h"

#include "BMainFields.h"
#include "BPost.h"
#include "BatchFncValida.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "FPostCar.h"
#include "Globals.h"
#include "PostItemDb.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "frmConPosAra.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs a function when the watched widget takes the focus.
class AlEnfocar : public QObject
{
public:
    AlEnfocar(QObject *padre, std::function<void()> f) : QObject(padre), m_f(std::move(f)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_f();
        // False passes the event on, so the field still handles the focus itself once the callback
        // has run.
        return false;
    }

private:
    std::function<void()> m_f;
};

// Settings shared by the amount entries: 14 integer digits, no negatives, and two decimals unless
// the caller asks for another number.
void montoItem(Entrel *c, int decimales = 2)
{
    c->setTypeMask(7);
    c->setNIntegers(14);
    c->setNDecimals(decimales);
    // The length leaves room for a fully grouped number: 14 digits, 4 group separators, a decimal
    // mark and 2 decimals add up to 21. Four decimals need 23.
    c->setMaxLength(decimales == 2 ? 21 : 23);
    c->setAlignment(1);
    c->setUpperCase(true);
    c->setNegative(false);
}

} // namespace

// Must run after the controls of the last two tabs have been looked up by name: a control that is
// still null here is skipped and gets neither its settings nor its handlers. The item and sub-item
// fields are used without a null test.
void FPostItem::ConectaCampos()
{
    for (Entrel *c : {AcMartajuinc, AcMartjuded, AcMartinstmp, AcMartinscon, AcQartuntdcl,
                      AcQartuntest, AcQartde, AcSCant, AcSCantEsp, adcQsbtUntEst})
        montoItem(c);
    montoItem(AcQartkgrnet, 4);
    AcQartuntdcl->setRevalidate(true);
    for (Entrel *c : {AcMartajuinc, AcMartjuded, AcMartinstmp, AcMartinscon, AcQartuntdcl,
                      AcQartuntest, AcQartde, AcQartkgrnet, AcSCant, AcSCantEsp, adcQsbtUntEst})
        estado(c, QStringLiteral("V"));

    // These six fields share a handler that accepts whatever was typed. The shipped quantity and
    // the net weight have checks of their own and are connected separately below.
    for (Entrel *c : {AcMartajuinc, AcMartjuded, AcMartinstmp, AcMartinscon, AcQartuntest, AcQartde})
        connect(c, &Entrel::CheckValue, this, [this, c](bool &r) { CampoItem_CheckValue(c, r); });
    connect(AcQartuntdcl, &Entrel::CheckValue, this, &FPostItem::AcQartuntdcl_CheckValue);
    connect(AcQartkgrnet, &Entrel::CheckValue, this, &FPostItem::AcQartkgrnet_CheckValue);
    for (Entrel *c : {AcSCant, AcSCantEsp, adcQsbtUntEst})
        connect(c, &Entrel::CheckValue, this, [this, c](bool &r) { SubItem_CheckValue(c, r); });
    connect(LVSItem, &QTreeWidget::itemDoubleClicked, this, [this] { LVSItem_DblClick(); });
    // itemActivated brings the Enter key to the same handler as the double click.
    connect(LVSItem, &QTreeWidget::itemActivated, this, [this] { LVSItem_DblClick(); });
    connect(BInsSbt, &QPushButton::clicked, this, &FPostItem::BInsSbt_Click);
    // Whole pixels result from the divisions: 1440 / 15 = 96 and 3000 / 15 = 200.
    LVSItem->setColumnWidth(0, 1440 / 15);
    LVSItem->setColumnWidth(1, 3000 / 15);
    LVSItem->setColumnWidth(2, 1440 / 15);
    LVSItem->setColumnWidth(3, 1440 / 15);
    LVSItem->setColumnHidden(4, true);
    // The last column has no caption and no width of its own: it repeats the unit price of the
    // first, for the program's own use.
    LVSItem->setColumnHidden(5, true);

    // The cancellation entry.
    if (acIddtApu) {
        acIddtApu->setTypeMask(0);
        // The two handlers work as a pair: CheckValue leaves the declaration's type in the insert
        // button's Tag, and Validate reads it there to choose the states of the remaining fields.
        connect(acIddtApu, &Entrel::CheckValue, this, &FPostItem::acIddtApu_CheckValue);
        connect(acIddtApu, &Entrel::Validate, this, &FPostItem::acIddtApu_Validate);
    }
    if (acNartApu) {
        acNartApu->setTypeMask(1);
        acNartApu->setNIntegers(4);
    }
    if (acNSbtAPu)
        acNSbtAPu->setMaxLength(5);
    if (acQartuntApu) {
        acQartuntApu->setTypeMask(4);
        acQartuntApu->setNIntegers(14);
        acQartuntApu->setNDecimals(6);
        // Counted like the amounts above, with six decimals: 14 + 4 + 1 + 6 = 25.
        acQartuntApu->setMaxLength(25);
        acQartuntApu->setAlignment(1);
        connect(acQartuntApu, &Entrel::CheckValue, this, &FPostItem::acQartuntApu_CheckValue);
    }
    if (adcExpte)
        adcExpte->setTypeMask(0);
    if (adcCertif)
        connect(adcCertif, &Entrel::CheckValue, this, &FPostItem::adcCertif_CheckValue);
    for (Entrel *c : {acIddtApu, acNartApu, acNSbtAPu, acQartuntApu, adcExpte, adcNroOr, adcCertif}) {
        if (!c)
            continue;
        c->setUpperCase(true);
        c->setNegative(false);
        estado(c, QStringLiteral("V"));
        // The filter watches the inner line edit, while the field is its parent, so it is deleted
        // together with the field.
        c->lineEdit()->installEventFilter(new AlEnfocar(c, [this] { CampoCancelacion_GotFocus(); }));
    }

    // The locally bought inputs.
    if (AcIafidoc) {
        AcIafidoc->setTypeMask(0);
        AcIafidoc->setMaxLength(39);
        AcIafidoc->setRevalidate(true);
        AcIafidoc->lineEdit()->installEventFilter(new AlEnfocar(AcIafidoc, [this] { AcIafidoc_GotFocus(); }));
    }
    if (AcCaficVen) {
        AcCaficVen->setTypeMask(0);
        AcCaficVen->setFixedLength(11);
        AcCaficVen->setRevalidate(true);
        connect(AcCaficVen, &Entrel::CheckValue, this, &FPostItem::AcCaficVen_CheckValue);
    }
    if (AcQaficanc) {
        montoItem(AcQaficanc);
        connect(AcQaficanc, &Entrel::CheckValue, this, &FPostItem::AcQaficanc_CheckValue);
    }
    if (ACNcm) {
        ACNcm->setTypeMask(0);
        ACNcm->setFixedLength(10);
        ACNcm->setButtonVisible(true);
        ACNcm->setTypeOfList(Entrel::ListSearch);
        connect(ACNcm, &Entrel::CheckValue, this, &FPostItem::ACNcm_CheckValue);
        connect(ACNcm, &Entrel::ButtonClick, this, &FPostItem::ACNcm_ButtonClick);
    }
    for (Entrel *c : {AcIafidoc, AcCaficVen, AcQaficanc, ACNcm}) {
        if (!c)
            continue;
        c->setUpperCase(true);
        c->setNegative(false);
        estado(c, QStringLiteral("F"));
    }
}

// Neither parameter is used: this check never rejects, it only brings the derived values and the
// enabled fields up to date with the new entry.
void FPostItem::CampoItem_CheckValue(Entrel *, bool &)
{
    RecalculaValores(gNart);
    HabilitaCamposItem();
}

// Caps the shipped quantity at the declared one plus the tolerance. With 100 declared and a
// tolerance of 5 the limit is 100 * (1 + 5 / 100) = 105: exactly 105 passes, 105.01 is rejected.
// Without a tolerance the limit is the declared quantity itself. A rejected entry leaves the
// derived values as they were.
void FPostItem::AcQartuntdcl_CheckValue(bool &pReject)
{
    const Decimal limite = Catalogo::ConvierteDecimal(LaQartuntdclDesc->text()) *
                           (Decimal(1) + tolerancia() / Decimal(100));
    if (valor(AcQartuntdcl) > limite) {
        Catalogo::MuestraError(9036);
        pReject = true;
        return;
    }
    RecalculaValores(gNart);
    HabilitaCamposItem();
}

void FPostItem::AcQartkgrnet_CheckValue(bool &)
{
    RecalculaValores(gNart);
    // Both at zero is accepted, as is a weight without a shipped quantity; only a shipped quantity
    // without a net weight is refused.
    if (!valor(AcQartuntdcl).isZero() && valor(AcQartkgrnet).isZero()) {
        Dialogs::message(QStringLiteral("No es correcto declarar Total Kilo Neto en 0 teniendo la "
                                        "Cantidad de Unidades Embarcadas distinta de 0"),
                         QStringLiteral("Zel Velna - Errores"), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        // The whole item form is abandoned, as its Cancelar does: nothing unsaved is kept.
        BCancelar->click();
        return;
    }
    HabilitaCamposItem();
}

// Accepts the number of the declaration to cancel in two steps: its own validity, then its
// presence among the permit's original lines. The second step is skipped for a subregime without
// control, and its result is ignored when gCSTADBK is "S".
void FPostItem::acIddtApu_CheckValue(bool &pReject)
{
    const QString texto = acIddtApu->text();
    QString err;
    qint16 tipo = 0;
    if (!BatchFnc::ValidaIddtApu(texto, err, tipo)) {
        pReject = true;
        return;
    }
    if (!PostItemDb::SubregimenSinControl(Constantes::gIstaActual)) {
        FPostCar *car = FPostCar::instance();
        // Without the declaration form or its original lines the answer is 0, the same as a
        // declaration that was not found.
        const int hallada = car && car->grsDCNORI ? BuscaTemporal(*car->grsDCNORI) : 0;
        if (gCSTADBK != QLatin1String("S") && hallada == 0) {
            Dialogs::message(
                QStringLiteral("La Temporal NO fue declarada en el embarque original. No podrá utilizarla"),
                QStringLiteral(" ZEL VELNA -  ") + texto, Dialogs::Icon::Critical,
                Dialogs::Buttons::Ok, this);
            pReject = true;
            return;
        }
    }
    // Kept for acIddtApu_Validate, which would otherwise have to work out the type again.
    if (cmdInsCanc)
        cmdInsCanc->setProperty("Tag", QString::number(tipo));
    for (Entrel *c : {acNartApu, acNSbtAPu, acQartuntApu})
        estado(c, QStringLiteral("O"));
}

void FPostItem::acIddtApu_Validate(bool &pCancel)
{
    // The field has already validated itself (and raised CheckValue) before this event.
    if (pCancel)
        return;
    // An emptied number ends the entry: item, sub-item and quantity go to state F, and the other
    // three fields keep the state they had.
    if (acIddtApu->text().isEmpty()) {
        for (Entrel *c : {acNartApu, acNSbtAPu, acQartuntApu})
            estado(c, QStringLiteral("F"));
        return;
    }
    QString msg;
    const qint16 tipo = cmdInsCanc ? qint16(cmdInsCanc->property("Tag").toString().toInt()) : 0;
    // Only the yes or no matters here; msg is not shown. The answer decides the order number's
    // state, F for a drawback line and P for others, while file and certificate get F either way.
    const bool drawback = DrawBack::EsCancelDbk(gCSTADBK, acIddtApu->text(), tipo, msg);
    estado(adcExpte, QStringLiteral("F"));
    estado(adcNroOr, drawback ? QStringLiteral("F") : QStringLiteral("P"));
    estado(adcCertif, QStringLiteral("F"));
}

void FPostItem::acQartuntApu_CheckValue(bool &pReject)
{
    // Rejection is the starting point, so the early exit below needs no assignment; only reaching
    // the end accepts the quantity.
    pReject = true;
    const Decimal cantidad = valor(acQartuntApu);
    // An item with nothing shipped skips the validation of the cancelled quantity.
    if (!valor(AcQartuntdcl).isZero()) {
        QString err;
        if (!BatchFnc::ValidaQartuntApu(cantidad, err))
            return;
    }
    // A drawback line taken back from the list carries the permit's quantity. Typing another one,
    // say 90 against 100, takes away the item's valid state, so it has to be validated again
    // before it counts as valid.
    if (gCancelacion.drawback == Constantes::gSi && cantidad != gCancelacion.cantPermiso)
        MarcaEstadoItem(false);
    pReject = false;
}

void FPostItem::adcCertif_CheckValue(bool &pReject)
{
    QString texto = adcCertif->text();
    const QString rechazo = BPost::FactorPonderacion(texto);
    // Put back before the verdict is looked at, so the field shows the text as FactorPonderacion
    // left it, also when it is refused.
    adcCertif->setText(texto);
    if (rechazo.isEmpty())
        return;
    Dialogs::message(rechazo, QStringLiteral("Error"), Dialogs::Icon::Critical,
                     Dialogs::Buttons::Ok, this);
    pReject = true;
}

void FPostItem::AcCaficVen_CheckValue(bool &pReject)
{
    if (!Catalogo::ValidaCuit(AcCaficVen->text())) {
        Catalogo::MuestraError(2003);
        pReject = true;
    }
}

void FPostItem::AcQaficanc_CheckValue(bool &pReject)
{
    // The text in err is not shown here; the field is only told that the value is rejected.
    QString err;
    if (!BatchFnc::ValidaQaficanc(valor(AcQaficanc), err))
        pReject = true;
}

void FPostItem::ACNcm_CheckValue(bool &pReject)
{
    QString err;
    if (!BatchFnc::ValidaPosicionNCM(ACNcm->text(), err))
        pReject = true;
}

void FPostItem::ACNcm_ButtonClick()
{
    // Held by a unique_ptr although it has a parent, so the dialog is destroyed on return instead
    // of staying until the item form goes.
    auto consulta = std::make_unique<frmConPosAra>(this);
    consulta->adcFecha->setTypeUse(3);
    consulta->adcCod->setText(ACNcm->text());
    // The result is read after InitForm returns. An empty gpPosAran leaves the typed code
    // untouched.
    consulta->InitForm();
    if (!consulta->gpPosAran.isEmpty())
        ACNcm->setText(consulta->gpPosAran);
}

// Brings the cancellation tab to the front when one of its fields takes the focus, for instance by
// the Tab key.
void FPostItem::CampoCancelacion_GotFocus()
{
    // A tab change made by the program can itself move the focus; leaving here keeps that from
    // starting another change.
    if (m_solapaPorCodigo)
        return;
    // When the item's cancellation tab is disabled the form goes to tab 1 instead.
    const int tab = StItem->isTabEnabled(2) ? 2 : 1;
    if (StItem->currentIndex() != tab)
        muestraSolapa(tab);
}

void FPostItem::AcIafidoc_GotFocus()
{
    if (m_solapaPorCodigo)
        return;
    // Same rule for the locally bought inputs: tab 3 if enabled, otherwise tab 1 and not the
    // cancellation tab.
    const int tab = StItem->isTabEnabled(3) ? 3 : 1;
    if (StItem->currentIndex() != tab)
        muestraSolapa(tab);
}
