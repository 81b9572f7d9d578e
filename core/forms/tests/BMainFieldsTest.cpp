/*
 * Checks how BMain sets up an Entrel field: its tag and use from a state letter, its numeric mask
 * from a pattern of nines.
 */
#include "BMainFields.h"

#include "Entrel.h"
#include "ZelError.h"

#include <gtest/gtest.h>

TEST(BMainFields, MuestraEstadoCampoKeepsTheCodeAndDerivesTheUse)
{
    // Letters are case-sensitive, and an unknown one replaces the earlier tag ("X" over "1" gives
    // -10000). With no letter the tag stays and the use is derived from it; an empty tag then
    // becomes -10000.
    const struct
    {
        const char *letter;
        const char *tagBefore;
        const char *tag;
        int use;
    } cases[] = {
        {"O", "", "0", 0},   {"F", "", "1", 2},     {"1", "", "2", 0},      {"3", "", "4", 0},
        {"5", "", "6", 0},   {"V", "", "-10", 3},   {"C", "", "-5", 4},     {"S", "", "-11", 4},
        {"D", "", "-12", 4}, {"P", "", "-100", 4},  {"o", "", "-10000", 4}, {"X", "1", "-10000", 4},
        {"", "1", "1", 2},   {"", "-10", "-10", 3}, {"", "", "-10000", 4},  {"", "4", "4", 0},
    };
    for (const auto &c : cases) {
        Entrel field;
        field.setTag(QString::fromUtf8(c.tagBefore));
        BMain::MuestraEstadoCampo(&field, QString::fromUtf8(c.letter));
        EXPECT_EQ(field.tag(), QString::fromUtf8(c.tag)) << "letter \"" << c.letter << "\"";
        EXPECT_EQ(field.typeUse(), c.use) << "letter \"" << c.letter << "\"";
    }
}

TEST(BMainFields, MuestraEstadoCampoRefusesATagThatIsNoNumber)
{
    Entrel field;
    // The letter passed is empty, so the tag itself has to be read as a number: "OK" raises error
    // 13 before the tag or the use changes.
    field.setTag(QStringLiteral("OK"));
    field.setTypeUse(2);
    try {
        BMain::MuestraEstadoCampo(&field, QString());
        ADD_FAILURE();
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(field.tag(), QStringLiteral("OK"));
    EXPECT_EQ(field.typeUse(), 2);
}

TEST(BMainFields, FijaMascaraNumericaReadsTheDigitPattern)
{
    // "999999.99" gives 6 integers and 2 decimals; no pattern at all gives 14 and 2.
    const struct
    {
        const char *pattern;
        int integers;
        int decimals;
    } cases[] = {
        {"", 14, 2}, {"99999", 5, 0}, {"999999.99", 6, 2}, {".999", 0, 3}, {"99.", 2, 0},
    };
    for (const auto &c : cases) {
        Entrel field;
        // Starts from another mask, so the 7 can only come from the call.
        field.setTypeMask(0);
        BMain::FijaMascaraNumerica(&field, QString::fromUtf8(c.pattern));
        EXPECT_EQ(field.typeMask(), 7) << c.pattern;
        EXPECT_EQ(field.nIntegers(), c.integers) << c.pattern;
        EXPECT_EQ(field.nDecimals(), c.decimals) << c.pattern;
    }
}
