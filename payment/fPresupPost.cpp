// The post-shipment budget form: frame, opening, totals, acceptance and cancellation.
#include "fPresupPost.h"
#include "ui_fPresupPost.h"

#include "Entrel.h"
#include "SolapasTeclado.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

fPresupPost::fPresupPost(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::fPresupPost>())
{
    ui->setupUi(this);
    LaIddtextDesc = ui->LaIddtextDesc;
    LvLiqGen = ui->LvLiqGen;
    TPGral = ui->TPGral;
    LvBen = ui->LvBen;
    LvSubCta = ui->LvSubCta;
    LVGar = ui->LVGar;
    LaSaldoPes = ui->LaSaldoPes;
    LaTotSubCta = ui->LaTotSubCta;
    LaTotGar = ui->LaTotGar;
    lblSaldo = ui->lblSaldo;
    adcYear = ui->adcYear;
    AcSubCta = ui->AcSubCta;
    adcMedio = ui->adcMedio;
    adcNro = ui->adcNro;
    adcImporte = ui->adcImporte;
    AcCLGPGAR = ui->AcCLGPGAR;
    AcCLGPMGA = ui->AcCLGPMGA;
    AcMLGPIMPGAR = ui->AcMLGPIMPGAR;
    BOk = ui->BOk;
    BCancel = ui->BCancel;
    BInsSubCta = ui->BInsSubCta;
    BBorSubCta = ui->BBorSubCta;
    BConsSubCta = ui->BConsSubCta;
    BInsGar = ui->BInsGar;
    BBorGar = ui->BBorGar;
    BConsGar = ui->BConsGar;
    new SolapasTeclado(TPGral);
    Form_Load();
}

fPresupPost::~fPresupPost() = default;

void fPresupPost::Form_Load()
{
    TPGral->setCurrentIndex(SolapaFavor);
    TPGral->setTabEnabled(SolapaSubCta, false);
    TPGral->setTabEnabled(SolapaGarantia, false);
    BOk->setEnabled(false);
    BCancel->setEnabled(true);
    adcImporte->setProp60(true);
}

void fPresupPost::InitPostPrgn(QWidget *, const QString &, const QString &, const QString &) {}
void fPresupPost::InitPostPresGral(const QString &) {}
void fPresupPost::ActualizaSaldosSubCta() {}
bool fPresupPost::ValidaSolapa(int) { return false; }
void fPresupPost::SetIngresoSubCta() {}
void fPresupPost::SetSubCtaModif() {}
void fPresupPost::SetIngresoGar() {}
void fPresupPost::SetGarModif() {}
bool fPresupPost::ValidaGarantia() { return false; }
void fPresupPost::BOk_Click() {}
void fPresupPost::BCancel_Click() {}
void fPresupPost::BInsSubCta_Click() {}
void fPresupPost::BBorSubCta_Click() {}
void fPresupPost::BConsSubCta_Click() {}
void fPresupPost::LvSubCta_DblClick() {}
void fPresupPost::BInsGar_Click() {}
void fPresupPost::BBorGar_Click() {}
void fPresupPost::BConsGar_Click() {}
void fPresupPost::LVGar_DblClick() {}
void fPresupPost::adcImporte_CheckValue(bool &) {}
void fPresupPost::reject() { BCancel_Click(); }
