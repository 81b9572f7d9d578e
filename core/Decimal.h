#pragma once

#include <QString>

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <compare>
#include <optional>

// An exact decimal amount. Arithmetic is decimal, so 2.675 is 2.675 and rounds to 2.68.
// Texts use the program's fixed convention ("," decimal, "." thousands) or the wire
// convention ("." decimal, no thousands), never the process locale.
class Decimal
{
public:
    using Backend = boost::multiprecision::cpp_dec_float_50;

    Decimal() = default;
    Decimal(int v) : m_v(v) {}
    Decimal(long long v) : m_v(v) {}
    explicit Decimal(Backend v) : m_v(std::move(v)) {}

    // The shortest decimal text that reads back as the same double: exact for every amount
    // that was written as a decimal and stored as binary floating point.
    static Decimal fromDouble(double v);

    // "." as decimal point, optional sign, no thousands separators, surrounding blanks allowed.
    static std::optional<Decimal> parseDot(const QString &text);
    // The fixed convention: "," as decimal point, "." between groups of three digits.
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
    long long toLongLong() const; // truncates
    bool isZero() const { return m_v.is_zero(); }
    int sign() const { return m_v.sign(); }
    const Backend &raw() const { return m_v; }

    Decimal operator-() const { return Decimal(Backend(-m_v)); }
    Decimal &operator+=(const Decimal &o) { m_v += o.m_v; return *this; }
    Decimal &operator-=(const Decimal &o) { m_v -= o.m_v; return *this; }
    Decimal &operator*=(const Decimal &o) { m_v *= o.m_v; return *this; }
    Decimal &operator/=(const Decimal &o);

    friend Decimal operator+(Decimal a, const Decimal &b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal &b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal &b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal &b) { return a /= b; }
    friend bool operator==(const Decimal &a, const Decimal &b) { return a.m_v == b.m_v; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
    {
        return a.m_v < b.m_v ? std::strong_ordering::less
               : a.m_v > b.m_v ? std::strong_ordering::greater
                               : std::strong_ordering::equal;
    }

private:
    Backend m_v;
};
