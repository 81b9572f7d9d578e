#pragma once

#include <QString>

// The check of a complementary-data value against its code of table ZCP.
namespace ZelSrv {

// Checks a value against the kind of its ZCP code valid at the operation date (number within
// the mask's integer and decimal places, text of at most 40 characters, a yes/no letter of
// PTR TABON, a date dd/mm/yyyy from 1800 on, or a text that is no number); a code without a
// valid row is checked as text. The value comes back in upper case and cleaned, a number with
// "." as decimal point. True, with pResultado True, when it passes. A failure is shown in a
// box when pErrText is empty, else its text is returned in pErrText. Database failures reach
// the caller.
bool ValidaMascaraZCP(bool &pResultado, const QString &pCodigo, QString &pValor, QString &pErrText);

// The characters before the first separator (the whole text without one).
qint16 CuentaEnteros(const QString &pTexto, const QString &pSeparador);
// The characters after the first separator (0 without one).
qint16 CuentaDecimales(const QString &pTexto, const QString &pSeparador);

} // namespace ZelSrv
