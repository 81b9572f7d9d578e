#pragma once

#include <QChar>
#include <QString>

namespace BCompartido {

// The check digit of a DUA number (from outside the national system): characters 1-5 and
// 10-15 weighted 7, 1, 3, 9, ...; a missing character or one that is no digit counts 0.
QChar DigitoDua(const QString &numero);

} // namespace BCompartido
