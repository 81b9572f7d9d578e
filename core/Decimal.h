#pragma once

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

// An exact decimal amount: an integer of up to 38 digits and a scale of 0 to 28 places, as the
// platform's decimal type. Arithmetic is decimal, so 2.675 is 2.675 and rounds to 2.68; results
// with more places than 28 (a division) are rounded half away from zero. Texts use the
// program's fixed convention ("," decimal, "." thousands) or the wire convention ("." decimal,
// no thousands), never the process locale.
class Decimal
{
public:
    static constexpr int MaxScale = 28;

    Decimal() = default;
    Decimal(int v) : Decimal(static_cast<long long>(v)) {}
    Decimal(long long v) : m_lo(std::uint64_t(v)), m_hi(v < 0 ? -1 : 0) {}

    // The shortest decimal text that reads back as the same double: exact for every amount
    // that was written as a decimal and stored as binary floating point.
    static Decimal fromDouble(double v);

    // "." as decimal point, optional sign, no thousands separators, surrounding blanks allowed.
    static std::optional<Decimal> parseDot(const QString &text);
    // The fixed convention as the platform read it: "," as decimal point, "." a group
    // separator wherever it stands in the integer part ("1.5" is 15), a leading sign,
    // surrounding blanks. The one reader of typed and stored regional numbers.
    static std::optional<Decimal> parseLocale(const QString &text);

    // Plain text with "." as decimal point and no exponent, trailing zeros removed.
    QString toDotString() const;
    // As above with exactly `decimals` places (rounded half away from zero).
    QString toDotString(int decimals) const;
    // The same with "," as decimal point and no thousands: how a number reads as text.
    QString toLocaleString() const;
    // Mask form: "#,##0.00" is format(2), "#,##0.000" is format(3).
    QString format(int decimals) const;

    Decimal rounded(int decimals) const      // half away from zero
    {
        if (m_scale <= decimals)
            return *this;
        const int k = m_scale - decimals;
        if (isShort() && decimals >= 0 && k <= 18)
            return fromShort(divideShortRounded(std::int64_t(m_lo), k), decimals);
        return roundedWide(decimals);
    }
    Decimal roundedEven(int decimals) const; // half to even (banker's)
    Decimal truncated() const;               // integer part, towards zero

    double toDouble() const;
    long long toLongLong() const; // truncates; raises an overflow error beyond 64 bits
    bool isZero() const { return m_lo == 0 && m_hi == 0; }
    // The amount as a 64-bit mantissa and its scale, when it fits there: how compact stores
    // keep it. fromMantissa takes them back (scale 0 to MaxScale).
    bool toMantissa(std::int64_t &mantissa, int &scale) const
    {
        if (!isShort())
            return false;
        mantissa = std::int64_t(m_lo);
        scale = m_scale;
        return true;
    }
    static Decimal fromMantissa(std::int64_t mantissa, int scale) { return fromShort(mantissa, scale); }
    int sign() const;
    int scale() const { return m_scale; }

    Decimal operator-() const;
    Decimal &operator+=(const Decimal &o)
    {
        std::int64_t sum = 0;
        int scale = 0;
        if (addShort(*this, o, sum, scale)) {
            setShort(sum, scale);
            return *this;
        }
        return addWide(o);
    }
    Decimal &operator-=(const Decimal &o);
    Decimal &operator*=(const Decimal &o)
    {
        std::int64_t product = 0;
        if (multiplyShort(*this, o, product)) {
            setShort(product, m_scale + o.m_scale);
            return *this;
        }
        return multiplyWide(o);
    }
    Decimal &operator/=(const Decimal &o);

    // The short paths build the result in place: copying a whole Decimal just written field
    // by field stalls the processor's store forwarding, which costs more than the arithmetic.
    friend Decimal operator+(const Decimal &a, const Decimal &b)
    {
        std::int64_t sum = 0;
        int scale = 0;
        if (addShort(a, b, sum, scale))
            return fromShort(sum, scale);
        Decimal r = a;
        r.addWide(b);
        return r;
    }
    friend Decimal operator-(Decimal a, const Decimal &b) { return a -= b; }
    friend Decimal operator*(const Decimal &a, const Decimal &b)
    {
        std::int64_t product = 0;
        if (multiplyShort(a, b, product))
            return fromShort(product, a.m_scale + b.m_scale);
        Decimal r = a;
        r.multiplyWide(b);
        return r;
    }
    friend Decimal operator/(Decimal a, const Decimal &b) { return a /= b; }
    friend bool operator==(const Decimal &a, const Decimal &b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
    {
        const int c = a.compare(b);
        return c < 0 ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }

private:
    friend struct DecimalAccess;
    int compare(const Decimal &o) const;

    // Nearly every amount of a declaration fits 64 bits: the arithmetic stays there inline and
    // leaves the rest to the 128-bit and wide paths of Decimal.cpp.
    static constexpr std::array<std::int64_t, 19> ShortPowers = [] {
        std::array<std::int64_t, 19> t{};
        t[0] = 1;
        for (int i = 1; i < int(t.size()); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();

    bool isShort() const { return m_hi == (std::int64_t(m_lo) >> 63); }
    void setShort(std::int64_t v, int scale)
    {
        m_lo = std::uint64_t(v);
        m_hi = v < 0 ? -1 : 0;
        m_scale = std::uint8_t(scale);
    }
    static bool addShort(const Decimal &a, const Decimal &b, std::int64_t &sum, int &scale)
    {
        if (!a.isShort() || !b.isShort())
            return false;
        if (a.m_scale == b.m_scale &&
            !__builtin_add_overflow(std::int64_t(a.m_lo), std::int64_t(b.m_lo), &sum)) {
            scale = a.m_scale;
            return true;
        }
        std::int64_t x = std::int64_t(a.m_lo);
        std::int64_t y = std::int64_t(b.m_lo);
        scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
        return scaleUpShort(x, scale - a.m_scale) && scaleUpShort(y, scale - b.m_scale) &&
               !__builtin_add_overflow(x, y, &sum);
    }
    static bool multiplyShort(const Decimal &a, const Decimal &b, std::int64_t &product)
    {
        return a.m_scale + b.m_scale <= MaxScale && a.isShort() && b.isShort() &&
               !__builtin_mul_overflow(std::int64_t(a.m_lo), std::int64_t(b.m_lo), &product);
    }
    static Decimal fromShort(std::int64_t v, int scale)
    {
        Decimal d;
        d.m_lo = std::uint64_t(v);
        d.m_hi = v < 0 ? -1 : 0;
        d.m_scale = std::uint8_t(scale);
        return d;
    }
    // v * 10^k in place, or false when it does not fit.
    static bool scaleUpShort(std::int64_t &v, int k)
    {
        return k <= 18 && !__builtin_mul_overflow(v, ShortPowers[k], &v);
    }
    // m / 10^k rounded half away from zero; each k a constant divisor, which the compiler turns
    // into a multiplication.
    template<int K>
    static std::int64_t divideShortRounded(std::int64_t m)
    {
        constexpr std::int64_t p = ShortPowers[K];
        std::int64_t q = m / p;
        const std::int64_t r = m - q * p;
        if ((r < 0 ? -r : r) * 2 >= p)
            q += m < 0 ? -1 : 1;
        return q;
    }
    template<int... K>
    static std::int64_t divideShortRounded(std::int64_t m, int k, std::integer_sequence<int, K...>)
    {
        std::int64_t q = m;
        (void)((k == K ? (q = divideShortRounded<K>(m), true) : false) || ...);
        return q;
    }
    static std::int64_t divideShortRounded(std::int64_t m, int k)
    {
        return divideShortRounded(m, k, std::make_integer_sequence<int, 19>());
    }
    [[gnu::cold]] Decimal roundedWide(int decimals) const;
    [[gnu::cold]] Decimal &addWide(const Decimal &o);
    [[gnu::cold]] Decimal &multiplyWide(const Decimal &o);

    // The mantissa as two halves, so that the type needs only 8-byte alignment.
    std::uint64_t m_lo = 0;
    std::int64_t m_hi = 0;
    std::uint8_t m_scale = 0;
};
