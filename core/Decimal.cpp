#include "Decimal.h"

#include "ZelError.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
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

constexpr auto NarrowPowers = [] {
    std::array<Narrow, 39> t{};
    t[0] = 1;
    for (int i = 1; i < int(t.size()); ++i)
        t[i] = t[i - 1] * 10;
    return t;
}();

constexpr Narrow narrowPow10(int n)
{
    return NarrowPowers[n];
}

constexpr Narrow NarrowMax = NarrowPowers[38] - 1;

// m * 10^k without overflow, or false.
bool scaleUp(Narrow m, int k, Narrow &out)
{
    if (k > 38)
        return false;
    return !__builtin_mul_overflow(m, narrowPow10(k), &out);
}

// The digits of a magnitude written backwards from `end`, without going through the wide
// type; returns where they start. 39 places are enough.
char *digitsOf(unsigned __int128 u, char *end)
{
    char *p = end;
    // Nineteen digits at a time in 64 bits: dividing the 128-bit number is the slow part.
    while (u > std::numeric_limits<std::uint64_t>::max()) {
        constexpr std::uint64_t Chunk = 10000000000000000000ULL;
        std::uint64_t low = std::uint64_t(u % Chunk);
        u /= Chunk;
        for (int i = 0; i < 19; ++i) {
            *--p = char('0' + int(low % 10));
            low /= 10;
        }
    }
    std::uint64_t v = std::uint64_t(u);
    do {
        *--p = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    return p;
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

// The places to drop are counted first and rounded away in one step: rounding a digit at a
// time rounds the rounded value again (…4445 would become …5 and then carry).
Decimal make(Wide m, int scale)
{
    const Wide magnitude = m < 0 ? Wide(-m) : m;
    int drop = std::max(scale - Decimal::MaxScale, 0);
    while (drop < scale && 38 + drop < 119 && magnitude > pow10(38 + drop) - 1)
        ++drop;
    if (drop > 0) {
        m = divideRounded(m, drop);
        scale -= drop;
    }
    // Rounding up may reach 10^38 itself, which one place less holds exactly.
    if ((m > maxMantissa() || m < -maxMantissa()) && scale > 0) {
        m /= 10;
        --scale;
    }
    if (m > maxMantissa() || m < -maxMantissa())
        throw overflow();
    Decimal d;
    DecimalAccess::set(d, m, scale);
    return d;
}

// The digits of a number as they are read: 128-bit while they fit, wide beyond.
struct DigitReader
{
    Narrow narrow = 0;
    Wide wide;
    bool isWide = false;
    int digits = 0; // significant digits read
    int scale = 0;

    // False for an integer part beyond any amount; fraction digits past 60 are dropped.
    bool push(int digit, bool fraction)
    {
        if (digits < 60) {
            if (!isWide && digits < 38) {
                narrow = narrow * 10 + digit;
            } else {
                if (!isWide) {
                    wide = Wide(narrow);
                    isWide = true;
                }
                wide = wide * 10 + digit;
            }
            if (fraction)
                ++scale;
        } else if (!fraction) {
            return false;
        }
        if (isWide || narrow != 0 || fraction)
            ++digits;
        return true;
    }

    std::optional<Decimal> finish(bool negative, int exponent) const
    {
        int s = scale - exponent;
        if (!isWide && s >= 0 && s <= Decimal::MaxScale && narrow <= NarrowMax)
            return DecimalAccess::fromNarrow(negative ? -narrow : narrow, s);
        Wide m = isWide ? wide : Wide(narrow);
        if (s < 0) {
            m *= pow10(-s);
            s = 0;
        }
        try {
            return make(negative ? Wide(-m) : m, s);
        } catch (const ZelError &) {
            return std::nullopt;
        }
    }
};

bool asciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digits with an optional sign, one optional point and an optional exponent (for doubles).
std::optional<Decimal> parsePlain(QStringView s, bool allowExponent)
{
    s = s.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    DigitReader reader;
    bool point = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (asciiDigit(c)) {
            anyDigit = true;
            if (!reader.push(c.unicode() - u'0', point))
                return std::nullopt; // beyond any amount
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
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
    return reader.finish(negative, exponent);
}

} // namespace

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw overflow();
    // The shortest digits that read back as the double, written and read without a heap string.
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    if (ec != std::errc())
        throw overflow();
    char16_t wide[32];
    const qsizetype n = end - digits;
    for (qsizetype i = 0; i < n; ++i)
        wide[i] = char16_t(digits[i]);
    const auto d = parsePlain(QStringView(wide, n), true);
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
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    const qsizetype comma = t.indexOf(u',', i);
    const qsizetype intEnd = comma < 0 ? n : comma;
    DigitReader reader;
    bool intDigits = false;
    for (; i < intEnd; ++i) {
        const QChar c = t[i];
        if (c == u'.')
            continue; // a group separator, wherever it stands
        if (!asciiDigit(c))
            return std::nullopt;
        intDigits = true;
        if (!reader.push(c.unicode() - u'0', false))
            return std::nullopt;
    }
    const bool fraction = comma >= 0 && comma + 1 < n;
    if (!intDigits && !fraction)
        return std::nullopt;
    for (i = comma + 1; comma >= 0 && i < n; ++i) {
        const QChar c = t[i];
        if (!asciiDigit(c))
            return std::nullopt;
        reader.push(c.unicode() - u'0', true);
    }
    return reader.finish(negative, 0);
}

int Decimal::sign() const
{
    if (isZero())
        return 0;
    return m_hi < 0 ? -1 : 1;
}

namespace {

// "-ddd.ddd" from a mantissa and a scale, in one buffer.
QString dotText(Narrow m, int scale)
{
    const bool negative = m < 0;
    char digitBuffer[40];
    char *const digitsEnd = digitBuffer + sizeof digitBuffer;
    const char *digits = digitsOf(negative ? -static_cast<unsigned __int128>(m)
                                           : static_cast<unsigned __int128>(m),
                                  digitsEnd);
    const int count = int(digitsEnd - digits);
    char16_t out[80];
    int o = 0;
    if (negative)
        out[o++] = u'-';
    if (count <= scale) {
        out[o++] = u'0';
        out[o++] = u'.';
        for (int i = count; i < scale; ++i)
            out[o++] = u'0';
        for (int i = 0; i < count; ++i)
            out[o++] = char16_t(digits[i]);
        return QString(reinterpret_cast<const QChar *>(out), o);
    }
    for (int i = 0; i < count; ++i) {
        if (i == count - scale)
            out[o++] = u'.';
        out[o++] = char16_t(digits[i]);
    }
    return QString(reinterpret_cast<const QChar *>(out), o);
}

// The mask form "#,##0.00" of a mantissa with `scale` places: "." between thousands, "," before
// the places, a sign only when some digit is not zero.
QString groupedText(Narrow m, int scale)
{
    char digitBuffer[40];
    char *const digitsEnd = digitBuffer + sizeof digitBuffer;
    const char *digits = digitsOf(m < 0 ? -static_cast<unsigned __int128>(m)
                                        : static_cast<unsigned __int128>(m),
                                  digitsEnd);
    const int count = int(digitsEnd - digits);
    const int total = std::max(count, scale + 1); // at least one integer digit
    const int padding = total - count;
    const int intDigits = total - scale;
    auto digitAt = [&](int i) { return i < padding ? u'0' : char16_t(digits[i - padding]); };
    char16_t out[96];
    int o = 0;
    if (m < 0)
        out[o++] = u'-';
    for (int i = 0; i < intDigits; ++i) {
        if (i > 0 && (intDigits - i) % 3 == 0)
            out[o++] = u'.';
        out[o++] = digitAt(i);
    }
    if (scale > 0) {
        out[o++] = u',';
        for (int i = intDigits; i < total; ++i)
            out[o++] = digitAt(i);
    }
    return QString(reinterpret_cast<const QChar *>(out), o);
}

} // namespace

QString Decimal::toDotString() const
{
    Narrow m = DecimalAccess::narrow(*this);
    int scale = m_scale;
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    return dotText(m, scale);
}

QString Decimal::toDotString(int decimals) const
{
    const Decimal r = rounded(decimals);
    Narrow m = 0;
    if (decimals >= 0 && scaleUp(DecimalAccess::narrow(r), std::max(0, decimals - r.m_scale), m))
        return dotText(m, std::max(0, decimals));
    const Wide w = DecimalAccess::mantissa(r) * pow10(std::max(0, decimals - r.m_scale));
    const bool negative = w < 0;
    std::string digits = (negative ? Wide(-w) : w).str();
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
    if (decimals >= 0) {
        const Decimal r = rounded(decimals);
        Narrow m = 0;
        if (scaleUp(DecimalAccess::narrow(r), std::max(0, decimals - r.m_scale), m))
            return groupedText(m, decimals);
    }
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

Decimal Decimal::roundedWide(int decimals) const
{
    if (decimals >= 0) {
        // The mantissa only shrinks: the narrow arithmetic is exact here.
        const int k = m_scale - decimals;
        const Narrow m = DecimalAccess::narrow(*this);
        const Narrow p = narrowPow10(k);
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
    // The mantissa never reaches the 128-bit minimum (it holds at most 38 digits).
    return DecimalAccess::fromNarrow(-DecimalAccess::narrow(*this), m_scale);
}

Decimal &Decimal::addWide(const Decimal &o)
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

Decimal &Decimal::multiplyWide(const Decimal &o)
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
    Wide q = numerator / denominator; // truncated
    const Wide r = numerator - q * denominator;
    // A quotient too long for 38 digits is rounded by make() on its truncated digits, which
    // decide half away from zero alike; only one that fits is rounded here, on the remainder.
    const Wide magnitude = q < 0 ? Wide(-q) : q;
    if (magnitude <= maxMantissa()) {
        const Wide twice = (r < 0 ? Wide(-r) : r) * 2;
        const Wide absDen = denominator < 0 ? Wide(-denominator) : denominator;
        if (twice >= absDen)
            q += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    }
    // The trailing zeros go in long steps first: a wide division costs about the same
    // whatever power of ten it divides by, and an exact quotient has up to 28 of them.
    int scale = MaxScale;
    for (const int step : {16, 8, 4, 2, 1}) {
        const Wide &p = pow10(step);
        while (scale >= step && q % p == 0) {
            q /= p;
            scale -= step;
        }
    }
    *this = make(q, scale);
    return *this;
}

int Decimal::compare(const Decimal &o) const
{
    if (m_scale == o.m_scale && m_hi == o.m_hi && m_lo == o.m_lo)
        return 0;
    const int scale = std::max(m_scale, o.m_scale);
    if (isShort() && o.isShort()) {
        std::int64_t x = std::int64_t(m_lo);
        std::int64_t y = std::int64_t(o.m_lo);
        if (scaleUpShort(x, scale - m_scale) && scaleUpShort(y, scale - o.m_scale))
            return x < y ? -1 : x > y ? 1 : 0;
    }
    Narrow a = 0;
    Narrow b = 0;
    if (scaleUp(DecimalAccess::narrow(*this), scale - m_scale, a) &&
        scaleUp(DecimalAccess::narrow(o), scale - o.m_scale, b))
        return a < b ? -1 : a > b ? 1 : 0;
    const Wide wa = DecimalAccess::mantissa(*this) * pow10(scale - m_scale);
    const Wide wb = DecimalAccess::mantissa(o) * pow10(scale - o.m_scale);
    return wa < wb ? -1 : wa > wb ? 1 : 0;
}
