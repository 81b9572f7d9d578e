// "&Presupuesto" on the item form: a fresh budget of the changed item, or its accepted one
// brought back from the tables it was stored in.
#include "FItem.h"

#include "AraCallFncVistas.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemErrores.h"
#include "Globals.h"

#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

bool FItem::PresupuestoNuevo()
{
    if (!ChequeaPresupuesto())
        return false;
    gAraCall->CArtCatal = !adcCodEAN->text().isEmpty() ||
                          (LVSItem->topLevelItemCount() > 0 && SbtWhitCodEan());
    LoadAraProperties();
    Barra1->setVisible(true);
    Barra1->setValue(Barra1->minimum());
    lblProgreso->clear();
    lblProgreso->repaint();
    if (!gAraCall->PresupuestarItem()) {
        // The calculation stopped without an error: its own step has said why.
        LimpiaPresupuesto();
        return false;
    }
    AcMartcoefic->setValue(gAraCall->Martcoefic);
    AcMartcoefic->setIsTextOk(true);
    // Requests of other agencies the cancellations do not cover raise here.
    AraCallFnc::CheckSito(*lstCancel, *gAraCall);
    setEnabled(true);
    return true;
}

void FItem::RecargaPresupuestoGuardado()
{
    gAraCall->setConceptos(nullptr);
    gAraCall->setBeneficios(nullptr);
    gAraCall->setDocumentos(nullptr);
    if (gAraCall->CArtStuDev != Constantes::gValido)
        return;
    gAraCall->CargaConceptos();
    gAraCall->CargaBeneficios();
    gAraCall->CargaDocumentos();
}

void FItem::LimpiaPresupuesto()
{
    Barra1->setValue(Barra1->minimum());
    lblProgreso->clear();
    lblProgreso->repaint();
    Barra1->setVisible(false);
    Ara.Limpia();
    setEnabled(true);
}

void FItem::FallaPresupuesto(const std::exception &e)
{
    LimpiaPresupuesto();
    FItemErrores::muestra(this, e, true);
}
