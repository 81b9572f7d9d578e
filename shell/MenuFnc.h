#pragma once

#include <QString>

// The five states of the main window's menus. Each operation switches every item off and
// then on the items of its state (the table is MenuStates). None traps errors: a failed
// look-up leaves the items enabled before it and reaches the caller.
namespace MenuFnc {

void DeshabilitaMenus();        // all off but "&Salir"
void HabilitaMenuSinConexion(); // not connected
void HabilitaMenuConexion();    // connected; then the status bar shows the operation date
void HabilitaMenuInterfaz();    // the interface submenu, from HabilitaMenuConexion only
void HabilitaMenuDeclaracion(); // a declaration open
void HabilitaMenuOficializar(); // ready to officialize

} // namespace MenuFnc
