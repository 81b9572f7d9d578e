#pragma once

#include "EligeIddtDb.h"

#include <QAbstractTableModel>
#include <QStringList>

// The picker's rows: the declarations as read, one column per shown value and the import or
// export mark under Qt::UserRole of the first. The list keeps no per-cell copy of its own,
// which for an office's thousands of declarations cost more than reading them.
class ListaDdt final : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int Columnas = 4;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row.
    void carga(QList<EligeIddtDb::Declaracion> &&filas);
    void setTitulos(const QStringList &titulos);
    const EligeIddtDb::Declaracion &declaracion(int fila) const { return m_filas.at(fila); }
    // What the cell shows, as DisplayRole gives it.
    const QString &texto(int fila, int columna) const { return celda(m_filas.at(fila), columna); }
    void quita(int fila);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int role = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int role = Qt::DisplayRole) const override;
    // By the column's text, code unit by code unit; rows of equal text keep their order.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

private:
    static const QString &celda(const EligeIddtDb::Declaracion &d, int columna);

    QList<EligeIddtDb::Declaracion> m_filas;
    QStringList m_titulos;
};
