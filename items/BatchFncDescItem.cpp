// Labels and descriptions of the item open in the item form, into RTL and DSN.
#include "BatchFncDescItem.h"

#include "BatchFncDesc.h"
#include "CAraCall.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FDescItem.h"
#include "FItem.h"

#include <QTreeWidget>

namespace BatchFnc {

namespace {

// Sub-item texts 13, 14 and 15: description, label code, label value.
QList<DescYRotulo> descDeSubitems(const QTreeWidget *lista)
{
    QList<DescYRotulo> filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = lista->topLevelItem(i);
        filas.append({fila->text(13), fila->text(14), fila->text(15)});
    }
    return filas;
}

template <typename Escribe>
bool guardaDelItem(Escribe &&escribe)
{
    FItem &form = FItem::Default();
    try {
        const FDescItem &desc = FDescItem::Default();
        escribe(form.gAraCall->Iddt, form.gAraCall->Nart, descDeSubitems(form.LVSItem),
                DescYRotulo{desc.gDescArt, desc.gCodRotulo, desc.gValRotulo});
        return true;
    } catch (const std::exception &e) {
        Dialogs::message(ErrorTexto::descripcion(e), form.windowTitle(), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, &form);
        return false;
    }
}

} // namespace

bool GuardaRotulos()
{
    return guardaDelItem(EscribeRotulos);
}

bool GuardaDescripciones()
{
    return guardaDelItem(EscribeDescripciones);
}

} // namespace BatchFnc
