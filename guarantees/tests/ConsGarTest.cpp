#include "ConsGar.h"

#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

ConsGar::Garantia garantia(const QString &numero, const QString &resto)
{
    ConsGar::Garantia g;
    g[0] = numero;
    for (int c = 1; c < ConsGar::CeldasGarantia; ++c)
        g[c] = resto + QString::number(c);
    return g;
}

class ConsGarTest : public ZelTest
{
};

// The detail reads the block of the number asked for; with two blocks of one number, the
// first; a number that is no block's first cell (even when another cell holds it) is none.
TEST_F(ConsGarTest, TheBlockOfANumberIsTheFirstWhoseFirstCellHoldsIt)
{
    ConsGar::GuardaCGar({garantia("A", "a"), garantia("B", "b"), garantia("A", "x")});
    const auto a = ConsGar::LeeGarantia(QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[16], u"a16");
    const auto b = ConsGar::LeeGarantia(QStringLiteral("B"));
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)[1], u"b1");
    EXPECT_FALSE(ConsGar::LeeGarantia(QStringLiteral("a3")));

    // A new query replaces the file of the earlier one.
    ConsGar::GuardaCGar({garantia("C", "c")});
    EXPECT_FALSE(ConsGar::LeeGarantia(QStringLiteral("A")));
    EXPECT_TRUE(ConsGar::LeeGarantia(QStringLiteral("C")));

    ConsGar::BorraCGar();
    EXPECT_FALSE(QFile::exists(ConsGar::ArchivoCGar()));
    EXPECT_FALSE(ConsGar::LeeGarantia(QStringLiteral("C")));
    ConsGar::BorraCGar();
}

TEST_F(ConsGarTest, FiltersOnTypeAndStateBoth)
{
    ConsGar::Garantia g;
    g[2] = QStringLiteral("EFE");
    g[8] = QStringLiteral("VIG");
    const struct
    {
        const char *estado, *tipo;
        bool pasa;
    } casos[] = {
        {"", "", true},       {"VIG", "", true},     {"", "EFE", true}, {"VIG", "EFE", true},
        {"AFE", "", false},   {"", "POL", false},    {"VIG", "POL", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConsGar::PasaFiltros(g, QString::fromLatin1(c.estado),
                                       QString::fromLatin1(c.tipo)),
                  c.pasa)
            << c.estado << "/" << c.tipo;
}

} // namespace
