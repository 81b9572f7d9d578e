#pragma once

#include "Decimal.h"
#include "Value.h"
#include "Tarvel.h"

#include <QDialog>
#include <QStringList>

#include <exception>

#include <memory>

class CAraCall;
class CCodProd;
struct ProductoCatalogado;
struct EntrelListRequest;
class Entrel;
struct EntrelListRequest;
class CambiosTecleados;
class Recordset;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace TercerorsOrg {
struct DatosItemIto;
}

namespace Ui {
class FItem;
}

// The item form: a new item of the open declaration, a stored item changed, or one deleted.
// One class, its member definitions split by subject: FItem.cpp (frame, modes, life cycle),
// FItemControles.cpp (control set-up), FItemIndicadores.cpp (field-indicator rules). Every
// control is in FItem.ui under its own name; the form's code reaches them through the
// members below.
//
// Like the original's form, there is one default instance: the item menu sets gModo on
// Default() and calls InitForm; unloading releases it, so each opening starts afresh.
class FItem : public QDialog
{
    Q_OBJECT

public:
    // Tabs of TInfo.
    enum Tab {
        TabMontos = 0,
        TabInfAdicional = 1,
        TabVentajas = 2,
        TabCancelaciones = 3,
        TabSubitem = 4,
        TabInfCatalogada = 5,
        TabCtc = 6,
        TabInsumos = 7,
    };

    // Design size in twips.
    static constexpr int DesignWidth = 15000;
    static constexpr int DesignHeight = 8700;

    // The default instance, loaded on first use.
    static FItem &Default();
    // The loaded default instance; nullptr when there is none.
    static FItem *Cargada();

    explicit FItem(QWidget *parent = nullptr);
    ~FItem() override;

    // --- public members, in the order of the form's interface ------------------------------
    qint16 gAyuCARTPayOri = 0; // 1: the origin field's list offers the provinces too
    bool gNoUpdate = false;    // the item is unchanged since its stored budget was valid
    qint32 gModo = 0;          // 0 insert, 1 modify, 2 delete
    bool gActivo = false;      // InitForm's set-up has run for this instance
    QString gIespnceAnt;       // the tariff position last accepted
    QString gCodEANAnt;        // the EAN code as loaded
    std::unique_ptr<CCodProd> gCatalogo;
    std::unique_ptr<CAraCall> gAraCall;
    // The tariff calculation control of the "Montos" tab; the broker never uses it.
    Tarvel Ara;

    // Opens the form in the mode of gModo, modal over the owner (the main window), and returns
    // once it has been closed.
    void InitForm(QWidget *pOwner = nullptr);
    void PreparaAlta();
    void PreparaModif();
    void HabilitaModif();
    void SetValsIndsSupr();
    void Form_Load();
    // Always unloads: the lists are emptied, the objects released and the instance goes.
    void Form_Unload();
    void BCancel_Click();
    void TInfo_GotFocus();
    void InicializaControles();

    // Field-indicator rules.
    // The item type's entry point: tabs 7, 6 and 5 off, then the rules, which switch them on
    // as the item allows; without a NOX row the tabs are as before.
    bool AplicaTipoItem();
    // Every rule of the item type; False (message 437 shown) without a NOX row.
    bool SetItemIndicadores();
    // Reads the NOX row into rs and applies it to the header fields, EAN fields and tabs;
    // without a row it shows message 437, locks the fields and answers False.
    bool SetItemIndicadores(Recordset &rs);
    void SetItemIndicadoresMon(Recordset &rs);
    void BloqueaCabecera();
    void BloqueaMontos();
    void SetItemIndicadoresTercOrganismo(QWidget *frm);
    void SetItemIndicadoresCancs(QWidget *frm);
    void SetItemIndicadoresVen(QWidget *frm);
    void Hab_InfCpl();
    void DesHab_InfCpl();
    void Hab_Canc();
    void DesHab_Canc();
    void Hab_SBT();
    void DesHab_SBT();

    // Writers of the item's rows (FItemEscritura.cpp). They open no transaction of their own
    // that outlives the call, so a caller's transaction holds them all; a failure is raised
    // with the writer's name added to its source and leaves nothing of that writer behind.
    // The item row, inserted (gModo 0) or rewritten (1); False when the row to rewrite is
    // missing.
    bool Actualiza_ART();
    // One row per list row, in list order: advantages, complementary data, sub-items.
    bool Actualiza_SRG();
    bool Actualiza_CPL();
    bool Actualiza_SBT();

    // Storing and deleting the item (FItemGraba.cpp). The store writes every table of the item
    // in one transaction: any failure leaves the item as it was stored before. In delete mode
    // it deletes the item instead. False after the failing step's own message. A new item once
    // stored puts the form in modify mode, so that a later store rewrites it.
    bool GuardaItem();
    // The item and all its rows; False, after message 6003, for a final-product item that
    // another item of the declaration still refers to. Errors reach the caller.
    bool BorraItem();
    // "Ac&eptar" and "&Almacenar" (FItemGrabaBotones.cpp): accept, store unfinished, delete.
    void BOk_Click();
    void BAlmacenar_Click();

    // The goods-description buttons (FItemDescripcion.cpp): the item's own description, or
    // that of the sub-item being entered.
    void BDescMerca_Click();
    void BDescSub_Click();
    // The answer to the tariff object's LoadTotals (FItemTotales.cpp): the statistical totals
    // of the sub-item list, or of the item itself when the list is empty. Cancel stays True
    // when they could not be worked out; the error has been shown.
    void gAraCall_LoadTotals(bool &Cancel);
    // Amount and quantity fields of tab "Montos" (FItemCamposMontos.cpp). Validate handlers
    // take the container's cancel flag, CheckValue handlers the field's reject flag.
    void AcMartfob_Validate(bool &Cancel);
    void AcQartuntdcl_Validate(bool &Cancel);
    void AcMartcoefic_Validate(bool &Cancel);
    void AcMartfob_CheckValue(bool &Reject);
    void AcMartass_CheckValue(bool &Reject);
    void AcMartfle_CheckValue(bool &Reject);
    void AcMartcoefic_CheckValue(bool &Reject);
    void AcMartajuinc_CheckValue(bool &Reject);
    void AcMartjuded_CheckValue(bool &Reject);
    void AcMartinstmp_CheckValue(bool &Reject);
    void AcMartinscon_CheckValue(bool &Reject);
    void AcMartpreofi_CheckValue(bool &Reject);
    void AcMartunitar_CheckValue(bool &Reject);
    void AcQartuntdcl_CheckValue(bool &Reject);
    void AcQartuntest_CheckValue(bool &Reject);
    void AcQartunde_CheckValue(bool &Reject);
    void AcQartkgrnet_CheckValue(bool &Reject);

    // Coded header fields and the units of tab "Montos" (FItemCampos.cpp).
    void AcCartpayori_ListRequest(EntrelListRequest &pLista);
    void AcCartpayprc_ListRequest(EntrelListRequest &pLista);
    void AcCarttyp_ListRequest(EntrelListRequest &pLista);
    void AcCartuso_ListRequest(EntrelListRequest &pLista);
    void acCartPagReg_ListRequest(EntrelListRequest &pLista);
    void acCartCalDst_ListRequest(EntrelListRequest &pLista);
    void AcCartuntdcl_ListRequest(EntrelListRequest &pLista);
    void AcCartuntofi_ListRequest(EntrelListRequest &pLista);
    void AcCartpayori_CheckValue(bool &Reject);
    void AcCartpayprc_CheckValue(bool &Reject);
    void AcCarttyp_CheckValue(bool &Reject);
    void AcCartuso_CheckValue(bool &Reject);
    void acCartPagReg_CheckValue(bool &Reject);
    void acCartCalDst_CheckValue(bool &Reject);
    void AcCtc_CheckValue(bool &Reject);
    void AcCartuntdcl_CheckValue(bool &Reject);
    void AcCartuntofi_CheckValue(bool &Reject);
    void AcCartuntdcl_Validate(bool &Cancel);
    void AcCarttyp_GotFocus();
    void AcCarttyp_LostFocus();

    // Tariff position, Naladisa/GATT position and agreement list (FItemPosicion.cpp).
    // Applies a tariff position to the form; False (its reason shown when pErrText is empty)
    // when the position is refused.
    bool AplicaPosicion(QString &pPosicion, QString &pErrText);
    void AcIespnce_CheckValue(bool &Reject);
    void AcIespnalgat_Validate(bool &Cancel);
    void AcIespnalgat_CheckValue(bool &Reject);
    void AcLista_ListRequest(EntrelListRequest &pLista);
    void AcLista_CheckValue(bool &Reject);
    void AcLista_Validate(bool &Cancel);

    // Marks for a new check what a change of the item's data makes stale (FItemInvalida.cpp):
    // the cancellation rows, the sub-items' statistical values; and tab "Cancelaciones" by
    // the item type.
    void InvalidaCancelaciones();
    void InvalidaLlamadoEDT();
    void HabilitarCancelaciones();

    // The advantages tab (FItemVentajas.cpp).
    void AcCVen_ListRequest(EntrelListRequest &request);
    void AcCVen_GotFocus();
    void AcCVen_CheckValue(bool &reject);
    void BInsVen_Click();
    void BBajaVen_Click();
    void LVVen_DblClick();
    void LVVen_KeyDown(qint16 keyCode, qint16 shift);
    // Fills the list from the item's stored advantages; without any it stays as it was.
    void CargaVentajas();
    // Every listed code still valid; the first that is not is shown and marked, and False.
    bool ValidaVentajas();
    // The label of an advantage valid at the operation date, or text 720 without one.
    QString GetVenLBL(const QString &code);

    // The complementary-information tab (FItemInfoAd.cpp).
    void AcCzcp_ListRequest(EntrelListRequest &request);
    void AcCzcp_GotFocus();
    void AcCzcp_CheckValue(bool &reject);
    void AcMcpl_CheckValue(bool &reject);
    void BInsertar_Click();
    void BBaja_Click();
    void LVInfAd_ColumnClick(int column);
    void LVInfAd_DblClick();
    void LVInfAd_KeyDown(qint16 keyCode, qint16 shift);
    // Fills the list from the item's stored rows; without any it stays as it was.
    void CargaInfoAd();
    // Every row entered or loaded (not a value suffix) still valid; the first that is not is
    // shown and marked, and False.
    bool ValidaInfCpl();
    QString BuscaOPT();
    bool EsTipoNumero(const QString &code);
    // The export-document number of the item, or else of the declaration, checked by the
    // rule of the country of provenance; a refusal invalidates the item (and, for the
    // declaration's number, the declaration).
    bool ValidarInfComplMercosur(const QString &nart);

    // The EAN codes (FItemEan.cpp).
    void adcCodEAN_Validate(bool &cancel);
    void adcCodEAN_CheckValue(bool &reject);
    void adcInfCat_GotFocus();
    void adcInfCat_ListRequest(EntrelListRequest &request);
    // True when every sub-item has an EAN code; False for an empty list.
    bool SbtWhitCodEan();
    // The catalogue (FItemCatalogo.cpp): one code asked of a catalogue object, whose product
    // list becomes the reply; the catalogue tab's check; a product's data taken into the item;
    // the sub-item line's code looked up and compared.
    bool AddSingleCodCatalogo(const QString &pCodigo, CCodProd &pCatalogo);
    void adcInfCat_CheckValue(bool &reject);
    bool SetInfoCatalog(const ProductoCatalogado &pProducto);
    bool CargaInfoCatalogSBT();
    // The tariff position's search button (FItemBusquedas.cpp): the nomenclature query, whose
    // pick becomes the field's value, to be validated when the field is.
    void AcIespnce_ButtonClick();
    void ACNcm_ButtonClick();
    // The certificate fields' search buttons (FItemBusquedasCtc.cpp): the certificate query,
    // whose pick becomes the field's value, to be validated when the field is.
    void AcCtc_ButtonClick();
    void AcICtc_ButtonClick();

    // Sub-items (FItemSubitems*.cpp): the entry line, the list and its totals, the insert and
    // take-back, and the rules before a budget.
    void acFob_Validate(bool &cancel);
    void AcSCant_Validate(bool &cancel);
    void AcSCantEsp_Validate(bool &cancel);
    void adcQsbtUntEst_Validate(bool &cancel);
    void acFob_CheckValue(bool &reject);
    void AcSCant_CheckValue(bool &reject);
    void AcSCantEsp_CheckValue(bool &reject);
    void adcQsbtUntEst_CheckValue(bool &reject);
    void adcCodEANSBT_CheckValue(bool &reject);
    void MuestraPrecioUnitarioSBT();
    void ClearLineSBT();
    void LVSItem_ItemClick(QTreeWidgetItem *item);
    void LVSItem_KeyDown(int keyCode);
    // Loads the stored sub-items; False (the error shown, the list emptied) when the load
    // failed, and the item must then not be opened for modification.
    bool CargoSubItm();
    // 1-based index of the row with these suffixes and unit price; 0 when none.
    qint32 BuscaSubItem(const QString &sufijos, const Decimal &precio) const;
    void ActSumas(QTreeWidgetItem *fila, int factor);
    // Sum of the statistical quantities of the rows; Empty when the list is empty.
    Value GetCantEstSBT() const;
    void BBajSbt_Click();
    void BSufItem_Click();
    void cmdCopySuf_Click();
    void BInsSbt_Click();
    void LVSItem_DblClick();
    // The information lines of a listed row, as the take-back question and the delete-mode
    // box show them.
    QString LineasSubitem(QTreeWidgetItem *fila) const;
    bool ValidaSubitems();

    // The item budget (FItemPresupuesto*.cpp). The checks before a fresh budget, in their
    // order, each showing its own refusal. From the advantages on they disable the form; a
    // refusal enables it again, a pass leaves it disabled for the calculation.
    bool ChequeaPresupuesto();
    // BatchFnc::ValidaMontos over the form's amounts, its refusal shown; both the budget and
    // the accept check them.
    bool ValidaMontosItem();
    // The cancellation rules of the item (BatchFnc::ValidaCancelaciones) with the form's values;
    // on a refusal the cancellations tab comes forward with lstCancel focused.
    bool validaCancelacionesItem(const QString &pFecha);
    // The form's values into the calculation object; failures gain
    // " - FItem.LoadAraProperties".
    void LoadAraProperties();
    // The calculation's progress on the bar and its label, repainted at once.
    void gAraCall_Progress(QString &pCaption, int &pPorcent);
    // The tariff control's request to check a complementary value: the mask check in its
    // interactive mode; the value comes back cleaned.
    void Ara_ValidaValorCpl(bool &pResultado, const QString &pCodigo, QString &pValor);
    // A fresh budget of the item: the checks, its values into the calculation object, the
    // calculation (its progress shown), the computed coefficient and the requests of other
    // agencies. True when its results are there to be shown, with the form enabled again;
    // False when a check refused or the calculation stopped (progress hidden, tariff control
    // cleared, form enabled). Errors reach the caller.
    bool PresupuestoNuevo();
    // The accepted budget from the item's stored rows: the three collections emptied, then
    // reloaded when the item's budget state is the valid code.
    void RecargaPresupuestoGuardado();
    // The end of a budget that did not get to its window: progress reset and hidden, tariff
    // control cleared, form enabled; a failure is then shown as "Error [n]: text".
    void LimpiaPresupuesto();
    void FallaPresupuesto(const std::exception &e);
    // The cancellations tab (FItemCancelaciones*.cpp).
    // Fills the list from the item's DCN rows (tags empty); without any it stays as it was.
    void CargaCancel();
    // Some row cancels exactly this declaration.
    bool ExisteRegEnCanc(const QString &pValor);
    void acIddtApu_GotFocus();
    void acNartApu_GotFocus();
    void acIddtApu_CheckValue(bool &Reject);
    void acIddtApu_Validate(bool &Cancel);
    void acNartApu_Validate(bool &Cancel);
    void acNSbtAPu_CheckValue(bool &Reject);
    void acQartuntApu_CheckValue(bool &Reject);
    void adcCertif_CheckValue(bool &Reject);
    void cmdInsCanc_Click();
    // The item as the check of lines of entries with an intervening agency sends it.
    TercerorsOrg::DatosItemIto DatosIto(const QString &pProcDdt) const;
    void cmdDelCanc_Click();
    void lstCancel_KeyDown(qint16 keyCode, qint16 shift);
    void lstCancel_DblClick();

    // The certificates tab (FItemCertificados.cpp).
    // Fills the list from the item's CID rows (tags empty) when the declaration's motive asks
    // for certificates; empties it in any case.
    void CargaCtc();
    void AcICtc_GotFocus();
    void BInsCtc_Click();
    void BDelCtc_Click();
    void lVCtc_DblClick();
    void lVCtc_KeyDown(qint16 keyCode, qint16 shift);

    // The locally bought inputs tab (FItemInsumos.cpp).
    // Fills the list from the item's AFI rows (tags empty) when the subregime asks for a
    // product certificate; empties it in any case.
    void CargaAfi();
    void AcIafidoc_GotFocus();
    void AcCaficVen_CheckValue(bool &Reject);
    void AcQaficanc_CheckValue(bool &Reject);
    void ACNcm_CheckValue(bool &Reject);
    void BInsPlz_Click();
    void BDelPlz_Click();
    void lVInsPlz_DblClick();
    void lVInsPlz_KeyDown(qint16 keyCode, qint16 shift);
    // Loading a stored item (FItemCarga*.cpp). CargaItem fills the form, its lists and the
    // tariff object from the item whose number AcNartext holds; False (the error shown) when
    // its sub-items could not be read, and the item must not be opened.
    bool CargaItem();
    void CargaCtrlCuerpo();
    void CargaMontos(Recordset &rs);
    void CargoRtlyDSN();
    void AcNartext_ListRequest(EntrelListRequest &pLista);
    void AcNartext_CheckValue(bool &Reject);
    void AcNartext_Validate(bool &Cancel);
    void AcNartprdfin_ListRequest(EntrelListRequest &pLista);
    void AcNartprdfin_CheckValue(bool &Reject);
    void AcNartprdfin_Validate(bool &Cancel);
    void cmdDesc_Click();
    // The item's own value suffixes, in place of its sub-items.
    void BSufijos_Click();
    // The suffix text normalised by the suffix checker of the position; raises (text emptied)
    // when the position has no suffixes or the checker refuses it.
    void SetSufijos(QString &pSufijos);
    // The budget button (FItemPresupuestoVentana.cpp): a fresh budget of a changed item shown
    // in the budget window, or the accepted one shown again; every failure is shown here.
    void BPresup_Click();
    // The fresh budget in the window; what the broker typed comes back into the object and
    // the complementary-data list however the window was left.
    void PutPresupScreen();
    // The accepted budget held by the object, shown read only.
    void MuestraDatosDB();

    // --- controls, by their names in the form ------------------------------------------------
    // Header.
    Entrel *AcNartext, *AcCarttyp, *AcNartprdfin, *adcCodEAN, *AcIespnce, *AcIespnalgat,
        *AcLista, *AcCartuso, *AcCtc, *AcCartpayori, *acCartPagReg, *acCartCalDst,
        *AcCartpayprc;
    QLabel *LaCartetaDesc, *lblPayori, *lblPayPrc;
    QPushButton *cmdDesc, *BSufijos, *BDescMerca;
    QTabWidget *TInfo;
    // Tab 0 "Montos".
    Entrel *AcMartfob, *AcMartass, *AcMartfle, *AcMartcoefic, *AcMartajuinc, *AcMartjuded,
        *AcMartunitar, *AcMartinstmp, *AcMartinscon, *AcMartpreofi, *AcCartuntofi,
        *AcQartkgrnet, *AcCartuntdcl, *AcQartuntdcl, *AcQartuntest, *AcQartunde;
    QLabel *LaCartuntestDesc, *LaCartundeDesc;
    // Tab 1 "Información Adicional".
    Entrel *AcCzcp, *AcMcpl;
    QTreeWidget *LVInfAd;
    QPushButton *BInsertar, *BBaja;
    // Tab 2 "Ventajas".
    Entrel *AcCVen;
    QWidget *txtVenDesc;
    QTreeWidget *LVVen;
    QPushButton *BInsVen, *BBajaVen;
    // Tab 3 "Cancelaciones".
    Entrel *acIddtApu, *acNartApu, *acNSbtAPu, *acQartuntApu, *adcExpte, *adcNroOr, *adcCertif;
    QTreeWidget *lstCancel;
    QPushButton *cmdInsCanc, *cmdDelCanc;
    QLabel *lblDDDTVenSus, *lblQARTUNTDSP;
    // Tab 4 "Subitem".
    Entrel *AcSCant, *AcSCantEsp, *acFob, *adcQsbtUntEst, *adcCodEANSBT;
    QTreeWidget *LVSItem;
    QPushButton *BInsSbt, *BBajSbt, *BSufItem, *cmdCopySuf, *BDescSub;
    QLabel *LaCartdeDesc, *LaCantTotDesc, *lblTOTFOB, *LaCantEspTotDesc, *lblPunit;
    // Tab 5 "Inf. Catalogada".
    Entrel *adcInfCat;
    QTreeWidget *lvwInfCat;
    // Tab 6 "Cert. Tip. y Clasificación".
    Entrel *AcICtc, *AcInsCtc;
    QTreeWidget *lVCtc;
    QPushButton *BInsCtc, *BDelCtc;
    // Tab 7 "Insumos Comprados en plaza".
    Entrel *AcIafidoc, *AcCaficVen, *ACNcm, *AcQaficanc;
    QTreeWidget *lVInsPlz;
    QPushButton *BInsPlz, *BDelPlz;
    // Command row.
    QPushButton *BPresup, *BOk, *BCancel, *BAlmacenar;
    QLabel *lblProgreso;
    QProgressBar *Barra1;

public Q_SLOTS:
    // Escape and the Cancel button ask as "&Cancelar" does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void conectaControles();
    void conectaDescripcion();
    void conectaVentajas();
    void conectaInfoAd();
    void conectaEan();
    void conectaCatalogo();
    void conectaBusquedas();
    void conectaBusquedasCtc();
    void conectaSubitems();
    void conectaCancelaciones();
    void conectaCertificados();
    void conectaGrabado();
    // Closes the form after an item was accepted or deleted.
    void CierraItem();
    // The checks of an accept before the store; False after their message.
    bool AceptaValidaciones();
    // The value suffixes of a position that has them, asked of the central system before any
    // transaction opens; False after its message.
    bool ConsultaSufijosValor();
    // The store's writers in one transaction (a savepoint inside a caller's), without the
    // look-up of the suffixes; False after the failing step's message, nothing written.
    bool GrabaItem();
    // The accept's store: the item, its benefits, documents and concepts in one transaction.
    // False, nothing written, when a step answers False; errors reach the caller likewise.
    bool GuardaAceptado();
    // After an accepted send: the item valid and the declaration's settlement dropped, in one
    // transaction; False when a step refused, nothing written.
    bool MarcaEnviado();
    // A new item was stored: the form now modifies it.
    void ItemGuardado();
    void muestraErrorGuarda(const std::exception &e);
    // Deletion mode of the accept; True when the form is to close.
    bool BorraConfirmada();
    void conectaInsumos();
    // The kind of the last cancelled number acIddtApu accepted, kept in cmdInsCanc's tag.
    qint16 tipoCancelado() const;
    // The certificate and input inserts' own error box: "Error: [n] - description".
    void muestraErrorInsercion(const std::exception &e);
    // A tab's field took the focus: its tab to the front, or, while it is disabled, the
    // focus to BPresup and tab "Montos".
    void enfocaPestana(int pTab);
    // The sub-item copy rules between quantity fields ('A', 'B', 'C' and their reverses).
    void copiaCantidadSBT(char regla, bool inversa);
    void validaCampoSBT(Entrel *campo, bool &cancel, bool limpiaSiCancel);
    // The entry line is not filled enough for the description or suffix buttons (2002 shown).
    bool lineaSBTIncompleta();
    void muestraFilaRechazada(QTreeWidgetItem *fila, const QString &texto);
    // Empties the list as the removal of its last row does: totals, "has sub-items" code and
    // the amount states of an item without sub-items.
    void quitaSubitems();
    // The amount and quantity states of the item once it has no sub-items; False (437 shown)
    // without a NOX row.
    bool reabreMontosSinSubitems();
    // The NOX row of the item type applied to the amount and quantity fields, as for an item
    // without sub-items; False (437 shown) without a row.
    bool aplicaMontosNox();
    // Opens the description window; a cancelled window leaves its validated flag as it was.
    void abreDescripcion();
    void conectaCarga();
    // Empties the sub-items for the item's own description or suffixes: pVaciado tells
    // whether there were any (the item is then marked modified). False (437 shown) without a
    // NOX row for the item type.
    bool vaciaSubitemsDelItem(bool &pVaciado);
    // Connects the answers to the tariff object's events that the form gives.
    void conectaEventosTotales();
    void conectaCamposMontos();
    // Spreads the declaration's insurance and freight over the item and sets its adjustments
    // and unit price; from the FOB field the adjustments are recomputed, from the declared
    // quantity only the non-zero ones are written.
    void prorrateaMontos(bool pDesdeFob);
    void conectaCampos();
    void conectaPosicion();
    void devuelveEstadoLista();
    // The fields that every set-up but the loaded item's shows closed ("V").
    QList<Entrel *> camposCerrados() const;
    // A handler's failure shown as the outermost handlers show it.
    template <typename Body>
    void muestraErrores(Body &&body);
    void muestraError(const std::exception &e);
    // Answers the calculation object's input events with the form's data (FItemAraCall.cpp).
    void conectaAraCall();
    // Binds the budget's progress and complementary-value answers (FItemPresupuestoChequeos.cpp).
    void conectaPresupuesto();

    std::unique_ptr<Ui::FItem> ui;
    bool m_descargado = false;
    bool m_propioDefault = false; // made by Default(): unloading deletes it
    CambiosTecleados *m_tecleados = nullptr;
    // The load checks the stored FOB (CargaMontos).
    bool m_cargandoMontos = false;

    // --- private state ---------------------------------------------------------------------
    QStringList gListaSufijos;  // the item's value-suffix codes
    QStringList gLineasDescPos; // lines of the tariff position's description
    qint16 gTipoPosicion = 0;   // 1 Naladisa, 2 GATT
    Decimal gCantEstSbt;        // total statistical quantity of the sub-items
};
