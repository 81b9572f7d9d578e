#pragma once

#include <QString>

// Reading of the declaration files written by other broker software.
namespace LeeArchivo {

// Whether a typed or read text is a well-formed number under the mask "#,##0.0" or
// "#.##0,0" (its second character groups, its sixth is the decimal separator): only digits,
// a leading "-", at most one decimal separator, and the same number whether read digit by
// digit or by the regional conversion. A text with grouping characters, or with more
// significant digits than a double holds, is refused; nothing is ever raised.
bool EsNumeroValido(const QString &text, const QString &mask);

} // namespace LeeArchivo
