#pragma once

#include "Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>

// The value a record-set field, a parameter or a reader hands out. Like the platform's
// variant it tells a value never assigned (Empty) from a database null (Null).
class Value
{
public:
    enum class Type { Empty, Null, Bool, Int, Double, Decimal, Text, Date };

    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(qint64(v)) {}
    Value(qint64 v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const Decimal &v) : m_v(v) {}
    Value(const QString &v) : m_v(v) {}
    Value(const char16_t *v) : m_v(QString::fromUtf16(v)) {}
    Value(const char *v) : m_v(QString::fromUtf8(v)) {}
    // Dates carry no time zone: a declaration's date is the same day everywhere.
    Value(const QDateTime &v) : m_v(QDateTime(v.date(), v.time(), Qt::UTC)) {}
    Value(const QDate &v) : m_v(QDateTime(v, QTime(0, 0), Qt::UTC)) {}

    static Value null();

    Type type() const { return Type(m_v.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const;

    // Conversions as the platform makes them; a value that cannot be converted raises a
    // type-mismatch error (number 13), a null raises "invalid use of Null" (number 94).
    QString toText() const;  // numbers with "," decimal, dates dd/mm/yyyy [hh:mm:ss]
    Decimal toDecimal() const;
    double toDouble() const;
    qint64 toInt() const;    // rounds half to even, as the platform's integer conversion
    bool toBool() const;
    QDateTime toDateTime() const;

    // Bridges to Qt SQL. Empty and Null both become a null QVariant.
    QVariant toQVariant() const;
    static Value fromQVariant(const QVariant &v);

    // The day the platform counts dates from: date 0.
    static QDateTime dateZero();

    friend bool operator==(const Value &a, const Value &b) { return a.m_v == b.m_v; }

private:
    struct NullTag
    {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, bool, qint64, double, Decimal, QString, QDateTime> m_v;
};

// Every alternative moves by plain copy of its bytes (QString and QDateTime are relocatable).
Q_DECLARE_TYPEINFO(Value, Q_RELOCATABLE_TYPE);
