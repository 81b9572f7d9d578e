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
        ddt[54] = QStringLiteral("30701234568");
        QStringList art(67, QString());
        art[0] = QStringLiteral("1");
        art[5] = QStringLiteral("4501.10.00.000A");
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
        r.morado = QStringLiteral("N");
        r.fecha = QStringLiteral("18/03/2024");
        r.items = 1;
        store.registra(r);
    }

    Grid pide(const char *servicio, const QStringList &fila)
    {
        return askSim(m_server.port(), QString::fromLatin1(servicio), {fila});
    }

    // The data rows of a block of a reply; none when the reply lacks it.
    static Grid bloque(const Grid &g, const QString &tabla)
    {
        const qsizetype desde = g.indexOf(QStringList{tabla});
        if (desde < 0)
            return {};
        const qsizetype hasta = g.indexOf(QStringList{tabla}, desde + 1);
        return g.mid(desde + 1, hasta - desde - 1);
    }

    // The header reply of mode 1, which has the TPR record right behind the LIQ one.
    Grid cabecera() { return pide("or_declaracion", {Numero, "0000", "1", "20314567898"}); }

    // Keeps the declaration's DDT row with a transport agent's CUIT.
    void conAgente(const QString &cuit)
    {
        QStringList ddt = OficStore::of(m_server).filas(D, QStringLiteral("DDT")).value(0);
        ddt[54] = cuit;
        OficStore::of(m_server).guarda(D, {{QStringLiteral("DDT"), QStringLiteral("0000"), {ddt}}});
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
        {84, ""}, {91, "N"}};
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

// The transport record, which no officialization message carries: the name of the agent whose
// CUIT the header names, as the central system knows it in the declaration's office at the
// registration, and the quote of the liquidation currency (the dollar) in the local one then.
TEST_F(Recuperacion, TheTransportRecordIsWhatTheCentralSystemKnowsOfTheHeader)
{
    const struct
    {
        const char *cuit, *nombre;
    } casos[] = {
        {"30701234568", "Transportes del Litoral Ficticio S.A."},
        {"33500123457", "Agencia Marítima Inventada S.A."}, // of every office
        {"30712345094", ""},                                // no longer an agent in 2024
        {"30698765433", ""},                                // an agent of another office
        {"", ""},
    };
    for (const auto &c : casos) {
        conAgente(QString::fromLatin1(c.cuit));
        const Grid g = cabecera();
        ASSERT_GT(g.size(), 4);
        EXPECT_EQ(g[4], (QStringList{D, QString::fromUtf8(c.nombre), "", "", "950.0", "", ""}))
            << c.cuit;
    }
}

// A request to print with the channel, once made, is among the header's options: code
// IMPRIMECONCANAL, kind "S", the receipt sd_nimp gave; the options sent stay as they came.
TEST_F(Recuperacion, TheRequestToPrintWithTheChannelComesWithTheHeader)
{
    const QStringList enviada{D, "0000", "DATO1", "D", "12,5"};
    OficStore::of(m_server).guarda(D, {{QStringLiteral("CPL"), QStringLiteral("0000"), {enviada}}});
    EXPECT_EQ(bloque(cabecera(), QStringLiteral("CPL")), Grid{enviada});

    const Grid recibo = pide("sd_nimp", {Numero, "18-03-2024 10:5:00"});
    ASSERT_EQ(recibo.value(0).value(0), u"OK");
    const QString codigo = recibo.value(1).value(0);
    ASSERT_FALSE(codigo.isEmpty());
    const Grid esperado{enviada, {D, "0000", "IMPRIMECONCANAL", "S", codigo}};
    EXPECT_EQ(bloque(cabecera(), QStringLiteral("CPL")), esperado);
    // Asked again, the same receipt and still one row.
    EXPECT_EQ(pide("sd_nimp", {Numero, "18-03-2024 11:0:00"}).value(1).value(0), codigo);
    EXPECT_EQ(bloque(cabecera(), QStringLiteral("CPL")), esperado);
    // An item's options do not carry it.
    EXPECT_EQ(bloque(pide("sd_nrec", {"ART", D, "0001", "1"}), QStringLiteral("CPL")), Grid());
}

// The goods' description: the central system's description of the item's position at the
// registration, in lines of 250 characters numbered from "00"; none for a position it does not
// describe. The value suffixes: those of the position, each with its description.
TEST_F(Recuperacion, AnItemComesWithTheDescriptionAndSuffixesOfItsPosition)
{
    const Grid g = pide("sd_nrec", {"ART", D, "0001", "1"});
    EXPECT_EQ(bloque(g, QStringLiteral("DSC")),
              (Grid{{D, "1", "00", "Corcho natural en bruto o simplemente preparado"}}));
    EXPECT_EQ(bloque(g, QStringLiteral("SVL")), Grid()) << "a position without suffixes";

    OficStore &store = OficStore::of(m_server);
    QStringList art = store.filas(D, QStringLiteral("ART"), QStringLiteral("0001")).value(0);
    art[5] = QStringLiteral("7777.10.20.300X");
    store.guarda(D, {{QStringLiteral("ART"), QStringLiteral("0001"), {art}}});
    const Grid lineas = bloque(pide("sd_nrec", {"ART", D, "0001", "1"}), QStringLiteral("DSC"));
    ASSERT_EQ(lineas.size(), 3);
    QString texto;
    for (int i = 0; i < lineas.size(); ++i) {
        EXPECT_EQ(lineas[i].value(2), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(lineas[i].value(3).size(), i < 2 ? 250 : lineas[i].value(3).size());
        texto += lineas[i].value(3);
    }
    EXPECT_TRUE(texto.startsWith(u"Artefactos imaginarios de hierro o acero"));
    EXPECT_TRUE(texto.endsWith(u"se clasifican en otra posición de prueba."));

    art[5] = QStringLiteral("1234.56.78.9001A");
    store.guarda(D, {{QStringLiteral("ART"), QStringLiteral("0001"), {art}}});
    EXPECT_EQ(bloque(pide("sd_nrec", {"ART", D, "0001", "1"}), QStringLiteral("SVL")),
              (Grid{{D, "1", "AA", "Marca"},
                    {D, "1", "AB", "Modelo"},
                    {D, "1", "ZB", "Material predominante"}}));

    art[5] = QStringLiteral("9999.99.99.999Z");
    store.guarda(D, {{QStringLiteral("ART"), QStringLiteral("0001"), {art}}});
    const Grid desconocida = pide("sd_nrec", {"ART", D, "0001", "1"});
    EXPECT_EQ(bloque(desconocida, QStringLiteral("DSC")), Grid());
    EXPECT_EQ(bloque(desconocida, QStringLiteral("SVL")), Grid());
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
    // Twenty blocks follow the record, each opened and closed by its name; the description's
    // one line is the only data row.
    EXPECT_EQ(g.size(), 2 + 2 * 20 + 1);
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
