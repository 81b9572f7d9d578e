#pragma once

#include "Dialogs.h"

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class MensajeSrv;
class QLabel;
class QPushButton;
class Reloj;
class frmDeposito;
struct EntrelListRequest;

namespace Ui {
class frmConstitGtias;
}

// "Constitución de Garantías": constitutes a cash guarantee of an importer or exporter at the
// central system (gpOper 0), changes (1) or deletes (2) one, with the bank deposits that back
// it, entered in the deposits dialog. A change or deletion first reads the guarantee (sd_gar2);
// Accept sends the operation (sd_cge) and shows the number the central system gives.
class frmConstitGtias : public QDialog
{
    Q_OBJECT

public:
    explicit frmConstitGtias(QWidget *parent = nullptr);
    ~frmConstitGtias() override;

    // Set by the main window before InitForm: 0 insert, 1 modify, 2 delete.
    qint32 gpOper = 0;
    // The guarantee type; and what the read of an existing guarantee gives and the request
    // sends back unchanged.
    QString gpCGarTip;
    QString gpCGarExe;
    qint32 gpNGarSeq = 0;
    QString gpCGarCle;
    // The guarantee's yes/no flag (TABON): yes, it cannot be changed or deleted.
    QString gpCGarTrf;
    // False only while a guarantee read from the central system is being loaded: a validated
    // importer then keeps the deposits just read.
    bool gpMod = false;

    // Prepares the window for gpOper and shows it modally until it is accepted or cancelled.
    void InitForm();
    void SetIngreso();
    void SetModif();
    void SetBaja();

    // The deposits add up to the guarantee amount (message 7019 otherwise).
    bool VerifDepositos();
    // Sends the constitution, change or deletion; pBgarblo is the TABON code of the deletion
    // flag. True when the central system accepted it.
    bool ExecCGE(const QString &pBgarblo);
    // The name of the operation done: "Ingresada", "Modificada", "Eliminada".
    QString DescOper() const;
    // What to check when the central system's answer to the operation was lost.
    QString ConsejoSinRespuesta() const;

    void cmdDep_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void adcID_ButtonClick();

    // The deposits dialog, loaded on first use and kept until this form goes.
    frmDeposito &Deposito();

    Entrel *adcID, *adcImpExp, *adcClase, *adcMotivo, *adcMoneda, *adcImporte;
    QLabel *lblImpExp, *lblCodCateg, *lblDesCateg, *lblCuitDesp, *lblDesDesp, *lblFecCrea,
        *lblCodEstado, *lblEstado, *lblFecEstado, *lblClase, *lblMotivo, *lblMoneda;
    QPushButton *cmdDep, *cmdOk, *cmdCancel;

public Q_SLOTS:
    void reject() override;

private:
    void InitCarteles();
    void InitControles();
    void adcID_CheckValue(bool &reject);
    void adcImpExp_CheckValue(bool &reject);
    void adcClase_ListRequest(EntrelListRequest &request);
    void adcClase_Validate(bool &cancel);
    void adcClase_CheckValue(bool &reject);
    void adcMotivo_ListRequest(EntrelListRequest &request);
    void adcMotivo_Validate(bool &cancel);
    void adcMotivo_CheckValue(bool &reject);
    void adcMoneda_ListRequest(EntrelListRequest &request);
    void adcMoneda_CheckValue(bool &reject);
    void adcImporte_CheckValue(bool &reject);
    // Loads the guarantee of a sd_gar2 reply; false when it is refused.
    bool CargaGarantia(const MensajeSrv &pMsg, Reloj &reloj);
    // The warning of a guarantee in the local currency.
    void avisoPesos(Dialogs::Icon icono);

    std::unique_ptr<frmDeposito> m_deposito;
    std::unique_ptr<Ui::frmConstitGtias> ui;
};
