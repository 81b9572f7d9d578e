// The main window's reprint command.
#include "FMain.h"

#include "frmReimpresion.h"

void FMain::MnuReimp_Click()
{
    struct Descarga
    {
        ~Descarga() { frmReimpresion::Descarga(); }
    } descarga;
    frmReimpresion::Carga().InitForm();
}
