// The main window's certificate commands.
#include "FMain.h"

#include "FConCtc.h"

void FMain::MnuConCtc_Click()
{
    FConCtc consulta(this);
    consulta.InitForm();
}
