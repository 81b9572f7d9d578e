/*
 * Pins down how a Value holding nothing, a null, a number, a text or a date converts to text,
 * decimal, integer and date-time. An empty value converts to an empty text, a default Decimal and
 * day zero, while a null refuses with error 94. Other failures are ZelErrors too: 13 for letters
 * read as a number, 6 for a number outside the date range. Texts use a decimal comma and day-first
 * dates, and year-first dates are read as well.
 */
#include "Value.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Value, TellsEmptyFromNull)
{
    Value empty;
    Value null = Value::null();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isEmpty());
    EXPECT_FALSE(empty == null);
    EXPECT_EQ(empty.toText(), QString());
    EXPECT_EQ(empty.toDecimal(), Decimal());
    EXPECT_EQ(empty.toDateTime(), Value::dateZero());
}

TEST(Value, NullCannotBeConverted)
{
    Value null = Value::null();
    // The unary plus turns each captureless lambda into a plain function pointer, which gives the
    // braced list a single element type.
    for (auto convert : {+[](const Value &v) { (void)v.toText(); },
                         +[](const Value &v) { (void)v.toDecimal(); },
                         +[](const Value &v) { (void)v.toDateTime(); }}) {
        try {
            convert(null);
            ADD_FAILURE() << "a null was converted";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 94);
        }
    }
}

TEST(Value, TextOfNumbersAndDatesUsesTheFixedConvention)
{
    EXPECT_EQ(Value(qint64(0)).toText(), u"0");
    EXPECT_EQ(Value(1234.5).toText(), u"1234,5");
    EXPECT_EQ(Value(*Decimal::parseDot(QStringLiteral("-0.25"))).toText(), u"-0,25");
    EXPECT_EQ(Value(QDate(2024, 3, 5)).toText(), u"05/03/2024");
    EXPECT_EQ(Value(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))).toText(),
              u"05/03/2024 14:07:09");
}

TEST(Value, ConvertsTextsAsThePlatformDoes)
{
    EXPECT_EQ(Value(u"1.234,56").toDecimal().toDotString(), u"1234.56");
    // One rule with the typed regional numbers: a point is a group separator anywhere.
    EXPECT_EQ(Value(u"1.5").toDecimal().toDotString(), u"15");
    // Outer spaces and the point are dropped, the comma marks the decimals, and -12345.6 rounds to
    // -12346.
    EXPECT_EQ(Value(u" -1.2345,6 ").toInt(), -12346);
    EXPECT_EQ(Value(u"15/03/2024").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(Value(u"2024-03-15 10:00:00").toDateTime().time(), QTime(10, 0));
    try {
        (void)Value(u"abc").toDecimal();
        ADD_FAILURE() << "letters became a number";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_THROW((void)Value(u"31/31/2024").toDateTime(), ZelError);
}

// A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 1e30 is beyond a 64-bit integer
// and throws instead of wrapping.
TEST(Value, IntegerConversionRoundsHalfToEven)
{
    const struct
    {
        double in;
        qint64 out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}, {-0.4, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(Value(c.in).toInt(), c.out) << c.in;
    EXPECT_THROW((void)Value(1e30).toInt(), ZelError);
}

TEST(Value, DatesAndDayNumbers)
{
    EXPECT_EQ(Value(qint64(0)).toDateTime(), Value::dateZero());
    // Day 2 is 1 January 1900, which puts day 0 at 30 December 1899; the fraction is the time of
    // day, so .5 is noon.
    EXPECT_EQ(Value(2.5).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(Value(QDate(1900, 1, 1)).toDecimal().toDotString(), u"2");
    EXPECT_EQ(Value(qint64(2958465)).toDateTime().date(), QDate(9999, 12, 31));
    EXPECT_EQ(Value(qint64(-657434)).toDateTime().date(), QDate(100, 1, 1));
}

TEST(Value, ANumberBeyondTheDateRangeIsNoDate)
{
    // Besides the two neighbours of the limits, the table holds values no 64-bit integer can
    // represent, such as 1e21, infinity and NaN. Casting those to an integer is undefined, so the
    // range must be checked before any cast.
    const struct
    {
        const char *name;
        Value number;
    } cases[] = {
        {"a day after 31/12/9999", Value(2958466.0)},
        {"a day before 01/01/100", Value(qint64(-657435))},
        {"10^21", Value(1e21)},
        {"a decimal of -1.2 x 10^19", Value(*Decimal::parseDot(QStringLiteral("-12000000000000000000")))},
        {"infinity", Value(std::numeric_limits<double>::infinity())},
        {"not a number", Value(std::numeric_limits<double>::quiet_NaN())},
    };
    for (const auto &c : cases) {
        try {
            (void)c.number.toDateTime();
            ADD_FAILURE() << c.name << ": became a date";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 6) << c.name;
        }
    }
}

TEST(Value, QtBridgeKeepsNullsAndDecimals)
{
    EXPECT_TRUE(Value::fromQVariant(QVariant()).isNull());
    EXPECT_TRUE(Value::fromQVariant(QVariant(QMetaType(QMetaType::QString))).isNull());
    // An empty value also crosses to Qt as a null, so its difference from Value::null() does not
    // show there.
    EXPECT_TRUE(Value().toQVariant().isNull());
    EXPECT_EQ(Value(*Decimal::parseDot(QStringLiteral("2.675"))).toQVariant().toString(), u"2.675");
    EXPECT_EQ(Value::fromQVariant(QVariant(qint64(7))).toInt(), 7);
}

} // namespace
