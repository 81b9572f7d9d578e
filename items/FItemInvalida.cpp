// What a change of the item's data makes stale: the verified cancellation rows, the
// sub-items' statistical values; and whether the item type admits cancellations.
#include "FItem.h"

#include "FItemCampo.h"
#include "FItemCamposDb.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ZelError.h"

#include <QTreeWidget>

void FItem::InvalidaCancelaciones()
{
    for (int i = 0; i < lstCancel->topLevelItemCount(); ++i)
        FItemFilas::ponEtiqueta(lstCancel->topLevelItem(i), Constantes::gNo);
}

void FItem::InvalidaLlamadoEDT()
{
    try {
        for (int i = 0; i < LVSItem->topLevelItemCount(); ++i)
            LVSItem->topLevelItem(i)->setText(FItemFilas::ColumnaEdtAlDia, Constantes::gNo);
    } catch (ZelError &e) {
        e.appendSource(QStringLiteral("FItem.InvalidaLlamadoEDT"));
        throw;
    }
}

void FItem::HabilitarCancelaciones()
{
    try {
        const QString tipo = FItemCampo::codigo(AcCarttyp);
        if (tipo == u"D") {
            DesHab_Canc();
            return;
        }
        QString candDdt;
        if (!FItemCamposDb::LeeCanDdt(tipo, candDdt))
            return;
        if (candDdt == u"N")
            DesHab_Canc();
        else
            Hab_Canc();
    } catch (ZelError &e) {
        e.appendSource(QStringLiteral("FItem.HabilitarCancelaciones"));
        throw;
    }
}
