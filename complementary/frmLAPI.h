#pragma once

#include <QDialog>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;

// "Conversión de declaración en definitiva": a destination regime and the number of an
// officialized declaration; the declaration is downloaded and converted into a new one of
// that regime, whose identifier is shown. The two menu entries open twins that differ in the
// cancellation lines, the states set afterwards and their boxes.
class frmLAPIBase : public QDialog
{
    Q_OBJECT

public:
    void InitCarteles();

    void adcLAPI_Ista_CheckValue(bool &reject);
    void adcLAPI_Dec_CheckValue(bool &reject);
    void cmdAcept_Click();
    void cmdCancel_Click();

    QGroupBox *Frame1;
    QLabel *lblLAPI_Ista, *lblLAPI_Dec;
    Entrel *adcLAPI_Ista, *adcLAPI_Dec;
    QPushButton *cmdAcept, *cmdCancel;

protected:
    explicit frmLAPIBase(const QString &pCaptionDiseno, QWidget *parent);

    // The twins' differences.
    virtual bool conCancelaciones() const = 0;
    virtual void despuesDeConvertir(const QString &pNuevo) = 0;
    virtual void muestraExito(const QString &pTexto) = 0;
    virtual QString tituloError() const = 0;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// "&Conversión a Nivel Carátula/Item": writes the cancellation lines of the origin.
class frmLAPI : public frmLAPIBase
{
    Q_OBJECT

public:
    explicit frmLAPI(QWidget *parent = nullptr);

protected:
    bool conCancelaciones() const override { return true; }
    void despuesDeConvertir(const QString &) override {}
    void muestraExito(const QString &pTexto) override;
    QString tituloError() const override;
};

// "&Conversión de licencias": no cancellation lines; the new declaration's states are left to
// be validated again.
class frmLAPI2 : public frmLAPIBase
{
    Q_OBJECT

public:
    explicit frmLAPI2(QWidget *parent = nullptr);

protected:
    bool conCancelaciones() const override { return false; }
    void despuesDeConvertir(const QString &pNuevo) override;
    void muestraExito(const QString &pTexto) override;
    QString tituloError() const override;
};
