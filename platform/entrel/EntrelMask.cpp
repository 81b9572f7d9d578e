#include "EntrelMask.h"

#include "Decimal.h"

#include <QDate>
#include <QRegularExpression>

#include <array>

namespace EntrelMask {

namespace {

int digitCount(QStringView s)
{
    int n = 0;
    for (QChar c : s)
        n += c.isDigit() ? 1 : 0;
    return n;
}

QString zeroFilled(const QString &digits, int width)
{
    const bool minus = digits.startsWith(u'-');
    QString body = minus ? digits.mid(1) : digits;
    if (body.size() < width)
        body = QString(width - body.size(), u'0') + body;
    return minus ? u'-' + body : body;
}

std::optional<QDate> parseDate(const QString &t)
{
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch m = slashed.match(t);
    if (!m.hasMatch())
        m = packed.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString dateText(const QDate &d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString decimalText(const Settings &s, const Decimal &d)
{
    const int decimals = qMax(0, s.nDecimals);
    if (s.kind == NumberPlain)
        return d.toDotString(decimals).replace(u'.', u',');
    return d.format(decimals);
}

// The integer part of a typed number has at most NIntegers digits (none means no limit).
bool integerDigitsFit(const Settings &s, QStringView integerPart)
{
    return s.nIntegers <= 0 || digitCount(integerPart) <= s.nIntegers;
}

// A whole number's value is 64 bits: with NIntegers 0 (no limit) or 19 and more, digits
// that would not fit are refused rather than read as a value of 0.
bool wholeFits(const Settings &s, QStringView text)
{
    if (!integerDigitsFit(s, text))
        return false;
    if (digitCount(text) == 0)
        return true; // nothing or a lone sign typed so far
    bool ok = false;
    (void)text.toLongLong(&ok);
    return ok;
}

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What a number text holds, as readNumber found it.
struct Numero
{
    bool valid = false;
    bool minus = false;
    bool comma = false;
    int integerDigits = 0;
    int fractionDigits = 0;
};

// A number text read character by character: a "-" in front where `sign`, digits with "."
// among them where `groups`, then "," and digits where `fraction`. Every keystroke and every
// value a form reads or sets goes through here.
Numero readNumber(QStringView t, bool sign, bool groups, bool fraction)
{
    Numero n;
    qsizetype i = 0;
    const qsizetype size = t.size();
    if (sign && i < size && t[i] == u'-') {
        n.minus = true;
        ++i;
    }
    for (; i < size; ++i) {
        if (asciiDigit(t[i]))
            ++n.integerDigits;
        else if (!(groups && t[i] == u'.'))
            break;
    }
    if (i < size) {
        if (!fraction || t[i] != u',')
            return n;
        n.comma = true;
        for (++i; i < size; ++i) {
            if (!asciiDigit(t[i]))
                return n;
            ++n.fractionDigits;
        }
    }
    n.valid = true;
    return n;
}

// The amount of a finished number text (blanks trimmed, not empty): nullopt when it is none
// of the mask's. The shown form and the value both come from here.
std::optional<Decimal> decimalOf(const Settings &s, QStringView text)
{
    // In a finished text a "." is a separator wherever it stands, and goes.
    QString sinPuntos;
    QStringView t = text;
    if (s.kind != NumberPlain && t.contains(u'.')) {
        sinPuntos = t.toString().remove(u'.');
        t = sinPuntos;
    }
    // Any "-" in front is read here and refused below without Negative.
    const Numero n = readNumber(t, true, false, true);
    if (!n.valid || (n.minus && !s.negative))
        return std::nullopt;
    // At least one digit: "," alone or "-" alone is no number.
    if (n.integerDigits + n.fractionDigits == 0)
        return std::nullopt;
    if (s.nIntegers > 0 && n.integerDigits > s.nIntegers)
        return std::nullopt;
    if (n.integerDigits + n.fractionDigits <= 18 && n.fractionDigits <= Decimal::MaxScale) {
        std::int64_t mantissa = 0;
        for (const QChar c : t)
            if (asciiDigit(c))
                mantissa = mantissa * 10 + (c.unicode() - u'0');
        return Decimal::fromMantissa(n.minus ? -mantissa : mantissa, n.fractionDigits);
    }
    QString plain = t.toString();
    plain.replace(u',', u'.');
    if (plain.endsWith(u'.'))
        plain.chop(1);
    if (plain.startsWith(u'.') || plain.startsWith(QStringLiteral("-.")))
        plain.insert(plain.indexOf(u'.'), u'0');
    return Decimal::parseDot(plain);
}

} // namespace

bool isWhole(int kind)
{
    return kind == Whole || kind == WholeAlt || kind == WholeDigits;
}

bool isDecimal(int kind)
{
    return kind == Number || kind == NumberQty || kind == NumberPlain;
}

bool isNumeric(int kind)
{
    return isWhole(kind) || isDecimal(kind);
}

QValidator::State check(const Settings &s, QString &input)
{
    if (s.upperCase)
        input = input.toUpper();
    const bool minusAllowed = s.negative && s.kind != WholeDigits;
    if (isWhole(s.kind)) {
        if (!readNumber(input, minusAllowed, false, false).valid)
            return QValidator::Invalid;
        return wholeFits(s, input) ? QValidator::Acceptable : QValidator::Invalid;
    }
    if (isDecimal(s.kind)) {
        const Numero n = readNumber(input, minusAllowed, s.kind != NumberPlain, s.nDecimals > 0);
        if (!n.valid || (s.nIntegers > 0 && n.integerDigits > s.nIntegers) ||
            n.fractionDigits > s.nDecimals)
            return QValidator::Invalid;
        return QValidator::Acceptable;
    }
    if (s.kind == Date) {
        static const QRegularExpression re(QStringLiteral(
            "^(\\d{0,8}|\\d{1,2}/|\\d{1,2}/\\d{1,2}/?|\\d{1,2}/\\d{1,2}/\\d{1,4})$"));
        return re.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

std::optional<QString> normalize(const Settings &s, const QString &text)
{
    if (!isNumeric(s.kind) && s.kind != Date)
        return text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const bool minusAllowed = s.negative && s.kind != WholeDigits;
    if (isWhole(s.kind)) {
        const Numero n = readNumber(t, true, false, false);
        if (!n.valid || n.integerDigits == 0 || (n.minus && !minusAllowed) || !wholeFits(s, t))
            return std::nullopt;
        return s.zeroFill && s.nIntegers > 0 ? zeroFilled(t, s.nIntegers) : t;
    }
    if (isDecimal(s.kind)) {
        const std::optional<Decimal> d = decimalOf(s, t);
        if (!d)
            return std::nullopt;
        return decimalText(s, *d);
    }
    std::optional<QDate> d = parseDate(t);
    if (!d)
        return std::nullopt;
    return dateText(*d);
}

Value valueOf(const Settings &s, const QString &text)
{
    if (!isNumeric(s.kind) && s.kind != Date)
        return text.isEmpty() ? Value() : Value(text);
    if (isDecimal(s.kind)) {
        // The amount its shown form reads: rounded to the mask's decimals.
        const QString t = text.trimmed();
        if (t.isEmpty())
            return Value();
        const std::optional<Decimal> d = decimalOf(s, t);
        return d ? Value(d->rounded(qMax(0, s.nDecimals))) : Value();
    }
    std::optional<QString> shown = normalize(s, text);
    if (!shown || shown->isEmpty())
        return Value();
    if (isWhole(s.kind))
        return Value(shown->toLongLong());
    if (isDecimal(s.kind)) {
        QString plain = *shown;
        if (s.kind != NumberPlain)
            plain.remove(u'.');
        return Value(*Decimal::parseDot(plain.replace(u',', u'.')));
    }
    return Value(*parseDate(*shown));
}

QString textOf(const Settings &s, const Value &value)
{
    if (value.isEmpty() || value.isNull())
        return QString();
    if (isWhole(s.kind)) {
        const QString digits = QString::number(value.toInt());
        return s.zeroFill && s.nIntegers > 0 ? zeroFilled(digits, s.nIntegers) : digits;
    }
    if (isDecimal(s.kind))
        return decimalText(s, value.toDecimal());
    if (s.kind == Date) {
        if (value.type() == Value::Type::Date)
            return dateText(value.toDateTime().date());
        return normalize(s, value.toText()).value_or(value.toText());
    }
    return value.toText();
}

} // namespace EntrelMask
