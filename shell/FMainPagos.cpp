// The main window's command that pays or guarantees a pending settlement.
#include "FMain.h"

#include "Globals.h"
#include "LiqMan.h"
#include "frmLiqMan.h"
#include "frmPresupGral.h"

void FMain::MnuPagGar_Click()
{
    frmLiqMan &picker = frmLiqMan::Carga();
    // The picker and the budget leave the open declaration pointing at the settlement's
    // declaration; this command runs with none open, and leaves none open.
    struct Cierre
    {
        QString iliq;
        ~Cierre()
        {
            // Only the settlement's own rows: the number typed is a declaration's.
            if (!iliq.isEmpty())
                LiqMan::BorraLiquidacion(iliq);
            frmPresupGral::Descarga();
            frmLiqMan::Descarga();
            Constantes::gIddtActual.clear();
            Constantes::gImpExp.clear();
        }
    } cierre;
    picker.InitForm();
    cierre.iliq = picker.gIliq;
    if (picker.gCancel || picker.gIliq.isEmpty())
        return;
    frmPresupGral &presupuesto = frmPresupGral::Carga();
    presupuesto.gCuitImpExp = picker.gCuitImpExp;
    presupuesto.gIliq = picker.gIliq;
    presupuesto.gArancel = true;
    presupuesto.gModo = 1;
    presupuesto.InitPrgn(this);
}
