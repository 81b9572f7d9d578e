#pragma once

#include "Decimal.h"
#include "TabGarantias.h"
#include "TabSubCuentas.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <QByteArray>

#include <memory>
#include <optional>

class Entrel;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

namespace Ui {
class fPresupPost;
}

// The balance captions: written "#,###.00" after the fill (0.5 shows ",50") and read back
// whatever their form; an empty caption reads 0.
namespace fPresupPostFmt {
QString SinCero(const Decimal &pMonto);
Decimal Lee(const QString &pTexto);
} // namespace fPresupPostFmt

// "Post Embarque - Presupuesto General": the budget of a post-shipment correction. It shows
// the new liquidation and the differences left to pay (read from the post-shipment form's
// validation component), the balances in favour, and lets the broker pay the difference from
// sub-account deposits; OK stores the payment and guarantee lines, Cancel marks the budget
// invalid.
//
// The caller creates the form, calls InitPostPrgn (which returns when the form closes), reads
// gOkLPost and deletes the form. The post-shipment form (FPostCar) must stay loaded while the
// form fills, since the totals come from its validation component.
class fPresupPost : public QDialog
{
    Q_OBJECT

public:
    explicit fPresupPost(QWidget *parent = nullptr);
    ~fPresupPost() override;

    // Fills the form for the declaration and shows it modally over the owner; returns when the
    // user accepted or cancelled. The outcome is gOkLPost.
    void InitPostPrgn(QWidget *pOwner, const QString &pIddtext, const QString &pIddt,
                      const QString &pCDdtImpExp);
    // Resets the form and reads its codes (called by InitPostPrgn).
    void InitPostPresGral(const QString &pIddtext);
    // Recomputes both sub-account balances from the payment lines.
    void ActualizaSaldosSubCta();
    // Validates the entry fields of tab 1 or 2; False for any other tab.
    bool ValidaSolapa(int pSolapa);

    // Tabs' entry and take-back modes.
    void SetIngresoSubCta();
    void SetSubCtaModif();
    void SetIngresoGar();
    void SetGarModif();

    // The check of the guarantee line in the entry fields; True when accepted.
    bool ValidaGarantia();

    // The amount the guarantee query proposes: the balance, or the guarantee's available
    // total when that is smaller.
    static Decimal PropuestaGarantia(const Decimal &pPendiente, const Decimal &pDisponible);

    // True once OK stored the lines; False from the start of InitPostPresGral.
    bool gOkLPost = false;

    QString gIddt;
    QString gCddtImpExp;
    QString gTipcmaDol;
    QString gTiptaxG;
    QString gTiptaxP;
    QString gPosdol;
    QString gDevdol, gDevliq, gDevloc;
    Decimal gTotPag;
    Decimal gTotPagLoc;
    Decimal gTotPagDol;

    enum Solapa { SolapaFavor = 0, SolapaSubCta = 1, SolapaGarantia = 2 };

    // --- controls, by their names --------------------------------------------------------
    QLabel *LaIddtextDesc = nullptr;
    QTreeWidget *LvLiqGen = nullptr;
    QTabWidget *TPGral = nullptr;
    QTreeWidget *LvBen = nullptr;
    QTreeWidget *LvSubCta = nullptr;
    QTreeWidget *LVGar = nullptr;
    QLabel *LaSaldoPes = nullptr;
    QLabel *LaTotSubCta = nullptr;
    QLabel *LaTotGar = nullptr;
    QLabel *lblSaldo = nullptr;
    Entrel *adcYear = nullptr;
    Entrel *AcSubCta = nullptr;
    Entrel *adcMedio = nullptr;
    Entrel *adcNro = nullptr;
    Entrel *adcImporte = nullptr;
    Entrel *AcCLGPGAR = nullptr;
    Entrel *AcCLGPMGA = nullptr;
    Entrel *AcMLGPIMPGAR = nullptr;
    QPushButton *BOk = nullptr;
    QPushButton *BCancel = nullptr;
    QPushButton *BInsSubCta = nullptr;
    QPushButton *BBorSubCta = nullptr;
    QPushButton *BConsSubCta = nullptr;
    QPushButton *BInsGar = nullptr;
    QPushButton *BBorGar = nullptr;
    QPushButton *BConsGar = nullptr;

    // --- handlers ----------------------------------------------------------------------------
    void BOk_Click();
    void BCancel_Click();
    void BInsSubCta_Click();
    void BBorSubCta_Click();
    void BConsSubCta_Click();
    void LvSubCta_DblClick();
    void BInsGar_Click();
    void BBorGar_Click();
    void BConsGar_Click();
    void LVGar_DblClick();
    void adcImporte_CheckValue(bool &pRechaza);

protected:
    void reject() override;

private:
    void Form_Load();
    // The exporter of the permit loaded in the post-shipment form.
    static QString cuitPermiso();
    static QString nombrePermiso();
    void CargaPresupuesto();
    Decimal SumaLiquidacion();
    Decimal SumaDiferencias();
    Decimal SumaDevoluciones();
    Decimal SumaBeneficios();
    Decimal SumaBeneficiosCaratula();
    void TPGral_Click(int pPrevia);
    void AplicaReglaOk();

    void conectaSubCta();
    void conectaGarantias();
    void adcImporte_Validate(bool &pCancel);
    // The sub-account and guarantee tabs, shared with the general budget, under this form's
    // rules.
    class SubCta;
    class Garantia;
    std::unique_ptr<TabSubCuentas> mSubCta;
    std::unique_ptr<TabGarantias> mGarantia;

    // The guarantee motive memory as it was when the form filled: Cancel puts it back, so
    // that only an accepted budget leaves its reservations behind.
    void guardaMotivos();
    void restauraMotivos();
    std::optional<QByteArray> mMotivosAntes;
    bool mHabiaMotivos = false;

    std::unique_ptr<Ui::fPresupPost> ui;
    int mSolapaPrevia = 0;
};
