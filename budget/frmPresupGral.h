#pragma once

#include "BPresGralDb.h"
#include "Decimal.h"
#include "TabGarantias.h"
#include "TabSubCuentas.h"
#include "Tarvel.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class CAraCall;
class CLitMen;
class Entrel;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class Recordset;
class frmPresupLQA;

namespace Ui {
class frmPresupGral;
}

// "Presupuesto General": the settlement of a whole declaration (mode 0) or of a pending
// liquidation (mode 1), how it is paid from sub-accounts, guaranteed and certified, and its
// acceptance. One shared instance, loaded on first use; the main window sets gModo, gArancel
// and (mode 1) gCuitImpExp, calls InitPrgn and reads gOk when it returns.
class frmPresupGral : public QDialog
{
    Q_OBJECT

public:
    // The shared instance, loaded (and Form_Load run) when it is not.
    static frmPresupGral &Carga();
    // The loaded instance, or nullptr.
    static frmPresupGral *Cargado();
    // Unloads the shared instance, when there is one.
    static void Descarga();
    ~frmPresupGral() override;

    // Opens the form over the calling window and returns when it closes; the outcome is gOk.
    void InitPrgn(QWidget *pLlamador);
    // Tabs, buttons and balance labels from the members once the settlement is built.
    void EvtSetBotonW512();
    // The settlement, its totals in the three currencies and both lists; False when the
    // opening cannot go on.
    bool CargaLiquidacionGeneral();
    // The current line into LvLiqGen and its amount into the total of its type.
    void AgregaConceptoLiq(CLitMen &pLit, Decimal &pTotPag, Decimal &pTotGar);
    // Mode 1: the lines to guarantee into the motive memory.
    void CargaMotivosGarantia(CLitMen &pLit);
    // Ok is enabled exactly when gOkCI holds and the three balances read back as 0.
    void AplicaReglaOk();
    // Validates the entry fields of the tab; the first that refuses gets the focus.
    bool ValidaSolapa(int pSolapa);

    // Guarantees tab: insert mode (fields enterable and empty) and modify mode (only the
    // amount, for a line taken back from the list).
    void SetIngresoGar();
    void SetGarModif();
    // Sub-accounts tab: the same two modes, and the pending balances in both captions.
    void SetIngresoSubCta();
    void SetSubCtaModif();

    // The tabs' lists as the data layer stores them.
    QList<BPresGralDb::LineaPago> LineasSubCta() const;
    QList<BPresGralDb::LineaGarantia> LineasGarantia() const;
    QList<BPresGralDb::CertInsp> CertificadosInsp() const;

    // --- members other modules read and set ----------------------------------------------
    qint32 gModo = 0;
    bool gArancel = false;
    std::unique_ptr<CAraCall> gAraCall;
    std::unique_ptr<Recordset> gRsDDT; // the declaration's DDT row (mode 0)
    QString gTiptaxG;
    QString gTiptaxP;
    QString gPosdol;
    QString gTipcmaDol;
    QString gDevdol;
    QString gDevliq;
    QString gDevloc;
    Decimal gTotPag;
    Decimal gTotGar;
    Decimal gTotPagLoc;
    Decimal gTotPagDol;
    bool gOkLQA = false;
    bool gOkCI = true;
    QString gCuitImpExp;
    // Mode 1: the pending settlement's own number, under which its LIQ and LIT rows are stored
    // and its payment and guarantee lines are stored, sent and deleted. The open declaration
    // holds the number of the declaration it settles, whose own rows are not touched.
    QString gIliq;
    bool gOk = false;

    // The form's tariff control, the engine of gAraCall.
    Tarvel AraGral;

    // --- controls other modules reach by name ----------------------------------------------
    QLabel *LaIddtextDesc = nullptr;
    QTreeWidget *LvLiqGen = nullptr;
    QTabWidget *TPGral = nullptr;
    QTreeWidget *LvBen = nullptr;
    QTreeWidget *LstCertInsp = nullptr;
    QTreeWidget *LvSubCta = nullptr;
    QTreeWidget *LVGar = nullptr;
    QLabel *LaSaldoPes = nullptr;
    QLabel *LaTotSubCta = nullptr;
    QLabel *LaTotGar = nullptr;
    QLabel *lblSaldo = nullptr;
    Entrel *adcNroCertInsp = nullptr;
    Entrel *adcYear = nullptr;
    Entrel *AcSubCta = nullptr;
    Entrel *adcMedio = nullptr;
    Entrel *adcNro = nullptr;
    Entrel *adcImporte = nullptr;
    Entrel *AcCLGPGAR = nullptr;
    Entrel *AcCLGPMGA = nullptr;
    Entrel *AcMLGPIMPGAR = nullptr;
    QPushButton *BPresCar = nullptr;
    QPushButton *BAlacenar = nullptr;
    QPushButton *BOk = nullptr;
    QPushButton *BCancel = nullptr;
    QPushButton *cmdInsCertInsp = nullptr;
    QPushButton *cmdBorraCerInsp = nullptr;
    QPushButton *BInsSubCta = nullptr;
    QPushButton *BBorSubCta = nullptr;
    QPushButton *BConsSubCta = nullptr;
    QPushButton *BInsGar = nullptr;
    QPushButton *BBorGar = nullptr;
    QPushButton *BConsGar = nullptr;

    // --- the tabs' handlers ---------------------------------------------------------------
    // Guarantees tab.
    void BInsGar_Click();
    void BBorGar_Click();
    void BConsGar_Click();
    void LVGar_DblClick();
    // Sub-accounts tab.
    void BInsSubCta_Click();
    void BBorSubCta_Click();
    void BConsSubCta_Click();
    void LvSubCta_DblClick();
    // Inspection certificates tab.
    void cmdInsCertInsp_Click();
    void cmdBorraCerInsp_Click();
    // The display form of a ten-digit certificate number: d-dd-dddddd-d.
    static QString AsignaFormatoCertif(const QString &pNumero);

    // The tab indexes.
    enum Solapa { SolapaBeneficios = 0, SolapaCertInsp = 1, SolapaSubCta = 2, SolapaGarantia = 3 };

protected:
    void reject() override;

private:
    frmPresupGral();

    void Form_Load();
    void Form_Unload();
    void InitPresGral();
    void TerminaPresGral();
    void conectaAraCall();
    void AraGral_ValidaValorCpl(bool &pResultado, const QString &pCodigo, QString &pValor);
    // IDDT of the declaration row (mode 0), "" in mode 1.
    QString iddtDDT() const;
    // Puts back the stored budget of before the opening (mode 0); errors are shown.
    void restauraAnterior();
    void CargaBeneficios();
    void muestraTotal(const QString &pTexto, const Decimal &pMonto, const QColor &pColor);

    // the tabs
    void conectaGarantias();
    void conectaSubCta();
    void conectaCertInsp();
    QString cuitImportador() const;
    QString nombreImportador() const;
    void CalculaSaldosSubCta();
    // The sub-accounts and guarantees tabs, shared with the post-shipment budget, under this
    // form's rules.
    class SubCta;
    class Garantia;
    std::unique_ptr<TabSubCuentas> mSubCta;
    std::unique_ptr<TabGarantias> mGarantia;
    void adcNroCertInsp_CheckValue(bool &pRechaza);

    // accept, store, cancel
    void conectaBotones();
    void BPresCar_Click();
    void BOk_Click();
    void BAlacenar_Click();
    void BCancel_Click();
    void TPGral_Click(int pPrevia);
    bool grabaResultados();
    void habilitaAceptar(bool pHabilita);

    std::unique_ptr<Ui::frmPresupGral> ui;
    BPresGralDb::Respaldo mRespaldo;
    int mSolapaPrevia = 0;
};
