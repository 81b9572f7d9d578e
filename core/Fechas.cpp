/*
 * Adds days to a date text by parsing it through Value; a negative count goes back in time.
 */
#include "Fechas.h"

#include "Value.h"
#include "ZelError.h"

namespace Fechas {

QString SumaDias(const QString &date, qint16 days)
{
    QDateTime start;
    try {
        start = Value(date).toDateTime();
    } catch (const ZelError &) {
        return QString();
    }
    return start.date().addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace Fechas
