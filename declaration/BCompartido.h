#pragma once

#include <QString>

// Shared declaration services.
namespace BCompartido {

// The numeric state code of a field-state letter: "O" 0, "P" -100, "F" 1, "V" -10, "S" -11,
// "D" -12, "C" -5, "1" to "5" give 2 to 6; any other text (lower case and empty included)
// gives -10000. Exact, case-sensitive comparison.
qint32 PesoEstadoItem(const QString &letter);

} // namespace BCompartido
