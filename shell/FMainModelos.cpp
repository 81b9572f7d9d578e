// The main window's declaration models and the re-keying of IC05 declarations.
#include "FMain.h"

#include "FDdtModelo.h"
#include "frmIC05aIC04.h"

namespace {

void abreModelos(qint16 modo, FMain *ventana)
{
    FDdtModelo modelos(ventana);
    modelos.Init(modo, ventana);
}

} // namespace

void FMain::MnuGuardaDecMod_Click()
{
    abreModelos(1, this);
}

void FMain::mnuRecDec_Click()
{
    abreModelos(0, this);
}

void FMain::MnuBorrarDec_Click()
{
    abreModelos(2, this);
}

void FMain::mnuPasIC05aIC04_Click()
{
    frmIC05aIC04 pasaje(this);
    pasaje.gAux = false;
    pasaje.InitForm();
}
