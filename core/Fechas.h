#pragma once

#include <QString>

namespace Fechas {

// The date `days` calendar days after a date text, "dd/mm/yyyy"; "" when the text is not a
// date.
QString SumaDias(const QString &date, qint16 days);

} // namespace Fechas
