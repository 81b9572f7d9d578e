// velna-sim's retrieval: the header of or_declaracion and the replies of sd_nrec come from what
// its store keeps of a registered declaration.
#include "OficStore.h"
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

// Named: the folder's tests build as one unit.
namespace recuperacion_sim {

using Grid = SimServer::Grid;

const QString D = QStringLiteral("24001IC04000101@");
const QString Numero = QStringLiteral("24001IC04000101S");

class Recuperacion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_server.listen(0), 0);
        QStringList ddt(101, QString());
        ddt[1] = D;
        ddt[12] = QStringLiteral("001");
        ddt[21] = QStringLiteral("LOCAL");
        ddt[66] = QStringLiteral("01032024");
        ddt[68] = QStringLiteral("31129999");
        QStringList art(67, QString());
        art[0] = QStringLiteral("1");
        art[7] = D;
        art[63] = QStringLiteral("CU01");
        OficStore &store = OficStore::of(m_server);
        store.guarda(D, {{QStringLiteral("DDT"), QStringLiteral("0000"), {ddt}},
                         {QStringLiteral("TRC"), QStringLiteral("0000"),
                          {{D, "80", "1", "A", "x"}, {D, "80", "2", "B", "y"}}},
                         {QStringLiteral("ART"), QStringLiteral("0001"), {art}}});
        OficStore::Registro r;
        r.numero = Numero;
        r.iddt = D;
        r.aduana = QStringLiteral("001");
        r.subregimen = QStringLiteral("IC04");
        r.estado = QStringLiteral("OFIC");
        r.canal = QStringLiteral("R");
        r.ramo = QStringLiteral("1");
        r.fecha = QStringLiteral("18/03/2024");
        r.items = 1;
        store.registra(r);
    }

    Grid pide(const char *servicio, const QStringList &fila)
    {
        return askSim(m_server.port(), QString::fromLatin1(servicio), {fila});
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

// The header: the registration's number, state, channel, branch and date over what was sent,
// dates as dd/mm/yyyy, the kept third parties as the TRC block.
TEST_F(Recuperacion, TheHeaderIsWhatWasSentAndRegistered)
{
    const Grid g = pide("or_declaracion", {Numero, "0000", "0", "20314567898"});
    ASSERT_GT(g.size(), 4);
    EXPECT_EQ(g[0], (QStringList{"OK", "18/03/2024"}));
    EXPECT_EQ(g[1], QStringList{"1"});
    ASSERT_EQ(g[2].size(), 93);
    const std::pair<int, const char *> celdas[] = {
        {0, "24001IC04000101S"}, {1, "24001IC04000101@"}, {12, "001"}, {21, "OFIC"},
        {23, "R"}, {24, "1"}, {68, "01/03/2024"}, {69, "18/03/2024"}, {70, "31/12/9999"},
        {84, ""}};
    for (const auto &[i, texto] : celdas)
        EXPECT_EQ(g[2][i], QString::fromUtf8(texto)) << "DDT cell " << i;
    EXPECT_EQ(g[3].size(), 23) << "the settlement record, empty when none was sent";
    const qsizetype trc = g.indexOf(QStringList{"TRC"});
    ASSERT_GT(trc, 0);
    EXPECT_EQ(g.mid(trc, 4), (Grid{{"TRC"}, {D, "80", "1", "A", "x"}, {D, "80", "2", "B", "y"},
                                   {"TRC"}}));
    const Grid reimpresion = pide("or_declaracion", {Numero, "0000", "1", "20314567898"});
    EXPECT_EQ(reimpresion.size(), g.size() - 10) << "mode 1 leaves five empty blocks out";
}

TEST_F(Recuperacion, AnItemComesWithItsQuotaDescription)
{
    const Grid g = pide("sd_nrec", {"ART", D, "0001", "1"});
    ASSERT_GT(g.size(), 2);
    EXPECT_EQ(g[0], QStringList{"OK"});
    ASSERT_EQ(g[1].size(), 66);
    EXPECT_EQ(g[1][0], u"1");
    EXPECT_EQ(g[1][60], u"CU01");
    EXPECT_EQ(g[1][64], u"Cupo de prueba");
    EXPECT_EQ(g[1][65], u"");
    // Twenty blocks follow the record, each opened and closed by its name.
    EXPECT_EQ(g.size(), 2 + 2 * 20);
    EXPECT_EQ(pide("sd_nrec", {"SBT", D, "0001"}), (Grid{{"OK"}, {"SBT"}, {"SBT"}}));
}

// Items deleted before the registration leave gaps: the client asks for places 1 to the count,
// each record answers with its own number, and the sub-items are asked for by that number.
TEST_F(Recuperacion, ItemsAreAskedForByTheirPlace)
{
    OficStore &store = OficStore::of(m_server);
    for (const char *nart : {"0007", "0003"}) {
        QStringList art(67, QString());
        art[0] = QString::fromLatin1(nart);
        art[7] = D;
        store.guarda(D, {{QStringLiteral("ART"), art[0], {art}}});
    }
    store.guarda(D, {{QStringLiteral("SBT"), QStringLiteral("0007"),
                      {{D, "0007", "0001"}}}});
    const struct
    {
        const char *lugar, *nart;
    } lugares[] = {{"0001", "1"}, {"0002", "0003"}, {"0003", "0007"}};
    for (const auto &l : lugares) {
        const Grid g = pide("sd_nrec", {"ART", D, l.lugar, "1"});
        ASSERT_GT(g.size(), 1) << l.lugar;
        EXPECT_EQ(g[1].value(0), QString::fromLatin1(l.nart)) << l.lugar;
    }
    EXPECT_EQ(pide("sd_nrec", {"ART", D, "0004", "1"}),
              (Grid{{"ERR", "La declaración 24001IC04000101@ no tiene el ítem 0004."}}));
    EXPECT_EQ(pide("sd_nrec", {"SBT", D, "0007"}).value(2).value(1), u"0007");
    EXPECT_EQ(pide("sd_nrec", {"SBT", D, "0002"}),
              (Grid{{"ERR", "La declaración 24001IC04000101@ no tiene el ítem 0002."}}));
}

TEST_F(Recuperacion, WhatItDoesNotHoldIsRefused)
{
    const struct
    {
        QStringList pedido;
        const char *texto;
    } casos[] = {
        {{"DDT", D, "0001", "1"}, "Tabla no recuperable: DDT"},
        {{"ART", D, "0001", "7"}, "Modo de recuperación inválido: 7"},
        {{"ART", "24001IC04000102@", "0001", "1"},
         "La declaración 24001IC04000102@ no está oficializada."},
        {{"ART", D, "0002", "1"}, "La declaración 24001IC04000101@ no tiene el ítem 0002."},
        {{"ART", D, "0000", "1"}, "La declaración 24001IC04000101@ no tiene el ítem 0000."},
        {{"ART", D, "x", "1"}, "La declaración 24001IC04000101@ no tiene el ítem x."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(pide("sd_nrec", c.pedido), (Grid{{"ERR", QString::fromUtf8(c.texto)}}))
            << c.texto;
}

} // namespace recuperacion_sim
