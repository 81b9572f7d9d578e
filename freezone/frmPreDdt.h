#pragma once

#include "ZonaFrancaVentanas.h"

#include <QDialog>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Zona Franca (Presentación)": a free-zone declaration asked with sd_infpre (its importer,
// state, items and documents) and presented with sd_actpre. Nothing is stored locally.
class frmPreDdt : public QDialog, public ZonaFranca::FilasDeclaracion
{
    Q_OBJECT

public:
    explicit frmPreDdt(QWidget *parent = nullptr);
    ~frmPreDdt() override;

    void InitCarteles();
    void BPrezfAceptar_Click();
    void BPrezfPresentar_Click();
    void BPrezfRecomenzar_Click();
    void BPrezfSalir_Click();

    QGroupBox *SFgeneral, *SFdespacho, *SFpaginas;
    QLabel *LANumDec, *LAestado, *LAestadodesc;
    Entrel *adECdec;
    QTabWidget *STpaginas;
    QTreeWidget *LVItem, *LVDoc;
    QPushButton *BPrezfAceptar, *BPrezfRecomenzar, *BPrezfPresentar, *BPrezfSalir;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();
    bool CargaDeclaracion(const QString &pNumero);
    bool PresentaDeclaracion(const QString &pNumero, const QString &pReferencia);
    void CargaLineasDocumentos(qint16 &pFila, class MensajeSrv &pMsg);
};
