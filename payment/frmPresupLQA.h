#pragma once

#include "Quelob.h"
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
class frmPresupLQA;
}

// "Presupuesto Caratula": the header-level concepts of a general budget and, for each document
// that the declaration-level tariff calculation asks for, whether it is presented and under
// which reference. The general budget fills and empties the lists and gDoc; the dialog writes
// no table. One shared instance; both buttons only hide it, so the lists keep their contents
// for its next opening.
class frmPresupLQA : public QDialog
{
    Q_OBJECT

public:
    // The shared instance, loaded when it is not.
    static frmPresupLQA &Carga();
    static frmPresupLQA *Cargado();
    static void Descarga();
    ~frmPresupLQA() override;

    // Snapshots both lists and shows the dialog modally over pPadre. pOkLQA (the general
    // budget's flag) is False from the opening and True only when the user accepted.
    void InitForm(bool &pOkLQA, QWidget *pPadre = nullptr);

    // One text field per column of the list ("CAMPO1", ...), one record per row.
    static void GuardaLstTemp(const QTreeWidget &pLst, Recordset &pRs);
    // The list again from the records, when there are any; the record set is then closed.
    static void RecuperaLstTemp(QTreeWidget &pLst, Recordset &pRs);

    // The documents to present of the calculation, looked up by document code.
    QuelobListaRef gDoc;
    // Column 2 of the document being edited, while it is out of the list.
    QString gCDocMon;
    Recordset gRsLQA;
    Recordset gRsDVD;

    QTreeWidget *lstLQA = nullptr;
    QTreeWidget *lstDVD = nullptr;
    QLabel *lblDvdDoc = nullptr;
    QLabel *lblDvdDesc = nullptr;
    Entrel *adcPresen = nullptr;
    Entrel *adcRef = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdInsert_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void lstDVD_DblClick();

protected:
    void reject() override;

private:
    frmPresupLQA();

    void Form_Load();
    void adcPresen_CheckValue(bool &reject);
    void adcPresen_ListRequest(EntrelListRequest &request);
    // The calculation's answer ("SI"/"NO") for the document, "" when it has none.
    QString respuestaTarifa(const QString &pCodigo) const;
    bool obligatorio(const QString &pCodigo) const;

    std::unique_ptr<Ui::frmPresupLQA> ui;
    bool *mOkLQA = nullptr;
};
