#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class FPacOri;

namespace Constantes {
// The tab of the certification window whose assignment opens the picker: "1" export documents,
// "2" PAC/ROM lines. Set by the caller before each showing.
extern QString gTipoAsignacion;
} // namespace Constantes
class QPushButton;
class QTreeWidget;

namespace Ui {
class FPacOriBus;
}

// "Seleccionar un item a asignar": the items of the open declaration that may take the rows of
// the calling tab of the certification window (Constantes::gTipoAsignacion "1" export
// documents, "2" PAC/ROM lines). "Aceptar" writes the chosen item, four digits, into that
// tab's item field (AcNartext or AcNartextPac); "Salir" and the close box write nothing.
class FPacOriBus : public QDialog
{
    Q_OBJECT

public:
    explicit FPacOriBus(FPacOri *pacOri);
    ~FPacOriBus() override;

    void Form_Load();
    void cmdAceptar_Click();
    void cmdSalir_Click();

    QTreeWidget *lstDatos;
    QPushButton *cmdAceptar, *cmdSalir;

private:
    FPacOri *m_pacOri;
    std::unique_ptr<Ui::FPacOriBus> ui;
};
