#pragma once

#include <QDialog>

class Entrel;
class MensajeSrv;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Consulta Reserva de Cupos": the quota reservations the central system holds for a tariff
// position and an importer or exporter (sd_conscupres). Nothing is stored.
class frmConsResCupos : public QDialog
{
    Q_OBJECT

public:
    explicit frmConsResCupos(QWidget *parent = nullptr);
    ~frmConsResCupos() override;

    // The list emptied, the declarant's name shown; modal until "&Salir".
    void InitForm();
    void CargarReservas(const MensajeSrv &pMsg);

    void AcIespnce_ButtonClick();
    void AcNddtimmioe_CheckValue(bool &pReject);
    void AcNddtimmioe_Validate(bool &pCancel);
    void cmdCons_Click();
    void cmdExit_Click();

    QLabel *lblNombre, *LaLddtnomioeDesc;
    Entrel *AcIespnce, *AcNddtimmioe;
    QTreeWidget *lstRes;
    QPushButton *cmdCons, *cmdExit;

public Q_SLOTS:
    void reject() override;
};
