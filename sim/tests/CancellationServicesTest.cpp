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
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const char *service, const SimServer::Grid &request)
    {
        return askSim(m_server.port(), QString::fromLatin1(service), request);
    }

    SimServer m_server{QStringLiteral(VELNA_SIM_DATA)};
};

TEST_F(CancellationServices, AnswerEachLineOrItsReason)
{
    const struct
    {
        const char *nombre;
        const char *servicio;
        SimServer::Grid pedido;
        SimServer::Grid respuesta;
    } casos[] = {
        {"ordinary line", "sd_canc", {{"24001IC04000101S", "0001", "1"}},
         {{"OK"}, {"31/12/2030", "8471.30.12.000B", "CONF", "100", "150", "S", "20123456786"}}},
        {"unknown declaration", "sd_canc", {{"99001IC04000001A", "1", "1"}},
         {{"!OK", "La destinación 99001IC04000001A no se encuentra registrada"}}},
        {"drawback without lines", "sd_dbk", {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"}},
         {{"!OK", "No se informaron líneas a cancelar"}}},
        {"drawback line, one refused by its quantity, one unreadable", "sd_dbk",
         {{"20123456786", "3901.10.00.000C", "01", "1", "P1", "0"},
          {"23001IT14000077B", "1", "1", "4", "25,00", "1", "C", "4"},
          {"23001IT14000077B", "1", "1", "400", "25,00", "1", "C", "400"},
          {"23001IT14000077B", "1", "1", "x", "25,00", "1", "C", "x"}},
         {{"OK"},
          {"OK", "23001IT14000077B", "3901.10.00.000C", "630", "2.50", "632", "1.00", "N", "1.00",
           "4.00"},
          {"La cantidad a cancelar supera el saldo disponible (300.00)"},
          {"La cantidad \"x\" no es válida"}}},
        {"agency line", "sd_canito", {{"H"}, {"24001IC04000101S", "2", "1", "20", "20"}},
         {{"OK"}, {"OK", "24001IC04000101S", "0002", "0001", "3901.10.00.000C"}}},
        {"certificate line: the input line of the cancelled position", "sd_canctc",
         {{"CTC00000000001", "20123456786"}, {"24001IC04000101S", "2", "1", "1", "1"}},
         {{"OK"}, {"OK", "24001IC04000101S", "0002", "0001", "3901.10.00.000C", "1"}}},
        {"subregime allowed to cancel another", "sd_cansal", {{"EC01", "IT14"}}, {{"OK"}}},
        {"subregime not allowed to cancel another", "sd_cansal", {{"IT14", "EC01"}},
         {{"!OK", "El subrégimen IT14 no puede cancelar el subrégimen EC01"}}},
        {"certificate of another holder", "sd_canctc",
         {{"CTC00000000009", "20123456786"}, {"24001IC04000101S", "1", "1", "1", "1"}},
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
        EXPECT_EQ(ask(c.servicio, c.pedido), c.respuesta);
    }
}

// A declaration whose header was sent is known: its lines that the data lacks are refused
// by item, not as an unknown declaration.
TEST_F(CancellationServices, DeclarationsSentAreKnown)
{
    OficStore::of(m_server).guarda(QStringLiteral("25001IC04000007Z"),
                                   {{QStringLiteral("DDT"), QStringLiteral("0000"), {{"x"}}}});
    EXPECT_EQ(ask("sd_canc", {{"25001IC04000007Z", "1", "1"}}),
              (SimServer::Grid{{"!OK", "No existe el item 0001 subitem 0001 de la destinación "
                                       "25001IC04000007Z"}}));
}

} // namespace
