// The main window's cash guarantees: constitution, change and deletion.
#include "FMain.h"

#include "frmConstitGtias.h"

namespace {

void abreGarantia(qint32 operacion, FMain *ventana)
{
    frmConstitGtias garantia(ventana);
    garantia.gpOper = operacion;
    garantia.InitForm();
}

} // namespace

void FMain::mnuIngresar_Click()
{
    abreGarantia(0, this);
}

void FMain::mnuModificar_Click()
{
    abreGarantia(1, this);
}

void FMain::mnuBorrar_Click()
{
    abreGarantia(2, this);
}
