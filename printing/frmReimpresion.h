#pragma once

#include <QDialog>

#include <memory>

class Entrel;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Ui {
class frmReimpresion;
}

// "Reimpresión de Declaraciones": the broker types (or picks) the official number of a
// declaration; it is downloaded afresh from the central system, printed as a reprint and
// deleted again. What was local before under that number is never deleted by the reprint.
class frmReimpresion : public QDialog
{
    Q_OBJECT

public:
    ~frmReimpresion() override;

    // The form's one instance, loaded on first use; Descarga unloads it.
    static frmReimpresion &Carga();
    static frmReimpresion *instance();
    static void Descarga();

    // Empties the field, makes it mandatory and shows the dialog modally over the main window
    // until it is hidden.
    void InitForm();
    void InitCarteles();

    QGroupBox *Frame1 = nullptr;
    QLabel *lblID = nullptr;
    Entrel *adcID = nullptr;
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Downloads, prints and deletes the declaration of the field.
    void cmdAceptar_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmReimpresion();

    void adcID_ButtonClick();
    void adcID_KeyPressed(qint16 &keyCode);
    void adcID_CheckValue(bool &reject);
    void adcID_Validate(bool &cancel);

    std::unique_ptr<Ui::frmReimpresion> ui;
};
