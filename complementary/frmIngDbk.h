#pragma once

#include <QDialog>

#include <array>

class Entrel;
class QLabel;
class QPushButton;

// "Ingreso Ventaja Draw - Back": a drawback benefit recorded for an officialized declaration
// directly with the central system ("sd_ingdbk": "VAL" checks the declaration and shows its
// importer and state, "INS" inserts the benefit). Nothing is kept locally.
class frmIngDbk : public QDialog
{
    Q_OBJECT

public:
    explicit frmIngDbk(QWidget *parent = nullptr);

    // Shows the form modally; returns when it is hidden.
    void InitForm();

    void AdcDec_Changed();
    void AdcDec_ButtonClick();
    void AdcDec_CheckValue(bool &reject);
    void cmdAceptar_Click();
    void cmdSalir_Click();

    QLabel *lblDec, *Label5, *Label1, *Label2;
    Entrel *AdcDec;
    std::array<QLabel *, 4> lblDatos;
    QPushButton *cmdAceptar, *cmdSalir;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
