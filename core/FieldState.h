#pragma once

#include <QString>

// The field-state letters of a data-entry field and their numeric state codes. The declaration
// services expose the same table as BCompartido::PesoEstadoItem; it lives here so that the
// field helpers of this layer need nothing of a later one.
namespace FieldState {

// "O" 0, "P" -100, "F" 1, "V" -10, "S" -11, "D" -12, "C" -5, "1" to "5" give 2 to 6; any other
// text (lower case and empty included) gives -10000. Exact, case-sensitive comparison.
qint32 weight(const QString &letter);

} // namespace FieldState
