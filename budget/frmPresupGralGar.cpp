// The general budget form: the guarantees tab (guarantee lines against the balance to guarantee).
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "Entrel.h"

#include <QPushButton>
#include <QTreeWidget>

void frmPresupGral::SetIngresoGar()
{
    for (Entrel *campo : {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR}) {
        campo->setTypeUse(2);
        campo->setText(QString());
        campo->setIsTextOk(false);
    }
    BInsGar->setEnabled(true);
    BConsGar->setEnabled(true);
    BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
}

void frmPresupGral::SetGarModif()
{
    AcCLGPGAR->setTypeUse(3);
    AcCLGPMGA->setTypeUse(3);
    AcMLGPIMPGAR->setTypeUse(0);
    for (Entrel *campo : {AcCLGPGAR, AcCLGPMGA, AcMLGPIMPGAR}) {
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    BInsGar->setEnabled(true);
    BBorGar->setEnabled(LVGar->topLevelItemCount() > 0);
}

QList<BPresGralDb::LineaGarantia> frmPresupGral::LineasGarantia() const
{
    QList<BPresGralDb::LineaGarantia> lineas;
    for (int i = 0; i < LVGar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LVGar->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2)});
    }
    return lineas;
}
