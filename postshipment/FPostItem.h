#pragma once

#include "Decimal.h"

#include <QDialog>
#include <QString>

#include <memory>

class CCtc;
class Entrel;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class Recordset;

namespace Ui {
class FPostItem;
}

// "Post Embarque" item form: walks the permit's items one at a time over four tabs (values,
// sub-items, cancellation lines, locally bought inputs), stores each item as it is left and
// accepts the whole declaration when every item is valid. Opened by the declaration form's
// "&Items" step, modal over it.
class FPostItem : public QDialog
{
    Q_OBJECT

public:
    explicit FPostItem(QWidget *parent = nullptr);
    ~FPostItem() override;

    // Installs the form as the declaration form's "&Items" step.
    static void InstalaPaso();

    // Empties the form, loads the first item and shows the form modally until it hides.
    void InitForm();

    // True when the item exists and carries the valid state.
    bool ItemValido(const QString &pIddt, const QString &pNart);

    // The item's identity, set by the declaration form before InitForm and by the loads.
    QString gIddt;
    QString gIddtext;
    QString gCddtcirvis;
    QString gIsbt;
    QString gNart;
    bool gHaySbt = false;
    QString gDddtoficia;
    QString gCSTADBK;

    // Cancellation lines: is the line already listed; what the permit itself cancelled on a
    // line; whether the permit cancels the typed declaration at all (1 found, 0 not).
    bool CancelDupPost(const QString &pIddtApu, const QString &pNartApu, const QString &pNsbtApu);
    Decimal GetApuOriginal(const QString &pIddt, const QString &pNart, const QString &pIddtApu,
                           const QString &pNartApu, const QString &pNsbtApu, Recordset &pRs);
    int BuscaTemporal(Recordset &pRs);

    // Totals of the sub-item list and the item quantities that follow from them.
    void TotalizaSBTPost();

    // The cancellation line being edited: taken out of lstCancel, emptied by
    // LimpiaCancelacion.
    struct LineaCancelacion
    {
        QString posicion;        // column 3
        QString flagPosicion;    // column 8
        Decimal disponible;      // column 9
        QString drawback;        // column 10: Constantes::gSi for a drawback line
        QString declImportacion; // column 11
        QString tax1;            // column 12
        Decimal monto1;          // column 13
        QString tax2;            // column 14
        Decimal monto2;          // column 15
        Decimal cantPermiso;     // column 17
        Decimal qeti;            // column 18
        Decimal qiim;            // column 19
        qint16 ordenInsumo = 0;  // column 20
    };
    LineaCancelacion gCancelacion;

    // The controls, by their names. Those of the tabs "Cancelaciones" and "Insumos Comprados
    // en plaza" are looked up by name once the form is built: null while a tab lacks one.
    QLabel *LaIddtextDesc = nullptr, *LaNartextDesc = nullptr, *LaCarttypDesc = nullptr;
    QLabel *LaCartetaDesc = nullptr, *LaIespnceDesc = nullptr, *laIctc = nullptr;
    QTabWidget *StItem = nullptr;
    QLabel *LaCartusoDesc = nullptr, *LaCartpayoriDesc = nullptr, *LaCartPayprcDesc = nullptr;
    QLabel *LaMartunitarDesc = nullptr, *LaMartfobDesc = nullptr, *LaMartFleDesc = nullptr,
           *LaMartAssDesc = nullptr;
    QLabel *LaCartuntdclDesc = nullptr, *LaQartuntdclDesc = nullptr, *LaCartuntestDesc = nullptr,
           *LaQartuntestDesc = nullptr, *LaCartundeDesc = nullptr, *LaQartdeDesc = nullptr;
    Entrel *AcMartajuinc = nullptr, *AcMartjuded = nullptr, *AcMartinstmp = nullptr,
           *AcMartinscon = nullptr;
    Entrel *AcQartuntdcl = nullptr, *AcQartuntest = nullptr, *AcQartde = nullptr,
           *AcQartkgrnet = nullptr;
    QTreeWidget *LVSItem = nullptr;
    Entrel *AcSCant = nullptr, *adcQsbtUntEst = nullptr, *AcSCantEsp = nullptr;
    QLabel *lblPunit = nullptr, *LaMsbtFob = nullptr, *LaCantTotDesc = nullptr,
           *lblTOTFOB = nullptr, *LaCantEspTotDesc = nullptr;
    QPushButton *BInsSbt = nullptr;
    // Tab "Cancelaciones".
    QWidget *tabCancelaciones = nullptr;
    QTreeWidget *lstCancel = nullptr;
    Entrel *acIddtApu = nullptr, *acNartApu = nullptr, *acNSbtAPu = nullptr,
           *acQartuntApu = nullptr, *adcCertif = nullptr, *adcNroOr = nullptr,
           *adcExpte = nullptr;
    QLabel *lblDDDTVenSus = nullptr, *lblQARTUNTDSP = nullptr;
    QPushButton *cmdInsCanc = nullptr, *cmdDelCanc = nullptr;
    // Tab "Insumos Comprados en plaza".
    QWidget *tabInsumosPlaza = nullptr;
    QTreeWidget *lVInsPlz = nullptr;
    Entrel *AcIafidoc = nullptr, *AcCaficVen = nullptr, *ACNcm = nullptr, *AcQaficanc = nullptr;
    QPushButton *BInsPlz = nullptr, *BDelPlz = nullptr;
    // The buttons.
    QPushButton *BItmAnt = nullptr, *BItemSig = nullptr, *BOk = nullptr, *BCancelar = nullptr;

    // The item buttons and the tab change, as the buttons and the keyboard reach them.
    void BItemSig_Click();
    void BItmAnt_Click();
    void BOk_Click();
    void BCancelar_Click();

    // The item's values, states and checks.
    void RecalculaValores(const QString &pNart);
    void HabilitaCamposItem();
    void GrabaValoresItem();
    bool ValidaCantidades(const QString &pNart);
    // False when the state could not be written (the error was shown).
    bool MarcaEstadoItem(bool pValido);
    bool TodosItemsValidos();
    void AjustaTotalesCaratula(const Decimal &pTotal);
    void LimpiaCancelacion();

    // Loading an item and its lists.
    bool CargaItem(const QString &pClave);
    void RefrescaSubItems(const QString &pNart);
    void CargaSubItems(const QString &pNart);
    void RefrescaInsumosPlaza(const QString &pNart);
    void HabilitaSubItem();
    void HabilitaInsumosPlaza();
    void CalculaFobSubItem(const Decimal &pPunit);

    // The cancellation lines and the locally bought inputs of the shown item.
    void CargaCancelaciones(const QString &pNart);
    bool GrabaCancelaciones(const QString &pNart);
    void CargaInsumosPlaza(const QString &pNart);
    bool GrabaInsumosPlaza(const QString &pNart);

    // The product certificate of the shown item.
    std::shared_ptr<CCtc> CtcItem;

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void StItem_Click(int pTabAnterior);
    void ValidaSolapa(int pTab);
    bool SeMueve(bool pSiguiente);

    // Tab "Cancelaciones": its handlers are connected here, once the controls are known.
    void ConectaCancelaciones();
    void cmdInsCanc_Click();
    void lstCancel_DblClick();
    void cmdDelCanc_Click();

    // Tab "Insumos Comprados en plaza", likewise.
    void ConectaInsumos();
    void BInsPlz_Click();
    void BDelPlz_Click();
    void lVInsPlz_DblClick();
    void lVInsPlz_KeyDown(QKeyEvent *event);

    // The field handlers of the four tabs.
    void ConectaCampos();
    void CampoItem_CheckValue(Entrel *pCampo, bool &pReject);
    void AcQartuntdcl_CheckValue(bool &pReject);
    void AcQartkgrnet_CheckValue(bool &pReject);
    void SubItem_CheckValue(Entrel *pCampo, bool &pReject);
    void LVSItem_DblClick();
    void BInsSbt_Click();
    bool CampoConFocoAceptado();
    void acIddtApu_CheckValue(bool &pReject);
    void acIddtApu_Validate(bool &pCancel);
    void acQartuntApu_CheckValue(bool &pReject);
    void adcCertif_CheckValue(bool &pReject);
    void AcCaficVen_CheckValue(bool &pReject);
    void AcQaficanc_CheckValue(bool &pReject);
    void ACNcm_CheckValue(bool &pReject);
    void ACNcm_ButtonClick();
    void CampoCancelacion_GotFocus();
    void AcIafidoc_GotFocus();

    // The sums of the sub-item list: declared, specific and statistical quantities.
    void SumaSubItems(Decimal &pDeclarada, Decimal &pEspecifica, Decimal &pEstadistica);

    static Decimal valor(const Entrel *pCampo);
    static void ponValor(Entrel *pCampo, const Decimal &pValor);
    static void estado(Entrel *pCampo, const QString &pLetra);
    // The tolerance of shipped over declared quantities, in percent (0 when none is set).
    static Decimal tolerancia();
    Recordset *snapshot() const;
    bool buscaEnSnapshot();
    void muestraError(const std::exception &e);
    void muestraSolapa(int pTab);
    bool bloqueaMovimiento();
    bool deduccionesExceden();

    int m_tabAnterior = 0;
    bool m_solapaPorCodigo = false;
    std::unique_ptr<Ui::FPostItem> ui;
};
