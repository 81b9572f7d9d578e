#pragma once

#include "Recordset.h"

#include <QDialog>
#include <QString>

#include <memory>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;
struct EntrelListRequest;

namespace Ui {
class FConCtc;
}

// The declarant's certificates of type and classification ("Consulta certificados de
// tipificacion y clasificacion declarante"), by identifier, importer/exporter CUIT and state
// (sd_conctc), one row per certificate version; a double click shows one version in detail.
// Also the picker of the certificate fields: Enter on a row takes its identifier into gpIctc
// and closes the form; "&Salir" (Esc) leaves gpIctc empty. The opener unloads it.
class FConCtc : public QDialog
{
    Q_OBJECT

public:
    explicit FConCtc(QWidget *parent = nullptr);
    ~FConCtc() override;

    // The certificate picked for the calling field; empty when none was.
    QString gpIctc;

    // Clears the form, keeping the identifier the opener put in AcIctc, and shows it modally
    // until the user leaves.
    void InitForm();

    void cmdCons_Click();
    void LVIns_DblClick();
    void cmdExit_Click();

    Entrel *AcIctc, *AcCuit, *AcEstado;
    QLabel *LaDescCuit;
    QTreeWidget *LVIns;
    QPushButton *cmdCons, *cmdExit;

    // The record sets of the last query.
    Recordset m_rsCtc;
    Recordset m_rsIns;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AcCuit_Validate(bool &cancel);
    void AcCuit_CheckValue(bool &reject);
    void AcEstado_ListRequest(EntrelListRequest &request);
    void LVIns_Elige();

    std::unique_ptr<Ui::FConCtc> ui;
};
