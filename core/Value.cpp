/*
 * Converts a variant value between its stored type and the one a caller asks for, and carries it
 * to and from Qt SQL. Each conversion switches on type(), which is the index of the variant's
 * active alternative, so the Type enumerators and the alternatives must stay in the same order.
 * Numeric requests mostly funnel through toDecimal, which gives the others their errors for a null
 * or an unreadable text. Dates are held as UTC wall-clock values and turn into numbers as days
 * since date 0.
 */
#include "Value.h"

#include "ZelError.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {

ZelError typeMismatch()
{
    return ZelError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Zel"));
}

ZelError invalidNull()
{
    return ZelError(94, QStringLiteral("Uso no válido de Null"), QStringLiteral("Zel"));
}

// The time is left out at exactly midnight, so a pure date reads back as a date; milliseconds are
// not written.
QString dateText(const QDateTime &d)
{
    QString s = d.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (d.time() != QTime(0, 0))
        s += u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
    return s;
}

// Gives -1 at the first character that is not a digit. The text must reach at least from + count
// characters, which the length test in isoDateTime ensures.
int digitsAt(const QString &s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The form both databases store dates in, read without the cost of a format parser.
std::optional<QDateTime> isoDateTime(const QString &s)
{
    // The length is tested first because the indexing that follows relies on it: 10 characters for
    // a date, 19 for a date with time.
    if ((s.size() != 19 && s.size() != 10) || s[4] != u'-' || s[7] != u'-')
        return std::nullopt;
    const QDate date(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (s.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if ((s[10] != u' ' && s[10] != u'T') || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    const QTime time(digitsAt(s, 11, 2), digitsAt(s, 14, 2), digitsAt(s, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// The fast reader sees the text untrimmed; a text with surrounding blanks fails its length test or
// its separators and is left to the formats below.
std::optional<QDateTime> parseDateText(const QString &t)
{
    if (auto fast = isoDateTime(t))
        return fast;
    const QString s = t.trimmed();
    // Tried in order, first match wins. Slashed dates are day first, so "03/04/2005" is 3 April.
    for (const auto *fmt : {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "dd/MM/yyyy", "d/M/yyyy",
                            "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                            "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(s, QString::fromLatin1(fmt));
        // Rebuilt from its date and time parts, so the local zone given by the parser is dropped
        // without shifting the hour.
        if (d.isValid())
            return QDateTime(d.date(), d.time(), Qt::UTC);
        QDate day = QDate::fromString(s, QString::fromLatin1(fmt));
        if (day.isValid())
            return QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    return std::nullopt;
}

} // namespace

Value Value::null()
{
    // A default Value is Empty, so the null tag has to be set explicitly.
    Value v;
    v.m_v = NullTag{};
    return v;
}

// Narrower than toDecimal: Empty and Date convert to a number there but do not count as numeric
// here.
bool Value::isNumeric() const
{
    switch (type()) {
    case Type::Int:
    case Type::Double:
    case Type::Decimal:
    case Type::Bool:
        return true;
    case Type::Text:
        return Decimal::parseLocale(std::get<QString>(m_v)).has_value();
    default:
        return false;
    }
}

QDateTime Value::dateZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Empty:
        return QString();
    case Type::Null:
        throw invalidNull();
    case Type::Bool:
        return std::get<bool>(m_v) ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case Type::Int:
        return QString::number(std::get<qint64>(m_v));
    case Type::Double:
        // Goes through Decimal so that a double is written with the same separators as a decimal.
        return Decimal::fromDouble(std::get<double>(m_v)).toLocaleString();
    case Type::Decimal:
        return std::get<Decimal>(m_v).toLocaleString();
    case Type::Text:
        return std::get<QString>(m_v);
    case Type::Date:
        return dateText(std::get<QDateTime>(m_v));
    }
    return QString();
}

Decimal Value::toDecimal() const
{
    switch (type()) {
    case Type::Empty:
        return Decimal();
    case Type::Null:
        throw invalidNull();
    case Type::Bool:
        // True is -1 on the platform, not 1.
        return Decimal(std::get<bool>(m_v) ? -1 : 0);
    case Type::Int:
        return Decimal(static_cast<long long>(std::get<qint64>(m_v)));
    case Type::Double:
        return Decimal::fromDouble(std::get<double>(m_v));
    case Type::Decimal:
        return std::get<Decimal>(m_v);
    case Type::Text: {
        auto d = Decimal::parseLocale(std::get<QString>(m_v));
        if (!d)
            throw typeMismatch();
        return *d;
    }
    case Type::Date: {
        const QDateTime &d = std::get<QDateTime>(m_v);
        // Whole days plus the fraction of the day: 01/01/1900 12:00 is 2 + 0.5 = 2.5. Before date
        // 0 the fraction is still added, so 29/12/1899 06:00 is -1 + 0.25 = -0.75.
        qint64 days = dateZero().date().daysTo(d.date());
        return Decimal(static_cast<long long>(days)) +
               Decimal(static_cast<long long>(d.time().msecsSinceStartOfDay())) /
                   Decimal(86400000);
    }
    }
    return Decimal();
}

double Value::toDouble() const
{
    // A stored double is returned as it is, without a detour through Decimal.
    if (type() == Type::Double)
        return std::get<double>(m_v);
    return toDecimal().toDouble();
}

qint64 Value::toInt() const
{
    if (const qint64 *whole = std::get_if<qint64>(&m_v))
        return *whole;
    // Half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The limits are checked on the
    // rounded value, before the narrowing to 64 bits.
    Decimal d = toDecimal().roundedEven(0);
    if (d > Decimal(std::numeric_limits<long long>::max()) ||
        d < Decimal(std::numeric_limits<long long>::min()))
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return d.toLongLong();
}

// A text is first compared with the Spanish and English words in any case, then read as a number,
// where anything but zero is true. Other texts raise a type mismatch, a null raises 94, and Empty
// is false.
bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v);
    case Type::Text: {
        const QString t = std::get<QString>(m_v).trimmed();
        if (t.compare(u"Verdadero", Qt::CaseInsensitive) == 0 ||
            t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"Falso", Qt::CaseInsensitive) == 0 ||
            t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        return !toDecimal().isZero();
    }
    default:
        return !toDecimal().isZero();
    }
}

QDateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::Empty:
        return dateZero();
    case Type::Null:
        throw invalidNull();
    case Type::Date:
        return std::get<QDateTime>(m_v);
    case Type::Text: {
        auto d = parseDateText(std::get<QString>(m_v));
        if (!d)
            throw typeMismatch();
        return *d;
    }
    default: {
        const double days = toDouble();
        // The platform's dates run from 01/01/100 (-657434) to 31/12/9999 (2958465): a number
        // beyond them is no date, and converting it would overflow.
        if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
            throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
        // Rounding down keeps the fraction positive, which undoes the sum in toDecimal: -0.75
        // splits into day -1 and 0.25, that is 29/12/1899 06:00.
        double whole = std::floor(days);
        // Rounded to the millisecond because a binary fraction rarely hits one exactly; a result
        // of 86400000 simply carries into the next day.
        qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
        return dateZero().addDays(qint64(whole)).addMSecs(ms);
    }
    }
}

QVariant Value::toQVariant() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return QVariant();
    case Type::Bool:
        return std::get<bool>(m_v);
    case Type::Int:
        return std::get<qint64>(m_v);
    case Type::Double:
        return std::get<double>(m_v);
    case Type::Decimal:
        // Bound as text: both back ends store it without passing through binary floating point.
        return std::get<Decimal>(m_v).toDotString();
    case Type::Text:
        return std::get<QString>(m_v);
    case Type::Date: {
        const QDateTime &d = std::get<QDateTime>(m_v);
        return QDateTime(d.date(), d.time()); // stored as the wall-clock time it names
    }
    }
    return QVariant();
}

Value Value::fromQVariant(const QVariant &v)
{
    // Empty does not survive a round trip: toQVariant turns it into a null QVariant, which comes
    // back as Null.
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QDate:
        return Value(v.toDate());
    default:
        // Types without a case of their own are kept as their text.
        return Value(v.toString());
    }
}
