#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class FrmLMan;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace Ui {
class frmBNF;
}

// The benefits of the item under manual liquidation: concept, percentage, base and amount to
// collect. Its list is the working copy; Aceptar writes it into the manual liquidation's
// benefits, Cancelar rebuilds it from them. Created with the manual liquidation window and
// unloaded with it; Aceptar and Cancelar only hide it.
class frmBNF : public QDialog
{
    Q_OBJECT

public:
    explicit frmBNF(FrmLMan &pLiquidacion);
    ~frmBNF() override;

    // Sets the states for the kind and post-shipment work and shows the dialog modally over
    // pPadre; returns when it is hidden.
    void InitForm(QWidget *pPadre, const QString &pTipoLiq, bool pPost);

    QLabel *lblDesc;
    Entrel *AdcConcepto, *adcCoefic, *adcBase;
    QTreeWidget *lstBNF;
    QPushButton *cmdInsert, *cmdBaja, *cmdOk, *cmdCancel;

    void cmdInsert_Click();
    void cmdBaja_Click();
    void CmdOk_Click();
    void cmdCancel_Click();
    void lstBNF_DblClick();

protected:
    void reject() override { cmdCancel_Click(); }

private:
    void InitCarteles();
    void Form_Load();
    void AdcConcepto_CheckValue(bool &reject);
    void adcCoefic_KeyPressed(qint16 &keyCode);
    void adcCoefic_CheckValue(bool &reject);
    void adcBase_CheckValue(bool &reject);
    void limpiaCampos();

    std::unique_ptr<Ui::frmBNF> ui;
    FrmLMan &m_liq;
    QString m_tipoLiq;
};
