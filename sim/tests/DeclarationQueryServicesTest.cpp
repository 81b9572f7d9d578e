/*
 * Checks the list that sd_consddt gives of a declarant's declarations in a date range, where rows
 * of the simulator's data and registrations of the OficStore are merged. A query answers with a
 * status row followed by one row per declaration, or with a single ERR row and its text. registra
 * writes straight into the store, while the later tests change the state through the sd_avc and
 * or_declaracion services and then query again. Each test has a fixture, and so a server, of its
 * own.
 */
#include "OficStore.h"
#include "SimAsk.h"
#include "SimServer.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The officialized declarations of a declarant: the data's (declaraciones.txt with
// declaraciones_consulta.txt) and those registered in the store.
class DeclarationQueryServices : public ::testing::Test
{
protected:
    // Asking for port 0 lets the system choose a free one; a result of 0 counts as a failure to
    // listen.
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    // The request is one row of five cells: from, to, importer, declarant and office. An empty
    // importer means no filter by importer.
    SimServer::Grid ask(const QStringList &pedido)
    {
        return askSim(m_server.port(), QStringLiteral("sd_consddt"), {pedido});
    }

    // A registration of declaration `iddt`, its header naming importer `cuit` and `nombre`
    // and its settlements the amounts to pay and to guarantee.
    void registra(const QString &numero, const QString &iddt, const QString &fecha,
                  const QString &importador, const QString &nombre,
                  const QList<std::pair<QString, QString>> &liquidaciones)
    {
        // The query needs both halves written here, tied by iddt: the blocks supply the importer
        // and the amounts, the Registro supplies the official number, date, state, channel,
        // declarant and office.
        OficStore &store = OficStore::of(m_server);
        QStringList ddt(96);
        ddt[0] = iddt;
        ddt[35] = importador;
        ddt[36] = nombre;
        QList<OficStore::Bloque> bloques{{QStringLiteral("DDT"), QStringLiteral("0000"), {ddt}}};
        QList<QStringList> liq;
        for (const auto &[pagar, garantizar] : liquidaciones) {
            // Cell 21 is the amount to pay and cell 22 the one to guarantee; the query adds them
            // up over the rows.
            QStringList fila(25);
            fila[21] = pagar;
            fila[22] = garantizar;
            liq.append(fila);
        }
        // The block is stored even with no settlements; such a declaration is then listed with
        // totals of 0.00.
        bloques.append({QStringLiteral("LIQ"), QStringLiteral("0000"), liq});
        store.guarda(iddt, bloques);
        OficStore::Registro r;
        r.numero = numero;
        r.iddt = iddt;
        r.aduana = QStringLiteral("001");
        r.subregimen = QStringLiteral("IC04");
        r.estado = QStringLiteral("OFIC");
        r.canal = QStringLiteral("R");
        r.ramo = QStringLiteral("1");
        r.morado = QStringLiteral("N");
        r.fecha = fecha;
        // The declarant is the same for each registration, so a query by 27287654321 must not list
        // them.
        r.cuit = QStringLiteral("20314567898");
        r.items = 1;
        store.registra(r);
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

// Cells in the order of the answer: official number, date, importer's name, state, channel, total
// to pay, total to guarantee, date of the load notice (or NO) and its identifier. The notice test
// overwrites cells 7 and 8 in a copy.
const QStringList Primera = {"24001IC04000101S", "18/03/2024", "Importadora Ficticia del Sur S.A.",
                             "OFIC", "R", "1234.50", "0.00", "20/03/2024", "AVC24001000123X"};
const QStringList Segunda = {"24001IC04000102T", "19/03/2024", "Comercial Ejemplo S.R.L.",
                             "CANC", "R", "4800.00", "150.25", "NO", ""};

TEST_F(DeclarationQueryServices, TheDataDeclarationsOfTheDeclarantInTheRange)
{
    // Whole grids are compared, so an extra row or another order fails too. With both bounds at
    // 19/03/2024, Segunda of that day is listed and Primera of the 18th is not. A query that finds
    // nothing answers OK alone, not an error.
    const struct
    {
        const char *nombre;
        QStringList pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"both of the declarant and office, by date",
         {"01/03/2024", "31/03/2024", "", "20314567898", "001"},
         {{"OK"}, Primera, Segunda}},
        {"the range's bounds are inside it",
         {"19/03/2024", "19/03/2024", "", "20314567898", "001"},
         {{"OK"}, Segunda}},
        {"one importer", {"01/03/2024", "31/03/2024", "30701234568", "20314567898", "001"},
         {{"OK"}, Primera}},
        {"an importer without declarations",
         {"01/03/2024", "31/03/2024", "30755555556", "20314567898", "001"},
         {{"OK"}}},
        {"another office", {"01/03/2024", "31/03/2024", "", "20314567898", "073"}, {{"OK"}}},
        {"another declarant's declarations, without a row of totals",
         {"01/11/2023", "30/11/2023", "", "27287654321", "073"},
         {{"OK"},
          {"23073EC01000517H", "07/11/2023", "Exportadora Imaginaria de Granos S.A.", "OFIC", "V",
           "0.00", "0.00", "NO", ""}}},
        {"a presented declaration is not officialized",
         {"01/01/2000", "31/12/2099", "", "20314567898", "033"},
         {{"OK"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ask(c.pedido), c.respuesta);
    }
}

TEST_F(DeclarationQueryServices, RefusedRequests)
{
    // The two CUIT cases differ in kind. For 30701234567 the weighted sum of the first ten digits
    // is 113, remainder 3 by 11, so the check digit should be 8 and not 7. 20111111112 has a right
    // check digit (sum 42, remainder 9, digit 2) and is refused because it is not a known
    // declarant.
    const struct
    {
        const char *nombre;
        QStringList pedido;
        const char *texto;
    } casos[] = {
        {"a date not dd/mm/yyyy",
         {"20240301", "31/03/2024", "", "20314567898", "001"},
         "Fechas de consulta inválidas: 20240301 - 31/03/2024"},
        {"no end date", {"01/03/2024", "", "", "20314567898", "001"},
         "Fechas de consulta inválidas: 01/03/2024 - "},
        {"from after to", {"31/03/2024", "01/03/2024", "", "20314567898", "001"},
         "La fecha desde es posterior a la fecha hasta."},
        {"a declarant the system does not know",
         {"01/03/2024", "31/03/2024", "", "20111111112", "001"},
         "El CUIT 20111111112 no está habilitado como declarante."},
        {"an importer that is no CUIT",
         {"01/03/2024", "31/03/2024", "30701234567", "20314567898", "001"},
         "CUIT de importador inválido: 30701234567"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ask(c.pedido), (SimServer::Grid{{"ERR", QString::fromUtf8(c.texto)}}));
    }
}

TEST_F(DeclarationQueryServices, RegistrationsOfTheStoreAmongTheDataOnes)
{
    // The two settlements add up to 100.10 + 0.25 = 100.35 to pay and 5.00 to guarantee, the empty
    // cell counting as zero. "Otro" must not appear in the answer, because this importer is in the
    // register and the register's name wins.
    registra(QStringLiteral("24001IC04000301A"), QStringLiteral("24001IC04000007@"),
             QStringLiteral("18/03/2024"), QStringLiteral("30755555556"), QStringLiteral("Otro"),
             {{QStringLiteral("100.10"), QStringLiteral("5")},
              {QStringLiteral("0.25"), QStringLiteral("")}});
    // An importer outside the register is named as the header sent it.
    registra(QStringLiteral("24001IC04000302B"), QStringLiteral("24001IC04000008@"),
             QStringLiteral("25/03/2024"), QStringLiteral("30799999990"),
             QStringLiteral("Importador Ocasional"), {});

    // The store's rows are merged by date and not appended: 301A of 18/03 falls between Primera of
    // the same day and Segunda of the 19th.
    EXPECT_EQ(ask({"01/03/2024", "31/03/2024", "", "20314567898", "001"}),
              (SimServer::Grid{{"OK"},
                               Primera,
                               {"24001IC04000301A", "18/03/2024", "Importadora Reciente S.A.",
                                "OFIC", "R", "100.35", "5.00", "NO", ""},
                               Segunda,
                               {"24001IC04000302B", "25/03/2024", "Importador Ocasional", "OFIC",
                                "R", "0.00", "0.00", "NO", ""}}));
    // The importer filter reaches the store's registrations through the CUIT in the header's cell
    // 35.
    EXPECT_EQ(ask({"01/03/2024", "31/03/2024", "30755555556", "20314567898", "001"}),
              (SimServer::Grid{{"OK"},
                               {"24001IC04000301A", "18/03/2024", "Importadora Reciente S.A.",
                                "OFIC", "R", "100.35", "5.00", "NO", ""}}));
    EXPECT_EQ(ask({"20/03/2024", "31/03/2024", "", "27287654321", "001"}),
              (SimServer::Grid{{"OK"}}))
        << "another declarant's query does not see them";
}

// A load notice given here (sd_avc) shows in the declaration's row, the latest over the data's,
// so that a broker whose notice went unanswered can see whether it was made.
TEST_F(DeclarationQueryServices, TheLatestNoticeGivenHereIsTheDeclarations)
{
    // Notice dates are counted from the simulator's operation date and not from the clock, so the
    // test does not depend on the day it runs.
    const QDate hoy = m_server.data().operationDate();
    const auto aviso = [&](int dias) {
        const QString fecha = hoy.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
        const SimServer::Grid r = askSim(
            m_server.port(), QStringLiteral("sd_avc"),
            {{"001", "24001IC04000101S", "30701234568", "20314567898", "DF012", fecha, "08:30",
              "01", "R", "CALLE", "1", "CIUDAD", "4444"}});
        // An accepted notice returns a row whose first cell starts with the 16 characters of the
        // declaration. On a refusal there is no row 1, value gives an empty string, and the status
        // row is printed as the reason.
        EXPECT_EQ(r.value(1).value(0).left(16), u"24001IC04000101S")
            << r.value(0).join(u'|').toStdString();
        return fecha;
    };
    // The first notice has the later date (3 days ahead against 1), so the expected row shows that
    // the last one given wins, not the one dated furthest ahead.
    aviso(3);
    const QString ultima = aviso(1);
    QStringList primera = Primera;
    primera[7] = ultima;
    // The suffix 02 marks the second notice given for this declaration.
    primera[8] = QStringLiteral("24001IC04000101S02");
    EXPECT_EQ(ask({"01/03/2024", "31/03/2024", "", "20314567898", "001"}),
              (SimServer::Grid{{"OK"}, primera, Segunda}));
}

// A declaration of the data that a retrieval put into the store (velna-sim ships some whole)
// is listed once, as the data lists it.
TEST_F(DeclarationQueryServices, AShippedDeclarationRetrievedIsListedOnce)
{
    const SimServer::Grid antes = ask({"01/01/2024", "31/03/2024", "", "20314567898", "001"});
    for (const char *numero : {"24001IC04000101S", "24001EC01000301N"}) {
        const SimServer::Grid g = askSim(m_server.port(), QStringLiteral("or_declaracion"),
                                         {{numero, "0000", "1", "20314567898"}});
        ASSERT_EQ(g.value(0).value(0), u"OK") << numero;
    }
    // Proves that the retrieval did fill the store; without it the equality below could hold for
    // want of anything to duplicate.
    ASSERT_TRUE(OficStore::of(m_server).registro(QStringLiteral("24001IC04000101S")));
    const SimServer::Grid despues = ask({"01/01/2024", "31/03/2024", "", "20314567898", "001"});
    EXPECT_EQ(despues, antes);
    // Equality with the earlier answer would also hold if both listed the row twice, so the
    // occurrences are counted; each match adds 1.
    int veces = 0;
    for (const QStringList &f : despues)
        veces += f.value(0) == u"24001IC04000101S";
    EXPECT_EQ(veces, 1);
}

} // namespace
