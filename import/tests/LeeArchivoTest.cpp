#include "LeeArchivo.h"

#include <gtest/gtest.h>

namespace {

TEST(EsNumeroValido, ReadsTheSameNumberDigitByDigitAndRegionally)
{
    const struct
    {
        const char *text;
        const char *mask;
        bool valid;
        const char *why;
    } cases[] = {
        {"1234,56", "#.##0,0", true, "decimal comma"},
        {"1.234,56", "#.##0,0", true, "group points"},
        {"-12,50", "#.##0,0", true, "leading minus"},
        {"  12,50  ", "#.##0,0", true, "surrounding blanks"},
        {"0", "#.##0,0", true, "zero"},
        {"12-5", "#.##0,0", false, "minus inside"},
        {"+5", "#.##0,0", false, "plus sign"},
        {"1,2,3", "#.##0,0", false, "two decimal separators"},
        {"12a", "#.##0,0", false, "a letter"},
        {"1 234", "#.##0,0", false, "a blank inside"},
        {"", "#.##0,0", false, "empty"},
        {"   ", "#.##0,0", false, "blanks"},
        {"-", "#.##0,0", false, "a minus alone"},
        {",", "#.##0,0", false, "a comma alone"},
        {"15", "#,##0.0", true, "whole number under a point mask"},
        // Under a mask with a decimal point the digits say 1.5, the regional reading 15.
        {"1.5", "#,##0.0", false, "decimal point against the regional comma"},
        {"1,5", "#,##0.0", false, "group comma against the regional comma"},
        {"12", "0", true, "short mask: digits only"},
        {"1,2", "0", false, "short mask: no decimal separator"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            LeeArchivo::EsNumeroValido(QString::fromLatin1(c.text), QString::fromLatin1(c.mask)),
            c.valid)
            << c.why << ": '" << c.text << "'";
}

} // namespace
