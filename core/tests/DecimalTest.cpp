#include "Decimal.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Parses a literal that must be valid. A text that does not parse fails the running test but still
// yields the zero of Decimal(), so the remaining checks go on instead of reading an empty
// optional.
Decimal dot(const char *text)
{
    auto d = Decimal::parseDot(QString::fromUtf8(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// The number of the error the operation raised; 0 when it raised none, -1 for another kind.
template <typename Operation>
int errorNumberOf(Operation operation)
{
    try {
        (void)operation();
    } catch (const ZelError &e) {
        return e.number();
    } catch (...) {
        // Kept apart from 0 and from the expected numbers 6 and 11, so a foreign exception cannot
        // pass for either outcome.
        return -1;
    }
    return 0;
}

// One input with the result of each rounding mode. The two differ only when the dropped part is
// exactly half and the last kept digit is even: 2.5 to zero places gives 3 away from zero but 2 to
// even, while 1.5 gives 2 in both.
struct RoundCase
{
    const char *name;
    const char *value;
    int decimals;
    const char *halfAway;
    const char *halfEven;
};

TEST(Decimal, RoundsDecimallyWhereBinaryFloatingPointWouldNot)
{
    // Expected texts carry no trailing zeros: 1.005 rounded to even is 1.00 and prints as 1. A
    // negative value that rounds to zero loses its sign, as -0.5 to even shows.
    const RoundCase cases[] = {
        {"2.675 is exactly half (double says 2.67)", "2.675", 2, "2.68", "2.68"},
        {"1.005 is exactly half (double says 1.00)", "1.005", 2, "1.01", "1"},
        {"negative half goes away from zero", "-2.345", 2, "-2.35", "-2.34"},
        {"half to zero places", "0.5", 0, "1", "0"},
        {"negative half to zero places", "-0.5", 0, "-1", "0"},
        {"1.5 to even", "1.5", 0, "2", "2"},
        {"2.5 to even", "2.5", 0, "3", "2"},
        {"below half", "2.344999", 2, "2.34", "2.34"},
        {"already short", "7.1", 3, "7.1", "7.1"},
        {"large amount", "123456789012.345", 2, "123456789012.35", "123456789012.34"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dot(c.value).rounded(c.decimals).toDotString(), QString::fromUtf8(c.halfAway));
        EXPECT_EQ(dot(c.value).roundedEven(c.decimals).toDotString(),
                  QString::fromUtf8(c.halfEven));
    }
}

TEST(Decimal, ParsesTheRegionalConvention)
{
    // Digits may be missing on one side of the comma, as in ",5" and "12,", but not altogether:
    // "." and "-" are refused. So are a second comma, a trailing sign, an exponent and a digit
    // outside ASCII.
    struct Case
    {
        const char *text;
        const char *expected; // nullptr: not a number
    } cases[] = {
        {"1.234,56", "1234.56"},    {"  1234,5 ", "1234.5"},   {"-0,75", "-0.75"},
        {"1.234.567,89", "1234567.89"}, {"12", "12"},          {",5", "0.5"},
        {"12,", "12"},              {"", nullptr},             {"   ", nullptr},
        {"abc", nullptr},           {"1,2,3", nullptr},        {"1e5", nullptr},
        {"-", nullptr},             {"12-", nullptr},          {".", nullptr},
        // A point is a group separator wherever it stands, as the platform read it.
        {"12.34", "1234"},          {"1.5", "15"},             {"1.2345,6", "12345.6"},
        {"+,5", "0.5"},             {"٣", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Decimal::parseLocale(QString::fromUtf8(c.text));
        if (!c.expected) {
            EXPECT_FALSE(d.has_value());
        } else {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(d->toDotString(), QString::fromUtf8(c.expected));
        }
    }
}

TEST(Decimal, ParsesDotTexts)
{
    EXPECT_EQ(dot("12.50").toDotString(), u"12.5");
    EXPECT_EQ(dot(" -0.001 ").toDotString(), u"-0.001");
    EXPECT_EQ(dot("+3").toDotString(), u"3");
    // A comma is refused here rather than skipped as a separator, so a regional 1,5 cannot turn
    // into 15.
    EXPECT_FALSE(Decimal::parseDot(QStringLiteral("1,5")).has_value());
    EXPECT_FALSE(Decimal::parseDot(QStringLiteral("1.2.3")).has_value());
    EXPECT_FALSE(Decimal::parseDot(QString()).has_value());
}

TEST(Decimal, FormatsWithTheProgramMasks)
{
    // Rounding comes before grouping: 999.995 becomes 1000.00 and only then gets its point. The
    // sign is that of the rounded value, so -0.001 to two places is 0,00.
    struct Case
    {
        const char *value;
        int decimals;
        const char *expected;
    } cases[] = {
        {"1234567.891", 2, "1.234.567,89"}, {"0", 2, "0,00"},     {"-1234.5", 3, "-1.234,500"},
        {"999.995", 2, "1.000,00"},         {"-0.001", 2, "0,00"}, {"100", 0, "100"},
        {"1000", 0, "1.000"},               {"0.5", 0, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dot(c.value).format(c.decimals), QString::fromUtf8(c.expected));
    }
}

TEST(Decimal, WireTextHasExactPlaces)
{
    // With a places argument the text is rounded half away from zero and padded to exactly that
    // many places; with 0 places the point goes too.
    EXPECT_EQ(dot("12.5").toDotString(2), u"12.50");
    EXPECT_EQ(dot("12.3456").toDotString(3), u"12.346");
    EXPECT_EQ(dot("-2.675").toDotString(2), u"-2.68");
    EXPECT_EQ(dot("7").toDotString(6), u"7.000000");
    EXPECT_EQ(dot("7.9").toDotString(0), u"8");
}

TEST(Decimal, DoublesComeBackWithoutBinaryNoise)
{
    EXPECT_EQ(Decimal::fromDouble(0.1).toDotString(), u"0.1");
    // The double nearest to 2.675 lies slightly below it and would round to 2.67, so 2.68 needs
    // fromDouble() to recover 2.675 before the rounding.
    EXPECT_EQ(Decimal::fromDouble(2.675).rounded(2).toDotString(), u"2.68");
    EXPECT_EQ(Decimal::fromDouble(1234567.89).toDotString(), u"1234567.89");
    // Adding the doubles themselves would give 0.30000000000000004; here each operand becomes a
    // decimal before the sum.
    EXPECT_EQ((Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2)).toDotString(), u"0.3");
}

TEST(Decimal, ArithmeticAndComparison)
{
    EXPECT_EQ((dot("10") / dot("4")).toDotString(), u"2.5");
    EXPECT_EQ((dot("1") / dot("3")).rounded(4).toDotString(), u"0.3333");
    EXPECT_EQ((dot("1.1") * dot("1.1")).toDotString(), u"1.21");
    EXPECT_LT(dot("-1"), dot("0.5"));
    EXPECT_EQ(dot("2.50"), dot("2.5"));
    // Truncation drops the fraction toward zero; rounding down would give -8.
    EXPECT_EQ(dot("-7.9").truncated().toDotString(), u"-7");
    // This regional text has the comma but no group points, unlike format().
    EXPECT_EQ(dot("1234.5").toLocaleString(), u"1234,5");
    // Decimal() is zero, and dividing by it raises error 11.
    EXPECT_EQ(errorNumberOf([] { return dot("1") / Decimal(); }), 11);
}

} // namespace

namespace {

// Results near the 38-digit limit leave the fast 128-bit arithmetic for the wide one.
TEST(Decimal, LimitsOfTheMantissa)
{
    const Decimal nines = *Decimal::parseDot(QStringLiteral("99999999999999999999999999999999999999"));
    // The sum is 10^38, which has 39 digits and no places to give up, so it raises error 6 instead
    // of rounding.
    EXPECT_EQ(errorNumberOf([&] { return nines + Decimal(1); }), 6);
    const Decimal e19 = *Decimal::parseDot(QStringLiteral("10000000000000000000"));
    EXPECT_EQ(errorNumberOf([&] { return e19 * e19; }), 6); // 39 digits
    const Decimal e18 = *Decimal::parseDot(QStringLiteral("1000000000000000000"));
    EXPECT_EQ((e18 * e18).toDotString(), QStringLiteral("1") + QString(36, u'0'));

    // Adding a value 38 orders of magnitude smaller rounds it away instead of overflowing.
    const Decimal tiny = *Decimal::parseDot(QStringLiteral("0.0000000000000000000000000001"));
    const Decimal big = *Decimal::parseDot(QStringLiteral("10000000000"));
    // Kept exactly, 10^10 + 10^-28 would take 11 + 28 = 39 digits, one more than fits.
    EXPECT_EQ(big + tiny, big);
    EXPECT_LT(big, big + Decimal(1));
    // Places beyond 28 in a product are rounded.
    EXPECT_EQ((tiny * *Decimal::parseDot(QStringLiteral("0.5"))).toDotString(),
              u"0.0000000000000000000000000001");
    EXPECT_EQ(-nines < nines, true);
    EXPECT_EQ((nines - nines).isZero(), true);
}

// A result longer than 38 digits keeps as many places as fit, rounded once from the exact
// value: rounding a place at a time would carry ...4445 up to ...5 and then up again.
TEST(Decimal, ALongResultIsRoundedOnceFromTheExactValue)
{
    // The results are worked out while the table is built, so an operation that raises ends the
    // test before any comparison.
    const struct
    {
        const char *name;
        // In the first row, rounding place by place would climb to 0.5 and then to 1, pushing the
        // sum to 39 digits. The quotient by 47 has 28 whole digits, which leaves 10 places. The
        // last quotient ends in 9.5 with no digit to spare for the place, and its half goes away
        // from zero.
        Decimal result;
        const char *expected;
    } cases[] = {
        {"a sum whose fraction rounds away",
         dot("0.44444444444444444445") + dot("99999999999999999999999999999999999999"),
         "99999999999999999999999999999999999999"},
        {"a sum with places left",
         dot("0.0000000000000000000044449") + dot("1234567890123456789012345678901234.5"),
         "1234567890123456789012345678901234.5"},
        {"a product", dot("765929828162.17343113") * dot("5073533237198.1829396"),
         "3885970440542279753868887.8639163615497"},
        {"a product down to whole units",
         dot("4605289925583241985.3") * dot("7315420312116201136.5"),
         "33689631464795756789339598557646376293"},
        {"a negative product", dot("-62.223875316177694678") * dot("96347479727175446.457"),
         "-5995113565571723111.5832339242196828558"},
        {"a quotient", dot("100000000000000000000000000000") / Decimal(47),
         "2127659574468085106382978723.4042553191"},
        {"a negative quotient", dot("200000000000000000000000000000") / Decimal(-23),
         "-8695652173913043478260869565.2173913043"},
        {"a quotient exactly half way", dot("99999999999999999999999999999999999999") / dot("-2"),
         "-50000000000000000000000000000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result.toDotString(), QString::fromLatin1(c.expected)) << c.name;
}

} // namespace

namespace {

// Amounts that fit 64 bits take the short paths; results that do not must come out of the
// 128-bit ones unchanged, in every operation and both signs.
TEST(Decimal, CrossesTheSixtyFourBitBoundary)
{
    // The boundary applies to the mantissa, not the amount: 922337203685477580.7 is
    // 9223372036854775807 with one place, the largest signed 64-bit value, and 1 aligned to it
    // becomes 10, which takes the sum past that. Aligning 1 to nineteen places needs 10^19, itself
    // too large.
    struct Case
    {
        const char *name;
        char op;
        const char *a;
        const char *b;
        // 3037000500 squared is 9223372037000250000, just above 2^63. In the last row 5 x 10^-14
        // times 10^-15 is 5 x 10^-29, half a unit of the 28th place, and rounds up to 10^-28.
        const char *expected;
    } cases[] = {
        {"sum just past 2^63", '+', "9223372036854775807", "1", "9223372036854775808"},
        {"negative sum past -2^63", '+', "-9223372036854775808", "-1", "-9223372036854775809"},
        {"sum back inside", '+', "9223372036854775808", "-1", "9223372036854775807"},
        {"aligning the scale overflows", '+', "922337203685477580.7", "1", "922337203685477581.7"},
        {"aligning by more than 18 places", '+', "1", "0.0000000000000000001",
         "1.0000000000000000001"},
        {"difference of mixed scales", '-', "0.001", "123456789012345678", "-123456789012345677.999"},
        {"product past 2^63", '*', "4294967296", "4294967296", "18446744073709551616"},
        {"negative product past 2^63", '*', "-3037000500", "3037000500", "-9223372037000250000"},
        {"product of places", '*', "1234.567", "0.21", "259.25907"},
        {"product at the place limit", '*', "0.00000000000001", "0.00000000000001",
         "0.0000000000000000000000000001"},
        {"product beyond the place limit rounds", '*', "0.00000000000005", "0.000000000000001",
         "0.0000000000000000000000000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal a = dot(c.a);
        const Decimal b = dot(c.b);
        // Anything other than '+' or '-' multiplies, so a new operation in the table needs its own
        // branch here.
        const Decimal r = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
        EXPECT_EQ(r.toDotString(), QString::fromUtf8(c.expected));
        // Equal text is not enough: the result must also compare equal to the same amount read
        // directly from text.
        EXPECT_EQ(r, dot(c.expected));
    }
}

TEST(Decimal, RoundsAndComparesOnBothSidesOfTheBoundary)
{
    struct Case
    {
        const char *value;
        int decimals;
        const char *expected;
    } cases[] = {
        {"92233720368547758.075", 2, "92233720368547758.08"},   // 20 digits: 128-bit
        {"-92233720368547758.075", 2, "-92233720368547758.08"},
        {"922337203685477.5807", 3, "922337203685477.581"},     // int64 max as mantissa
        {"-922337203685477.5808", 0, "-922337203685478"},       // int64 min as mantissa
        {"0.5000000000000000000", 0, "1"},                      // 19 places
        {"-0.0000000000000000005", 18, "-0.000000000000000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dot(c.value).rounded(c.decimals).toDotString(), QString::fromUtf8(c.expected));
    }
    EXPECT_LT(dot("9223372036854775807"), dot("9223372036854775808"));
    EXPECT_LT(dot("-9223372036854775809"), dot("-9223372036854775808"));
    // With two places the mantissa is 92233720368547758070, past 64 bits; with one place it fits.
    // Both are the same amount, so the comparison has to hold across the widths.
    EXPECT_EQ(dot("922337203685477580.70"), dot("922337203685477580.7"));
    // Bringing 0.1 to the places of the other operand takes a factor too large for 64 bits.
    EXPECT_LT(dot("0.1"), dot("0.1000000000000000000001"));
    EXPECT_EQ(Decimal(std::numeric_limits<long long>::min()).toDotString(),
              u"-9223372036854775808");
    // 2^63 has no long long form, so this negation has to widen.
    EXPECT_EQ((-Decimal(std::numeric_limits<long long>::min())).toDotString(),
              u"9223372036854775808");
}

// Every digit of the largest amounts, the places padded and grouped; doubles in exponent form
// read as the amount they print as.
TEST(Decimal, FormatsLongAmountsAndReadsDoublesOfAnySize)
{
    // -999.5 to no places rounds to -1000 and so gains a group point. The two longest amounts use
    // all 38 digits, the second as 28 whole digits and 10 places.
    const struct
    {
        const char *value;
        int decimals;
        const char *expected;
    } cases[] = {
        {"12345678901234567890123456789012345678", 0,
         "12.345.678.901.234.567.890.123.456.789.012.345.678"},
        {"-1234567890123456789012345678.9012345678", 10,
         "-1.234.567.890.123.456.789.012.345.678,9012345678"},
        {"0.05", 4, "0,0500"},
        {"-0.5", 2, "-0,50"},
        {"-999.5", 0, "-1.000"},
        {"0.0000000000000000000000000001", 28, "0,0000000000000000000000000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dot(c.value).format(c.decimals), QString::fromUtf8(c.expected));
    }

    const struct
    {
        double value;
        const char *expected;
    } doubles[] = {{1e21, "1000000000000000000000"}, {1e-7, "0.0000001"}, {100000.0, "100000"},
                   {-2.5e-3, "-0.0025"}, {123456.789, "123456.789"}};
    for (const auto &c : doubles) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Decimal::fromDouble(c.value).toDotString(), QString::fromUtf8(c.expected));
    }
    // A positive exponent does not become a negative scale: 1e5 is 100000 with no places, while
    // 1e-7 takes seven.
    EXPECT_EQ(Decimal::fromDouble(1e5).scale(), 0);
    EXPECT_EQ(Decimal::fromDouble(1e-7).scale(), 7);
}

TEST(Decimal, ReadsAndWritesLongDigitStrings)
{
    // 38 digits still fit the fast reader; 39 and more go through the wide one.
    const char *texts[] = {"12345678901234567890123456789012345678",
                           "1234567890.1234567890123456789012345678",
                           "-0.0000000000000000000000000001"};
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(dot(t).toDotString(), QString::fromUtf8(t));
    }
    EXPECT_EQ(dot("1.00000000000000000000000000000000000000009").toDotString(), u"1");
    // Thirty whole digits leave room for 8 of the 9 places, and the dropped 9 takes .12345678 up
    // to .12345679.
    EXPECT_EQ(dot("123456789012345678901234567890.123456789").toDotString(),
              u"123456789012345678901234567890.12345679");
    // With 39 whole digits there are no places to give up, so the parse returns no value.
    EXPECT_FALSE(Decimal::parseDot(QStringLiteral("123456789012345678901234567890123456789"))
                     .has_value());
    EXPECT_EQ(Decimal::parseLocale(QStringLiteral("1.234.567.890.123.456.789,5"))->toDotString(),
              u"1234567890123456789.5");
    EXPECT_EQ(dot("-12345678901234567890.125").toDotString(2), u"-12345678901234567890.13");
    EXPECT_EQ(dot("0.000001").toDotString(2), u"0.00");
}

} // namespace
