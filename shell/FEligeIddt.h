#pragma once

#include <QDialog>

class ListaDdt;
class QPushButton;
class QTreeView;

// The declaration picker: the signed-in broker's declarations at the signed-in office, one to
// open for modification (mode 1) or up to 20 to delete (mode 2). Created on first use and then
// only hidden, so that the list's sort order holds while the program runs.
class FEligeIddt : public QDialog
{
    Q_OBJECT

public:
    ~FEligeIddt() override;

    // The picker, created on first use over the main window.
    static FEligeIddt &Carga();
    static FEligeIddt *instance();

    // Fills the list for gModo (set it first) and shows the window modally over the main
    // window; returns once it is hidden.
    void InitForm();

    void BOk_Click();
    void BCancel_Click();

    // 0 declarations to record, 1 to modify, 2 to delete. Set by the menu commands; read by
    // the header form when it is cancelled.
    static inline qint32 gModo = 0;

    QTreeView *LVDdt;
    QPushButton *BOk;
    QPushButton *BCancel;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The hourglass while the picker works.
    class Espera;

    FEligeIddt();

    void FormateaLista();
    void CargaDeclaraciones();
    void LVDdt_ColumnClick(int section);
    // The selected rows, top to bottom.
    QList<int> seleccionadas() const;
    void aceptaModificacion(int fila, Espera &espera);
    void aceptaSupresion(const QList<int> &filas, Espera &espera);
    // A refused declaration: nothing is open, the menus are those of the connection.
    void liberaEleccion();

    ListaDdt *m_lista;
    // The sort the list had before Qt's own handling of a header click.
    int m_columnaOrden = 0;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
};
