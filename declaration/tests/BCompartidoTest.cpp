#include "BCompartido.h"

#include <gtest/gtest.h>

TEST(BCompartido, PesoEstadoItemGivesTheStateCodeOfALetter)
{
    const struct
    {
        const char *letter;
        qint32 code;
    } cases[] = {
        {"O", 0},      {"P", -100},   {"F", 1},       {"V", -10},     {"S", -11},
        {"D", -12},    {"C", -5},     {"1", 2},       {"2", 3},       {"3", 4},
        {"4", 5},      {"5", 6},      {"o", -10000},  {"f", -10000},  {"", -10000},
        {"6", -10000}, {"0", -10000}, {"OO", -10000}, {" O", -10000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::PesoEstadoItem(QString::fromUtf8(c.letter)), c.code)
            << "letter \"" << c.letter << "\"";
}
