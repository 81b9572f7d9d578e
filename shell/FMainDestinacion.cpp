// The main window's commands that pick an existing declaration.
#include "FMain.h"

#include "BCompartidoResumen.h"
#include "FCaratula.h"
#include "FEligeIddt.h"
#include "Globals.h"
#include "Inicio.h"
#include "MenuFnc.h"

#include <QApplication>

// Chooses a declaration to change or delete, passing the purpose in gModo: 1 or 2. With no
// declaration open, the change command shows the picker; otherwise ResumenDeclaracion's result
// decides between the caption form and a set of menus.
void FMain::mnuModif_Click()
{
    FEligeIddt::gModo = 1;
    FCaratula::Carga().gModo = 1;
    if (Constantes::gIddtActual.isEmpty()) {
        FEligeIddt::Carga().InitForm();
        return;
    }
    qint16 resultado = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor at the end of the block, also when the summary
        // throws, and before the switch can open a form.
        struct Normal
        {
            ~Normal() { QApplication::restoreOverrideCursor(); }
        } normal;
        resultado = BCompartido::ResumenDeclaracion(Constantes::gIddtActual, this);
    }
    switch (resultado) {
    case -1:
        MenuFnc::HabilitaMenuConexion();
        Constantes::gIddtActual.clear();
        break;
    case 0:
        FCaratula::Carga().InitForm();
        break;
    default:
        // Takes four characters after skipping five: "ABCDEFGHIJ" would give "FGHI".
        Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
        Inicio::ArmaCaption(*this);
        if (resultado == 1)
            MenuFnc::HabilitaMenuDeclaracion();
        else
            MenuFnc::HabilitaMenuOficializar();
        break;
    }
}

void FMain::mnuSuprimir_Click()
{
    FEligeIddt::gModo = 2;
    FEligeIddt::Carga().InitForm();
}
