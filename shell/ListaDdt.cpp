/*
 * Serves a list of declarations to a Qt view as a flat table whose rows can be replaced, removed
 * and sorted in place. Display and sorting both read a row through celda, so the order follows the
 * text shown. Each change to the rows is wrapped in the model's begin and end calls or layout
 * signals, which keeps attached views and their indexes in step.
 */
#include "ListaDdt.h"

#include <algorithm>
#include <numeric>

void ListaDdt::carga(QList<EligeIddtDb::Declaracion> &&filas)
{
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

void ListaDdt::setTitulos(const QStringList &titulos)
{
    m_titulos = titulos;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, Columnas - 1);
}

void ListaDdt::quita(int fila)
{
    // The range is inclusive, so one row has equal ends. fila must be an existing row; it is not
    // checked here.
    beginRemoveRows({}, fila, fila);
    m_filas.removeAt(fila);
    endRemoveRows();
}

int ListaDdt::rowCount(const QModelIndex &padre) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ListaDdt::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : Columnas;
}

const QString &ListaDdt::celda(const EligeIddtDb::Declaracion &d, int columna)
{
    switch (columna) {
    case 0:
        return d.iddtext;
    case 1:
        return d.importador;
    case 2:
        return d.vendedor;
    default:
        return d.externo;
    }
}

QVariant ListaDdt::data(const QModelIndex &indice, int role) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const EligeIddtDb::Declaracion &d = m_filas.at(indice.row());
    if (role == Qt::DisplayRole)
        return celda(d, indice.column());
    if (role == Qt::UserRole && indice.column() == 0)
        return d.impExp;
    return {};
}

QVariant ListaDdt::headerData(int seccion, Qt::Orientation orientacion, int role) const
{
    if (orientacion == Qt::Horizontal && role == Qt::DisplayRole && seccion >= 0 &&
        seccion < Columnas)
        return m_titulos.value(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, role);
}

void ListaDdt::sort(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= Columnas)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> antes(m_filas.size());
    std::iota(antes.begin(), antes.end(), 0);
    std::stable_sort(antes.begin(), antes.end(), [&](int a, int b) {
        const QString &x = celda(m_filas.at(a), columna);
        const QString &y = celda(m_filas.at(b), columna);
        // Descending swaps the operands instead of negating the result, which keeps the comparison
        // strict; equal rows keep their order either way.
        return orden == Qt::AscendingOrder ? x < y : y < x;
    });
    QList<EligeIddtDb::Declaracion> ordenadas;
    ordenadas.reserve(m_filas.size());
    QList<int> nueva(m_filas.size());
    for (int k = 0; k < antes.size(); ++k) {
        ordenadas.append(std::move(m_filas[antes[k]]));
        // antes maps new to old positions and nueva is its inverse: for rows C, A, B ascending,
        // antes is 1, 2, 0 and nueva is 2, 0, 1.
        nueva[antes[k]] = k;
    }
    m_filas = std::move(ordenadas);
    const QModelIndexList persistentes = persistentIndexList();
    QModelIndexList movidos;
    movidos.reserve(persistentes.size());
    for (const QModelIndex &i : persistentes)
        movidos.append(index(nueva[i.row()], i.column()));
    // Without this, a selection or current row would stay at its old position and point to another
    // declaration.
    changePersistentIndexList(persistentes, movidos);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
