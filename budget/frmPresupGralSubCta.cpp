// The general budget form: the sub-accounts tab (deposits applied to the amount to pay).
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"
#include "Inicio.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The dollar part of the tab is on when PTR POSDOL option 1 is the yes code.
bool conDolares()
{
    return Inicio::gDataBase->PtrCNat(QStringLiteral("POSDOL"), 1) == Constantes::gSi;
}

} // namespace

void frmPresupGral::SetIngresoSubCta()
{
    const QString fecha = Inicio::gDataBase->OperDate();
    adcYear->setTypeUse(2);
    adcYear->setText(fecha.right(2));
    adcYear->setIsTextOk(true);
    for (Entrel *campo : {adcImporte, adcMedio}) {
        campo->setTypeUse(2);
        campo->setText(QString());
        campo->setIsTextOk(true);
    }
    for (Entrel *campo : {adcNro, AcSubCta}) {
        campo->setText(QString());
        campo->setTypeUse(0);
        campo->setIsTextOk(true);
    }
    // Built afresh from the fixed text, so that a second opening does not repeat the currency.
    ui->lblCartPes->setText(QStringLiteral("Saldo pendiente a pagar en ") +
                            Inicio::gDataBase->PtrLNat(QStringLiteral("DEVLOC"), 1));
    LaSaldoPes->setText(gTotPagLoc.toLocaleString());
    const bool dolares = conDolares();
    if (dolares)
        LaTotSubCta->setText(gTotPagDol.toLocaleString());
    for (QWidget *w : {static_cast<QWidget *>(ui->lblCartImporte), static_cast<QWidget *>(lblSaldo),
                       static_cast<QWidget *>(ui->lblCartDol), static_cast<QWidget *>(LaTotSubCta)})
        w->setEnabled(dolares);
    lblSaldo->clear();
    BInsSubCta->setEnabled(true);
    BConsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

void frmPresupGral::SetSubCtaModif()
{
    for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta})
        campo->setTypeUse(3);
    adcImporte->setTypeUse(0);
    for (Entrel *campo : {adcYear, adcMedio, adcNro, AcSubCta, adcImporte})
        campo->setIsTextOk(true);
    BInsSubCta->setEnabled(true);
    BBorSubCta->setEnabled(LvSubCta->topLevelItemCount() > 0);
}

QList<BPresGralDb::LineaPago> frmPresupGral::LineasSubCta() const
{
    QList<BPresGralDb::LineaPago> lineas;
    for (int i = 0; i < LvSubCta->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = LvSubCta->topLevelItem(i);
        lineas.append({l->text(0), l->text(1), l->text(2), l->text(3), l->text(4), l->text(5)});
    }
    return lineas;
}
