#pragma once

#include "Decimal.h"

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class OrdenCabecera;
class MensajeSrv;
class QLabel;
class QPushButton;
class QTreeWidget;
struct EntrelListRequest;

namespace Ui {
class frmSubCuenta;
}

// "Consulta de la Sub Cuenta": the deposits credited to an importer's sub-accounts in a range
// of crediting dates (sd_ccm), with their pending balances. A double click chooses a deposit
// for the caller, who reads the result members after InitForm and then unloads the window.
class frmSubCuenta : public QDialog
{
    Q_OBJECT

public:
    explicit frmSubCuenta(QWidget *parent = nullptr);
    ~frmSubCuenta() override;

    // Set by the caller: the importer whose sub-accounts are queried, and its name.
    QString gpCuitImp;
    QString gpDescImp;
    // The deposit chosen: empty texts and a zero balance when none was.
    QString gpYear;
    QString gpSubCta;
    QString gpMedioDep;
    QString gpNroDep;
    Decimal gpSaldo;
    bool gpAduanaLocal = false;

    // "MENU" lets the user type the importer, any other origin fixes it to gpCuitImp; a
    // sub-account type fixes that field; the window is shown over pForm (the main window when
    // none); pAduanaLocal lets the user choose the signed-in office beside the central one.
    void InitForm(const QString &p_Origen_LLamada, const QString &p_TipoSubCuenta,
                  QWidget *pForm, bool pAduanaLocal);

    void cmdCons_Click();
    void cmdExit_Click();
    void lstResp_DblClick();
    void lstResp_ColumnClick(int column);

    Entrel *AdcAduReg, *adcImport, *adcTipCta, *adcSalPen, *adcDde, *adcHta;
    QLabel *lblNomImp, *lblCuitDesp, *lblDescDesp, *lblCartel, *lblTotal;
    QTreeWidget *lstResp;
    QPushButton *cmdCons, *cmdExit;

public Q_SLOTS:
    void reject() override;

private:
    void InitCarteles();
    void LlenaLstResp(const MensajeSrv &pMsg);
    void limpiaLista();
    void AdcAduReg_ListRequest(EntrelListRequest &request);
    void AdcAduReg_CheckValue(bool &reject);
    void adcTipCta_CheckValue(bool &reject);
    void adcSalPen_CheckValue(bool &reject);
    void adcDde_CheckValue(bool &reject);
    void adcHta_CheckValue(bool &reject);
    void adcImport_CheckValue(bool &reject);

    std::unique_ptr<OrdenCabecera> m_orden;
    std::unique_ptr<Ui::frmSubCuenta> ui;
};
