/*
 * Tests the services that check the lines a declaration cancels, by sending requests over HTTP to
 * a simulator that each test starts for itself. Most of the coverage is one table of requests with
 * their full answers; two further tests cover the limit of lines in a request and a declaration
 * known only from the store. Together they fix two levels of refusal: a fault in the request gives
 * a single status row with the reason, while a fault in one line puts the reason in that line's
 * row and leaves the other lines answered.
 */
#include "OficStore.h"
#include "SimAsk.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

// The checks of cancelled lines answering from the simulator's own data
// (data/cancelaciones.txt, data/certificados*.txt) and from the declarations sent to it.
class CancellationServices : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no request goes to a
    // server that is not listening.
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    // Lets the tables name services with plain literals and supplies the port, which changes from
    // test to test.
    SimServer::Grid ask(const char *service, const SimServer::Grid &request)
    {
        return askSim(m_server.port(), QString::fromLatin1(service), request);
    }

    // GoogleTest builds a new fixture for each test, so each has its own server. The expected
    // balances and texts come from this data folder: a change to its files can break the tests
    // below without any change in code.
    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

// Runs the cases one after another against one server. The rows quoted in the answers must exist
// in the data with these same values.
TEST_F(CancellationServices, AnswerEachLineOrItsReason)
{
    // The rules differ by service. sd_canc takes the item as "0001" or "2", while sd_dbk and
    // sd_canito refuse leading zeros. A drawback header writes its quantity with a comma ("1,5"),
    // but its lines need a point and two places ("4.00"). The pair of sd_cansal is ordered: EC01
    // may cancel IT14, and the reverse is refused.
    const struct
    {
        // Shown by SCOPED_TRACE when the case fails; it is not sent.
        const char *nombre;
        const char *servicio;
        // Row 0 is the query or the header common to the lines; where a service takes lines, they
        // follow one per row. "Fila 1" in a reason is thus the first line, not the header.
        SimServer::Grid pedido;
        // The complete answer: the status, then the rows in the order of the request. In the
        // drawback case with two lines, 4.00 is accepted and 400.00 refused against a balance
        // still at 300.00, so accepting a line does not reduce the balance that the next one is
        // checked against. sd_verctc gives the line number back as it was written, "02" and not
        // "2".
        SimServer::Grid respuesta;
    } casos[] = {
        // sd_canc: subregime, state, deposit, due date, position, (unused), the TABON code of
        // the balance, the balance of any other code, that of option 1, the CUIT.
        {"ordinary line", "sd_canc", {{"24001IC04000101S", "0001", "1"}},
         {{"OK"},
          {"IC04", "PRES", "", "31/12/2030", "8471.30.12.000B", "", "S", "150", "100",
           "20123456786"}}},
        {"ordinary line whose balance is the total", "sd_canc", {{"24001IC04000101S", "2", "1"}},
         {{"OK"},
          {"IC04", "PRES", "", "31/12/2030", "3901.10.00.000C", "", "N", "80", "20.5",
           "30701234568"}}},
        {"unknown declaration", "sd_canc", {{"99001IC04000001A", "1", "1"}},
         {{"ERR", "La destinación 99001IC04000001A no se encuentra registrada"}}},
        {"drawback without lines", "sd_dbk", {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"}},
         {{"!OK", "No se informaron líneas a cancelar"}}},
        // sd_dbk: an accepted line's C1 to C3, the two taxes with their amounts, QETI and QIIM;
        // a refused one its reason and the line asked for.
        {"drawback lines, one refused by its quantity", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1,5", "P1", "0"},
          {"23001IT14000077B", "1", "1", "4.00", "E1", "1", "C", "4.00"},
          {"23001IT14000077B", "1", "1", "400.00", "E1", "1", "C", "400.00"}},
         {{"OK"},
          {"OK", "23001IT14000077B", "3901.10.00.000C", "630", "2.50", "632", "1.00", "300.00",
           "300.00"},
          {"La cantidad a cancelar supera el saldo disponible (300.00)", "23001IT14000077B", "1",
           "1"}}},
        {"drawback line of an unknown item", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"},
          {"23001IT14000077B", "9", "1", "4.00", "E1", "1", "C", "4.00"}},
         {{"OK"},
          {"No existe el item 0009 subitem 0001 de la destinación 23001IT14000077B",
           "23001IT14000077B", "9", "1"}}},
        {"drawback item with leading zeros", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"},
          {"23001IT14000077B", "0001", "1", "4.00", "E1", "1", "C", "4.00"}},
         {{"!OK", "Fila 1: el número \"0001\" debe ir sin ceros a la izquierda"}}},
        {"drawback quantity without two places", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"},
          {"23001IT14000077B", "1", "1", "4.00", "E1", "1", "C", "4"}},
         {{"!OK", "Fila 1: la cantidad \"4\" debe llevar dos decimales"}}},
        {"drawback declared quantity not in the regional format", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1.5", "P1", "0"},
          {"23001IT14000077B", "1", "1", "4.00", "E1", "1", "C", "4.00"}},
         {{"!OK", "La cantidad declarada \"1.5\" no está en el formato regional"}}},
        // sd_canito: the header of the declaration and the item; lines as sd_dbk writes them.
        {"agency line", "sd_canito",
         {{"20123456786", "E", "FOB", "203", "200", "203", "8471.30.12", "8471.30.12.000B", "12.35",
           "07", "1", "DOL", "40.00", "01", "3.50", "N", ""},
          {"24001IC04000101S", "2", "1", "20.00", "20.00"}},
         {{"OK"}, {"OK", "24001IC04000101S", "2", "1", "3901.10.00.000C"}}},
        {"agency line with leading zeros", "sd_canito",
         {{"20123456786", "E", "FOB", "203", "200", "203", "8471.30.12", "8471.30.12.000B", "12.35",
           "07", "1", "DOL", "40.00", "01", "3.50", "N", ""},
          {"24001IC04000101S", "0002", "1", "20.00", "20.00"}},
         {{"!OK", "Fila 1: el número \"0002\" debe ir sin ceros a la izquierda"}}},
        {"agency header without the position cut to 10", "sd_canito",
         {{"20123456786", "E", "FOB", "203", "200", "203", "8471.30.12.000B", "8471.30.12.000B",
           "12.35", "07", "1", "DOL", "40.00", "01", "3.50", "N", ""},
          {"24001IC04000101S", "2", "1", "20.00", "20.00"}},
         {{"!OK", "La cabecera no lleva la posición en las celdas 6 y 7"}}},
        {"prior interventions of an unknown declaration", "sd_consip", {{"25001IC04000999X"}},
         {{"ERR", "La destinación 25001IC04000999X no registra intervenciones"}}},
        {"prior interventions and item balances", "sd_consip", {{"24001IC04000101S"}},
         {{"OK"},
          {"SIP", "SEN1", "Servicio de Sanidad Agroalimentaria", "APROBADA", "2", "15/03/2024",
           "16/03/2024", "Inspección documental sin observaciones"},
          {"SIP", "INA1", "Instituto de Alimentos", "PENDIENTE", "1", "15/03/2024", "18/03/2024",
           "Falta el certificado de libre venta"},
          {"SAL", "0001", "8471.30.12.000B", "07", "150.00", "100.00", "", ""},
          {"SAL", "0002", "3901.10.00.000C", "01", "80.00", "20.50", "", ""}}},
        // sd_canctc: CUIT, position, unit, certificate, procedure; C1 to C5 of an accepted line.
        {"certificate line: the input line of the cancelled position", "sd_canctc",
         {{"20123456786", "3901.10.00", "01", "CTC00000000001", "P1"},
          {"24001IC04000101S", "2", "1", "1.00", "1.00"}},
         {{"OK"}, {"OK", "24001IC04000101S", "2", "1", "3901.10.00.000C", "1"}}},
        {"certificate line refused", "sd_canctc",
         {{"20123456786", "3901.10.00", "01", "CTC00000000001", "P1"},
          {"24001IC04000101S", "2", "1", "90.00", "90.00"}},
         {{"OK"},
          {"La cantidad a cancelar supera el saldo disponible (80.00)", "24001IC04000101S", "2",
           "1"}}},
        {"certificate quantity without two places", "sd_canctc",
         {{"20123456786", "3901.10.00", "01", "CTC00000000001", "P1"},
          {"24001IC04000101S", "2", "1", "1.00", "1"}},
         {{"!OK", "Fila 1: la cantidad \"1\" debe llevar dos decimales"}}},
        {"subregime allowed to cancel another", "sd_cansal", {{"EC01", "IT14"}}, {{"OK"}}},
        {"subregime not allowed to cancel another", "sd_cansal", {{"IT14", "EC01"}},
         {{"!OK", "El subrégimen IT14 no puede cancelar el subrégimen EC01"}}},
        {"certificate of another holder", "sd_canctc",
         {{"20123456786", "3901.10.00", "01", "CTC00000000009", "P1"},
          {"24001IC04000101S", "1", "1", "1.00", "1.00"}},
         {{"!OK", "El certificado CTC00000000009 no pertenece al CUIT"}}},
        {"certificate lines", "sd_verctc",
         {{"20123456786", "8471.30.12", "07"}, {"CTC00000000001", "02"}, {"CTC00000000001", "3"},
          {"CTC00000000001", "1"}},
         {{"OK"},
          {"OK", "CTC00000000001", "02", "3", "2"},
          {"ERR", "La línea 3 no existe en el certificado CTC00000000001", "CTC00000000001", "3"},
          {"OK", "CTC00000000001", "1", "3", "0.5"}}},
        {"certificate of another position", "sd_verctc",
         {{"20123456786", "3901.10.00", "07"}, {"CTC00000000001", "1"}},
         {{"OK"},
          {"ERR", "El certificado CTC00000000001 no corresponde a la posición y unidad",
           "CTC00000000001", "1"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Whole grids are compared, so a missing, extra or reordered row fails as well as a wrong
        // cell.
        EXPECT_EQ(ask(c.servicio, c.pedido), c.respuesta);
    }
}

// A declaration whose header was sent is known: its lines that the data lacks are refused
// by item, not as an unknown declaration.
// One sd_canito request carries at most 239 lines.
TEST_F(CancellationServices, AgencyRequestsOfAtMost239Lines)
{
    // Cells 6 and 7 must hold the position cut to its first 10 characters, "3901.10.00", and the
    // full one, "3901.10.00.000C"; otherwise the request would be refused for its header and the
    // limit would not be tested.
    SimServer::Grid pedido{{"20123456786", "E", "FOB", "203", "200", "203", "3901.10.00",
                            "3901.10.00.000C", "1.00", "01", "1", "DOL", "1.00", "01", "1.00",
                            "N", ""}};
    // The same line repeated is enough, as the limit counts rows and not different items.
    for (int i = 0; i < 239; ++i)
        pedido.append({"24001IC04000101S", "2", "1", "1.00", "1.00"});
    // One status row plus one row for each of the 239 lines; the header is not counted as a line.
    // Only the size is checked, so it does not matter here whether a line is accepted or refused.
    EXPECT_EQ(ask("sd_canito", pedido).size(), 240);
    // The request now has 240 lines, one over the limit, and nothing else has changed.
    pedido.append({"24001IC04000101S", "2", "1", "1.00", "1.00"});
    // The request is refused as a whole: no line gets a row of its own.
    EXPECT_EQ(ask("sd_canito", pedido),
              (SimServer::Grid{{"!OK", "Se informaron más de 239 líneas"}}));
}

// Covers the second source of known declarations: a number that is in the store of this server but
// whose items are not in the data files.
TEST_F(CancellationServices, DeclarationsSentAreKnown)
{
    // Puts the declaration straight into the store, without sending it through a service. It has
    // to come before the query, which would otherwise find the number unknown. The content of the
    // row plays no part in the expected answer.
    OficStore::of(m_server).guarda(QStringLiteral("25001IC04000007Z"),
                                   {{QStringLiteral("DDT"), QStringLiteral("0000"), {{"x"}}}});
    // The reason names the item, with "1" padded to 0001, and not the declaration; compare
    // 99001IC04000001A in the table above, which is answered as not registered.
    EXPECT_EQ(ask("sd_canc", {{"25001IC04000007Z", "1", "1"}}),
              (SimServer::Grid{{"ERR", "No existe el item 0001 subitem 0001 de la destinación "
                                       "25001IC04000007Z"}}));
}

} // namespace
