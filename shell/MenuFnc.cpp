/*
 * Applies each menu state to the main window's menu bar through MenuStates, fetching the bar anew
 * on every call.
 */
#include "MenuFnc.h"

#include "FMain.h"
#include "MenuStates.h"

#include <QMenuBar>

namespace MenuFnc {

namespace {

using MenuStates::Estado;

QMenuBar &menus()
{
    return *FMain::Carga().menuBar();
}

} // namespace

void DeshabilitaMenus()
{
    MenuStates::Deshabilita(menus());
}

void HabilitaMenuSinConexion()
{
    MenuStates::Habilita(menus(), Estado::SinConexion);
}

void HabilitaMenuConexion()
{
    MenuStates::Habilita(menus(), Estado::Conexion);
    // Comes last, so an error raised while enabling the items leaves the status bar untouched.
    FMain::Carga().StatusVELNA(QString());
}

void HabilitaMenuInterfaz()
{
    MenuStates::HabilitaInterfaz(menus());
}

void HabilitaMenuDeclaracion()
{
    MenuStates::Habilita(menus(), Estado::Declaracion);
}

void HabilitaMenuOficializar()
{
    MenuStates::Habilita(menus(), Estado::Oficializar);
}

} // namespace MenuFnc
