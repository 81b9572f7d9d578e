#include "Decimal.h"

#include "ZelError.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using Backend = Decimal::Backend;

// Values beyond 28 significant digits are noise of a division, as on the platform's decimal.
constexpr int SignificantDigits = 28;

Backend pow10(int n)
{
    return boost::multiprecision::pow(Backend(10), n);
}

// Plain positional text of a value, at most `maxDecimals` places, trailing zeros removed.
QString plainText(const Backend &v)
{
    if (v.is_zero())
        return QStringLiteral("0");
    std::string s = v.str(SignificantDigits, std::ios_base::scientific);
    // s is "-d.ddddde+XX"
    bool negative = s.front() == '-';
    if (negative)
        s.erase(0, 1);
    auto ePos = s.find('e');
    int exponent = std::stoi(s.substr(ePos + 1));
    std::string mantissa = s.substr(0, ePos);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    std::string intPart;
    std::string fracPart;
    int pointAt = exponent + 1; // digits before the decimal point
    if (pointAt <= 0) {
        intPart = "0";
        fracPart = std::string(-pointAt, '0') + mantissa;
    } else if (pointAt >= int(mantissa.size())) {
        intPart = mantissa + std::string(pointAt - mantissa.size(), '0');
    } else {
        intPart = mantissa.substr(0, pointAt);
        fracPart = mantissa.substr(pointAt);
    }
    std::string out = (negative ? "-" : "") + intPart;
    if (!fracPart.empty())
        out += "." + fracPart;
    return QString::fromStdString(out);
}

Backend roundHalfAway(const Backend &v, int decimals)
{
    Backend factor = pow10(decimals);
    Backend scaled = v * factor;
    Backend whole = boost::multiprecision::trunc(scaled);
    Backend rest = scaled - whole;
    if (rest >= Backend("0.5"))
        whole += 1;
    else if (rest <= Backend("-0.5"))
        whole -= 1;
    return whole / factor;
}

Backend roundHalfEven(const Backend &v, int decimals)
{
    Backend factor = pow10(decimals);
    Backend scaled = v * factor;
    Backend whole = boost::multiprecision::trunc(scaled);
    Backend rest = boost::multiprecision::abs(scaled - whole);
    Backend half("0.5");
    int dir = scaled.sign() < 0 ? -1 : 1;
    if (rest > half) {
        whole += dir;
    } else if (rest == half) {
        Backend halfWhole = whole / 2;
        if (boost::multiprecision::trunc(halfWhole) != halfWhole)
            whole += dir; // odd: move to the even neighbour
    }
    return whole / factor;
}

std::optional<Decimal> parseNormalized(const QString &plain)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!re.match(plain).hasMatch())
        return std::nullopt;
    QString digits = plain;
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    if (digits.size() > 60)
        return std::nullopt;
    return Decimal(Backend(digits.toStdString()));
}

} // namespace

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Decimal"));
    return Decimal(Backend(QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString()));
}

std::optional<Decimal> Decimal::parseDot(const QString &text)
{
    return parseNormalized(text.trimmed());
}

std::optional<Decimal> Decimal::parseLocale(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d*)?$"));
    if (t.isEmpty() || t == u"," || !re.match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(u'.');
    plain.replace(u',', u'.');
    if (plain == u"-" || plain == u"+" || plain == u"-." || plain == u"+.")
        return std::nullopt;
    return parseNormalized(plain);
}

QString Decimal::toDotString() const
{
    Backend v = m_v;
    return plainText(v);
}

QString Decimal::toDotString(int decimals) const
{
    QString s = plainText(roundHalfAway(m_v, decimals));
    if (decimals <= 0)
        return s;
    int point = s.indexOf(u'.');
    if (point < 0) {
        s += u'.';
        point = s.size() - 1;
    }
    int have = s.size() - point - 1;
    return s + QString(decimals - have, u'0');
}

QString Decimal::toLocaleString() const
{
    QString s = plainText(m_v);
    s.replace(u'.', u',');
    return s;
}

QString Decimal::format(int decimals) const
{
    QString s = toDotString(decimals);
    bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    int point = s.indexOf(u'.');
    QString intPart = point < 0 ? s : s.left(point);
    QString fracPart = point < 0 ? QString() : s.mid(point + 1);
    QString grouped;
    for (int i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += intPart[i];
    }
    QString out = grouped;
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    bool allZero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !allZero ? u'-' + out : out;
}

Decimal Decimal::rounded(int decimals) const
{
    return Decimal(roundHalfAway(m_v, decimals));
}

Decimal Decimal::roundedEven(int decimals) const
{
    return Decimal(roundHalfEven(m_v, decimals));
}

Decimal Decimal::truncated() const
{
    return Decimal(Backend(boost::multiprecision::trunc(m_v)));
}

double Decimal::toDouble() const
{
    return m_v.convert_to<double>();
}

long long Decimal::toLongLong() const
{
    return boost::multiprecision::trunc(m_v).convert_to<long long>();
}

Decimal &Decimal::operator/=(const Decimal &o)
{
    if (o.m_v.is_zero())
        throw ZelError(11, QStringLiteral("División por cero"), QStringLiteral("Decimal"));
    m_v /= o.m_v;
    return *this;
}
