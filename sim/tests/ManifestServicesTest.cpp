/*
 * Asks sd_constld for the transfers of a transport title and checks its three outcomes: a status
 * row followed by the lines, the status row alone, and ERR for a malformed request. The request is
 * one row with a fixed-width identifier, built by justified, and the office.
 */
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// sd_constld: the transfers of a title on a manifest, from the simulator's own data.
class Transfers : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const QString &title, const QString &office = QStringLiteral("001"))
    {
        return askSim(m_server.port(), QStringLiteral("sd_constld"), {{title, office}});
    }

    static QString justified(const QString &title, const QString &manifest)
    {
        // The identifier has 39 characters, the last 16 being the manifest. BLTRS44001 has 10, so
        // 39 - 16 - 10 = 13 blanks go between them; the title may take up to 23.
        return title + QString(39 - 16 - title.size(), u' ') + manifest;
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(Transfers, EveryLineOfEveryTransferOfTheTitle)
{
    const SimServer::Grid reply =
        ask(justified(QStringLiteral("BLTRS44001"), QStringLiteral("24001MANI000044X")));
    // The status row and three lines. Rows 1 and 3 have different transfer numbers, so the lines
    // of more than one transfer are listed together.
    ASSERT_EQ(reply.size(), 4);
    EXPECT_NE(reply[0].value(0), QStringLiteral("ERR"));
    EXPECT_EQ(reply[1],
              (QStringList{QStringLiteral("24001TRAS000001W"), QStringLiteral("DEP"),
                           QStringLiteral("Transportes del Litoral Ficticio S.A."),
                           QStringLiteral("Depósito Fiscal Ficticio Uno"),
                           QStringLiteral("23/04/2024"), QStringLiteral("1234,5"),
                           QStringLiteral("CJ")}));
    EXPECT_EQ(reply[3].value(0), QStringLiteral("24001TRAS000002A"));
}

TEST_F(Transfers, ATitleWithoutTransfersHasTheStatusRowAlone)
{
    const SimServer::Grid reply =
        ask(justified(QStringLiteral("ARBUEHBL5501"), QStringLiteral("24001MANI000044X")));
    ASSERT_EQ(reply.size(), 1);
    EXPECT_NE(reply[0].value(0), QStringLiteral("ERR"));
}

TEST_F(Transfers, MalformedRequestsAreRefused)
{
    // The second identifier has the right length but blanks where the manifest belongs. The third
    // is well formed, and fails because the manifest's own office, 001 after the year, is not the
    // 008 sent.
    const struct
    {
        const char *caso;
        QString title;
        QString office;
    } casos[] = {
        {"a short identifier", QStringLiteral("BLTRS44001 24001MANI000044X"),
         QStringLiteral("001")},
        {"no manifest at the right end", QStringLiteral("BLTRS44001").leftJustified(39),
         QStringLiteral("001")},
        {"a manifest of another office",
         justified(QStringLiteral("BLTRS44001"), QStringLiteral("24001MANI000044X")),
         QStringLiteral("008")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ask(c.title, c.office).value(0).value(0), QStringLiteral("ERR"));
    }
}

} // namespace
