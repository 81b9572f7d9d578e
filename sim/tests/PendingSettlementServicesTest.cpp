/*
 * Exercises the two modes of sd_liq, chosen by the second cell of the request: 1 lists the pending
 * settlements of a declaration, 0 sends one settlement with its lines. Both are asked of a
 * SimServer over its port and compared with the simulator's data. One test first pays a settlement
 * through sd_pago on the same server, then asks for the list again, so payment and listing have to
 * share that server's state.
 */
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// sd_liq answering from the simulator's own data.
class PendingSettlementServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const QStringList &row)
    {
        return askSim(m_server.port(), QStringLiteral("sd_liq"), {row});
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

// A known declaration with nothing pending gets a lone OK, while an unknown one gets ERR, so a
// caller can tell the two apart. The third settlement listed belongs to office 033 although the
// declaration is from 001: the search is not limited to the declaration's own office.
TEST_F(PendingSettlementServices, ListsTheSettlementsOfAKnownDeclaration)
{
    const struct
    {
        const char *nombre;
        QStringList pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"every office's settlements, in the data's order",
         {"24001IC04000101S", "1"},
         {{"OK"}, {"24001LM01000007K"}, {"24001LM01000008L"}, {"24033LM01000003L"}}},
        {"a known declaration with nothing pending", {"23073EC01000517H", "1"}, {{"OK"}}},
        {"a declaration the central system does not know",
         {"24001IC04000999X", "1"},
         {{"ERR", "La declaración 24001IC04000999X no está registrada"}}},
        {"a mode that is neither", {"24001IC04000101S", "2"},
         {{"ERR", "Modo de consulta inválido: 2"}}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ask(c.pedido), c.respuesta) << c.nombre;
}

// A settlement paid here (sd_pago) is pending no more: the list of its declaration leaves it
// out, so that a broker whose payment went unanswered sees that it was made.
TEST_F(PendingSettlementServices, ASettlementPaidHereIsNoLongerListed)
{
    // The parentheses make 25 empty strings, so the cells can be set by index and those left unset
    // are sent empty.
    QStringList cabecera(25);
    cabecera[0] = QStringLiteral("24");
    cabecera[1] = QStringLiteral("001");
    cabecera[2] = QStringLiteral("LM01");
    // The sequence number goes without padding, while the full number in cell 5 carries it as
    // 000007.
    cabecera[3] = QStringLiteral("7");
    cabecera[4] = QStringLiteral("K");
    cabecera[5] = QStringLiteral("24001LM01000007K");
    cabecera[6] = QStringLiteral("24001IC04000101S");
    cabecera[21] = cabecera[22] = QStringLiteral("0");
    SimServer::Grid pago{cabecera};
    // Each label is sent twice with no row in between, so the four blocks are empty. With the
    // header the request has nine rows.
    for (const char *bloque : {"LIQ", "LCF", "LGP", "LPP"}) {
        const QStringList etiqueta{QString::fromLatin1(bloque)};
        pago << etiqueta << etiqueta;
    }
    const SimServer::Grid pagado = askSim(m_server.port(), QStringLiteral("sd_pago"), pago);
    // Stops here if the payment failed, since the list below would then prove nothing. value(0)
    // yields an empty row when there is no reply, so building the message cannot run out of range.
    ASSERT_EQ(pagado.size(), 2) << pagado.value(0).join(u'|').toStdString();
    // The list of the first test without 24001LM01000007K, the others in the same order.
    EXPECT_EQ(ask({"24001IC04000101S", "1"}),
              (SimServer::Grid{{"OK"}, {"24001LM01000008L"}, {"24033LM01000003L"}}));
}

TEST_F(PendingSettlementServices, SendsTheHeaderAndLinesOfOneSettlement)
{
    const SimServer::Grid r = ask({"24001LM01000007K", "0"});
    // OK, the header and three lines. The assertion is fatal because the checks below index up to
    // r[4].
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0], QStringList{"OK"});
    // The sequence number comes back padded to six digits, and empty cells keep their place. The
    // closing 300.00 is also the amount of the G line in r[4].
    EXPECT_EQ(r[1], (QStringList{"24001IC04000101S", "24", "001", "LM01", "000007", "K",
                                 "24001LM01000007K", "30701234568", "20314567898", "DDT",
                                 "24001IC04000101S", "", "I", "N", "18/03/2024", "17/04/2024",
                                 "18/03/2024", "PEN", "18/03/2024", "PES", "", "1520.50",
                                 "300.00"}));
    EXPECT_EQ(r[2], (QStringList{"24001LM01000007K", "010", "P", "1400.50", "0.00", "1400.50", "",
                                 "17/04/2024"}));
    EXPECT_EQ(r[4], (QStringList{"24001LM01000007K", "010", "G", "300.00", "0.00", "300.00", "01",
                                 ""}));

    // Two rows are OK and the header. An unknown settlement gets OK alone and no ERR, unlike an
    // unknown declaration in mode 1.
    EXPECT_EQ(ask({"24073LM01000004Z", "0"}).size(), 2) << "a settlement without lines";
    EXPECT_EQ(ask({"24001LM01000099X", "0"}), (SimServer::Grid{{"OK"}}))
        << "an unknown settlement: nothing to send";
}

} // namespace
