#pragma once

#include "BatchFncTotal.h"
#include "Recordset.h"
#include "Tarvel.h"

#include <QDialog>

#include <exception>
#include <memory>

class CAraCall;
class Entrel;
class EntrelListRequest;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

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

    // The documents stage: the documents of one item of the documents file at a time, one
    // of them taken out of the list into the edit area to be answered.
    QString gRtaAra;
    QLabel *lblDoc;
    QLabel *lblTXTDoc;
    QLabel *lblDesc;
    QLabel *lblTXTDesc;
    QLabel *lblPres;
    QLabel *lblRef;
    Entrel *adcPresen;
    Entrel *adcRef;
    QTreeWidget *lstBody;
    QPushButton *cmdAnt;
    QPushButton *cmdSig;
    QPushButton *cmdOK;
    QPushButton *cmdInsert;

    // The previous ("<") or next (">") item of the file; the same item at either end.
    void MueveBatch(const QString &pOper);
    // "NART = " and the item to show.
    QString Filtro(const QString &pOper);
    // The edited document's answer into the file.
    void UpdDoc();
    // Every document of the file answered; else a box naming the item and False.
    bool VerificaDocs();
    // The file's answers as the items' DVD rows, all of them or none.
    void GrabaDocs();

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
    // The documents stage's list of the log: owned by nobody, it leaves the window open for
    // the totals check that follows it.
    virtual void MuestraErroresDocumentos();
    bool MuestraDocumentos() override;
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

    void construyeDocumentos();
    void ajustaAFuente();
    void tituloDocumentos(const QString &pNartext);
    void lstBody_DblClick();
    void adcPresen_ListRequest(EntrelListRequest &pRequest);
    void adcPresen_CheckValue(bool &pReject);
    void adcPresen_LostFocus();
    void cmdAnt_Click();
    void cmdSig_Click();
    void cmdInsert_Click();
    void cmdOK_Click();
    void muestraError(const std::exception &e);

    bool m_cerrando = false;
};
