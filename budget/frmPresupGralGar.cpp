// The general budget form: the guarantees tab (guarantee lines against the balance to guarantee).
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "BPrgnGarantias.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatAyuda.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Recordset.h"
#include "Reloj.h"
#include "UtilFnc.h"
#include "frmConGtias.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

Decimal leeImporte(const QString &texto)
{
    return texto.trimmed().isEmpty() ? Decimal() : Catalogo::ConvierteDecimal(texto);
}

} // namespace

void frmPresupGral::conectaGarantias()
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
    for (QPushButton *b : {BBorGar, BConsGar})
        Entrel::setCausesValidation(b, false);
    Entrel::setCausesValidation(LVGar, false);
    connect(AcCLGPMGA, &Entrel::CheckValue, this, &frmPresupGral::AcCLGPMGA_CheckValue);
    connect(AcCLGPMGA, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        TPGral->setCurrentIndex(SolapaGarantia);
        QString fecha = Inicio::baseDeDatos().OperDate();
        CatAyuda::ArmaListaCatalogo(*AcCLGPMGA, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), fecha, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), request, 800, 2000, 1, 0);
    });
    connect(AcMLGPIMPGAR, &Entrel::CheckValue, this, &frmPresupGral::AcMLGPIMPGAR_CheckValue);
    connect(BInsGar, &QPushButton::clicked, this, &frmPresupGral::BInsGar_Click);
    connect(BBorGar, &QPushButton::clicked, this, &frmPresupGral::BBorGar_Click);
    connect(BConsGar, &QPushButton::clicked, this, &frmPresupGral::BConsGar_Click);
    connect(LVGar, &QTreeWidget::itemDoubleClicked, this, &frmPresupGral::LVGar_DblClick);
}

void frmPresupGral::SetIngresoGar()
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

void frmPresupGral::SetGarModif()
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

QString frmPresupGral::cuitImportador() const
{
    return gModo == 1 ? gCuitImpExp
                      : UtilFnc::LeeCampoTexto(gRsDDT->value(QStringLiteral("NDDTIMMIOE")));
}

QString frmPresupGral::nombreImportador() const
{
    return gModo == 1 ? QString()
                      : UtilFnc::LeeCampoTexto(gRsDDT->value(QStringLiteral("LDDTNOMIOE")));
}

void frmPresupGral::AcCLGPMGA_CheckValue(bool &pRechaza)
{
    if (AcCLGPMGA->text().isEmpty() || BPrgn::MotivoGarantiaVigente(AcCLGPMGA->text()))
        return;
    Catalogo::MuestraError(2306);
    pRechaza = true;
}

void frmPresupGral::AcMLGPIMPGAR_CheckValue(bool &pRechaza)
{
    if (!AcMLGPIMPGAR->text().isEmpty() && leeImporte(AcMLGPIMPGAR->text()) > Decimal())
        return;
    Catalogo::MuestraError(5021);
    pRechaza = true;
}

void frmPresupGral::BInsGar_Click()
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
        for (int i = 0; i < LVGar->topLevelItemCount(); ++i) {
            if (LVGar->topLevelItem(i)->text(0) == numero) {
                reloj.pausa();
                Catalogo::MuestraError(4030);
                return;
            }
        }
        const Decimal monto = leeImporte(AcMLGPIMPGAR->text());
        const Decimal pendiente = leeImporte(LaTotGar->text());
        reloj.pausa();
        if (BPrgn::ValidaGarantia({numero, AcCLGPMGA->text(), monto, pendiente, cuitImportador(),
                                   gTipcmaDol, QString()})) {
            new QTreeWidgetItem(LVGar, {numero, AcCLGPMGA->text(), monto.format(2),
                                        monto.toLocaleString()});
            BBorGar->setEnabled(true);
            LaTotGar->setText((pendiente - monto).format(2));
            SetIngresoGar();
            AcCLGPGAR->SetFocus();
        }
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::BBorGar_Click()
{
    Reloj reloj;
    try {
        QTreeWidgetItem *linea = LVGar->currentItem();
        if (!linea || !linea->isSelected()) {
            BBorGar->setEnabled(false);
            return;
        }
        const QString motivo = linea->text(1);
        const Decimal monto = leeImporte(linea->text(3));
        reloj.pausa();
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        LaTotGar->setText((leeImporte(LaTotGar->text()) + monto).format(2));
        delete linea;
        if (LVGar->topLevelItemCount() == 0)
            BBorGar->setEnabled(false);
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::BConsGar_Click()
{
    try {
        const QString cuit = cuitImportador();
        frmConGtias consulta(this);
        consulta.gpCuitImp = cuit;
        consulta.adcCUIT->setText(cuit);
        consulta.lblNomImp->setText(nombreImportador());
        consulta.InitForm();
        if (consulta.gpCGAR_IGAR.isEmpty())
            return;
        AcCLGPGAR->setText(consulta.gpCGAR_IGAR);
        AcCLGPGAR->setIsTextOk(true);
        AcCLGPMGA->setText(consulta.gpCGAR_CGARMOT);
        AcCLGPMGA->setIsTextOk(true);
        const Decimal pendiente = leeImporte(LaTotGar->text());
        const Decimal disponible = leeImporte(consulta.gpCGAR_TOTALD);
        AcMLGPIMPGAR->setText((disponible < pendiente ? disponible : pendiente).format(2));
        AcMLGPIMPGAR->SetFocus();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

void frmPresupGral::LVGar_DblClick()
{
    try {
        if (!AcCLGPGAR->text().isEmpty() && !AcCLGPMGA->text().isEmpty() &&
            !AcMLGPIMPGAR->text().isEmpty())
            return;
        QTreeWidgetItem *linea = LVGar->currentItem();
        if (!linea || !linea->isSelected())
            return;
        const QString motivo = linea->text(1);
        const Decimal monto = leeImporte(linea->text(3));
        // The amount goes back to the motive first: when it cannot, the line stays as it was
        // and so does the balance.
        if (!BPrgn::MotivoExentoDeMemoria(motivo) && !BPrgn::LiberaMotivoGarantia(motivo, monto))
            return;
        SetGarModif();
        AcCLGPGAR->setText(linea->text(0));
        AcCLGPMGA->setText(motivo);
        bool rechaza = false;
        AcCLGPMGA_CheckValue(rechaza);
        AcMLGPIMPGAR->setText(leeImporte(linea->text(2)).format(2));
        LaTotGar->setText((leeImporte(LaTotGar->text()) + monto).format(2));
        delete linea;
        BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
        AcMLGPIMPGAR->SetFocus();
        AplicaReglaOk();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

QList<BPresGralDb::LineaGarantia> frmPresupGral::LineasGarantia() const
{
    QList<BPresGralDb::LineaGarantia> lineas;
    for (int i = 0; i < LVGar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LVGar->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2)});
    }
    return lineas;
}
