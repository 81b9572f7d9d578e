#pragma once

#include <QDialog>
#include <QStringList>

class Entrel;
struct EntrelListRequest;
class MensajeSrv;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Consulta de Cupos": the quotas of a trade agreement the central system holds, with their
// balances per tariff position (sd_consacuerdos, sd_conscupos). Nothing is stored.
class frmConCupos : public QDialog
{
    Q_OBJECT

public:
    explicit frmConCupos(QWidget *parent = nullptr);
    ~frmConCupos() override;

    // The lists emptied, the declarant's name shown; modal until "&Salir".
    void InitForm();

    void CargaAcuerdos(Entrel &pADC);
    void CargarCupos(const MensajeSrv &pMsg);
    void CargarSaldos();

    void cmdCons_Click();
    void cmdExit_Click();
    void lstCupos_ItemClick(QTreeWidgetItem *pFila);

    QLabel *lblNombre;
    Entrel *adcCodAcuerdo, *adcCodCupo, *adcVigente;
    QTreeWidget *lstCupos, *lstSaldos;
    QPushButton *cmdCons, *cmdExit;

public Q_SLOTS:
    void reject() override;

private:
    void adcCodAcuerdo_ListRequest(EntrelListRequest &pLista);
    void adcVigente_ListRequest(EntrelListRequest &pLista);

    // Balance keys ("quota|position") and balances, entry k of one with entry k of the other.
    QStringList m_claves;
    QStringList m_saldos;
};
