#pragma once

#include <QString>

// The reference look-ups of the sub-account windows.
namespace SubCuentaDb {

// The abbreviation (LMPAABR) of a means of deposit valid at the operation date; empty when
// the code has no valid row of table MPA.
QString AbreviaturaMedio(const QString &pMedio);
// Whether the means of deposit has a row of MPA valid at the operation date.
bool MedioVigente(const QString &pMedio);

} // namespace SubCuentaDb
