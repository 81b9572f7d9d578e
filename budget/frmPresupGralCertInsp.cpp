// The general budget form: the inspection certificates tab.
#include "frmPresupGral.h"

#include <QTreeWidget>

QList<BPresGralDb::CertInsp> frmPresupGral::CertificadosInsp() const
{
    QList<BPresGralDb::CertInsp> lista;
    for (int i = 0; i < LstCertInsp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LstCertInsp->topLevelItem(i);
        lista.append({l->text(0), l->text(1)});
    }
    return lista;
}
