#pragma once

#include "Dialogs.h"

#include <QTreeWidget>

// What the item form's cancellation, certificate and input lists share: removal of the
// selected rows and the double click that shows a row's stored error.
namespace FItemListas {

// Removes every selected row, from the last to the first.
inline void quitaElegidas(QTreeWidget *lista)
{
    for (int i = lista->topLevelItemCount() - 1; i >= 0; --i) {
        if (lista->topLevelItem(i)->isSelected())
            delete lista->takeTopLevelItem(i);
    }
}

// The selected row's text in `columna`, shown with the exclamation icon and titled with the
// row's first text; nothing when no row is selected or the text is empty.
inline void muestraError(QTreeWidget *lista, int columna, QWidget *form)
{
    const QTreeWidgetItem *fila = lista->currentItem();
    if (!fila || !fila->isSelected() || fila->text(columna).isEmpty())
        return;
    Dialogs::message(fila->text(columna), fila->text(0), Dialogs::Icon::Exclamation,
                     Dialogs::Buttons::Ok, form);
}

} // namespace FItemListas
