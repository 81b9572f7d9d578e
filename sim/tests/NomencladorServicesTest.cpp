/*
 * Checks the search that sa_cons makes in the nomenclature: given a key and a date, it answers
 * with the rows under that key in force on that day, after an OK row. Each case in the table sends
 * one request and compares the whole answer, so order, text and line breaks all count.
 */
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// The nomenclature search from the simulator's own data (data/nomenclador_consulta.txt).
class NomencladorServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const SimServer::Grid &request)
    {
        return askSim(m_server.port(), QStringLiteral("sa_cons"), request);
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(NomencladorServices, KeysUnderTheKeyValidAtTheDate)
{
    // Keys match as prefixes: 8471.30 finds 8471.30.12 but not the shorter 8471.3, and
    // 4501.10.00.000 finds the position ending in A. The date decides too: 8471.30.19.900D is
    // found for 20050101 and no longer for 20260315. A refusal is marked !OK.
    const struct
    {
        const char *nombre;
        SimServer::Grid pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"a heading and the positions under it, line breaks as sent",
         {{"8471.30", "20260315"}},
         {{"OK"},
          {"8471.30.12", "Con teclado y pantalla"},
          {"8471.30.12.000B", "Las demás"},
          {"8471.30.12.100C", "De prueba\rCon batería\r"}}},
        {"a position retired since", {{"8471.30.19", "20260315"}}, {{"OK"}}},
        {"the same position before it was retired",
         {{"8471.30.19", "20050101"}},
         {{"OK"}, {"8471.30.19.900D", "Retiradas"}}},
        {"a full position",
         {{"4501.10.00.000", "20260315"}},
         {{"OK"}, {"4501.10.00.000A", "Corcho natural en bruto o simplemente preparado"}}},
        {"the heading's own row first, its line feeds as sent",
         {{"8471.3", "20260315"}},
         {{"OK"},
          {"8471.3", "\nMáquinas ficticias portátiles\nDe peso inferior a 10 kg\n"},
          {"8471.30.12", "Con teclado y pantalla"},
          {"8471.30.12.000B", "Las demás"},
          {"8471.30.12.100C", "De prueba\rCon batería\r"}}},
        {"no key", {{"", "20260315"}}, {{"!OK", "Clave o fecha inválida"}}},
        {"a date not written yyyymmdd",
         {{"8471.3", "15/03/2026"}},
         {{"!OK", "Clave o fecha inválida"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ask(c.pedido), c.respuesta);
    }
}

} // namespace
