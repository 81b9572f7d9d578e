// The main window's official registration command.
#include "FMain.h"

#include "InicioOficializacion.h"
#include "ZelOfic.h"

void FMain::MnuOfic_Click()
{
    // The certification rows of the marked items go first; without them nothing is registered.
    if (ZelOfic::EnviaCertPacOri())
        Inicio::OficializaDeclaracion();
}
