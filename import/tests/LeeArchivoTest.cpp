/*
 * Checks, from a single table, which texts EsNumeroValido accepts as numbers under a given mask.
 * The mask decides which character is the decimal separator, and a text passes when reading its
 * digits one by one and reading it regionally give the same number. No database or import state is
 * needed, so a new rule is covered by adding a row.
 */
#include "LeeArchivo.h"

#include <gtest/gtest.h>

namespace {

TEST(EsNumeroValido, ReadsTheSameNumberDigitByDigitAndRegionally)
{
    const char *const point = "#,##0.0"; // grouping ",", decimal "."
    const char *const comma = "#.##0,0"; // grouping ".", decimal ","
    // The limit is 15 digits, not what a double can hold: 1234567890123456 is below 2^53 and would
    // be exact, yet it is refused. Grouping separators are refused even when well placed, as in
    // "1.234,56" under the comma mask.
    const struct
    {
        const char *text;
        const char *mask;
        bool valid;
        const char *why;
    } cases[] = {
        {"1234.50", point, true, "decimal point under the point mask"},
        {"12,5", point, false, "a grouping comma: the digits give 125, the text 12.5"},
        {"12,5", comma, true, "decimal comma under the comma mask"},
        {"1.234,56", comma, false, "grouping points read differently regionally"},
        {"-5", point, true, "leading minus"},
        {"-12,50", comma, true, "leading minus with decimals"},
        {"5-", point, false, "minus after a digit"},
        {"--5", point, false, "second minus"},
        {"+5", point, false, "plus sign"},
        {"1.2.3", point, false, "two decimal separators"},
        {"5.", point, true, "trailing decimal separator"},
        {".5", point, true, "leading decimal separator"},
        {"007", point, true, "leading zeros"},
        {"100.00", point, true, "trailing decimal zeros"},
        {"100,00", comma, true, "trailing decimal zeros under the comma mask"},
        {"0,1", comma, true, "a tenth"},
        {"  12,50  ", comma, true, "surrounding blanks"},
        {"", point, false, "empty"},
        {"   ", point, false, "blanks"},
        {"-", point, false, "a minus alone"},
        {"12a", point, false, "a letter at the end"},
        {"a12", comma, false, "a letter at the start"},
        {"1 234", comma, false, "a blank inside"},
        {"123456789012345", point, true, "15 digits fit a double"},
        {"1234567890123456", point, false, "16 digits"},
        {"12345678901234567", point, false, "17 digits no longer fit a double"},
        {"12", "0", true, "short mask: digits only"},
        {"1,2", "0", false, "short mask: no separators"},
    };
    // The text is printed between quotes so that the blank and empty cases can be told apart in a
    // failure.
    for (const auto &c : cases)
        EXPECT_EQ(
            LeeArchivo::EsNumeroValido(QString::fromLatin1(c.text), QString::fromLatin1(c.mask)),
            c.valid)
            << c.why << ": '" << c.text << "' with " << c.mask;
}

} // namespace
