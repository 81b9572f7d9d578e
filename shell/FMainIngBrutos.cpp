// The main window's gross-income command.
#include "FMain.h"

#include "FIngBrutos.h"

void FMain::MnuIngBr_Click()
{
    // Every opening loads the declaration afresh: the form lives as long as its display.
    FIngBrutos ingBrutos(this);
    ingBrutos.exec();
}
