// The item form's tab "Insumos Comprados en plaza": the item's locally bought inputs.
#include "FPostItem.h"

#include <QKeyEvent>

void FPostItem::ConectaInsumos() {}

void FPostItem::CargaInsumosPlaza(const QString &) {}

bool FPostItem::GrabaInsumosPlaza(const QString &)
{
    return true;
}

void FPostItem::BInsPlz_Click() {}

void FPostItem::BDelPlz_Click() {}

void FPostItem::lVInsPlz_DblClick() {}

void FPostItem::lVInsPlz_KeyDown(QKeyEvent *) {}
