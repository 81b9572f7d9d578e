#include "MenuFnc.h"

// Deliberately empty: the menu bar has no items yet. The work that builds the menu tree
// fills these bodies with the state table; the callers are in place.
namespace MenuFnc {

void DeshabilitaMenus() {}

void HabilitaMenuSinConexion() {}

void HabilitaMenuConexion() {}

void HabilitaMenuInterfaz() {}

void HabilitaMenuDeclaracion() {}

void HabilitaMenuOficializar() {}

} // namespace MenuFnc
