// The pieces the complementary sheets build their columns from.
#include "CImpCompTexto.h"

#include <gtest/gtest.h>

using namespace CImpCompTexto;

// The width is a minimum, not a limit: "12" in a column of 5 gets three blanks in front, while
// "123" in a column of 2 comes back whole, so a value may overrun its column but never loses
// digits.
TEST(CImpCompTextoTest, ColumnsAlignRightAndNeverCutAValue)
{
    struct Caso
    {
        const char *nombre;
        QString texto;
        int ancho;
        QString esperado;
    };
    const Caso casos[] = {
        {"shorter is padded on the left", QStringLiteral("12"), 5, QStringLiteral("   12")},
        {"exact width stays", QStringLiteral("12345"), 5, QStringLiteral("12345")},
        {"empty is blanks", QString(), 3, QStringLiteral("   ")},
        {"longer prints whole", QStringLiteral("123"), 2, QStringLiteral("123")},
        {"a one-wide column too", QStringLiteral("ab"), 1, QStringLiteral("ab")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(alinea(c.texto, c.ancho), c.esperado) << c.nombre;
}

TEST(CImpCompTextoTest, NumbersUnderTheFixedRegionalConvention)
{
    // The conversions run while the table below is being built, so each row already holds its
    // result and the loop only compares.
    struct Caso
    {
        const char *nombre;
        QString obtenido;
        QString esperado;
    };
    // conMiles and sinMiles both write a decimal comma and pad or round to the digits asked for;
    // only conMiles puts a dot between thousands. At 5 decimals 0.123456 becomes 0,12346, because
    // the sixth digit rounds the fifth up. A null Value must give no text rather than a zero.
    // QString() also equals an empty string, so these rows accept either. ultimos keeps the last
    // 16 of 18 characters, dropping the leading "04".
    const Caso casos[] = {
        {"amount", conMiles(Value(Decimal::fromDouble(1234.5)), 2), QStringLiteral("1.234,50")},
        {"six decimals", conMiles(Value(Decimal::fromDouble(1234.5)), 6),
         QStringLiteral("1.234,500000")},
        {"unit price rounds", conMiles(Value(Decimal::fromDouble(0.123456)), 5),
         QStringLiteral("0,12346")},
        {"amount of a double", conMiles(Value(1234.5), 2), QStringLiteral("1.234,50")},
        {"null amount is nothing", conMiles(Value::null(), 2), QString()},
        {"coefficient", sinMiles(Value(Decimal(1)), 4), QStringLiteral("1,0000")},
        {"coefficient without grouping", sinMiles(Value(Decimal::fromDouble(1234.25)), 4),
         QStringLiteral("1234,2500")},
        {"null coefficient", sinMiles(Value::null(), 4), QString()},
        {"plain number", texto(Value(Decimal::fromDouble(1234.5))), QStringLiteral("1234,5")},
        {"null text", texto(Value::null()), QString()},
        {"item number padded", cuatroDigitos(Value(QStringLiteral("12"))), QStringLiteral("0012")},
        {"integer padded", cuatroDigitos(Value(7)), QStringLiteral("0007")},
        {"text kept", cuatroDigitos(Value(QStringLiteral("A1"))), QStringLiteral("A1")},
        {"wide number kept", cuatroDigitos(Value(QStringLiteral("12345"))),
         QStringLiteral("12345")},
        {"last characters", ultimos(QStringLiteral("0404001IC04000011Z"), 16),
         QStringLiteral("04001IC04000011Z")},
        {"short text whole", primeros(QStringLiteral("ab"), 5), QStringLiteral("ab")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}
