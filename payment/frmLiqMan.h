#pragma once

#include <QDialog>
#include <QString>

class Entrel;
class MensajeSrv;
class QLabel;
class QListWidget;
class QPushButton;

// "Liquidación Manual": the broker types (or picks) an officialized declaration, chooses one
// of its settlements pending at the signed-in office, and the settlement is brought into LIQ
// and LIT for the general budget to pay or guarantee it.
class frmLiqMan : public QDialog
{
    Q_OBJECT

public:
    ~frmLiqMan() override;

    // The form's one instance, loaded on first use; Descarga unloads it.
    static frmLiqMan &Carga();
    static frmLiqMan *instance();
    static void Descarga();

    // Starts afresh (nothing typed, no list) and shows the form modally over the main window.
    void InitForm();
    void InitCarteles();
    // Lists the settlements of a mode "1" reply that belong to the signed-in office.
    void CargaLiq(const MensajeSrv &pMsg);

    // True when the user left with Cancelar.
    bool gCancel = false;
    // After a settlement was brought in: the CUIT of its importer or exporter, and the number
    // its rows are stored under in LIQ and LIT (not the declaration's number, which becomes
    // the open declaration).
    QString gCuitImpExp;
    QString gIliq;

    QLabel *lblIDDT = nullptr;
    Entrel *adcIddt = nullptr;
    QLabel *lblLiqAPag = nullptr;
    QListWidget *lstLiq = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;

private:
    frmLiqMan();
    void adcIddt_CheckValue(bool &reject);
    void adcIddt_ButtonClick();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The steps of OK that may refuse the settlement; false leaves the form open.
    bool cargaLiquidacion(const QString &numero);
};
