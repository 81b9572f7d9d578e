#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmImpArchivo;
}

// "Impresiones": the print files a print run stored in the folder of the setting "ZelOut"
// instead of printing, as registered in IMP_FILE; each can be printed again, copied elsewhere
// or deleted with its register rows. Creating the window loads the list.
class frmImpArchivo : public QDialog
{
    Q_OBJECT

public:
    explicit frmImpArchivo(QWidget *parent = nullptr);
    ~frmImpArchivo() override;

    // Columns of lstArchivos: the name shown, then the register row's other values hidden.
    enum Columna { ColNombre, ColIddt, ColDescri, ColTipo, ColPath };

    QTreeWidget *lstArchivos;
    QPushButton *cmdGrabar;
    QPushButton *cmdImprimir;
    QPushButton *cmdBorrar;
    QPushButton *cmdSalir;

    void Form_Load();
    void lstArchivos_ItemClick();
    void cmdImprimir_Click();
    void cmdGrabar_Click();
    void cmdBorrar_Click();
    void cmdSalir_Click();

private:
    void habilitaBotones();
    QTreeWidgetItem *lineaElegida() const;
    // The line's file in its folder; raises for a name that would leave the folder.
    QString archivoDe(const QTreeWidgetItem &linea) const;
    void borra(QTreeWidgetItem *linea, const QStringList &tipos, bool todosLosArchivos);
    void ajustaColumnas();

    std::unique_ptr<Ui::frmImpArchivo> ui;
    // The folder of the print files; empty when the setting names none.
    QString m_carpeta;
    // The names of the print files present in the folder that the register names.
    QStringList m_archivos;
};
