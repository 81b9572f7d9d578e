#pragma once

#include "ConsGar.h"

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
class frmConGtias;
}

// "Consulta de Garantías": the declarant's guarantees that the central system lists
// (sd_consgar) for a date range, "Disponible:" and optionally one importer. The listed rows are
// kept in the work file CGAR.TMP; a double click shows one in the detail window, whose closing
// hands its number, motive and available total to the gpCGAR_* members, where the caller reads
// them after InitForm. The caller unloads the window.
class frmConGtias : public QDialog
{
    Q_OBJECT

public:
    explicit frmConGtias(QWidget *parent = nullptr);
    ~frmConGtias() override;

    // Set by the caller before InitForm: the importer fixed for the query (empty: any).
    QString gpCuitImp;
    // The filters InitForm was given: PTR ETAGAR and TIPGAR codes; empty, no filter.
    QString gpCGARETA;
    QString gpCGarTip;
    // The tenth field of the importer register for the importer last accepted.
    QString gpCiprgoper;
    // The guarantee last shown in detail: number (empty: none), motive, available total as
    // shown ("1.234,56").
    QString gpCGAR_IGAR;
    QString gpCGAR_CGARMOT;
    QString gpCGAR_TOTALD;

    // Prepares the window and shows it modally until "&Salir".
    void InitForm(const QString &pEtaGar = QString(), const QString &pTipoGar = QString());

    void cmdCons_Click();
    void cmdExit_Click();
    void lstDec_DblClick();
    void lstDec_ColumnClick(int column);

    Entrel *adcDde, *adcHta, *adcCUIT, *adcDisp;
    QLabel *lblNombre, *lblNomImp, *lblNumero;
    QTreeWidget *lstDec;
    QPushButton *cmdCons, *cmdExit;

public Q_SLOTS:
    void reject() override;

private:
    void InitCarteles();
    void adcDde_CheckValue(bool &reject);
    void adcHta_CheckValue(bool &reject);
    void adcDisp_CheckValue(bool &reject);
    void adcDisp_ListRequest(EntrelListRequest &request);
    void adcCUIT_CheckValue(bool &reject);
    void adcCUIT_Validate(bool &cancel);
    void CargaGarantias(const MensajeSrv &pMsg);
    void limpiaLista();

    std::unique_ptr<OrdenCabecera> m_orden;
    std::unique_ptr<Ui::frmConGtias> ui;
};
