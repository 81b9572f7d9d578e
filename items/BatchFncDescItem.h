#pragma once

// Storing the labels and descriptions of the item open in the item form: the sub-items' from
// the sub-item list, else the item's own from the description form. Each runs in one
// transaction (a savepoint inside the caller's); a failure is shown under the item form's
// caption, undone, and answered False.
namespace BatchFnc {

bool GuardaRotulos();
bool GuardaDescripciones();

} // namespace BatchFnc
