/*
 * Checks sd_nimp, which takes an officialized declaration's number with a date and time and
 * answers with a receipt. Receipts are counted by the running server and kept per declaration, so
 * the order of requests within a test matters. A refused request gets !OK with the reason, and one
 * without rows gets ERR. Declarations may come from the simulator's data or be officialized during
 * the test through or_oficializa.
 */
#include "SimAsk.h"
#include "SimDeclaracionEntera.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// sd_nimp: the request to print an officialized declaration with its channel.
class PrintChannelServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    // Takes a whole grid, not one row, so that a request with no rows at all can be sent too.
    SimServer::Grid ask(const SimServer::Grid &request)
    {
        return askSim(m_server.port(), QStringLiteral("sd_nimp"), request);
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(PrintChannelServices, RecordsAnOfficializedDeclarationOrSaysWhyNot)
{
    // The cases share one server and depend on their order. The second repeats the first number in
    // lower case with another date and still gets CCN000001, which is why the third gets
    // CCN000002. The time has an odd form: minutes are written without a leading zero and seconds
    // with one, so 14:7:09 passes and 14:07:09 does not.
    const struct
    {
        const char *nombre;
        SimServer::Grid pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"officialized declaration of the data",
         {{"24001IC04000101S", "05-03-2007 14:7:09"}},
         {{"OK"}, {"CCN000001"}}},
        {"the same request again gets the same receipt",
         {{"24001ic04000101s", "06-03-2007 09:15:00"}},
         {{"OK"}, {"CCN000001"}}},
        {"another declaration gets the next receipt",
         {{"23073EC01000517H", "31-12-2023 23:59:59"}},
         {{"OK"}, {"CCN000002"}}},
        {"declaration presented but not officialized",
         {{"24033IC05000210C", "05-03-2007 14:7:09"}},
         {{"!OK", "La declaración 24033IC05000210C no está oficializada"}}},
        {"unknown number",
         {{"99001IC04999999Z", "05-03-2007 14:7:09"}},
         {{"!OK", "La declaración 99001IC04999999Z no está oficializada"}}},
        {"no number",
         {{"", "05-03-2007 14:7:09"}},
         {{"!OK", "Falta el número de la declaración oficializada"}}},
        {"minutes with a leading zero",
         {{"24001IC04000101S", "05-03-2007 14:07:09"}},
         {{"!OK", "Fecha y hora inválidas: 05-03-2007 14:07:09"}}},
        {"a day that does not exist",
         {{"24001IC04000101S", "31-02-2007 14:7:09"}},
         {{"!OK", "Fecha y hora inválidas: 31-02-2007 14:7:09"}}},
        {"no date", {{"24001IC04000101S"}}, {{"!OK", "Fecha y hora inválidas: "}}},
        {"empty request", {}, {{"ERR", "Pedido sin datos"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ask(c.pedido), c.respuesta);
    }
}

TEST_F(PrintChannelServices, KnowsTheDeclarationsRegisteredSinceItStarted)
{
    // The declaration must be stored under its @ identifier before or_oficializa is asked to
    // officialize it.
    guardaDeclaracionEntera(m_server, QStringLiteral("24001IC04000777@"), 1);
    const SimServer::Grid registro =
        askSim(m_server.port(), QStringLiteral("or_oficializa"),
               {{"24001IC04000777@", "1", "20314567898", "001", "instalacion"}});
    ASSERT_EQ(registro.value(0).value(0), QStringLiteral("OK"))
        << registro.value(0).join(u'|').toStdString();
    // The official number is assigned by the service, so it is read from the second row of the
    // reply.
    const QString numero = registro.value(1).value(0);
    EXPECT_EQ(ask({{numero, "14-12-2026 8:5:01"}}),
              (SimServer::Grid{{"!OK", "Fecha y hora inválidas: 14-12-2026 8:5:01"}}))
        << "the hour has two digits";
    // Still the first receipt: the refusal just above did not use one up, and this test's server
    // has a count of its own.
    EXPECT_EQ(ask({{numero, "14-12-2026 08:5:01"}}), (SimServer::Grid{{"OK"}, {"CCN000001"}}));
}

} // namespace
