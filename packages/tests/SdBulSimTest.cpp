// velna-sim's packages of an earlier declaration.
#include "OficStore.h"
#include "SimFixture.h"

#include <gtest/gtest.h>

namespace {

// Calls the handler directly, so the status row is still in the grid returned.
SimServer::Grid pide(SimServer &server, const QString &declaracion)
{
    return server.handler(QStringLiteral("sd_bul"))(QStringLiteral("PRUEBA"), {{declaracion}});
}

} // namespace

TEST(SdBulSim, AnswersFromItsDataFile)
{
    SimFixture sim;
    const SimServer::Grid r = pide(sim.server(), QStringLiteral("24001IC04000101M"));
    // One status row and two package rows; ASSERT stops the test before the rows are indexed.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].value(0), QStringLiteral("OK"));
    EXPECT_EQ(r[1], (QStringList{"1", "CJ", "N", "125.500", "01", "10", "10", "1/10", "10"}));
}

// The same declaration gives three rows from the data file; a stored block replaces them, leaving
// the status row and the stored package.
TEST(SdBulSim, ThePackagesItReceivedComeFirst)
{
    SimFixture sim;
    // A packages block as so_bul_c carries it: declaration, line, nature, type, numbers,
    // available, weight, unit, declared, to clear.
    OficStore::of(sim.server())
        .guarda(QStringLiteral("24001IC04000101M"),
                {{QStringLiteral("BUL"),
                  QStringLiteral("0000"),
                  {{"24001IC04000101M", "3", "BB", "G", "B1-B4", "4", "7.250", "KG", "4", "3"}}}});
    const SimServer::Grid r = pide(sim.server(), QStringLiteral("24001IC04000101M"));
    ASSERT_EQ(r.size(), 2);
    // The reply moves the numbers and the available count to the end: stored cells 1, 2, 3, 6, 7,
    // 8, 9, 4, 5.
    EXPECT_EQ(r[1], (QStringList{"3", "BB", "G", "7.250", "KG", "4", "3", "B1-B4", "4"}));
}

TEST(SdBulSim, UnknownAndMissingDeclarations)
{
    SimFixture sim;
    const SimServer::Grid sinBultos = pide(sim.server(), QStringLiteral("24001IC04009999Z"));
    ASSERT_EQ(sinBultos.size(), 1) << "the status row alone";
    EXPECT_EQ(sinBultos[0].value(0), QStringLiteral("OK"));
    // An empty declaration is an error, unlike an unknown one, which gets a good reply without
    // packages.
    EXPECT_EQ(pide(sim.server(), QString()).value(0).value(0), QStringLiteral("ERR"));
}
