#pragma once

#include <QDialog>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;

// The declaration models window: the declarant's models, to generate a declaration from one
// (mode 0) or delete one (mode 2); in mode 1 it is not shown and saves the open declaration as
// a model.
class FDdtModelo : public QDialog
{
    Q_OBJECT

public:
    explicit FDdtModelo(QWidget *parent = nullptr);
    ~FDdtModelo() override;

    // Stores the mode, sets the buttons' captions and hands over to Inicio::AbreModelos.
    void Init(qint16 pModo, QWidget *pFrm);
    void InitGrilla();
    void CargarGrilla();
    // The declaration of that IDDTEXT saved as a model under a name the broker types. False
    // only when the saving failed; a cancelled name is no failure.
    bool fGuardarModelo(const QString &p_iddtext);

    void BOk_Click();
    void BCancel_Click();

    qint16 gpModo = 0;
    QTreeWidget *LVDdt;
    QPushButton *BOk, *BCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fGeneraModelo(const QString &pIddt, const QString &pNombre);
    bool fGeneraDeclaracion(const QString &pNombre);
    bool fBorraModelo(const QString &pNombre);
};

// "Modelos": the name of a new model.
class FrmIngMod : public QDialog
{
    Q_OBJECT

public:
    explicit FrmIngMod(QWidget *parent = nullptr);

    // True when accepted, with the name and the IDDT of the declaration pIddtext.
    bool InitFrm(QString &pNombre, const QString &pIddtext, QString &pIddt);

    void adcName_CheckValue(bool &pReject);
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *LaDesc;
    Entrel *adcName;
    QPushButton *cmdOK, *cmdCancel;

public Q_SLOTS:
    void reject() override;

private:
    bool m_aceptado = false;
    QString m_iddtext;
    QString m_iddt;
};
