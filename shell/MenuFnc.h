#pragma once

// The five states of the main window's menus. Each operation switches every item off and
// then on the items of its state.
//
// The menu tree and these states are built by the work that fills the menu bar; until then
// the bar is empty and the operations have nothing to switch. They are called already from
// every place that enters a state, so that filling them is all that is left to do.
namespace MenuFnc {

void DeshabilitaMenus();        // all off but "&Salir"
void HabilitaMenuSinConexion(); // not connected
void HabilitaMenuConexion();    // connected
void HabilitaMenuInterfaz();    // the interface submenu, from HabilitaMenuConexion only
void HabilitaMenuDeclaracion(); // a declaration open
void HabilitaMenuOficializar(); // ready to officialize

} // namespace MenuFnc
