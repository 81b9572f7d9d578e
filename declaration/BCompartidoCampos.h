#pragma once

class Entrel;

// The shared declaration services that work on a form's data-entry fields.
namespace BCompartido {

// An amount without its currency is emptied: when the currency field's value is the empty
// text the amount field's text becomes empty; otherwise nothing changes.
void LimpiaMontoSinDivisa(Entrel &pDivisa, Entrel &pMonto);

} // namespace BCompartido
