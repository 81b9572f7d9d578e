// The main window's general budget command.
#include "FMain.h"

#include "BPresGralDb.h"
#include "BPresGralDbInicio.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "MenuFnc.h"
#include "frmPresupGral.h"

#include <QApplication>

// Opens the general budget form for the current declaration and sets the menus from its outcome.
// The menus are disabled first, so each path past the gPacOri check has to enable one set again:
// the oficializar menu needs an accepted form and VerifOficializable, while a refusal, a cancelled
// form or an exception leads to the declaration menu.
void FMain::MnuPresupGen_Click()
{
    if (Constantes::gPacOri != u"S") {
        Dialogs::message(QStringLiteral("Debe ingresar datos de Certificacion Pac / Origen "),
                         QStringLiteral("Zel Velna"), Dialogs::Icon::Critical);
        return;
    }
    struct Normal
    {
        ~Normal() { QApplication::restoreOverrideCursor(); }
    };
    try {
        Constantes::gMarcasOk = true;
        // Stays false when VerifInicioPrgn refuses, which leads to the declaration menu.
        bool aceptado = false;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Pops one cursor on leaving the block, so each restore inside it needs a matching
            // set.
            Normal normal;
            MenuFnc::DeshabilitaMenus();
            bool arancel = false;
            if (BPresGralDb::VerifInicioPrgn(Constantes::gIddtActual, arancel)) {
                frmPresupGral &form = frmPresupGral::Carga();
                form.gArancel = arancel;
                form.gModo = 0;
                // The form shows its own hourglass while it opens, and none while it waits.
                QApplication::restoreOverrideCursor();
                form.InitPrgn(this);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // Read before Descarga, which unloads the form that holds it.
                aceptado = form.gOk;
                frmPresupGral::Descarga();
            }
            if (aceptado && BPresGralDb::VerifOficializable(Constantes::gIddtActual))
                MenuFnc::HabilitaMenuOficializar();
            else
                MenuFnc::HabilitaMenuDeclaracion();
        }
    } catch (const std::exception &e) {
        // An exception skips the unload in the block above, so it is done here.
        frmPresupGral::Descarga();
        Dialogs::message(QStringLiteral("Error: [%1] - %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
        MenuFnc::HabilitaMenuDeclaracion();
    }
}
