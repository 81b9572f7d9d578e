#pragma once

#include <QString>

// The wire kinds of the officialization blocks' cells (data/bloques_oficializacion.txt):
// "F" dates ddmmaaaa, "E" whole numbers, "Dn" numbers with n decimals.
namespace OficCells {

// Empty, or eight digits that make a valid day.
bool esFecha(const QString &t);
// An optional minus and one to ten digits.
bool esEntero(QStringView t);
// "0", or an optional minus, digits, a dot and exactly `decimales` digits.
bool esDecimal(QStringView t, int decimales);

} // namespace OficCells
