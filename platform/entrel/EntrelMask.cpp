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

// What may be typed in a decimal field so far: thousands dots or not, a sign or not, decimals
// or not. Every check of every keystroke and every value set uses one of these eight, so each
// is compiled once.
const QRegularExpression &decimalPattern(bool groups, bool sign, bool fraction)
{
    static const std::array<QRegularExpression, 8> forms = [] {
        std::array<QRegularExpression, 8> f;
        for (int i = 0; i < 8; ++i) {
            const QString g = (i & 4) ? QStringLiteral(".") : QString();
            const QString m = (i & 2) ? QStringLiteral("-?") : QString();
            const QString d = (i & 1) ? QStringLiteral("(,\\d*)?") : QString();
            f[std::size_t(i)] = QRegularExpression(u'^' + m + QStringLiteral("[\\d") + g +
                                                   QStringLiteral("]*") + d + u'$');
        }
        return f;
    }();
    return forms[std::size_t((groups ? 4 : 0) | (sign ? 2 : 0) | (fraction ? 1 : 0))];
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
        static const QRegularExpression signedRe(QStringLiteral("^-?\\d*$"));
        static const QRegularExpression unsignedRe(QStringLiteral("^\\d*$"));
        if (!(minusAllowed ? signedRe : unsignedRe).match(input).hasMatch())
            return QValidator::Invalid;
        return wholeFits(s, input) ? QValidator::Acceptable : QValidator::Invalid;
    }
    if (isDecimal(s.kind)) {
        const QRegularExpression &re =
            decimalPattern(s.kind != NumberPlain, minusAllowed, s.nDecimals > 0);
        if (!re.match(input).hasMatch())
            return QValidator::Invalid;
        const qsizetype comma = input.indexOf(u',');
        const QStringView integerPart = QStringView(input).left(comma < 0 ? input.size() : comma);
        if (!integerDigitsFit(s, integerPart))
            return QValidator::Invalid;
        if (comma >= 0 && input.size() - comma - 1 > s.nDecimals)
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
        static const QRegularExpression re(QStringLiteral("^-?\\d+$"));
        if (!re.match(t).hasMatch() || (t.startsWith(u'-') && !minusAllowed) ||
            !wholeFits(s, t))
            return std::nullopt;
        return s.zeroFill && s.nIntegers > 0 ? zeroFilled(t, s.nIntegers) : t;
    }
    if (isDecimal(s.kind)) {
        QString plain = t;
        if (s.kind != NumberPlain)
            plain.remove(u'.');
        static const QRegularExpression re(QStringLiteral("^-?(\\d+(,\\d*)?|,\\d+)$"));
        if (!re.match(plain).hasMatch() || (plain.startsWith(u'-') && !minusAllowed))
            return std::nullopt;
        const qsizetype comma = plain.indexOf(u',');
        if (!integerDigitsFit(s, QStringView(plain).left(comma < 0 ? plain.size() : comma)))
            return std::nullopt;
        if (plain.endsWith(u','))
            plain.chop(1);
        plain.replace(u',', u'.');
        if (plain.startsWith(u'.') || plain.startsWith(QStringLiteral("-.")))
            plain.insert(plain.indexOf(u'.'), u'0');
        std::optional<Decimal> d = Decimal::parseDot(plain);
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
