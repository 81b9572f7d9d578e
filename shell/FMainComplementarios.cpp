// The main window's work on officialized declarations: the conversion into a definitive
// declaration, the drawback benefit and the load notice.
#include "FMain.h"

#include "frmAvCarga.h"
#include "frmIngDbk.h"
#include "frmLAPI.h"

void FMain::mnuConvLAPI2_Click()
{
    frmLAPI2 conversion(this);
    conversion.exec();
}

void FMain::mnuConvLAPI_Click()
{
    frmLAPI conversion(this);
    conversion.exec();
}

void FMain::mnuIngDbk_Click()
{
    frmIngDbk ventaja(this);
    ventaja.InitForm();
}

void FMain::mnuAvisoCarga_Click()
{
    frmAvCarga aviso(this);
    aviso.exec();
}
