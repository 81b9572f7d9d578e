// The general budget form: the sub-accounts tab (deposits applied to the amount to pay).
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CalculaCotiz.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "Inicio.h"
#include "Reloj.h"
#include "SubCuentaDb.h"
#include "UtilFncValidation.h"
#include "ZelSrvConsultas.h"
#include "frmSubCuenta.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The dollar part of the tab is on when PTR POSDOL option 1 is the yes code.
bool conDolares()
{
    return Inicio::gDataBase->PtrCNat(QStringLiteral("POSDOL"), 1) == Constantes::gSi;
}

QString monedaLocal()
{
    return Inicio::gDataBase->PtrCNat(QStringLiteral("DEVLOC"), 1);
}

Decimal saldo(const QLabel *rotulo)
{
    const QString texto = rotulo->text().trimmed();
    return texto.isEmpty() ? Decimal() : Catalogo::ConvierteDecimal(texto);
}

// The balance computation's own error box.
void muestraErrorSaldos(QWidget *form, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error [%1]: %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

} // namespace

void frmPresupGral::conectaSubCta()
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
                       static_cast<QWidget *>(LvSubCta), static_cast<QWidget *>(TPGral->tabBar())})
        Entrel::setCausesValidation(w, false);
    connect(AcSubCta, &Entrel::CheckValue, this, &frmPresupGral::AcSubCta_CheckValue);
    connect(adcMedio, &Entrel::CheckValue, this, &frmPresupGral::adcMedio_CheckValue);
    connect(adcImporte, &Entrel::CheckValue, this, &frmPresupGral::adcImporte_CheckValue);
    connect(adcImporte, &Entrel::Changed, this, [this] { BInsSubCta->setEnabled(true); });
    connect(adcNro, &Entrel::Changed, this, &frmPresupGral::adcNro_Changed);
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
    connect(BInsSubCta, &QPushButton::clicked, this, &frmPresupGral::BInsSubCta_Click);
    connect(BBorSubCta, &QPushButton::clicked, this, &frmPresupGral::BBorSubCta_Click);
    connect(BConsSubCta, &QPushButton::clicked, this, &frmPresupGral::BConsSubCta_Click);
    connect(LvSubCta, &QTreeWidget::itemDoubleClicked, this, &frmPresupGral::LvSubCta_DblClick);
}

void frmPresupGral::SetIngresoSubCta()
{
    const QString fecha = Inicio::gDataBase->OperDate();
    adcYear->setTypeUse(2);
    adcYear->setText(fecha.right(2));
    adcYear->setIsTextOk(true);
    for (Entrel *campo : {adcImporte, adcMedio}) {
        campo->setTypeUse(2);
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    for (Entrel *campo : {adcNro, AcSubCta}) {
        campo->setText(QString());
        campo->setTypeUse(0);
        campo->setIsTextOk(true);
    }
    // Built afresh from the fixed text, so that a second opening does not repeat the currency.
    ui->lblCartPes->setText(QStringLiteral("Saldo pendiente a pagar en ") +
                            Inicio::gDataBase->PtrLNat(QStringLiteral("DEVLOC"), 1));
    LaSaldoPes->setText(gTotPagLoc.toLocaleString());
    const bool dolares = conDolares();
    if (dolares)
        LaTotSubCta->setText(gTotPagDol.toLocaleString());
    for (QWidget *w : {static_cast<QWidget *>(ui->lblCartImporte), static_cast<QWidget *>(lblSaldo),
                       static_cast<QWidget *>(ui->lblCartDol), static_cast<QWidget *>(LaTotSubCta)})
        w->setEnabled(dolares);
    lblSaldo->clear();
    BInsSubCta->setEnabled(true);
    BConsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

void frmPresupGral::SetSubCtaModif()
{
    for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta})
        campo->setTypeUse(3);
    adcImporte->setTypeUse(0);
    for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta, adcImporte})
        campo->setIsTextOk(true);
    BInsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

void frmPresupGral::AcSubCta_CheckValue(bool &pRechaza)
{
    if (AcSubCta->text().isEmpty() ||
        Inicio::baseDeDatos().NatPtr(QStringLiteral("TIPCMA"), AcSubCta->text()) != -1)
        return;
    Catalogo::MuestraError(4020);
    AcSubCta->setIsTextOk(false);
    pRechaza = true;
}

void frmPresupGral::adcMedio_CheckValue(bool &pRechaza)
{
    if (adcMedio->text().isEmpty() || SubCuentaDb::MedioVigente(adcMedio->text()))
        return;
    Catalogo::MuestraError(4021);
    pRechaza = true;
}

void frmPresupGral::adcNro_Changed()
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

void frmPresupGral::adcImporte_CheckValue(bool &pRechaza)
{
    pRechaza = true;
    const Decimal monto =
        adcImporte->text().isEmpty() ? Decimal() : Catalogo::ConvierteDecimal(adcImporte->text());
    if (monto <= Decimal()) {
        Catalogo::MuestraError(5021);
        return;
    }
    if (!conDolares()) {
        // Without the dollar part there is no dollar amount; the line stores it as zero.
        lblSaldo->setText(Decimal().format(2));
        pRechaza = false;
        return;
    }
    if (AcSubCta->text() == Inicio::baseDeDatos().PtrCNat(QStringLiteral("DEVDOL"), 1)) {
        lblSaldo->setText(adcImporte->text());
    } else if (monto == saldo(LaSaldoPes)) {
        lblSaldo->setText(LaTotSubCta->text());
    } else {
        Decimal dolares;
        if (!CalculaCotiz::LocalADolar(monto, dolares, Inicio::baseDeDatos().OperDate(),
                                       Constantes::gImpExp))
            return;
        lblSaldo->setText(dolares.rounded(2).format(2));
    }
    pRechaza = false;
}

void frmPresupGral::CalculaSaldosSubCta()
{
    try {
        const QString local = monedaLocal();
        Decimal dolares;
        Decimal locales;
        bool hayDolares = false;
        for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
            if (!l->text(5).isEmpty())
                dolares += Catalogo::ConvierteDecimal(l->text(5));
            if (l->text(1) == local)
                locales += Catalogo::ConvierteDecimal(l->text(4));
            else
                hayDolares = true;
        }
        LaTotSubCta->setText((gTotPagDol - dolares).rounded(2).format(2));
        if (hayDolares) {
            Decimal convertido;
            if (!CalculaCotiz::DolarALocal(dolares, convertido, Inicio::baseDeDatos().OperDate(),
                                           Constantes::gImpExp))
                convertido = Decimal();
            LaSaldoPes->setText((gTotPagLoc - convertido).rounded(2).format(2));
        } else {
            LaSaldoPes->setText((gTotPagLoc - locales).rounded(2).format(2));
        }
    } catch (const std::exception &e) {
        muestraErrorSaldos(this, e);
    }
}

void frmPresupGral::BInsSubCta_Click()
{
    Reloj reloj;
    try {
        if (!UtilFnc::ValidaControlesInformados({adcYear, AcSubCta, adcMedio, adcNro, adcImporte}))
            return;
        CDataBase &db = Inicio::baseDeDatos();
        const Decimal monto = Catalogo::ConvierteDecimal(adcImporte->text());
        const bool local = AcSubCta->text() == monedaLocal();
        if (monto > (local ? saldo(LaSaldoPes) : saldo(LaTotSubCta))) {
            reloj.pausa();
            Catalogo::MuestraError(4028);
            return;
        }
        const QString deposito = adcYear->text().trimmed() +
                                 db.PtrCNat(QStringLiteral("ADUCEN"), 0) + AcSubCta->text() +
                                 adcMedio->text() + adcNro->text();
        const QString cuit = cuitImportador();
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
        if (Catalogo::ConvierteDecimal(disponible) < monto) {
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
        new QTreeWidgetItem(LvSubCta, {adcYear->text(), AcSubCta->text(), adcMedio->text(),
                                       adcNro->text(), monto.format(2),
                                       lblSaldo->text().isEmpty() ? QString()
                                                                  : saldo(lblSaldo).format(2)});
        CalculaSaldosSubCta();
        const QString cero = Decimal().format(2);
        if ((conDolares() && saldo(LaTotSubCta).isZero()) || saldo(LaSaldoPes).isZero()) {
            LaSaldoPes->setText(cero);
            LaTotSubCta->setText(cero);
        }
        adcYear->setText(db.OperDate().right(2));
        adcYear->setTypeUse(2);
        for (Entrel *campo : {adcImporte, adcMedio, adcNro, AcSubCta}) {
            campo->setText(QString());
            campo->setTypeUse(2);
        }
        lblSaldo->clear();
        BBorSubCta->setEnabled(true);
        BInsSubCta->setEnabled(false);
        AplicaReglaOk();
        adcYear->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::BBorSubCta_Click()
{
    try {
        QTreeWidgetItem *linea = LvSubCta->currentItem();
        if (!linea || !linea->isSelected())
            return;
        delete linea;
        CalculaSaldosSubCta();
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::BConsSubCta_Click()
{
    try {
        frmSubCuenta consulta(this);
        consulta.gpCuitImp = cuitImportador();
        consulta.gpDescImp = nombreImportador();
        consulta.InitForm(QStringLiteral("OTRO"), QString(), this, false);
        if (saldo(LaTotSubCta) <= Decimal() ||
            (consulta.gpYear.isEmpty() && consulta.gpSubCta.isEmpty() &&
             consulta.gpMedioDep.isEmpty()))
            return;
        adcYear->setText(consulta.gpYear);
        adcMedio->setText(consulta.gpMedioDep);
        AcSubCta->setText(consulta.gpSubCta);
        adcNro->setText(consulta.gpNroDep);
        const Decimal disponible = consulta.gpSaldo;
        Decimal monto;
        if (consulta.gpSubCta == Inicio::baseDeDatos().PtrCNat(QStringLiteral("DEVDOL"), 1)) {
            const Decimal pendiente = saldo(LaTotSubCta);
            monto = (disponible <= pendiente ? disponible : pendiente).rounded(2);
        } else {
            const Decimal pendiente = saldo(LaSaldoPes);
            monto = disponible <= pendiente ? disponible.rounded(2) : pendiente;
        }
        adcImporte->setText(monto.format(2));
        bool veredicto = false;
        adcImporte_CheckValue(veredicto);
        const bool completo = !disponible.isZero() && !consulta.gpYear.isEmpty() &&
                              !consulta.gpMedioDep.isEmpty() && !consulta.gpNroDep.isEmpty() &&
                              !consulta.gpSubCta.isEmpty();
        if (completo) {
            for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta})
                campo->setIsTextOk(true);
            adcImporte->SetFocus();
        } else if (adcYear->typeUse() != 3) {
            adcYear->SetFocus();
        }
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::LvSubCta_DblClick()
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
        adcImporte->setText(Catalogo::ConvierteDecimal(linea->text(4)).format(2));
        lblSaldo->setText(linea->text(5).isEmpty()
                              ? QString()
                              : Catalogo::ConvierteDecimal(linea->text(5)).format(2));
        delete linea;
        CalculaSaldosSubCta();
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

QList<BPresGralDb::LineaPago> frmPresupGral::LineasSubCta() const
{
    QList<BPresGralDb::LineaPago> lineas;
    for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2), l->text(3), l->text(4), l->text(5)});
    }
    return lineas;
}
