#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct EntrelListRequest;

namespace Ui {
class frmCtc;
}

// "Certificado de tipificación y clasificación": a certificate of a final product with its
// input lines, entered (mode 0) under a new provisional number, changed (1) or deleted (2),
// stored in KETI and KIIM until "Registrar" sends it to the central system (sd_regctc).
class frmCtc : public QDialog
{
    Q_OBJECT

public:
    explicit frmCtc(QWidget *parent = nullptr);
    ~frmCtc() override;

    // 0 insert, 1 modify, 2 delete.
    int gModo = 0;

    // Prepares the form for the mode and shows it modally; returns when it closes.
    void InitForm(int pModo);

    void GenNroCtc();
    bool GraboCtc();
    bool ValidaInsumos();
    bool CallSdRegCtc(QString &pIctc);
    bool CallSaCons(const QString &pClave);

    void BOk_Click();
    void BReg_Click();
    void BIns_Click();
    void BDel_Click();
    void LVIns_DblClick();
    void BSalir_Click();

    Entrel *AcKieti, *AcCuit, *AcIespnce, *AcKcetiunivta, *AcKQetiunivta, *AcClaseCert,
        *AcDocInicio, *AcDictamen;
    Entrel *AcKciimncm, *AcKciimumm, *AcKQiimumm, *AcKniimmerma, *AcKniimresid;
    QLabel *LaDescCuit;
    QFrame *Frame1, *FKiim;
    QTreeWidget *LVIns;
    QPushButton *BIns, *BDel, *BReg, *BOk, *BSalir;

public Q_SLOTS:
    void reject() override;

private:
    void ConfiguraControles();
    void HabilitaInsumos();
    bool InsumoDuplicado(const QString &pPosicion, const QString &pUnidad) const;
    void LimpiaInsumo();
    void habilitaRegistrar();

    void AcKieti_ListRequest(EntrelListRequest &request);
    void AcKieti_CheckValue(bool &reject);
    void AcCuit_CheckValue(bool &reject);
    void posicion_CheckValue(Entrel *campo, bool &reject);
    void posicion_ButtonClick(Entrel *campo);
    void unidad_ListRequest(Entrel *campo, EntrelListRequest &request);
    void unidad_CheckValue(Entrel *campo, bool &reject);
    void cantidad_CheckValue(Entrel *campo, bool &reject);
    void AcClaseCert_ListRequest(EntrelListRequest &request);
    void cabecera_Validate(Entrel *campo, bool &cancel);

    // A registration whose answer was lost: the central system may hold the certificate, so
    // this window registers it no more.
    bool m_registroIncierto = false;
    std::unique_ptr<Ui::frmCtc> ui;
};
