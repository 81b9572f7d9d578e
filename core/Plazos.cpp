/*
 * Extends a period by the weekend days and holidays it meets and adds the result to the start
 * date. CalculaPlazo picks calendar or business days; CuentaDiasInhabiles loads the office's
 * holidays from that date on and asks EsFeriado about the weekdays, which moves the set's cursor.
 */
#include "Plazos.h"

#include "CDataBase.h"
#include "Fechas.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace Plazos {

QString CalculaPlazo(const QString &office, QString &date, qint16 days)
{
    if (days >= 30)
        return Fechas::SumaDias(date, days);
    const qint16 n = CuentaDiasInhabiles(office, date, days);
    return Fechas::SumaDias(date, n);
}

qint16 CuentaDiasInhabiles(const QString &office, QString &date, qint16 days)
{
    if (days > 30)
        return days;
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("Zel"));
    CDataBase &db = *Inicio::gDataBase;
    Recordset holidays;
    db.GetRs(QStringLiteral("SELECT * FROM DHA WHERE CDHACODBUR = ? AND DDHA >= ") +
                 db.DBDate(date),
             {office}, holidays);
    // Read after the query is built, because DBDate may fill in an empty date.
    const QDateTime start = Value(date).toDateTime();
    int count = 0;
    // Each skipped day widens the window: 3 days from a Friday without holidays skip 2 and return
    // 5, the next Wednesday.
    for (int i = 0; i < days + count + 1; ++i) {
        const QDateTime d = start.addDays(i);
        const int weekday = d.date().dayOfWeek();
        if (weekday == Qt::Saturday || weekday == Qt::Sunday || EsFeriado(d, holidays))
            ++count;
    }
    holidays.close();
    return qint16(days + count);
}

bool EsFeriado(const QDateTime &day, Recordset &holidays)
{
    if (holidays.eof() && holidays.bof())
        return false;
    holidays.moveFirst();
    bool found = false;
    while (!found && !holidays.eof()) {
        found = UtilFnc::LeeCampoFecha(holidays.value(QStringLiteral("DDHA"))) == day;
        holidays.moveNext();
    }
    holidays.moveFirst();
    return found;
}

} // namespace Plazos
