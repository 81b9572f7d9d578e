#pragma once

#include <QString>

// Where a golden comparison that failed leaves what it got, for a look or a copy over the
// golden file: the build folder beside the test program, one folder a test, never the checkout.
namespace GoldenActual {

// `nombre` with ".actual" before its extension ("hoja.actual.png"), in the running test's
// folder, which is made when missing.
QString ruta(const QString &nombre);

} // namespace GoldenActual
