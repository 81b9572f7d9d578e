#pragma once

#include <QDateTime>
#include <QString>

class Recordset;

// Deadlines for a customs office: below 30 days in business days (Saturdays, Sundays and the
// office's holidays of table DHA are skipped), from 30 days on in calendar days. Nothing is
// trapped: a failed holiday query or a start date that is not a date reaches the caller.
namespace Plazos {

// The last day, "dd/mm/yyyy", of a period of `days` days from `date` (the first day counted).
// An empty date on the business-day path stands for the operation date, and `date` then
// holds it, as the date literal of the database object writes it back.
QString CalculaPlazo(const QString &office, QString &date, qint16 days);

// The number of calendar days that cover `days` business days from `date` on (the start
// date included in the window); `days` itself when it is above 30.
qint16 CuentaDiasInhabiles(const QString &office, QString &date, qint16 days);

// Whether the day (date and time, exactly) is one of the holidays of an open DHA record set.
bool EsFeriado(const QDateTime &day, Recordset &holidays);

} // namespace Plazos
