#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace Ui {
class frmConTerOrg;
}

// "Consulta solicitudes de intervención previa": for one declaration, the request for prior
// intervention another agency holds on it (agency, state, level, officialization date), the
// agency's comments and the balances per item, as the central system answers sd_consip.
// Nothing is stored. Opened empty from the menu it serves any number of queries; through
// CallTerOrgFrm it shows the one declaration it was given.
class frmConTerOrg : public QDialog
{
    Q_OBJECT

public:
    explicit frmConTerOrg(QWidget *parent = nullptr);
    ~frmConTerOrg() override;

    // Shows the form modally, empty, for any declaration the user types.
    void InitForm();

    // The query of pIddt at once, then the form modally over pForm: the declaration cannot be
    // changed and "&Consultar" stays disabled.
    static void CallTerOrgFrm(QString &pIddt, QWidget *pForm);

    void BOk_Click();
    void LVCor_DblClick();
    void BCancel_Click();

    Entrel *AcIddtext;
    QPushButton *BOk, *BCancel;
    QLabel *lblCodOrg, *lblOrgDesc, *lblEstado, *lblNivel, *lblFecOfic;
    QTreeWidget *LVCor, *LVItem;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitCarteles();
    void vacia();

    std::unique_ptr<Ui::frmConTerOrg> ui;
};
