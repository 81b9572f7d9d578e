#pragma once

#include <QDialog>

class Entrel;
struct EntrelListRequest;
class QLabel;
class QPushButton;
class QTreeWidget;

// The item budget window: the settlement's concepts (lstHead), the documents to present
// (lstBody, see BatchFncDocumentos.h for its cells) and the way to the benefits. The item form
// fills the lists, sets PresupValido and calls InitForm; once the window is hidden it reads
// Cancel and the document rows. One default instance, released by Form_Unload.
class frmPresup : public QDialog
{
    Q_OBJECT

public:
    static frmPresup &Default();
    static frmPresup *Cargada();

    explicit frmPresup(QWidget *parent = nullptr);
    ~frmPresup() override;

    bool Cancel = false;
    // False: a fresh budget whose documents are answered here and checked on accepting;
    // True: an accepted or stored budget, shown only.
    bool PresupValido = false;
    QString gDocMon; // moment label of the document being edited

    // Shows the window modally over the item form; returns once it is hidden.
    void InitForm();
    void InitCarteles();
    // Unloads the benefits window too; the next use creates both anew.
    void Form_Unload();

    void lstBody_DblClick();
    void adcPresen_ListRequest(EntrelListRequest &request);
    void adcPresen_CheckValue(bool &reject);
    void adcPresen_LostFocus();
    void cmdInsert_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBenef_Click();

    QTreeWidget *lstHead, *lstBody;
    QLabel *lblDoc, *lblDesc, *lblPres, *lblRef, *lblTXTDoc, *lblTXTDesc;
    Entrel *adcPresen, *adcRef;
    QPushButton *cmdBenef, *cmdInsert, *cmdOk, *cmdCancel;

public Q_SLOTS:
    // Escape answers as "&Cancelar".
    void reject() override;

private:
    void ajustaFilaDocumento();

    QString gDocObl; // the tariff control's answer for the document being edited
    bool m_propioDefault = false;
};

// The benefits of the budgeted item, read only. The item form fills lstBenef.
class frmBenef : public QDialog
{
    Q_OBJECT

public:
    static frmBenef &Default();
    static frmBenef *Cargada();

    explicit frmBenef(QWidget *parent = nullptr);
    ~frmBenef() override;

    void InitForm();
    void InitCarteles();
    void cmdOK_Click();
    void Form_Unload();

    QTreeWidget *lstBenef;
    QPushButton *cmdOk;

public Q_SLOTS:
    void reject() override;

private:
    bool m_propioDefault = false;
};
