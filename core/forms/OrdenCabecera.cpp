// Sorting a query's list by its header.
#include "OrdenCabecera.h"

#include "UtilFncWindows.h"

#include <QHeaderView>
#include <QSignalBlocker>

void OrdenCabecera::ordena(int columna)
{
    UtilFnc::OrdenaListView(m_lista, qint16(columna));
    // Read back after the sort, these two are the state that clic restores once the header has
    // changed its indicator.
    m_seccion = m_lista->header()->sortIndicatorSection();
    m_orden = m_lista->header()->sortIndicatorOrder();
}

void OrdenCabecera::clic(int seccion, int seccionQueNoOrdena)
{
    if (m_lista->isSortingEnabled()) {
        QHeaderView *cabecera = m_lista->header();
        {
            // Blocked, the header cannot make the view sort on this restoring step; sortByColumn
            // below does it once.
            const QSignalBlocker bloqueo(cabecera);
            cabecera->setSortIndicator(m_seccion, m_orden);
        }
        m_lista->sortByColumn(m_seccion, m_orden);
    }
    // Section 0 is column 1 for ordena.
    if (seccion != seccionQueNoOrdena)
        ordena(seccion + 1);
}
