// The post-shipment budget form: the guarantee tab (guarantee lines against the balance to
// guarantee). The form keeps the tab disabled; its handlers are whole all the same.
#include "fPresupPost.h"
#include "ui_fPresupPost.h"

#include "BPrgnGarantias.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FPostCar.h"
#include "Globals.h"
#include "Reloj.h"
#include "frmConGtias.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

void fPresupPost::conectaGarantias()
{
    AcCLGPGAR->setUpperCase(true);
    AcCLGPGAR->setFixedLength(12);
    AcCLGPGAR->setMaxLength(12);
    AcCLGPMGA->setUpperCase(true);
    AcCLGPMGA->setButtonVisible(true);
    AcCLGPMGA->setTypeOfList(Entrel::ListCodes);
    AcMLGPIMPGAR->setTypeMask(7);
    AcMLGPIMPGAR->setNIntegers(14);
    AcMLGPIMPGAR->setNDecimals(2);
    AcMLGPIMPGAR->setMaxLength(21);
    AcMLGPIMPGAR->setAlignment(1);
    for (QWidget *w : {static_cast<QWidget *>(BBorGar), static_cast<QWidget *>(BConsGar),
                       static_cast<QWidget *>(LVGar)})
        Entrel::setCausesValidation(w, false);
    connect(AcCLGPMGA, &Entrel::CheckValue, this, &fPresupPost::AcCLGPMGA_CheckValue);
    connect(AcCLGPMGA, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        TPGral->setCurrentIndex(SolapaGarantia);
        QString fecha = Inicio::baseDeDatos().OperDate();
        CatAyuda::ArmaListaCatalogo(*AcCLGPMGA, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), fecha, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), request, 800, 2000, 1, 0);
    });
    connect(BInsGar, &QPushButton::clicked, this, &fPresupPost::BInsGar_Click);
    connect(BBorGar, &QPushButton::clicked, this, &fPresupPost::BBorGar_Click);
    connect(BConsGar, &QPushButton::clicked, this, &fPresupPost::BConsGar_Click);
    connect(LVGar, &QTreeWidget::itemDoubleClicked, this, &fPresupPost::LVGar_DblClick);
}

void fPresupPost::SetIngresoGar()
{
    for (Entrel *campo : {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR}) {
        campo->setTypeUse(2);
        campo->setText(QString());
        campo->setIsTextOk(false);
    }
    BInsGar->setEnabled(true);
    BConsGar->setEnabled(true);
    BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
}

void fPresupPost::SetGarModif()
{
    AcCLGPGAR->setTypeUse(3);
    AcCLGPMGA->setTypeUse(3);
    AcMLGPIMPGAR->setTypeUse(0);
    for (Entrel *campo : {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR}) {
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    BInsGar->setEnabled(true);
    BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
}

void fPresupPost::AcCLGPMGA_CheckValue(bool &pRechaza)
{
    if (BPrgn::MotivoGarantiaVigente(AcCLGPMGA->text()))
        return;
    Catalogo::MuestraError(2306);
    pRechaza = true;
}

bool fPresupPost::ValidaGarantia()
{
    BPrgn::LineaGarantiaNueva linea;
    linea.numero = AcCLGPGAR->text();
    linea.motivo = AcCLGPMGA->text();
    linea.monto = fPresupPostFmt::Lee(AcMLGPIMPGAR->text());
    linea.pendiente = fPresupPostFmt::Lee(LaTotGar->text());
    linea.cuitImp = cuitPermiso();
    linea.tipcmaDol = gTipcmaDol;
    linea.iddt = gIddt;
    return BPrgn::ValidaGarantia(linea);
}

void fPresupPost::BInsGar_Click()
{
    Reloj reloj;
    try {
        if (AcCLGPGAR->text().isEmpty()) {
            (AcCLGPGAR->typeUse() == 3 ? AcMLGPIMPGAR : AcCLGPGAR)->SetFocus();
            return;
        }
        if (AcCLGPMGA->text().isEmpty()) {
            (AcCLGPMGA->typeUse() == 3 ? AcMLGPIMPGAR : AcCLGPMGA)->SetFocus();
            return;
        }
        if (AcMLGPIMPGAR->text().isEmpty()) {
            AcMLGPIMPGAR->SetFocus();
            return;
        }
        const QString numero = AcCLGPGAR->text();
        bool repetida = false;
        for (int i = 0; i < LVGar->topLevelItemCount(); ++i)
            repetida = repetida || LVGar->topLevelItem(i)->text(0) == numero;
        reloj.pausa();
        if (repetida) {
            Catalogo::MuestraError(4030);
        } else if (ValidaGarantia()) {
            const Decimal monto = fPresupPostFmt::Lee(AcMLGPIMPGAR->text());
            auto *l = new QTreeWidgetItem(LVGar, {numero, AcCLGPMGA->text(), monto.format(2),
                                                  monto.toLocaleString()});
            l->setTextAlignment(1, Qt::AlignCenter);
            BBorGar->setEnabled(true);
            LaTotGar->setText((fPresupPostFmt::Lee(LaTotGar->text()) - monto).format(2));
            SetIngresoGar();
            AcCLGPGAR->SetFocus();
        }
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void fPresupPost::BBorGar_Click()
{
    Reloj reloj;
    try {
        QTreeWidgetItem *linea = LVGar->currentItem();
        if (!linea || !linea->isSelected()) {
            BBorGar->setEnabled(false);
            return;
        }
        const QString motivo = linea->text(1);
        const Decimal monto = fPresupPostFmt::Lee(linea->text(3));
        reloj.pausa();
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        LaTotGar->setText((fPresupPostFmt::Lee(LaTotGar->text()) + monto).format(2));
        delete linea;
        if (LVGar->topLevelItemCount() == 0)
            BBorGar->setEnabled(false);
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void fPresupPost::BConsGar_Click()
{
    try {
        const QString cuit = cuitPermiso();
        frmConGtias consulta(this);
        consulta.gpCuitImp = cuit;
        consulta.adcCUIT->setText(cuit);
        consulta.lblNomImp->setText(nombrePermiso());
        consulta.InitForm();
        if (consulta.gpCGAR_IGAR.isEmpty())
            return;
        AcCLGPGAR->setText(consulta.gpCGAR_IGAR);
        AcCLGPGAR->setIsTextOk(true);
        AcCLGPMGA->setText(consulta.gpCGAR_CGARMOT);
        AcCLGPMGA->setIsTextOk(true);
        AcMLGPIMPGAR->setText(
            PropuestaGarantia(fPresupPostFmt::Lee(LaTotGar->text()),
                              fPresupPostFmt::Lee(consulta.gpCGAR_TOTALD))
                .format(2));
        AcMLGPIMPGAR->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

Decimal fPresupPost::PropuestaGarantia(const Decimal &pPendiente, const Decimal &pDisponible)
{
    return pPendiente > pDisponible ? pDisponible : pPendiente;
}

void fPresupPost::LVGar_DblClick()
{
    try {
        if (!AcCLGPGAR->text().isEmpty() && !AcCLGPMGA->text().isEmpty() &&
            !AcMLGPIMPGAR->text().isEmpty())
            return;
        QTreeWidgetItem *linea = LVGar->currentItem();
        if (!linea || !linea->isSelected())
            return;
        const QString motivo = linea->text(1);
        const Decimal monto = fPresupPostFmt::Lee(linea->text(3));
        // The amount goes back to the motive first: when it cannot, the line stays as it was
        // and so does the balance.
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        SetGarModif();
        bool cancela = false;
        AcCLGPGAR->setText(linea->text(0));
        AcCLGPGAR->NewValidate(cancela);
        AcCLGPMGA->setText(motivo);
        AcCLGPMGA->NewValidate(cancela);
        AcMLGPIMPGAR->setText(fPresupPostFmt::Lee(linea->text(2)).format(2));
        LaTotGar->setText((fPresupPostFmt::Lee(LaTotGar->text()) + monto).format(2));
        delete linea;
        BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
        AcMLGPIMPGAR->SetFocus();
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}
