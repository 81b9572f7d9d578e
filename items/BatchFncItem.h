#pragma once

// How a change reaches the item form's state: buttons, the item's two state codes and the
// state label.
namespace BatchFnc {

// Marks the item of the loaded item form modified (True) or validated (False): outside delete
// mode "Ac&eptar" is usable only for an unchanged item while store and budget are enabled;
// both state codes of its tariff object become the invalid or the valid code and the label
// shows that code's description. Without a loaded item form nothing happens.
void MarcaItemModificado(bool pModificado);

} // namespace BatchFnc
