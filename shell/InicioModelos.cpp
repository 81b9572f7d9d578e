// The declaration models commands of the main window.
#include "Inicio.h"

#include "Dialogs.h"
#include "FDdtModelo.h"
#include "Globals.h"
#include "StringTable.h"
#include "UtilFncWindows.h"

#include <QTreeWidget>

namespace Inicio {

// Modes 0 and 2 run the same modal list and differ only in the title: 0 takes text 621 and 2 takes
// 622. Mode 1 opens no list; it hands the open declaration to fGuardarModelo and speaks up only on
// failure. Any other value does nothing.
void AbreModelos(qint16 pModo, FDdtModelo &pVentana, QWidget *pParent)
{
    constexpr int Generar = 621;
    constexpr int Borrar = 622;
    constexpr int Identificador = 623;
    constexpr int ErrorModelo = 628;
    if (pModo == 0 || pModo == 2) {
        UtilFnc::LimpiaForm(&pVentana);
        pVentana.setWindowTitle(StringTable::text(pModo == 0 ? Generar : Borrar));
        pVentana.LVDdt->setHeaderLabels({StringTable::text(Identificador)});
        pVentana.CargarGrilla();
        // The current flags are passed again because the one-argument setParent would clear the
        // window type and embed the dialog inside its parent.
        if (pParent && pVentana.parentWidget() != pParent)
            pVentana.setParent(pParent, pVentana.windowFlags());
        UtilFnc::CentraForm(&pVentana);
        pVentana.LVDdt->setFocus();
        pVentana.exec();
    } else if (pModo == 1) {
        if (!pVentana.fGuardarModelo(Constantes::gIddtActual))
            Dialogs::message(StringTable::text(ErrorModelo), tituloAplicacion(),
                             Dialogs::Icon::Critical, Dialogs::Buttons::Ok, pParent);
    }
}

} // namespace Inicio
