// The main window's free-zone commands.
#include "FMain.h"

#include "ZonaFrancaVentanas.h"

// Forwards each command to ZonaFranca; the deposit and position commands share MuestraMercaderia
// and differ only in the code passed, CON1 or CON2.
void FMain::mnuPreDdt_Click()
{
    ZonaFranca::MuestraPreDdt();
}

void FMain::mnuAnuDdt_Click()
{
    ZonaFranca::MuestraAnuDdt();
}

void FMain::mnuHistorico_Click()
{
    ZonaFranca::MuestraHistorico();
}

void FMain::mnuPorDeposito_Click()
{
    ZonaFranca::MuestraMercaderia(QStringLiteral("CON1"));
}

void FMain::mnuPorPosicion_Click()
{
    ZonaFranca::MuestraMercaderia(QStringLiteral("CON2"));
}
