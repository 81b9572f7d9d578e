#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Elija la Declaración a pasar.": the local IC05 declarations under preparation; the one
// chosen is re-keyed as IC04.
class frmIC05aIC04 : public QDialog
{
    Q_OBJECT

public:
    explicit frmIC05aIC04(QWidget *parent = nullptr);

    // The list filled, the form shown modally until "&Salir".
    void InitForm();
    void CargaDeclaraciones();
    void lstDeclaraciones_ItemClick(QTreeWidgetItem *pFila);
    void cmdAceptar_Click();
    void cmdSalir_Click();

    bool gAux = false;
    QTreeWidget *lstDeclaraciones;
    QPushButton *cmdAceptar, *cmdSalir;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *m_elegida = nullptr;
};
