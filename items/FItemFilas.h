#pragma once

#include <QFont>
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

// A refused row: the text in the column and as the row's tool tip, the row in bold.
inline void marcaRechazo(QTreeWidgetItem *fila, int columna, const QString &texto)
{
    fila->setText(columna, texto);
    QFont negrita = fila->font(0);
    negrita.setBold(true);
    for (int c = 0; c < fila->columnCount(); ++c) {
        fila->setFont(c, negrita);
        fila->setToolTip(c, texto);
    }
}

// An accepted row: the column and the tool tip emptied; the bold type stays.
inline void limpiaRechazo(QTreeWidgetItem *fila, int columna)
{
    fila->setText(columna, QString());
    for (int c = 0; c < fila->columnCount(); ++c)
        fila->setToolTip(c, QString());
}

// Column of a sub-item row holding whether its statistical value is up to date.
constexpr int ColumnaEdtAlDia = 11;

} // namespace FItemFilas
