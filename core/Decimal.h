#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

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
    Decimal(long long v);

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

    Decimal rounded(int decimals) const;     // half away from zero
    Decimal roundedEven(int decimals) const; // half to even (banker's)
    Decimal truncated() const;               // integer part, towards zero

    double toDouble() const;
    long long toLongLong() const; // truncates; raises an overflow error beyond 64 bits
    bool isZero() const { return m_lo == 0 && m_hi == 0; }
    int sign() const;
    int scale() const { return m_scale; }

    Decimal operator-() const;
    Decimal &operator+=(const Decimal &o);
    Decimal &operator-=(const Decimal &o);
    Decimal &operator*=(const Decimal &o);
    Decimal &operator/=(const Decimal &o);

    friend Decimal operator+(Decimal a, const Decimal &b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal &b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal &b) { return a *= b; }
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

    // The mantissa as two halves, so that the type needs only 8-byte alignment.
    std::uint64_t m_lo = 0;
    std::int64_t m_hi = 0;
    std::uint8_t m_scale = 0;
};
