// "&Presupuesto" on the item form, with the budget window: a fresh budget shown for the
// broker's answers, or the accepted one shown again.
#include "FItem.h"

#include "AraCallFncPantalla.h"
#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "FItemPresupuesto.h"
#include "Globals.h"
#include "ItemDb.h"
#include "ZelError.h"
#include "frmPresup.h"
#include "Reloj.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>


void FItem::BPresup_Click()
{
    Reloj espera;
    try {
        Constantes::gMarcasOk = true;
        // The declaration that the open one must cancel has to be in the cancellations first.
        QString idal;
        if (ItemDb::ObtieneIdalCancelable(idal) && !ExisteRegEnCanc(idal)) {
            espera.pausa();
            TInfo->setCurrentIndex(TabCancelaciones);
            Dialogs::message(Catalogo::ObtieneMensaje(6005), QString::fromUtf16(ApplicationTitle),
                             Dialogs::Icon::None, Dialogs::Buttons::Ok, this);
            if (gModo != 2)
                BatchFnc::MarcaItemModificado(true);
            return;
        }
        if (gAraCall->CArtStuDev != Constantes::gInvalido) {
            Barra1->setValue(Barra1->maximum());
            if (gAraCall->Documentos()->Cantidad() > 0 || gAraCall->Conceptos()->Cantidad() > 0) {
                // The budget is still held: its window shows it as it was last filled.
                espera.pausa();
                frmPresup &ventana = frmPresup::Default();
                ventana.PresupValido = true;
                ventana.InitForm();
                BatchFnc::MarcaItemModificado(ventana.Cancel);
            } else {
                RecargaPresupuestoGuardado();
                espera.pausa();
                MuestraDatosDB();
            }
        } else if (!PresupuestoNuevo()) {
            return;
        } else {
            espera.pausa();
            PutPresupScreen();
        }
        setEnabled(true);
        lblProgreso->clear();
        lblProgreso->repaint();
        Barra1->setValue(Barra1->minimum());
    } catch (const std::exception &e) {
        espera.pausa();
        FallaPresupuesto(e);
    }
}

void FItem::PutPresupScreen()
{
    try {
        frmPresup &ventana = frmPresup::Default();
        frmBenef &beneficios = frmBenef::Default();
        AraCallFnc::LlenaScreenPresup(*gAraCall, *ventana.lstHead, *ventana.lstBody,
                                      *beneficios.lstBenef);
        ventana.cmdBenef->setEnabled(beneficios.lstBenef->topLevelItemCount() > 0);
        ventana.PresupValido = false;
        ventana.InitForm();
        Barra1->setVisible(false);
        lblProgreso->setVisible(false);
        // Accepted or cancelled, the references typed go back into the documents.
        AraCallFnc::UpdateDocsAra(gAraCall->Documentos(), *ventana.lstBody);
        AraCallFnc::UpdateInfCplAra(*gAraCall, *LVInfAd);
    } catch (...) {
        rethrowWithSource(QStringLiteral("FItem.PutPresupScreen"));
    }
}

void FItem::MuestraDatosDB()
{
    try {
        frmPresup &ventana = frmPresup::Default();
        frmBenef &beneficios = frmBenef::Default();
        FItemPresupuesto::CargaPresupDB(*gAraCall, *ventana.lstBody, *ventana.lstHead);
        ventana.cmdBenef->setEnabled(
            FItemPresupuesto::CargaBenefDB(*gAraCall, *beneficios.lstBenef, *ventana.lstHead));
        if (ventana.lstBody->topLevelItemCount() > 0 || ventana.lstHead->topLevelItemCount() > 0 ||
            gAraCall->Documentos()->Cantidad() > 0) {
            ventana.PresupValido = true;
            ventana.InitForm();
        } else {
            ventana.Cancel = false;
        }
    } catch (...) {
        // The next access to each collection finds a new, empty one.
        gAraCall->setConceptos(nullptr);
        gAraCall->setBeneficios(nullptr);
        gAraCall->setDocumentos(nullptr);
        rethrowWithSource(QStringLiteral("FItem.MuestraDatosDB"));
    }
}
