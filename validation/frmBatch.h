#pragma once

#include "BatchFncTotal.h"
#include "Recordset.h"
#include "Tarvel.h"

#include <QDialog>

#include <memory>

class CAraCall;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Validación Total de Items": the window of the open declaration's total validation run. It
// starts the run, shows its progress, takes the cancel request and answers the calculation
// object's events with the item's inputs from the local tables.
class frmBatch : public QDialog, public BatchFnc::VentanaValidacion
{
    Q_OBJECT

public:
    explicit frmBatch(QWidget *parent = nullptr);
    ~frmBatch() override;

    // The window for the declaration (its IDDT), modal; returns when it has closed. Warns
    // (9094) when the subregime needs gross-income data that is not valid.
    void InitForm(const QString &pIdentificador);
    void InitCarteles();

    // Text and increment of a step of the run.
    void Progreso(const QString &pCartel, int pInc) override;

    // The window's members, as the run and the documents stage reach them.
    Recordset gRsDocs;
    qint16 gNartDoc = 0;
    QString gDocMon;
    QString gIdRed;
    bool gCancel = false;
    std::unique_ptr<CAraCall> gAraCall;

    QGroupBox *fraDeclara;
    QLabel *lblDeclara;
    QLabel *lblProgres;
    QProgressBar *barra;
    QPushButton *cmdCancel;
    QPushButton *cmdValidar;
    QPushButton *cmdSalir;
    QGroupBox *fraDocs;
    Tarvel AraPresup;

    // What the run uses of the window.
    CAraCall &NuevoAraCall() override;
    CAraCall *AraCall() override { return gAraCall.get(); }
    Tarvel &ControlArancel() override { return AraPresup; }
    qint32 Handle() const override;
    QString IdRed() const override { return gIdRed; }
    bool Cancelado() const override { return gCancel; }
    int BarraMaximo() const override;
    void BarraAlMinimo() override;
    void MuestraProgreso(bool pVisible) override;
    void TituloDeclaracion(const QString &pTitulo) override;
    void MuestraErrores() override;
    void Cierra() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdValidar_Click();
    void cmdCancel_Click();
    void cmdSalir_Click();
    void gAraCall_Progress(QString &pCaption, int &pPorcent);
    void conectaEventos(CAraCall &pAra);
    void Form_Unload();

    bool m_cerrando = false;
};
