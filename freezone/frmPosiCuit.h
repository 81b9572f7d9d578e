#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Lista de Items": the picker of one goods item among several. It lives across uses: its
// buttons hide it, the caller clears and fills it before each use and reads the choice after.
class frmPosiCuit : public QDialog
{
    Q_OBJECT

public:
    // The picker's one instance, loaded on first use.
    static frmPosiCuit &Carga();
    static void Descarga();
    ~frmPosiCuit() override;

    void InitCarteles();
    void BConzfAceptar_Click();
    void BConzSalir_Click();

    // The row the user took; null when none.
    QTreeWidgetItem *filaElegida() const { return m_elegida; }

    QGroupBox *fraSFgeneral;
    QTreeWidget *LVItem;
    QLabel *LAitemdesc;
    QPushButton *BConzfAceptar, *BConzSalir;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    frmPosiCuit();
    void toma(QTreeWidgetItem *fila);

    QTreeWidgetItem *m_elegida = nullptr;
};
