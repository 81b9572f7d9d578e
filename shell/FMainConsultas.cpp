// The main window's on-line queries.
#include "FMain.h"

#include "frmConPosAra.h"

void FMain::MnuNomenclador_Click()
{
    frmConPosAra consulta(this);
    consulta.InitForm();
}
