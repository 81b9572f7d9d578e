#include "RecordsetColumn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A value with everything that tells it apart: its type, a decimal's places, a double's sign.
QString exactly(const Value &v)
{
    const QString type = QString::number(int(v.type())) + u':';
    switch (v.type()) {
    case Value::Type::Empty:
    case Value::Type::Null:
        return type;
    case Value::Type::Decimal:
        return type + v.toDecimal().toDotString() + u'/' + QString::number(v.toDecimal().scale());
    case Value::Type::Double:
        return type + QString::number(v.toDouble(), 'g', 17) +
               (std::signbit(v.toDouble()) ? u'-' : u'+');
    case Value::Type::Date:
        return type + v.toDateTime().toString(Qt::ISODateWithMs) + u'/' +
               QString::number(int(v.toDateTime().timeSpec()));
    default:
        return type + v.toText();
    }
}

QStringList exactly(const QList<Value> &values)
{
    QStringList out;
    for (const Value &v : values)
        out.append(exactly(v));
    return out;
}

QStringList cells(const RecordsetColumn &column)
{
    QStringList out;
    for (int i = 0; i < column.size(); ++i)
        out.append(exactly(column.at(i)));
    return out;
}

Value val(const char *text)
{
    return Value(*Decimal::parseDot(QString::fromLatin1(text)));
}

struct ColumnCase
{
    const char *name;
    QList<Value> values;
};

const QList<ColumnCase> &columnCases()
{
    static const QList<ColumnCase> cases = {
        {"whole numbers after a null", {Value::null(), 1, qint64(-5), Value::null(),
                                        std::numeric_limits<qint64>::max()}},
        {"doubles", {0.1, -0.0, 1e300, Value::null()}},
        {"decimals keep their places", {val("1.50"), val("-0.001"), val("123456789012345678"),
                                        Value::null(), val("0.0000000000000000000000000001")}},
        {"a wide decimal among short ones", {val("1.5"), val("12345678901234567890123.45"),
                                             val("2")}},
        {"dates", {QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0, 250)), QDate(1899, 12, 30),
                   QDate(100, 1, 1), Value::null()}},
        {"texts", {QStringLiteral(""), QStringLiteral("Añejo 'x'"), Value::null(),
                   QStringLiteral("Añejo 'x'")}},
        {"a text among whole numbers", {1, QStringLiteral("abc"), Value::null(), 2}},
        {"a double among decimals", {val("1.25"), 1.25, val("3")}},
        {"never assigned and yes or no", {Value(), true, Value::null(), false}},
        {"only nulls", {Value::null(), Value::null()}},
    };
    return cases;
}

// Whatever goes into a column comes back with its type, places and sign, however the column
// holds it; changing cells and dropping rows keeps the others as they were.
TEST(RecordsetColumn, EveryValueComesBackAsItWentIn)
{
    for (const ColumnCase &c : columnCases()) {
        SCOPED_TRACE(c.name);
        RecordsetColumn column;
        for (const Value &v : c.values)
            column.append(v);
        EXPECT_EQ(cells(column), exactly(c.values));

        // Every cell set to another case's values, in reverse, over the same rows.
        for (const ColumnCase &other : columnCases()) {
            SCOPED_TRACE(other.name);
            RecordsetColumn changed = column;
            QList<Value> expected = c.values;
            for (int i = 0; i < expected.size(); ++i) {
                const Value &v = other.values[other.values.size() - 1 - i % other.values.size()];
                changed.set(i, v);
                expected[i] = v;
            }
            EXPECT_EQ(cells(changed), exactly(expected));
        }

        QList<bool> keep(c.values.size());
        QList<Value> kept;
        for (int i = 0; i < keep.size(); ++i) {
            keep[i] = i % 2 == 1;
            if (keep[i])
                kept.append(c.values[i]);
        }
        column.keepRows(keep);
        EXPECT_EQ(cells(column), exactly(kept));
    }
}

// A fetch's own ways in give what the general one gives, over more rows than one block holds.
TEST(RecordsetColumn, TypedAppendsOverManyBlocks)
{
    constexpr int Rows = 3000;
    RecordsetColumn ints, doubles, decimals, dates, texts;
    QList<Value> expectInts, expectDoubles, expectDecimals, expectDates, expectTexts;
    const qint64 day = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < Rows; ++i) {
        if (i % 7 == 3) {
            for (RecordsetColumn *c : {&ints, &doubles, &decimals, &dates, &texts})
                c->appendNull();
            for (QList<Value> *e : {&expectInts, &expectDoubles, &expectDecimals, &expectDates,
                                    &expectTexts})
                e->append(Value::null());
            continue;
        }
        ints.appendInt(i);
        expectInts.append(qint64(i));
        doubles.appendDouble(i / 4.0);
        expectDoubles.append(i / 4.0);
        const Decimal amount = Decimal::fromMantissa(i * 7, i % 3);
        decimals.appendDecimal(amount);
        expectDecimals.append(amount);
        dates.appendDateMSecs(day + qint64(i) * 86400000);
        expectDates.append(QDate(2024, 1, 1).addDays(i));
        const QString code = QStringLiteral("C%1").arg(i % 10);
        texts.appendText(code);
        expectTexts.append(code);
    }
    EXPECT_EQ(cells(ints), exactly(expectInts));
    EXPECT_EQ(cells(doubles), exactly(expectDoubles));
    EXPECT_EQ(cells(decimals), exactly(expectDecimals));
    EXPECT_EQ(cells(dates), exactly(expectDates));
    EXPECT_EQ(cells(texts), exactly(expectTexts));
    EXPECT_EQ(ints.kind(), RecordsetColumn::Kind::Int);
    EXPECT_EQ(texts.kind(), RecordsetColumn::Kind::Text);

    // A value of another type late in the column keeps everything before it.
    ints.appendText(QStringLiteral("tarde"));
    expectInts.append(QStringLiteral("tarde"));
    EXPECT_EQ(cells(ints), exactly(expectInts));
}

} // namespace
