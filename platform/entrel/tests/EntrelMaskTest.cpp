/*
 * Exercises the mask rules on plain strings and values, with no widget involved. A Settings built
 * by the two helpers says what a field takes; check judges a text still being typed, normalize
 * gives a finished text its shown form, and valueOf and textOf convert between text and Value.
 * Most tests run a table of named cases, and the name is printed with a failure so the row can be
 * found. The cases share no state, so their order is free.
 */
#include "EntrelMask.h"

#include <QDate>

#include <limits>

#include <gtest/gtest.h>

using namespace EntrelMask;

namespace {

// Flags not set here keep the defaults of Settings. Zero integers means no limit on digits: a
// whole number is then bounded only by 64 bits, while a Number mask takes the 23 integer digits
// used further down.
Settings mask(int kind, int integers = 14, int decimals = 2)
{
    Settings s;
    s.kind = kind;
    s.nIntegers = integers;
    s.nDecimals = decimals;
    return s;
}

// Works on its own copy and overwrites all three flags, so an argument left out clears its flag
// instead of keeping it. Capitals alone therefore need with(s, false, false, true).
Settings with(Settings s, bool negative, bool zeroFill = false, bool upper = false)
{
    s.negative = negative;
    s.zeroFill = zeroFill;
    s.upperCase = upper;
    return s;
}

} // namespace

TEST(EntrelMask, WhatMayBeTyped)
{
    struct Case
    {
        const char *name;
        Settings settings;
        QString typed;
        // True covers a text that is merely unfinished as well as a complete one, which is why a
        // lone "-" or the date "0102" counts as accepted.
        bool accepted;
    };
    // Digit limits count digits only: "1.234" has four, so it fails with three integers allowed,
    // while "1.234,56" passes with fourteen. For whole numbers the 64-bit range applies on top of
    // the count: twenty nines satisfy a limit of 20 and are still refused.
    const Case cases[] = {
        {"text takes anything", mask(Text), "a b,c.-", true},
        {"whole number takes digits", mask(Whole, 4), "1234", true},
        {"whole number stops at NIntegers", mask(Whole, 4), "12345", false},
        {"whole number refuses letters", mask(Whole, 4), "12a", false},
        {"whole number refuses the sign unless negative", mask(Whole, 4), "-12", false},
        {"negative whole number takes the sign", with(mask(Whole, 4), true), "-12", true},
        {"digit code never takes the sign", with(mask(WholeDigits, 4), true), "-1", false},
        {"unlimited whole number up to 64 bits", mask(Whole, 0), "9223372036854775807", true},
        {"unlimited whole number beyond 64 bits", mask(Whole, 0), "9223372036854775808", false},
        {"twenty digits allowed yet beyond 64 bits", mask(WholeDigits, 20),
         "99999999999999999999", false},
        {"negative whole number down to 64 bits", with(mask(Whole, 0), true),
         "-9223372036854775808", true},
        {"a lone sign may still be typed", with(mask(Whole, 0), true), "-", true},
        {"number takes the decimal comma", mask(Number, 14, 2), "1234,5", true},
        {"number takes thousands points", mask(Number, 14, 2), "1.234,56", true},
        {"number stops at NDecimals", mask(Number, 14, 2), "1,234", false},
        {"number stops at NIntegers, points not counted", mask(Number, 3, 2), "1.234", false},
        {"number without decimals refuses the comma", mask(Number, 5, 0), "12,", false},
        {"number takes a single comma", mask(Number, 5, 2), "1,2,", false},
        {"number takes no point after the comma", mask(Number, 5, 3), "1,2.", false},
        {"number takes no line break", mask(Number, 5, 2), "12\n", false},
        {"whole number takes no line break", mask(Whole, 5), "12\n", false},
        {"plain number refuses thousands points", mask(NumberPlain, 5, 2), "1.234", false},
        {"date takes digits while typing", mask(Date), "0102", true},
        {"date takes the slashed form", mask(Date), "1/2/2024", true},
        {"date refuses a ninth digit", mask(Date), "010220245", false},
        {"date refuses letters", mask(Date), "01/0a", false},
    };
    for (const Case &c : cases) {
        // check may rewrite the text it is given, so it gets a copy and the table stays constant.
        QString input = c.typed;
        EXPECT_EQ(check(c.settings, input) != QValidator::Invalid, c.accepted) << c.name;
    }
}

TEST(EntrelMask, UpperCaseFieldsTurnTypedLettersIntoCapitals)
{
    QString input = QStringLiteral("abc ñ");
    // The verdict is ignored because the result under test is the change made to input in place.
    // The ñ shows that letters beyond ASCII are raised too.
    check(with(mask(Text), false, false, true), input);
    EXPECT_EQ(input, QStringLiteral("ABC Ñ"));
}

TEST(EntrelMask, FinishedTextTakesItsShownForm)
{
    struct Case
    {
        const char *name;
        Settings settings;
        QString text;
        // No value means the text is refused, whereas an empty string means a blank field was
        // accepted. The comparison keeps the two apart.
        std::optional<QString> shown;
    };
    // Thousands points are dropped before the number is read, wherever they stand: ".-1.2,3.4"
    // becomes "-12,34". The decimals are then padded or rounded to the mask, so "12," gives
    // "12,00" and "0,125" gives "0,13". A mask without groups refuses the point instead of
    // dropping it.
    const Case cases[] = {
        {"text is left as typed", mask(Text), "  ab  ", QStringLiteral("  ab  ")},
        {"blank number is empty", mask(Number), "   ", QString()},
        {"amount gets groups and decimals", mask(Number, 14, 2), "1234567,5",
         QStringLiteral("1.234.567,50")},
        {"typed groups are accepted", mask(Number, 14, 2), "1.234,5", QStringLiteral("1.234,50")},
        {"a trailing comma is dropped", mask(Number, 14, 2), "12,", QStringLiteral("12,00")},
        {"a leading comma reads as zero", mask(Number, 14, 2), ",5", QStringLiteral("0,50")},
        {"extra decimals round half away", mask(Number, 14, 2), "0,125", QStringLiteral("0,13")},
        {"quantity mask is the same number", mask(NumberQty, 14, 3), "2,5",
         QStringLiteral("2,500")},
        {"plain number has no groups", mask(NumberPlain, 6, 4), "1234,5",
         QStringLiteral("1234,5000")},
        {"negative amount keeps the sign", with(mask(Number, 14, 2), true), "-1234",
         QStringLiteral("-1.234,00")},
        {"sign refused without Negative", mask(Number, 14, 2), "-1", std::nullopt},
        {"too many integer digits", mask(Number, 3, 2), "1234", std::nullopt},
        {"a lone comma is no number", mask(Number, 3, 2), ",", std::nullopt},
        {"a point is a separator wherever it stands", with(mask(Number, 14, 2), true),
         ".-1.2,3.4", QStringLiteral("-12,34")},
        {"a plain number takes no point", mask(NumberPlain, 6, 2), "1.5", std::nullopt},
        {"a line break inside is no number", mask(Number, 14, 2), "12\n.", std::nullopt},
        {"digits beyond 64 bits", mask(Number, 0, 2), "12345678901234567890123,456",
         QStringLiteral("12.345.678.901.234.567.890.123,46")},
        {"a negative amount below one", with(mask(Number, 14, 2), true), "-,5",
         QStringLiteral("-0,50")},
        {"whole number as typed", mask(Whole, 4), "0012", QStringLiteral("0012")},
        {"zero-filled whole number", with(mask(Whole, 4), false, true), "7",
         QStringLiteral("0007")},
        {"zero fill keeps the sign in front", with(mask(Whole, 4), true, true), "-7",
         QStringLiteral("-0007")},
        {"whole number beyond 64 bits", mask(Whole, 0), "12345678901234567890", std::nullopt},
        {"zero-filled to 25 digits still fits", with(mask(Whole, 25), false, true), "7",
         QStringLiteral("0000000000000000000000007")},
        {"packed date gets its slashes", mask(Date), "01022024", QStringLiteral("01/02/2024")},
        {"short day and month are padded", mask(Date), "1/2/2024", QStringLiteral("01/02/2024")},
        {"a day the month lacks", mask(Date), "31/02/2024", std::nullopt},
        {"a leap day", mask(Date), "29/02/2024", QStringLiteral("29/02/2024")},
        {"an unfinished date", mask(Date), "0102", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalize(c.settings, c.text), c.shown) << c.name;
}

TEST(EntrelMask, ValueOfATextByMask)
{
    EXPECT_TRUE(valueOf(mask(Text), QString()).isEmpty());
    // Blanks around a text belong to its value; under a number mask they are ignored, as " 0,125 "
    // shows below.
    EXPECT_EQ(valueOf(mask(Text), QStringLiteral(" AB ")), Value(QStringLiteral(" AB ")));
    // The value is a number, so the leading zeros that normalize keeps are lost here.
    EXPECT_EQ(valueOf(mask(Whole, 4), QStringLiteral("0012")), Value(qint64(12)));
    EXPECT_EQ(valueOf(mask(Whole, 0), QStringLiteral("9223372036854775807")),
              Value(std::numeric_limits<qint64>::max()));
    // Never a value of 0 for digits that do not fit: no value at all.
    EXPECT_TRUE(valueOf(mask(Whole, 0), QStringLiteral("99999999999999999999")).isEmpty());
    // Nineteen digits satisfy the mask's limit, but the largest 64-bit value is
    // 9223372036854775807, so the range has to be tested apart from the digit count.
    EXPECT_TRUE(valueOf(mask(WholeDigits, 19), QStringLiteral("9999999999999999999")).isEmpty());
    // parseDot reads a point as the decimal mark, so the expected 1234.5 is the field's "1.234,5".
    EXPECT_EQ(valueOf(mask(Number, 14, 2), QStringLiteral("1.234,5")),
              Value(*Decimal::parseDot(QStringLiteral("1234.5"))));
    // The value is what the shown form reads: rounded to the mask's decimals.
    EXPECT_EQ(valueOf(mask(Number, 14, 2), QStringLiteral(" 0,125 ")),
              Value(*Decimal::parseDot(QStringLiteral("0.13"))));
    // With no decimals 2,5 becomes 3; rounding half to even would give 2.
    EXPECT_EQ(valueOf(mask(NumberPlain, 14, 0), QStringLiteral("2,5")), Value(Decimal(3)));
    // These digits exceed both 64 bits and the precision of a double, so the case fails if the
    // conversion passes through either.
    EXPECT_EQ(valueOf(mask(Number, 0, 2), QStringLiteral("12345678901234567890123,456")),
              Value(*Decimal::parseDot(QStringLiteral("12345678901234567890123.46"))));
    EXPECT_TRUE(valueOf(mask(Number, 3, 2), QStringLiteral("1234")).isEmpty());
    // The packed form is read day first: 01, 02, 2024 is the first of February.
    EXPECT_EQ(valueOf(mask(Date), QStringLiteral("01022024")), Value(QDate(2024, 2, 1)));
    EXPECT_TRUE(valueOf(mask(Date), QStringLiteral("31/02/2024")).isEmpty());
    EXPECT_TRUE(valueOf(mask(Number), QStringLiteral("-")).isEmpty());
}

TEST(EntrelMask, TextOfAValueByMask)
{
    // The mask does not have Negative set, yet the sign is shown: that setting limits what may be
    // entered, not how a stored value is written.
    EXPECT_EQ(textOf(mask(Number, 14, 2), Value(*Decimal::parseDot(QStringLiteral("-1234.5")))),
              QStringLiteral("-1.234,50"));
    EXPECT_EQ(textOf(with(mask(Whole, 3), false, true), Value(qint64(80))), QStringLiteral("080"));
    EXPECT_EQ(textOf(mask(Date), Value(QDate(2005, 3, 10))), QStringLiteral("10/03/2005"));
    // A date held as packed text gets the same slashed form as a real date.
    EXPECT_EQ(textOf(mask(Date), Value(QStringLiteral("10032005"))), QStringLiteral("10/03/2005"));
    EXPECT_EQ(textOf(mask(Text), Value::null()), QString());
    // No value gives an empty text even under a number mask, not "0,00", so a field never filled
    // stays distinct from one holding zero.
    EXPECT_EQ(textOf(mask(Number), Value()), QString());
}
