/*
 * Checks sd_impco, which converts an amount from one currency to another with the quote valid at a
 * date. A row goes through askSim to a SimServer, and a successful reply holds OK, then the
 * converted amount and the rate used. The absence of a quote is also reported under OK, as a
 * message beside it with no second row, so a caller must look past the first cell. ERR is kept for
 * requests with a bad or missing field.
 */
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// sd_impco answering from the simulator's own data.
class QuoteServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const QStringList &row)
    {
        return askSim(m_server.port(), QStringLiteral("sd_impco"), {row});
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(QuoteServices, AnswersTheQuoteOfThePairAtTheDate)
{
    // The amount is multiplied by the rate and given with two decimals: 100.00 at 1045.0 is
    // 104500.00. A pair asked in reverse uses the inverse, 1 / 1.1 = 0.90909091, so 11.00 gives
    // 10.00. The year 3000 gets the latest quote and 2020 an earlier one, while 1999 comes before
    // them all and finds none. A suspended currency is answered with zeros, not with a message.
    const struct
    {
        const char *nombre;
        // From, to, date, amount and kind of quote. The first case sends three more cells, and the
        // others show that they can be left out.
        QStringList pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"payment quote",
         {"EUR", "PES", "30/12/3000", "100.00", "PAG", "I", "P", "001"},
         {{"OK"}, {"104500.00", "1045.0"}}},
        {"liquidation quote of the same pair",
         {"EUR", "PES", "30/12/3000", "100.00", "LIQ"},
         {{"OK"}, {"104000.00", "1040.0"}}},
        {"an earlier date",
         {"EUR", "DOL", "01/06/2020", "10.00", "PAG"},
         {{"OK"}, {"10.85", "1.085"}}},
        {"the date without bars",
         {"EUR", "DOL", "01062020", "10.00", "PAG"},
         {{"OK"}, {"10.85", "1.085"}}},
        {"the pair the other way round",
         {"dol", "eur", "30/12/3000", "11.00", "PAG"},
         {{"OK"}, {"10.00", "0.90909091"}}},
        {"one currency", {"PES", "PES", "30/12/3000", "5.50", "PAG"}, {{"OK"}, {"5.50", "1"}}},
        {"a suspended currency",
         {"ZZZ", "DOL", "30/12/3000", "100.00", "PAG"},
         {{"OK"}, {"0.00", "0"}}},
        {"no quote for the pair",
         {"EUR", "XXX", "30/12/3000", "100.00", "PAG"},
         {{"OK", "No hay cotización de EUR a XXX al 30/12/3000"}}},
        {"no quote before the data",
         {"EUR", "DOL", "31/12/1999", "100.00", "PAG"},
         {{"OK", "No hay cotización de EUR a DOL al 31/12/1999"}}},
        {"a date that is none",
         {"EUR", "DOL", "31/02/2020", "100.00", "PAG"},
         {{"ERR", "Fecha de cotización inválida: 31/02/2020"}}},
        {"an amount with a comma",
         {"EUR", "DOL", "30/12/3000", "100,00", "PAG"},
         {{"ERR", "Importe inválido: 100,00"}}},
        {"another kind of quote",
         {"EUR", "DOL", "30/12/3000", "100.00", "XYZ"},
         {{"ERR", "Tipo de cotización inválido: XYZ"}}},
        {"no currency", {"", "DOL", "30/12/3000", "100.00", "PAG"}, {{"ERR", "Falta la moneda"}}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ask(c.pedido), c.respuesta) << c.nombre;
}

} // namespace
