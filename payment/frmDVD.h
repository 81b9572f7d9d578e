#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class FrmLMan;
class QLabel;
class QPushButton;
class QTreeWidget;
struct EntrelListRequest;

namespace Ui {
class frmDVD;
}

// The documents presented for the item under manual liquidation: code and reference. The list
// itself is the documents' state; Aceptar checks the documents the tariff asks for (outside
// post-shipment work), Cancelar keeps every change. Created with the manual liquidation
// window and unloaded with it; both buttons only hide it.
class frmDVD : public QDialog
{
    Q_OBJECT

public:
    explicit frmDVD(FrmLMan &pLiquidacion);
    ~frmDVD() override;

    // Sets the states for post-shipment work and shows the dialog modally over pPadre.
    void InitForm(QWidget *pPadre, const QString &pTipoLiq, bool pPost);

    Entrel *AdcCodigo, *adcRefer;
    QTreeWidget *lstDVD;
    QPushButton *cmdInsert, *cmdBaja, *cmdOk, *cmdCancel;

    void cmdInsert_Click();
    void cmdBaja_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lstDVD_DblClick();

protected:
    void reject() override { cmdCancel_Click(); }

private:
    void InitCarteles();
    void Form_Load();
    void AdcCodigo_CheckValue(bool &reject);
    void AdcCodigo_ListRequest(EntrelListRequest &request);

    std::unique_ptr<Ui::frmDVD> ui;
    FrmLMan &m_liq;
    bool m_post = false;
};
