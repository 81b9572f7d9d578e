#pragma once

#include "Decimal.h"
#include "Quelob.h"
#include "Recordset.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <memory>

class CMarcarDesp;
class CMsgDesp;
class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;
class Tarvel;
class ValidaPost;

namespace Ui {
class FPostCar;
}

// "Post Embarque": the broker types or picks the number of an officialized export declaration
// (the shipment permit); the form retrieves it afresh into the local tables, checks it, marks
// it for re-validation, shows its header and totals, keeps snapshots of its item-level tables
// for the later steps, lets freight and insurance be corrected and offers the steps as buttons
// that follow the declaration's state.
class FPostCar : public QDialog
{
    Q_OBJECT

public:
    // The steps behind the buttons, each installed by the form that carries it out. A button
    // whose step is not installed stays disabled, its reason in its tooltip.
    enum class Paso { Items, PresItems, PacRom, PresGral, Oficializar };
    using Accion = std::function<void(FPostCar &)>;
    static void setPaso(Paso paso, Accion accion);

    ~FPostCar() override;

    // The form's one instance, loaded on first use; Descarga unloads it.
    static FPostCar &Carga();
    static FPostCar *instance();
    static void Descarga();

    // Empties the form and shows it modally over the main window until it closes.
    void InitForm();

    // Freight and insurance spread over the declaration's items by their FOB; True when it has
    // items and they were rewritten.
    static bool ProrrateaItems(const QString &pIddt, const Decimal &pMddtfob,
                               const Decimal &pMddtfle, const Decimal &pMddtass);

    // What the button rules give each step button, before a step that is not installed keeps
    // its button off.
    struct Botones
    {
        bool item = false, presItem = false, pacRom = false, presGral = false, ofic = false;
    };
    // The rules over the header row of the number in the field; nullopt when there is none.
    std::optional<Botones> ReglasBotones();

    // The button handlers, as the buttons and the keyboard reach them.
    void BItem_Click();
    void BCancel_Click();
    // "Presup.&General" and "&Oficializar".
    void BPresGral_Click();
    void BOfic_Click();

    // The declaration-level results of the last run of AraPost, under item "0000", as one
    // transaction. Errors reach the caller.
    void GrabaResultadosCaratula();

    // "&Presup.Items": every item of the snapshot validated, calculated, checked for its
    // requests to other agencies, liquidated by hand when asked, and its results stored.
    void BPresItem_Click();
    bool CheckPostSito();
    bool FinalizaPresupItem();
    bool AbreLiqManualPost(const QString &pTipo);
    void LoadConcepts(const QString &pNart);
    void LoadBeneficios(const QString &pNart);
    void LoadDocumentos(const QString &pNart);
    // The results of the current item's run, one transaction: a failure leaves the item's
    // rows as they were and reaches the caller.
    void GrabaResultadosItem(bool pManual);
    // One result variable of the last run; "" when the run gave none.
    QString ValorVariablePost(const QString &pClave) const;

    // "Certificacion PAC/ROM": the certificate lines settled, or none to settle.
    void BPacRom_Click();

    // Installs the item budget and the PAC/ROM step on the form's buttons.
    static void InstalaPasosPresupuesto();

    // Read by the later steps.
    QString gIddt;
    std::shared_ptr<Recordset> gRsArt, gRsSbt, gRsApt, grsDCN, grsAFI;
    std::shared_ptr<Recordset> grsDCNORI; // the very record set of grsDCN
    QString gNddtimmioe, gLddtimmioe;
    QString gCddtcirvis, gCddtimpexp;
    bool gMontosModif = false;
    std::unique_ptr<CMarcarDesp> gMarcarDesp;
    std::unique_ptr<CMsgDesp> gMsgDesp;
    QuelobConceptosRef gConceptos, gBeneficios;
    QuelobListaRef gDocumentos;
    QString gCartnorma;
    Decimal gMartbasimp, gMartbasdiv, gDivisorBase;

    // The controls, by their names.
    QLabel *lblID = nullptr, *LaMensajeDesc = nullptr;
    Entrel *AcIddtext = nullptr, *adcMddtFle = nullptr, *adcMddtAss = nullptr;
    QLabel *Label1 = nullptr, *LaCddtagrDesc = nullptr, *LaLddtagrDesc = nullptr;
    QLabel *Label2 = nullptr, *LaNddtimmioeDesc = nullptr, *LaExpDesc = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
    QLabel *LaDddtoficiaDesc = nullptr, *LaDddtvenembDesc = nullptr, *LaDddtembarqDesc = nullptr;
    QLabel *LaPagDesc = nullptr, *LaGarDesc = nullptr, *LaReintDesc = nullptr;
    QLabel *LaMddtfobDesc = nullptr;
    QLabel *LaBulDecDesc = nullptr, *LaBulCumpDesc = nullptr, *LaCtrlUnidDesc = nullptr;
    QPushButton *BItem = nullptr, *BPresItem = nullptr, *BPacRom = nullptr, *BPresGral = nullptr,
                *BOfic = nullptr, *BCancel = nullptr;
    // The hosted components: the tariff control and the post-shipment validation component.
    std::unique_ptr<Tarvel> AraPost;
    ValidaPost *VPost = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FPostCar();

    void Form_Load();
    void Form_Unload();
    void AcIddtext_ButtonClick();
    void AcIddtext_CheckValue(bool &reject);
    void CargaPermiso(bool &reject);
    void adcMddtFle_CheckValue(bool &reject);
    void adcMddtAss_CheckValue(bool &reject);
    void MontoCheckValue(Entrel *campo, const QString &sufijo, bool &reject);
    bool MontosAceptados(QPushButton *boton);
    void VPost_Progreso(const QString &texto);
    void HabilitaBotones();
    bool GrabaTotalesDdt(const QString &pIddt, const Decimal &pFob, const Decimal &pFle,
                         const Decimal &pAss);
    void muestraEstado(const QString &texto);
    void corre(Paso paso);
    void DescCplPost();
    void DescLqaPost();
    void DescBnfPost();
    void DescLqaLManPost();
    void DescBnfLManPost();
    void descLqa(const QuelobConceptos &pLista);
    void descBnf(const QuelobConceptos &pLista);
    QPushButton *boton(Paso paso) const;
    void DescGralCplPost();
    void DescGralLqaPost();
    void DescGralBncPost();
    // The general budget up to the budget window; the window's verdict, or nullopt when the run
    // stopped before it.
    std::optional<bool> PresupuestoGeneral();
    // The filing; True when it went through and the form is to close.
    bool Oficializa();

    std::unique_ptr<Ui::FPostCar> ui;
};
