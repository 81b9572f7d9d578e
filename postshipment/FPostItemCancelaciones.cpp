// The item form's tab "Cancelaciones": the working list of the item's cancellation lines.
#include "FPostItem.h"

#include "Recordset.h"

void FPostItem::ConectaCancelaciones() {}

void FPostItem::CargaCancelaciones(const QString &) {}

bool FPostItem::GrabaCancelaciones(const QString &)
{
    return true;
}

void FPostItem::cmdInsCanc_Click() {}

void FPostItem::lstCancel_DblClick() {}

void FPostItem::cmdDelCanc_Click() {}

bool FPostItem::CancelDupPost(const QString &, const QString &, const QString &)
{
    return false;
}

Decimal FPostItem::GetApuOriginal(const QString &, const QString &, const QString &,
                                  const QString &, const QString &, Recordset &)
{
    return Decimal();
}

int FPostItem::BuscaTemporal(Recordset &)
{
    return 0;
}
