#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class MensajeSrv;
class OrdenCabecera;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmDecOfic;
}

// "Consulta de las declaraciones": the declarations the signed-in declarant officialized in a
// date range, optionally for one importer (sd_consddt), their details, and the interface files
// of one of them. It is also the system's picker of an officialized declaration: a form opens
// it from the button of its declaration field (fixing the end date at the operation date
// when it wants) and reads gDeclaracion when it closes. Nothing is stored; the reply is kept
// in the work file CDDT.TMP until the form is left.
class frmDecOfic : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString gDeclaracion MEMBER gDeclaracion)

public:
    ~frmDecOfic() override;

    // The form's one instance, loaded on first use; Descarga unloads it.
    static frmDecOfic &Carga();
    static frmDecOfic *instance();
    static void Descarga();

    // Both dates back to the operation date (the end date keeps a fixed state 3 set by the
    // opener), no importer, the list empty and disabled, the choice emptied; shown modally
    // over the main window until the user leaves with "&Salir".
    void InitForm();
    void InitCarteles();
    // The query of the fields' range and importer; its failures are shown.
    void CargaConsulta();
    // Fills the list and the work file from the reply rows.
    void CargaLista(const MensajeSrv &pMsg);

    void cmdCons_Click();
    void cmdGenerar_Click();
    void CmdVerSip_Click();
    void cmdExit_Click();

    // The work file of the reply.
    static QString RutaTemporal();

    // The number chosen: the last row picked with a double click or Enter, else the row
    // selected when the user leaves; empty with an empty list.
    QString gDeclaracion;

    Entrel *adcDde = nullptr;
    Entrel *adcHta = nullptr;
    Entrel *adcImp = nullptr;
    QTreeWidget *lstDec = nullptr;
    QLabel *lblNombre = nullptr;
    QLabel *lblNomImp = nullptr;
    QLabel *lblNumero = nullptr;
    QPushButton *cmdCons = nullptr;
    QPushButton *cmdGenerar = nullptr;
    QPushButton *CmdVerSip = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmDecOfic();
    void adcDde_CheckValue(bool &reject);
    void adcHta_CheckValue(bool &reject);
    void adcImp_CheckValue(bool &reject);
    void lstDec_Detalle();
    void vaciaLista();
    void Form_Activate();

    std::unique_ptr<Ui::frmDecOfic> ui;
    std::unique_ptr<OrdenCabecera> m_orden;
};
