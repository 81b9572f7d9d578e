#pragma once

#include <QString>

class Entrel;

// The setters of a data-entry field's state.
namespace BMain {

// Applies a state letter to the field: its state code (BCompartido::PesoEstadoItem) goes
// into Tag as decimal text and gives TypeUse (code 1: 2; 0 and above 1: 0; -10: 3; any
// other: 4). An empty letter re-applies the code already in Tag (-10000 when Tag is empty);
// a Tag that is no number raises a type mismatch (13).
void MuestraEstadoCampo(Entrel *field, const QString &letter);
// The state code the setter above keeps in the field's Tag; -10000 when Tag holds none.
int PesoCampo(const Entrel *field);
// Gives the field the numeric mask (7) of a digit pattern such as "999999.99": the
// characters before the point are the integer digits, those after it the decimals; no
// point: all integer digits; an empty pattern: 14 integer and 2 decimal digits.
void FijaMascaraNumerica(Entrel *field, const QString &pattern);

} // namespace BMain
