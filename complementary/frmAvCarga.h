#pragma once

#include <QDialog>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;

// "Aviso de Carga": a load notice of an officialized declaration given to the central
// system: the declaration checked with "sd_acar", the place, day and time of loading sent
// with "sd_avc", whose notice identifier is shown. Nothing is stored locally.
class frmAvCarga : public QDialog
{
    Q_OBJECT

public:
    explicit frmAvCarga(QWidget *parent = nullptr);

    void Form_Load();
    void adcIddt_ButtonClick();
    void adcIddt_CheckValue(bool &reject);
    void adFecha_CheckValue(bool &reject);
    void AdHora_CheckValue(bool &reject);
    void BOk_Click();
    void BCancel_Click();
    // "sd_acar": True when the declaration may be given a notice; the labels then show it.
    bool VerificaDeclaracion(const QString &pDeclaracion);
    // "sd_avc": True when the notice was created and its identifier shown.
    bool GeneraAviso();

    QString gpRamo;
    QString gpCDdtCirvis;

    QGroupBox *Fmani, *Frame1, *Frame2;
    QLabel *LaDespIden, *LaDespDesc, *LaFoFi, *LaImpoIden, *LAimpodesc, *LaDepoIden, *LAdepodesc;
    Entrel *adcIddt, *AdCalle, *AdNroPta, *AdLocalidad, *AdTelefono, *adFecha, *AdHora, *AdObvs;
    QPushButton *BOk, *BCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void obligatorio(Entrel *pCampo, bool &reject);
};
