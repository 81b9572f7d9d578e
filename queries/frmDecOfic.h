#pragma once

#include <QDialog>
#include <QString>

class Entrel;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The officialized declarations of the signed-in declarant ("Consulta de las declaraciones"),
// here in its use as a picker: the forms that need the number of an officialized declaration
// open it from the button of their field and read gDeclaracion when it closes. The query of
// the central system that fills its list comes with the on-line queries.
class frmDecOfic : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString gDeclaracion MEMBER gDeclaracion)

public:
    ~frmDecOfic() override;

    // The form's one instance, loaded on first use; Descarga unloads it.
    static frmDecOfic &Carga();
    static frmDecOfic *instance();
    static void Descarga();

    // Both dates back to the operation date (the end date keeps a fixed state 3 set by the
    // opener), the count and the choice emptied; shown modally over the main window until
    // the user leaves with "&Salir".
    void InitForm();
    void InitCarteles();

    // The number chosen: the last row picked with a double click or Enter, else the row
    // selected when the user leaves; empty with an empty list.
    QString gDeclaracion;

    Entrel *adcDde = nullptr;
    Entrel *adcHta = nullptr;
    QTreeWidget *lstDec = nullptr;
    QLabel *lblNombre = nullptr;
    QLabel *lblNumero = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    void reject() override;

private:
    frmDecOfic();
    void lstDec_Elige(QTreeWidgetItem *fila);
    void cmdExit_Click();

    bool m_elegida = false;
};
