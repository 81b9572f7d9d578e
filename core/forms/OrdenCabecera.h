#pragma once

#include <QTreeView>

// Sorting a query's list by its header as the query windows do: one order for the whole
// list, reversed at every sort (UtilFnc::OrdenaListView). A click on a sorted list's header has
// already flipped the header's own indicator and sorted the view by it; that is undone first,
// so that the window alone decides what a click does.
class OrdenCabecera
{
public:
    explicit OrdenCabecera(QTreeView *lista) : m_lista(lista) {}

    // The window's own sort on the 1-based column.
    void ordena(int columna);
    // A header click (0-based section): undoes what the header did, then sorts when the
    // section is not the one left out.
    void clic(int seccion, int seccionQueNoOrdena);

private:
    QTreeView *m_lista;
    int m_seccion = 0;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
};
