// The post-shipment budget form: the sub-account tab (deposits that pay the difference).
#include "fPresupPost.h"
#include "ui_fPresupPost.h"

#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CalculaCotiz.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FilaConEnter.h"
#include "FPostCar.h"
#include "Globals.h"
#include "Reloj.h"
#include "SubCuentaDb.h"
#include "UtilFncValidation.h"
#include "ZelSrvConsultas.h"
#include "frmSubCuenta.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

Decimal saldo(const QLabel *rotulo)
{
    return fPresupPostFmt::Lee(rotulo->text());
}

} // namespace

void fPresupPost::conectaSubCta()
{
    adcYear->setAlignment(2);
    for (Entrel *codigo : {AcSubCta, adcMedio}) {
        codigo->setUpperCase(true);
        codigo->setButtonVisible(true);
        codigo->setTypeOfList(Entrel::ListCodes);
    }
    adcNro->setAlignment(1);
    adcImporte->setTypeMask(7);
    adcImporte->setNIntegers(14);
    adcImporte->setNDecimals(2);
    adcImporte->setMaxLength(21);
    adcImporte->setAlignment(1);
    for (QWidget *w : {static_cast<QWidget *>(BBorSubCta), static_cast<QWidget *>(BConsSubCta),
                       static_cast<QWidget *>(LvSubCta)})
        Entrel::setCausesValidation(w, false);
    connect(AcSubCta, &Entrel::CheckValue, this, &fPresupPost::AcSubCta_CheckValue);
    connect(adcMedio, &Entrel::CheckValue, this, &fPresupPost::adcMedio_CheckValue);
    connect(adcImporte, &Entrel::CheckValue, this, &fPresupPost::adcImporte_CheckValue);
    connect(adcImporte, &Entrel::Validate, this, &fPresupPost::adcImporte_Validate);
    connect(adcImporte, &Entrel::Changed, this, [this] { BInsSubCta->setEnabled(true); });
    connect(adcNro, &Entrel::Changed, this, &fPresupPost::adcNro_Changed);
    connect(AcSubCta, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        TPGral->setCurrentIndex(SolapaSubCta);
        BPrgn::CargaListaPTR(*AcSubCta, QStringLiteral("TIPCMA"), request, 800, 2000);
    });
    connect(adcMedio, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        TPGral->setCurrentIndex(SolapaSubCta);
        QString fecha = Inicio::baseDeDatos().OperDate();
        CatAyuda::ArmaListaCatalogo(*adcMedio, QStringLiteral("MPA"), QStringLiteral("CMPA"),
                                    QStringLiteral("LMPAABR"), fecha, QStringLiteral("DMPAEFF"),
                                    QStringLiteral("DMPAFIN"), request, 800, 2000, 1, 0);
    });
    connect(BInsSubCta, &QPushButton::clicked, this, &fPresupPost::BInsSubCta_Click);
    connect(BBorSubCta, &QPushButton::clicked, this, &fPresupPost::BBorSubCta_Click);
    connect(BConsSubCta, &QPushButton::clicked, this, &fPresupPost::BConsSubCta_Click);
    connect(LvSubCta, &QTreeWidget::itemDoubleClicked, this, &fPresupPost::LvSubCta_DblClick);
    // Enter takes the current line back as a double click on it does, the line first made the
    // selected one as the click of the double click makes it.
    new FilaConEnter(LvSubCta, [this] {
        if (QTreeWidgetItem *linea = LvSubCta->currentItem()) {
            LvSubCta->clearSelection();
            linea->setSelected(true);
        }
        LvSubCta_DblClick();
    });
    connect(LvSubCta, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LvSubCta->setCurrentItem(item); });
}

void fPresupPost::SetIngresoSubCta()
{
    CDataBase &db = Inicio::baseDeDatos();
    adcYear->setTypeUse(2);
    adcYear->setText(db.OperDate().right(2));
    for (Entrel *campo : {adcImporte, adcMedio}) {
        campo->setTypeUse(2);
        campo->setText(QString());
    }
    for (Entrel *campo : {adcNro, AcSubCta}) {
        campo->setText(QString());
        campo->setTypeUse(0);
    }
    for (Entrel *campo : {adcYear, AcSubCta, adcMedio, adcNro, adcImporte})
        campo->setIsTextOk(true);
    // Built afresh from the fixed text, so that a second opening does not repeat the currency.
    ui->lblCartPes->setText(QStringLiteral("Saldo pendiente a pagar en ") +
                            db.PtrLNat(QStringLiteral("DEVLOC"), 1));
    const QString posdol = db.PtrCNat(QStringLiteral("POSDOL"), 1);
    const bool sinDolares = posdol != Constantes::gSi && posdol == Constantes::gNo;
    for (QWidget *w : {static_cast<QWidget *>(ui->lblCartImporte), static_cast<QWidget *>(lblSaldo),
                       static_cast<QWidget *>(ui->lblCartDol), static_cast<QWidget *>(LaTotSubCta)})
        w->setEnabled(!sinDolares);
    lblSaldo->clear();
    BInsSubCta->setEnabled(true);
    BConsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

void fPresupPost::SetSubCtaModif()
{
    for (Entrel *campo : {adcYear, AcSubCta, adcMedio, adcNro})
        campo->setTypeUse(3);
    adcImporte->setTypeUse(0);
    for (Entrel *campo : {adcYear, AcSubCta, adcMedio, adcNro, adcImporte})
        campo->setIsTextOk(true);
    BInsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

void fPresupPost::AcSubCta_CheckValue(bool &pRechaza)
{
    if (Inicio::baseDeDatos().NatPtr(QStringLiteral("TIPCMA"), AcSubCta->text()) != -1)
        return;
    Catalogo::MuestraError(4020);
    AcSubCta->setIsTextOk(false);
    pRechaza = true;
}

void fPresupPost::adcMedio_CheckValue(bool &pRechaza)
{
    if (SubCuentaDb::MedioVigente(adcMedio->text()))
        return;
    pRechaza = true;
    Catalogo::MuestraError(4021);
}

void fPresupPost::adcNro_Changed()
{
    if (adcNro->text().isEmpty())
        return;
    for (Entrel *previo : {adcYear, AcSubCta, adcMedio}) {
        if (previo->text().isEmpty() && previo->typeUse() != 3) {
            Catalogo::MuestraError(7018);
            previo->SetFocus();
            adcNro->setText(QString());
            adcNro->setIsTextOk(false);
            return;
        }
    }
}

// The amount against the pending balances, and its dollar value into lblSaldo. True when the
// amount is accepted. Leaving the field shows 5021 in a plain box instead of the error box.
bool fPresupPost::compruebaImporte(bool pAlSalir)
{
    const Decimal monto = fPresupPostFmt::Lee(adcImporte->text());
    if (!saldo(LaSaldoPes).isZero() && monto.isZero()) {
        if (pAlSalir)
            Dialogs::message(Catalogo::ObtieneMensaje(5021), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::None, Dialogs::Buttons::Ok, this);
        else
            Catalogo::MuestraError(5021);
        return false;
    }
    CDataBase &db = Inicio::baseDeDatos();
    if (db.PtrCNat(QStringLiteral("POSDOL"), 1) != Constantes::gSi)
        return false;
    if (AcSubCta->text() == db.PtrCNat(QStringLiteral("DEVDOL"), 1)) {
        lblSaldo->setText(monto.format(2));
        return true;
    }
    Decimal dolares;
    if (!CalculaCotiz::LocalADolar(monto, dolares, db.OperDate(), gCddtImpExp))
        return false;
    lblSaldo->setText(dolares.format(2));
    return true;
}

void fPresupPost::adcImporte_CheckValue(bool &pRechaza)
{
    pRechaza = !compruebaImporte(false);
}

void fPresupPost::adcImporte_Validate(bool &pCancel)
{
    if (pCancel)
        return;
    pCancel = !compruebaImporte(true);
}

void fPresupPost::BInsSubCta_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControlesInformados({adcYear, AcSubCta, adcMedio, adcNro, adcImporte}))
            return;
        CDataBase &db = Inicio::baseDeDatos();
        const Decimal monto = fPresupPostFmt::Lee(adcImporte->text());
        const bool local = AcSubCta->text() == db.PtrCNat(QStringLiteral("DEVLOC"), 1);
        if (monto > (local ? saldo(LaSaldoPes) : saldo(LaTotSubCta))) {
            reloj.pausa();
            Catalogo::MuestraError(4028);
            return;
        }
        const QString deposito = adcYear->text().trimmed() +
                                 db.PtrCNat(QStringLiteral("ADUCEN"), 0) + AcSubCta->text() +
                                 adcMedio->text() + adcNro->text();
        const QString cuit = cuitPermiso();
        QString cuitIE, cuitDesp, moneda, cuarto, disponible;
        reloj.pausa();
        if (!ZelSrv::ConsultaCMA(deposito, cuit, Inicio::gCuit, cuitIE, cuitDesp, moneda, cuarto,
                                 disponible))
            return;
        if (cuitDesp != Inicio::gCuit) {
            Catalogo::MuestraError(4025);
            return;
        }
        if (cuitIE != cuit) {
            Catalogo::MuestraError(4024);
            return;
        }
        if (fPresupPostFmt::Lee(disponible) < monto) {
            Catalogo::MuestraError(4027);
            return;
        }
        for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
            if (l->text(0) == adcYear->text() && l->text(1) == AcSubCta->text() &&
                l->text(2) == adcMedio->text() && l->text(3) == adcNro->text()) {
                Catalogo::MuestraError(4029);
                return;
            }
        }
        reloj.reanuda();
        auto *linea = new QTreeWidgetItem(
            LvSubCta, {adcYear->text(), AcSubCta->text(), adcMedio->text(), adcNro->text(),
                       monto.format(2), saldo(lblSaldo).format(2)});
        linea->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        linea->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        ActualizaSaldosSubCta();
        // The conversion may leave a few cents in the other currency: paid in one is paid.
        if ((saldo(LaTotSubCta).isZero() && gPosdol == Constantes::gSi) ||
            saldo(LaSaldoPes).isZero()) {
            LaSaldoPes->setText(QStringLiteral("0"));
            LaTotSubCta->setText(QStringLiteral("0"));
        }
        adcYear->setText(db.OperDate().right(2));
        for (Entrel *campo : {adcImporte, adcMedio, adcNro, AcSubCta})
            campo->setText(QString());
        lblSaldo->clear();
        for (Entrel *campo : {adcYear, AcSubCta, adcMedio, adcNro, adcImporte})
            campo->setTypeUse(2);
        BBorSubCta->setEnabled(true);
        BInsSubCta->setEnabled(false);
        AplicaReglaOk();
        adcYear->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void fPresupPost::BBorSubCta_Click()
{
    try {
        QTreeWidgetItem *linea = LvSubCta->currentItem();
        if (!linea || !linea->isSelected())
            return;
        delete linea;
        ActualizaSaldosSubCta();
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void fPresupPost::BConsSubCta_Click()
{
    try {
        frmSubCuenta consulta(this);
        consulta.gpCuitImp = cuitPermiso();
        consulta.gpDescImp = nombrePermiso();
        // Over this window rather than the main one: this one is modal and must stay beneath it.
        consulta.InitForm(QStringLiteral("OTRO"), QString(), this, false);
        adcYear->setText(consulta.gpYear);
        adcMedio->setText(consulta.gpMedioDep);
        AcSubCta->setText(consulta.gpSubCta);
        adcNro->setText(consulta.gpNroDep);
        for (Entrel *campo : {adcYear, adcMedio, AcSubCta, adcNro})
            campo->setIsTextOk(false);
        const Decimal disponible = consulta.gpSaldo;
        Decimal monto;
        if (AcSubCta->text() == Inicio::baseDeDatos().PtrCNat(QStringLiteral("DEVDOL"), 1)) {
            const Decimal pendiente = saldo(LaTotSubCta);
            monto = (disponible <= pendiente ? disponible : pendiente).rounded(2);
        } else {
            const Decimal pendiente = saldo(LaSaldoPes);
            monto = disponible <= pendiente ? disponible.rounded(2) : pendiente;
        }
        adcImporte->setText(monto.format(2));
        adcImporte->setIsTextOk(false);
        bool rechaza = false;
        adcImporte_CheckValue(rechaza);
        if (!disponible.isZero() && !consulta.gpYear.isEmpty() && !consulta.gpMedioDep.isEmpty() &&
            !consulta.gpNroDep.isEmpty() && !consulta.gpSubCta.isEmpty()) {
            for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta})
                campo->setIsTextOk(true);
            adcImporte->SetFocus();
        } else {
            adcYear->SetFocus();
        }
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void fPresupPost::LvSubCta_DblClick()
{
    try {
        if (!AcSubCta->text().isEmpty() && !adcMedio->text().isEmpty())
            return;
        QTreeWidgetItem *linea = LvSubCta->currentItem();
        if (!linea || !linea->isSelected())
            return;
        SetSubCtaModif();
        bool cancela = false;
        adcYear->setText(linea->text(0));
        adcYear->NewValidate(cancela);
        AcSubCta->setText(linea->text(1));
        AcSubCta->NewValidate(cancela);
        adcMedio->setText(linea->text(2));
        adcMedio->NewValidate(cancela);
        adcNro->setTypeUse(2);
        adcNro->setText(linea->text(3));
        adcNro->setIsTextOk(false);
        adcNro->NewValidate(cancela);
        adcNro->setTypeUse(3);
        adcImporte->setText(fPresupPostFmt::Lee(linea->text(4)).format(2));
        lblSaldo->setText(fPresupPostFmt::Lee(linea->text(5)).format(2));
        delete linea;
        ActualizaSaldosSubCta();
        AplicaReglaOk();
        if (LvSubCta->topLevelItemCount() == 0)
            BBorSubCta->setEnabled(false);
        if (cancela) {
            adcNro->SetFocus();
        } else {
            adcNro->setTypeUse(3);
            adcImporte->SetFocus();
        }
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}
