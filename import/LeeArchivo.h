#pragma once

#include <QString>

// Reading of the declaration files written by other broker software.
namespace LeeArchivo {

// True when the text, trimmed, holds only digits, a "-" in first position, at most one
// decimal separator (the sixth character of the mask) and group separators (its second),
// and reads as the same number digit by digit and through the regional conversion; False
// otherwise, also when it cannot be read at all.
bool EsNumeroValido(const QString &text, const QString &mask);

} // namespace LeeArchivo
