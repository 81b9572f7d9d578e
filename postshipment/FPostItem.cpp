// The post-shipment item form: its frame, the loading of an item, the moves between items and
// the change of tab.
#include "FPostItem.h"
#include "ui_FPostItem.h"

#include "CCtc.h"
#include "Entrel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

FPostItem::FPostItem(QWidget *parent) : QDialog(parent), ui(new Ui::FPostItem)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    LaIddtextDesc = ui->LaIddtextDesc;
    LaNartextDesc = ui->LaNartextDesc;
    LaCarttypDesc = ui->LaCarttypDesc;
    LaCartetaDesc = ui->LaCartetaDesc;
    LaIespnceDesc = ui->LaIespnceDesc;
    laIctc = ui->laIctc;
    StItem = ui->StItem;
    LaCartusoDesc = ui->LaCartusoDesc;
    LaCartpayoriDesc = ui->LaCartpayoriDesc;
    LaCartPayprcDesc = ui->LaCartPayprcDesc;
    LaMartunitarDesc = ui->LaMartunitarDesc;
    LaMartfobDesc = ui->LaMartfobDesc;
    LaMartFleDesc = ui->LaMartFleDesc;
    LaMartAssDesc = ui->LaMartAssDesc;
    LaCartuntdclDesc = ui->LaCartuntdclDesc;
    LaQartuntdclDesc = ui->LaQartuntdclDesc;
    LaCartuntestDesc = ui->LaCartuntestDesc;
    LaQartuntestDesc = ui->LaQartuntestDesc;
    LaCartundeDesc = ui->LaCartundeDesc;
    LaQartdeDesc = ui->LaQartdeDesc;
    AcMartajuinc = ui->AcMartajuinc;
    AcMartjuded = ui->AcMartjuded;
    AcMartinstmp = ui->AcMartinstmp;
    AcMartinscon = ui->AcMartinscon;
    AcQartuntdcl = ui->AcQartuntdcl;
    AcQartuntest = ui->AcQartuntest;
    AcQartde = ui->AcQartde;
    AcQartkgrnet = ui->AcQartkgrnet;
    LVSItem = ui->LVSItem;
    AcSCant = ui->AcSCant;
    adcQsbtUntEst = ui->adcQsbtUntEst;
    AcSCantEsp = ui->AcSCantEsp;
    lblPunit = ui->lblPunit;
    LaMsbtFob = ui->LaMsbtFob;
    LaCantTotDesc = ui->LaCantTotDesc;
    lblTOTFOB = ui->lblTOTFOB;
    LaCantEspTotDesc = ui->LaCantEspTotDesc;
    BInsSbt = ui->BInsSbt;
    BItmAnt = ui->BItmAnt;
    BItemSig = ui->BItemSig;
    BOk = ui->BOk;
    BCancelar = ui->BCancelar;

    // The two tabs of the cancellation lines and of the locally bought inputs are laid out
    // apart; their controls are found by name.
    tabCancelaciones = ui->tabCancelaciones;
    tabInsumosPlaza = ui->tabInsumosPlaza;
    lstCancel = findChild<QTreeWidget *>(QStringLiteral("lstCancel"));
    acIddtApu = findChild<Entrel *>(QStringLiteral("acIddtApu"));
    acNartApu = findChild<Entrel *>(QStringLiteral("acNartApu"));
    acNSbtAPu = findChild<Entrel *>(QStringLiteral("acNSbtAPu"));
    acQartuntApu = findChild<Entrel *>(QStringLiteral("acQartuntApu"));
    adcCertif = findChild<Entrel *>(QStringLiteral("adcCertif"));
    adcNroOr = findChild<Entrel *>(QStringLiteral("adcNroOr"));
    adcExpte = findChild<Entrel *>(QStringLiteral("adcExpte"));
    lblDDDTVenSus = findChild<QLabel *>(QStringLiteral("lblDDDTVenSus"));
    lblQARTUNTDSP = findChild<QLabel *>(QStringLiteral("lblQARTUNTDSP"));
    cmdInsCanc = findChild<QPushButton *>(QStringLiteral("cmdInsCanc"));
    cmdDelCanc = findChild<QPushButton *>(QStringLiteral("cmdDelCanc"));
    lVInsPlz = findChild<QTreeWidget *>(QStringLiteral("lVInsPlz"));
    AcIafidoc = findChild<Entrel *>(QStringLiteral("AcIafidoc"));
    AcCaficVen = findChild<Entrel *>(QStringLiteral("AcCaficVen"));
    ACNcm = findChild<Entrel *>(QStringLiteral("ACNcm"));
    AcQaficanc = findChild<Entrel *>(QStringLiteral("AcQaficanc"));
    BInsPlz = findChild<QPushButton *>(QStringLiteral("BInsPlz"));
    BDelPlz = findChild<QPushButton *>(QStringLiteral("BDelPlz"));

    ConectaCampos();
    ConectaCancelaciones();
    ConectaInsumos();
    Form_Load();
}

FPostItem::~FPostItem() = default;

void FPostItem::InitForm() {}
bool FPostItem::ItemValido(const QString &, const QString &) { return false; }
void FPostItem::TotalizaSBTPost() {}
void FPostItem::BItemSig_Click() {}
void FPostItem::BItmAnt_Click() {}
void FPostItem::BOk_Click() {}
void FPostItem::BCancelar_Click() {}
void FPostItem::RecalculaValores(const QString &) {}
void FPostItem::HabilitaCamposItem() {}
void FPostItem::GrabaValoresItem() {}
bool FPostItem::ValidaCantidades(const QString &) { return false; }
void FPostItem::MarcaEstadoItem(bool) {}
bool FPostItem::TodosItemsValidos() { return false; }
void FPostItem::AjustaTotalesCaratula(const Decimal &) {}
void FPostItem::LimpiaCancelacion() {}
bool FPostItem::CargaItem(const QString &) { return false; }
void FPostItem::RefrescaSubItems(const QString &) {}
void FPostItem::CargaSubItems(const QString &) {}
void FPostItem::RefrescaInsumosPlaza(const QString &) {}
void FPostItem::HabilitaSubItem() {}
void FPostItem::HabilitaInsumosPlaza() {}
void FPostItem::CalculaFobSubItem(const Decimal &) {}
void FPostItem::keyPressEvent(QKeyEvent *event) { QDialog::keyPressEvent(event); }
void FPostItem::Form_Load() {}
void FPostItem::StItem_Click(int) {}
void FPostItem::ValidaSolapa(int) {}
bool FPostItem::SeMueve(bool) { return false; }
void FPostItem::ConectaCampos() {}
void FPostItem::CampoItem_CheckValue(Entrel *, bool &) {}
void FPostItem::AcQartuntdcl_CheckValue(bool &) {}
void FPostItem::AcQartkgrnet_CheckValue(bool &) {}
void FPostItem::SubItem_CheckValue(Entrel *, bool &) {}
void FPostItem::LVSItem_DblClick() {}
void FPostItem::BInsSbt_Click() {}
void FPostItem::acIddtApu_CheckValue(bool &) {}
void FPostItem::acIddtApu_Validate(bool &) {}
void FPostItem::acQartuntApu_CheckValue(bool &) {}
void FPostItem::adcCertif_CheckValue(bool &) {}
void FPostItem::AcCaficVen_CheckValue(bool &) {}
void FPostItem::AcQaficanc_CheckValue(bool &) {}
void FPostItem::ACNcm_CheckValue(bool &) {}
void FPostItem::ACNcm_ButtonClick() {}
void FPostItem::CampoCancelacion_GotFocus() {}
void FPostItem::AcIafidoc_GotFocus() {}
