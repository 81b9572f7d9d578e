#pragma once

#include <QString>
#include <QTreeWidgetItem>

// The tag of a row of the item form's lists: the yes code once the row passed its check with
// the central system, the no code when the item changed since, empty for a row loaded from
// the database.
namespace FItemFilas {

inline QString etiqueta(const QTreeWidgetItem *fila)
{
    return fila->data(0, Qt::UserRole).toString();
}

inline void ponEtiqueta(QTreeWidgetItem *fila, const QString &etiqueta)
{
    fila->setData(0, Qt::UserRole, etiqueta);
}

// Column of a sub-item row holding whether its statistical value is up to date.
constexpr int ColumnaEdtAlDia = 11;

} // namespace FItemFilas
