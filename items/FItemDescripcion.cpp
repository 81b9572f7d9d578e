// Item form: the buttons that open the goods-description window for the item or a sub-item.
#include "FItem.h"

#include "BMainFields.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FDescItem.h"
#include "FItemEventos.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using FItemEventos::conErrores;

void FItem::conectaDescripcion()
{
    connect(BDescMerca, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BDescMerca_Click(); }); });
    connect(BDescSub, &QPushButton::clicked, this,
            [this] { conErrores(this, [this] { BDescSub_Click(); }); });
}

// Opens the description window for both buttons. FDescItem::Default() gives a shared window, so
// its gVal may carry a result from an earlier opening.
void FItem::abreDescripcion()
{
    FDescItem &desc = FDescItem::Default();
    const bool validada = desc.gVal;
    desc.InitForm(this, Constantes::gIstaActual, AcCarttyp->value().toText(), gModo == 2);
    // A flag that was true before InitForm is put back if the call left it false; one that was
    // false takes whatever InitForm gave.
    if (!desc.gVal)
        desc.gVal = validada;
}

// The question comes before anything is removed, so answering No leaves the sub-items untouched.
void FItem::BDescMerca_Click()
{
    // An item carries either its own description or those of its sub-items.
    if (LVSItem->topLevelItemCount() > 0) {
        if (Dialogs::message(QStringLiteral("Si Ingresa Descripcion de la mercaderia, se "
                                            "borrarán los subitems ¿Desea Continuar?"),
                             StringTable::text(416), Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo, this) == Dialogs::Answer::No) {
            BDescMerca->setFocus();
            return;
        }
    }
    // Required by vaciaSubitemsDelItem, which itself marks the item as modified when rows were
    // removed; the value is not needed here.
    bool vaciado = false;
    if (!vaciaSubitemsDelItem(vaciado))
        return;
    abreDescripcion();
}

void FItem::BDescSub_Click()
{
    // The window is not opened while the sub-item line is incomplete.
    if (lineaSBTIncompleta())
        return;
    abreDescripcion();
}
