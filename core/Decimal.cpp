#include "Decimal.h"

#include "ZelError.h"

#include <QLocale>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <string>

using Wide = boost::multiprecision::int512_t;

struct DecimalAccess
{
    static __int128 narrow(const Decimal &d)
    {
        return static_cast<__int128>(
            (static_cast<unsigned __int128>(static_cast<std::uint64_t>(d.m_hi)) << 64) | d.m_lo);
    }

    static Decimal fromNarrow(__int128 v, int scale)
    {
        Decimal d;
        d.m_lo = static_cast<std::uint64_t>(v);
        d.m_hi = static_cast<std::int64_t>(v >> 64);
        d.m_scale = static_cast<std::uint8_t>(scale);
        return d;
    }

    static Wide mantissa(const Decimal &d)
    {
        const __int128 v = (static_cast<__int128>(d.m_hi) << 64) | d.m_lo;
        const bool negative = v < 0;
        unsigned __int128 u = negative ? -static_cast<unsigned __int128>(v)
                                       : static_cast<unsigned __int128>(v);
        Wide w = Wide(static_cast<std::uint64_t>(u >> 64));
        w <<= 64;
        w += static_cast<std::uint64_t>(u);
        return negative ? Wide(-w) : w;
    }

    static void set(Decimal &d, const Wide &m, int scale)
    {
        const bool negative = m < 0;
        const Wide a = negative ? Wide(-m) : m;
        const unsigned __int128 u =
            (static_cast<unsigned __int128>(static_cast<std::uint64_t>(a >> 64)) << 64) |
            static_cast<std::uint64_t>(a & Wide(std::numeric_limits<std::uint64_t>::max()));
        const __int128 v = negative ? -static_cast<__int128>(u) : static_cast<__int128>(u);
        d.m_lo = static_cast<std::uint64_t>(v);
        d.m_hi = static_cast<std::int64_t>(v >> 64);
        d.m_scale = static_cast<std::uint8_t>(scale);
    }
};

namespace {

// Most amounts fit a 128-bit mantissa with room to spare: the fast paths below work there and
// leave everything else to the wide arithmetic.
using Narrow = __int128;

constexpr Narrow narrowPow10(int n)
{
    Narrow p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr Narrow NarrowMax = narrowPow10(38) - 1;

// m * 10^k without overflow, or false.
bool scaleUp(Narrow m, int k, Narrow &out)
{
    if (k > 38)
        return false;
    return !__builtin_mul_overflow(m, narrowPow10(k), &out);
}

const Wide &pow10(int n)
{
    static const auto table = [] {
        std::array<Wide, 120> t;
        t[0] = 1;
        for (int i = 1; i < int(t.size()); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[n];
}

// 38 digits: what the 128-bit mantissa holds with room to spare.
const Wide &maxMantissa()
{
    static const Wide max = pow10(38) - 1;
    return max;
}

ZelError overflow()
{
    return ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Decimal"));
}

// m / 10^n rounded half away from zero (even = true: half to even).
Wide divideRounded(const Wide &m, int n, bool even = false)
{
    if (n <= 0)
        return m * pow10(-n);
    const Wide &p = pow10(n);
    Wide q = m / p; // truncates towards zero
    const Wide r = m - q * p;
    const Wide twice = (r < 0 ? Wide(-r) : r) * 2;
    const int dir = m < 0 ? -1 : 1;
    if (twice > p || (twice == p && (!even || (q & 1) != 0)))
        q += dir;
    return q;
}

Decimal make(Wide m, int scale)
{
    if (scale > Decimal::MaxScale) {
        m = divideRounded(m, scale - Decimal::MaxScale);
        scale = Decimal::MaxScale;
    }
    while ((m > maxMantissa() || m < -maxMantissa()) && scale > 0) {
        m = divideRounded(m, 1);
        --scale;
    }
    if (m > maxMantissa() || m < -maxMantissa())
        throw overflow();
    Decimal d;
    DecimalAccess::set(d, m, scale);
    return d;
}

// Digits with an optional sign, one optional point and an optional exponent (for doubles).
std::optional<Decimal> parsePlain(const QString &text, bool allowExponent)
{
    const QString s = text.trimmed();
    int i = 0;
    const int n = int(s.size());
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    Wide m = 0;
    int digits = 0;
    int scale = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (digits < 60) {
                m = m * 10 + (c.unicode() - u'0');
                if (point)
                    ++scale;
            } else if (!point) {
                return std::nullopt; // beyond any amount
            }
            if (m != 0 || point)
                ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const bool anyDigit = std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    if (!anyDigit)
        return std::nullopt;
    int exponent = 0;
    if (i < n && allowExponent && (s[i] == u'e' || s[i] == u'E')) {
        bool ok = false;
        exponent = s.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 60 || exponent < -60)
            return std::nullopt;
        i = n;
    }
    if (i != n)
        return std::nullopt;
    scale -= exponent;
    if (scale < 0) {
        m *= pow10(-scale);
        scale = 0;
    }
    try {
        return make(negative ? Wide(-m) : m, scale);
    } catch (const ZelError &) {
        return std::nullopt;
    }
}

} // namespace

Decimal::Decimal(long long v)
{
    DecimalAccess::set(*this, Wide(v), 0);
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw overflow();
    const auto d = parsePlain(QString::number(v, 'g', QLocale::FloatingPointShortest), true);
    if (!d)
        throw overflow();
    return *d;
}

std::optional<Decimal> Decimal::parseDot(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u".")
        return std::nullopt;
    return parsePlain(t, false);
}

std::optional<Decimal> Decimal::parseLocale(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const int comma = int(t.indexOf(u',', i));
    const QStringView intPart = QStringView(t).mid(i, comma < 0 ? n - i : comma - i);
    const QStringView fracPart = comma < 0 ? QStringView() : QStringView(t).mid(comma + 1);
    auto ascii = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    QString plain = t.left(i);
    for (QChar c : intPart) {
        if (c == u'.')
            continue; // a group separator, wherever it stands
        if (!ascii(c))
            return std::nullopt;
        plain += c;
    }
    if (plain.size() == i && fracPart.isEmpty())
        return std::nullopt;
    if (plain.size() == i)
        plain += u'0';
    for (QChar c : fracPart) {
        if (!ascii(c))
            return std::nullopt;
    }
    if (!fracPart.isEmpty())
        plain += u'.' + fracPart.toString();
    return parsePlain(plain, false);
}

int Decimal::sign() const
{
    if (isZero())
        return 0;
    return m_hi < 0 ? -1 : 1;
}

QString Decimal::toDotString() const
{
    Wide m = DecimalAccess::mantissa(*this);
    int scale = m_scale;
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    const bool negative = m < 0;
    std::string digits = (negative ? Wide(-m) : m).str();
    if (scale > 0) {
        if (int(digits.size()) <= scale)
            digits.insert(0, std::string(scale - digits.size() + 1, '0'));
        digits.insert(digits.size() - scale, 1, '.');
    }
    return QString::fromLatin1((negative ? "-" : "") + digits);
}

QString Decimal::toDotString(int decimals) const
{
    const Decimal r = rounded(decimals);
    const Wide m = DecimalAccess::mantissa(r) * pow10(std::max(0, decimals - r.m_scale));
    const bool negative = m < 0;
    std::string digits = (negative ? Wide(-m) : m).str();
    if (decimals > 0) {
        if (int(digits.size()) <= decimals)
            digits.insert(0, std::string(decimals - digits.size() + 1, '0'));
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return QString::fromLatin1((negative ? "-" : "") + digits);
}

QString Decimal::toLocaleString() const
{
    QString s = toDotString();
    s.replace(u'.', u',');
    return s;
}

QString Decimal::format(int decimals) const
{
    QString s = toDotString(decimals);
    const bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    const int point = int(s.indexOf(u'.'));
    const QString intPart = point < 0 ? s : s.left(point);
    const QString fracPart = point < 0 ? QString() : s.mid(point + 1);
    QString out;
    for (int i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            out += u'.';
        out += intPart[i];
    }
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    const bool allZero = std::none_of(out.begin(), out.end(),
                                      [](QChar c) { return c.isDigit() && c != u'0'; });
    return negative && !allZero ? u'-' + out : out;
}

Decimal Decimal::rounded(int decimals) const
{
    if (m_scale <= decimals)
        return *this;
    if (decimals >= 0) {
        // The mantissa only shrinks: the narrow arithmetic is exact here.
        const Narrow m = DecimalAccess::narrow(*this);
        const Narrow p = narrowPow10(m_scale - decimals);
        Narrow q = m / p;
        const Narrow r = m - q * p;
        if ((r < 0 ? -r : r) * 2 >= p)
            q += m < 0 ? -1 : 1;
        return DecimalAccess::fromNarrow(q, decimals);
    }
    return make(divideRounded(DecimalAccess::mantissa(*this), m_scale - decimals), decimals);
}

Decimal Decimal::roundedEven(int decimals) const
{
    if (m_scale <= decimals)
        return *this;
    return make(divideRounded(DecimalAccess::mantissa(*this), m_scale - decimals, true), decimals);
}

Decimal Decimal::truncated() const
{
    return make(DecimalAccess::mantissa(*this) / pow10(m_scale), 0);
}

double Decimal::toDouble() const
{
    return toDotString().toDouble();
}

long long Decimal::toLongLong() const
{
    const Wide t = DecimalAccess::mantissa(*this) / pow10(m_scale);
    if (t > Wide(std::numeric_limits<long long>::max()) ||
        t < Wide(std::numeric_limits<long long>::min()))
        throw overflow();
    return static_cast<long long>(t);
}

Decimal Decimal::operator-() const
{
    return make(-DecimalAccess::mantissa(*this), m_scale);
}

Decimal &Decimal::operator+=(const Decimal &o)
{
    const int scale = std::max(m_scale, o.m_scale);
    Narrow a = 0;
    Narrow b = 0;
    Narrow sum = 0;
    if (scaleUp(DecimalAccess::narrow(*this), scale - m_scale, a) &&
        scaleUp(DecimalAccess::narrow(o), scale - o.m_scale, b) &&
        !__builtin_add_overflow(a, b, &sum) && sum <= NarrowMax && sum >= -NarrowMax) {
        *this = DecimalAccess::fromNarrow(sum, scale);
        return *this;
    }
    *this = make(DecimalAccess::mantissa(*this) * pow10(scale - m_scale) +
                     DecimalAccess::mantissa(o) * pow10(scale - o.m_scale),
                 scale);
    return *this;
}

Decimal &Decimal::operator-=(const Decimal &o)
{
    return *this += -o;
}

Decimal &Decimal::operator*=(const Decimal &o)
{
    Narrow product = 0;
    const int scale = m_scale + o.m_scale;
    if (scale <= MaxScale &&
        !__builtin_mul_overflow(DecimalAccess::narrow(*this), DecimalAccess::narrow(o), &product) &&
        product <= NarrowMax && product >= -NarrowMax) {
        *this = DecimalAccess::fromNarrow(product, scale);
        return *this;
    }
    *this = make(DecimalAccess::mantissa(*this) * DecimalAccess::mantissa(o), scale);
    return *this;
}

Decimal &Decimal::operator/=(const Decimal &o)
{
    if (o.isZero())
        throw ZelError(11, QStringLiteral("División por cero"), QStringLiteral("Decimal"));
    // Enough places for a result of 28, rounded on the last one.
    const int k = MaxScale - m_scale + o.m_scale;
    const Wide numerator = DecimalAccess::mantissa(*this) * pow10(k);
    const Wide denominator = DecimalAccess::mantissa(o);
    Wide q = numerator / denominator;
    const Wide r = numerator - q * denominator;
    const Wide twice = (r < 0 ? Wide(-r) : r) * 2;
    const Wide absDen = denominator < 0 ? Wide(-denominator) : denominator;
    if (twice >= absDen)
        q += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    int scale = MaxScale;
    while (scale > 0 && q % 10 == 0) {
        q /= 10;
        --scale;
    }
    *this = make(q, scale);
    return *this;
}

int Decimal::compare(const Decimal &o) const
{
    if (m_scale == o.m_scale && m_hi == o.m_hi && m_lo == o.m_lo)
        return 0;
    const int scale = std::max(m_scale, o.m_scale);
    Narrow a = 0;
    Narrow b = 0;
    if (scaleUp(DecimalAccess::narrow(*this), scale - m_scale, a) &&
        scaleUp(DecimalAccess::narrow(o), scale - o.m_scale, b))
        return a < b ? -1 : a > b ? 1 : 0;
    const Wide wa = DecimalAccess::mantissa(*this) * pow10(scale - m_scale);
    const Wide wb = DecimalAccess::mantissa(o) * pow10(scale - o.m_scale);
    return wa < wb ? -1 : wa > wb ? 1 : 0;
}
