/*
 * Checks where sd_ddt takes a declaration's header from: the simulator's data first, and the
 * blocks kept in the OficStore otherwise. The tests put a DDT row straight into the store and then
 * ask by identifier, comparing the cells of the single row that follows the status.
 */
#include "OficStore.h"
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// sd_ddt for the registered declarations of the data file and for the headers received.
class HeaderQuery : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const QString &id)
    {
        return askSim(m_server.port(), QStringLiteral("sd_ddt"), {{id}});
    }

    // A DDT data row as so_ddt_c carries it, with the cells the query reads.
    static QStringList filaDDT(const QString &id, const QString &ista)
    {
        // The answer takes cell 2 first, then 12, 67, 35, 17, 39 and 49 in the places checked
        // below.
        QStringList fila(103);
        fila[0] = fila[1] = id;
        fila[2] = ista;
        fila[12] = QStringLiteral("001");
        fila[17] = QStringLiteral("20123456786");
        fila[35] = QStringLiteral("30701234568");
        fila[39] = QStringLiteral("DOL");
        fila[49] = QStringLiteral("1000.00");
        fila[67] = QStringLiteral("15032005");
        return fila;
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(HeaderQuery, AReceivedHeaderIsAnsweredFromTheStore)
{
    const QString id = QStringLiteral("05001AL01000007@");
    // An unknown identifier is answered with OK alone, not with an error.
    EXPECT_EQ(ask(id), SimServer::Grid{{QStringLiteral("OK")}}) << "not yet received";

    OficStore::of(m_server).guarda(
        id,
        {{QStringLiteral("DDT"), QStringLiteral("0000"), {filaDDT(id, QStringLiteral("AL01"))}}});
    // Asked in lower case to show that the lookup ignores case.
    const SimServer::Grid respuesta = ask(id.toLower());
    ASSERT_EQ(respuesta.size(), 2);
    EXPECT_EQ(respuesta[0].value(0), QStringLiteral("OK"));
    // The date 15032005 comes back as 15/03/2005. Cell 1, the state, is empty because the header
    // was received but not registered.
    EXPECT_EQ(respuesta[1],
              (QStringList{QStringLiteral("AL01"), QString(), QStringLiteral("001"), QString(),
                           QStringLiteral("15/03/2005"), QStringLiteral("30701234568"),
                           QStringLiteral("20123456786"), QStringLiteral("DOL"),
                           QStringLiteral("1000.00")}));
}

TEST_F(HeaderQuery, TheRegisteredDeclarationsComeFirst)
{
    const QString id = QStringLiteral("24001IC04000101S");
    // XX99 is a marker: it would show in cell 0 if the store's row were answered instead of the
    // data's IC04.
    OficStore::of(m_server).guarda(
        id,
        {{QStringLiteral("DDT"), QStringLiteral("0000"), {filaDDT(id, QStringLiteral("XX99"))}}});
    const SimServer::Grid respuesta = ask(id);
    ASSERT_EQ(respuesta.size(), 2);
    EXPECT_EQ(respuesta[1].value(0), QStringLiteral("IC04"));
    EXPECT_EQ(respuesta[1].value(1), QStringLiteral("OFIC"));
}

} // namespace
