/*
 * Checks how sd_pac judges a declaration line against the certified item it wants to draw on.
 * Questions travel to a running SimServer through askSim, and the whole reply is compared. A
 * judged line gets OK with a second cell, empty when accepted and holding a code when refused; a
 * request that cannot be judged gets ERR and a message. Quantities already taken by other
 * declarations are put straight into the OficStore of the same server, so they must be stored
 * before the question is asked.
 */
#include "OficStore.h"
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// sd_pac over the simulator's own data: the certified items of pac_rom.txt.
class PacRomServices : public ::testing::Test
{
protected:
    // A zero from listen means there is no port to ask. The fatal assertion in SetUp makes gtest
    // skip the test body, so no question is sent to a server that is not listening.
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    // A line of declaration 26001EC01000001@ for the destination's item.
    Grid ask(const QString &destino, const QString &item, const QString &pais,
             const QString &marca, const QString &unidad, const QString &cantidad,
             const QString &pide = QStringLiteral("26001EC01000001@"))
    {
        // The asking declaration fills the first two cells, and it decides whose takings are left
        // out of the count. The unit goes before the quantity.
        return askSim(m_server.port(), QStringLiteral("sd_pac"),
                      {{pide, pide, "0001", destino, item, pais, marca, "EC01", "0901.11.10",
                        "30701234568", unidad, cantidad, "N"}});
    }

    // A declaration officialized here whose DCM line took a quantity of the destination's item.
    void tomaDe(const QString &iddt, const QString &numero, const QString &destino,
                const QString &item, const QString &pais, const QString &cantidad)
    {
        // The iddt ties the two steps together: guarda files the DCM row under it, and registra
        // links it to the official number, which makes the declaration an officialized one.
        OficStore &store = OficStore::of(m_server);
        store.guarda(iddt, {{QStringLiteral("DCM"), QStringLiteral("0001"),
                             {{iddt, "0001", destino, item, pais, "1", "07", cantidad}}}});
        OficStore::Registro r;
        r.numero = numero;
        r.iddt = iddt;
        store.registra(r);
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(PacRomServices, JudgesTheLineAgainstTheCertifiedItem)
{
    const Grid acepta{{"OK", ""}};
    // A refusal is still an OK reply; only the second cell tells it from an acceptance.
    const auto codigo = [](const char *c) { return Grid{{"OK", c}}; };
    const struct
    {
        // The strings follow the parameter order of ask. They are filled by position and share one
        // type, so the compiler would not notice two of them swapped.
        const char *nombre, *destino, *item, *pais, *marca, *unidad, *cantidad;
        Grid respuesta;
    } casos[] = {
        {"national destination, all of it", "24001IC04000101S", "0001", "200", "CCPAC", "01",
         "500.00", acepta},
        {"item sent without its zeros", "24001IC04000101S", "1", "200", "CCPAC", "01", "1.00",
         acepta},
        {"one cent above what is certified", "24001IC04000101S", "0001", "200", "CCPAC", "01",
         "500.01", codigo("NODSP")},
        {"another unit", "24001IC04000101S", "0001", "200", "CCPAC", "07", "1.00",
         codigo("NOEST")},
        {"an item the destination does not certify", "24001IC04000101S", "0009", "200",
         "CCPAC", "07", "1.00", codigo("NOPAC")},
        {"a ROM item for a PAC mark", "24001IC04000101S", "0002", "200", "CCPAC", "01", "1.00",
         codigo("NOMRC")},
        {"a destination it does not hold", "24001IC04000999Z", "0001", "200", "CCPAC", "07",
         "1.00", codigo("NOEXS")},
        {"the destination under another country", "24001IC04000101S", "0001", "225", "CCPAC",
         "07", "1.00", codigo("NOEXS")},
        {"a DUA number", "24001IC040005550", "0001", "200", "CCPAC", "07", "100.00", acepta},
        {"Brazil's number, item as typed", "22400000122", "3", "203", "CCPAC", "07", "250.00",
         acepta},
        {"Brazil's item in the national form is another item", "22400000122", "0003", "203",
         "CCPAC", "07", "1.00", codigo("NOPAC")},
        {"Uruguay's number", "2024000123", "1", "225", "CCROM", "07", "80.01", codigo("NODSP")},
        {"no destination", "", "0001", "200", "CCPAC", "07", "1.00",
         Grid{{"ERR", "Falta la destinación o su país."}}},
        {"quantity in the regional form", "24001IC04000101S", "0001", "200", "CCPAC", "07",
         "1,50", Grid{{"ERR", "Cantidad estadística inválida: 1,50"}}},
    };
    for (const auto &c : casos) {
        // Names the case in a failure message, which would otherwise show only the two grids.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ask(c.destino, c.item, c.pais, c.marca, c.unidad, c.cantidad), c.respuesta);
    }
}

// What is left is the certified quantity minus what other officialized declarations took of the
// same item. For item 0001 that is 500.00 - 300.50 = 199.50, so 199.50 still fits and 199.51 gets
// NODSP.
TEST_F(PacRomServices, WhatIsLeftDiscountsTheLinesOfOtherOfficializedDeclarations)
{
    // Taken as item 1 but asked for below as 0001: for a national destination both spellings must
    // count as the same item.
    tomaDe("26001EC01000009@", "26001EC01000009K", "24001IC04000101S", "1", "200", "300.50");
    // A different item of the same destination. Were its 5.00 counted against item 0001, only
    // 194.50 would be left and the 199.50 below would be refused.
    tomaDe("26001EC01000010@", "26001EC01000010K", "24001IC04000101S", "0002", "200", "5.00");
    tomaDe("26001EC01000011@", "26001EC01000011K", "22400000122", "3", "203", "50.00");
    EXPECT_EQ(ask("24001IC04000101S", "0001", "200", "CCPAC", "01", "199.50"),
              (Grid{{"OK", ""}}));
    EXPECT_EQ(ask("24001IC04000101S", "0001", "200", "CCPAC", "01", "199.51"),
              (Grid{{"OK", "NODSP"}}));
    // 250.00 certified less the 50.00 taken leaves 200.00, one cent short of this request.
    EXPECT_EQ(ask("22400000122", "3", "203", "CCPAC", "07", "200.01"), (Grid{{"OK", "NODSP"}}));
    // The declaration that asks (by its own identifier or its official number) does not take
    // from itself: the post-shipment correction checks its own line again.
    EXPECT_EQ(ask("24001IC04000101S", "0001", "200", "CCPAC", "01", "500.00",
                  "26001EC01000009@"),
              (Grid{{"OK", ""}}));
    // The stored DCM row carries only the identifier ending in @; the registration made by tomaDe
    // is what pairs it with this number ending in K.
    EXPECT_EQ(ask("24001IC04000101S", "0001", "200", "CCPAC", "01", "500.00",
                  "26001EC01000009K"),
              (Grid{{"OK", ""}}));
}

} // namespace
