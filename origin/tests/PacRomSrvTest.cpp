/*
 * Exercises the remote check of a line's certifying destination, from the format of its number and
 * item to the request sent and the message shown for each reply. The first two tests feed tables
 * to FPacOri::CheckPACFmtVelna and PacRomSrv::ItemPedido without a server. The others share
 * PacRomSrvTest, which swaps the simulator's sd_pac handler for one that stores the request and
 * gives a prepared reply. The usual course is that responde sets the reply, the service is called,
 * and the stored request or the boxes shown are compared. Requests add up within a test, while
 * cajas empties the boxes it returns.
 */
#include "FPacOri.h"
#include "PacOriFixture.h"
#include "PacRomSrv.h"

#include "Globals.h"
#include "SimFixture.h"

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;
using PacRomSrv::LineaPac;

TEST(PacRomSrvFormato, DuaCheckDigitByTheLastCharacter)
{
    // 1 means the last digit fits, -1 that it is a digit but the wrong one, 0 that there is no
    // final digit to judge. The sums noted beside the cases fit a digit that fills the sum up to
    // the next multiple of ten: 32 asks for 8, 35 for 5 and 150 for 0.
    const struct
    {
        const char *numero;
        int esperado;
    } casos[] = {
        {"07001EC010001238", 1},  // weighted sum 32
        {"07001EC010001235", -1},
        {"07001EC01000123X", 0},  // a check letter: no DUA number
        {"", 0},
        {"05073IC040123450", 1},  // sum 150: digit 0
        {"05073IC040123459", -1},
        {"5", 1},                 // the missing positions count 0: sum 35, digit 5
        {"24001IC04000101S", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(FPacOri::CheckPACFmtVelna(QStringLiteral("001"), QString::fromLatin1(c.numero)),
                  c.esperado);
    }
}

TEST(PacRomSrvFormato, ItemOfTheCertifyingDestination)
{
    // For country 200 a numeric item is padded with zeros to four digits, while 203 and an empty
    // country leave it as typed. Padding neither cuts the longer 12345 nor touches ABC.
    const struct
    {
        const char *item, *pais, *enviado;
    } casos[] = {{"7", "200", "0007"},     {"7", "203", "7"},       {"0007", "225", "0007"},
                 {"12345", "200", "12345"}, {"ABC", "200", "ABC"}, {"7", "", "7"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.item) + "/" + c.pais);
        EXPECT_EQ(PacRomSrv::ItemPedido(QString::fromLatin1(c.item), QString::fromLatin1(c.pais)),
                  QString::fromLatin1(c.enviado));
    }
}

// The service against a velna-sim of the test's own, whose sd_pac answers as each test says
// and keeps the last request.
class PacRomSrvTest : public PacOriFixture
{
protected:
    void SetUp() override
    {
        PacOriFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16});
        // Set before routeServices, which is given the same host. EC01 comes back as the eighth
        // cell of the expected requests.
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gIstaActual = QStringLiteral("EC01");
        m_sim.routeServices(db(), Constantes::gMainHost);
        // Kept before responde replaces the handler below; SimulatorsOwnVerdict puts it back.
        m_propio = m_sim.server().handler(QStringLiteral("sd_pac"));
        exec(QStringLiteral("INSERT INTO DDT (IDDT, NDDTIMMIOE) VALUES (?, '30701234568')"),
             {Iddt});
        responde({{"OK", ""}});
    }

    void responde(const Grid &respuesta)
    {
        // The reply is captured by value because the handler runs after responde has returned. A
        // new call changes the reply but keeps m_pedidos, so the second request of a test is at
        // index 1.
        m_sim.server().setHandler(QStringLiteral("sd_pac"),
                                  [this, respuesta](const QString &, const Grid &pedido) {
                                      m_pedidos << pedido;
                                      return respuesta;
                                  });
    }

    void controlImportador(const char *valor)
    {
        // The old row goes first, so a loop over several cases leaves one CTRCUIT row with the
        // latest value.
        exec(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'CTRCUIT'"));
        ptr("CTRCUIT", 1, valor);
    }

    static LineaPac linea()
    {
        return {QStringLiteral("2"),   QStringLiteral("24001IC04000101S"), QStringLiteral("7"),
                QStringLiteral("200"), QStringLiteral("7"),
                Decimal::parseLocale(QStringLiteral("1234,5")).value()};
    }

    QStringList cajas()
    {
        QStringList t;
        for (const Dialogs::MessageBox &b : m_dialogs->messages())
            t << b.title + u'|' + b.text;
        // Cleared after reading, so that each case sees only the boxes it caused.
        m_dialogs->clear();
        return t;
    }

    SimFixture m_sim;
    SimServer::Handler m_propio;
    QList<Grid> m_pedidos;
};
ZEL_DB_TEST_SUITE(PacRomSrvTest);

TEST_P(PacRomSrvTest, RequestCarriesTheLineAndTheDeclarationsItem)
{
    ASSERT_TRUE(PacRomSrv::SrvSdPac(linea(), QStringLiteral("CCPAC")));
    ASSERT_EQ(m_pedidos.size(), 1);
    // Item 2 travels as 0002, the destination's item 7 as 0007 because the country is 200, unit 7
    // as 07, and 1234,5 as 1234.50 with a point. SrvSdPac is given no declaration, yet Iddt must
    // fill the first two cells.
    EXPECT_EQ(m_pedidos[0],
              (Grid{{Iddt, Iddt, "0002", "24001IC04000101S", "0007", "200", "CCPAC", "EC01",
                     "0101.21.00", "30701234568", "07", "1234.50", "N"}}));

    // Another country's item as typed; without the declaration's DDT row the CUIT goes empty;
    // the post-shipment closing cell carries the declaration.
    exec(QStringLiteral("DELETE FROM DDT"));
    LineaPac otra = linea();
    otra.pais = QStringLiteral("203");
    otra.item = QStringLiteral("0003");
    otra.cantidad = Decimal();
    const auto r = PacRomSrv::Consulta(Iddt, otra, QStringLiteral("CCROM"), Iddt);
    ASSERT_TRUE(r);
    ASSERT_EQ(m_pedidos.size(), 2);
    // An item already four digits long is unchanged, a default Decimal goes as 0.00, and the last
    // argument of Consulta takes the place of the N.
    EXPECT_EQ(m_pedidos[1],
              (Grid{{Iddt, Iddt, "0003", "24001IC04000101S", "7", "203", "CCROM", "EC01",
                     "0101.21.00", "", "07", "0.00", Iddt}}));
}

TEST_P(PacRomSrvTest, ReplyVerdicts)
{
    const QString t = QStringLiteral("Errores Zel Velna|");
    // A reply row holds a status and then a code or a text. A known code decides by itself, even
    // under ERR; a text that is no code is ignored under OK and shown under the other statuses.
    // The control value is what turns NOIMP and NOMRC from accepted (N) into refused (S).
    const struct
    {
        const char *nombre;
        Grid respuesta;
        const char *control;
        QString caja; // empty: accepted
    } casos[] = {
        {"accepted", {{"OK", ""}}, "S", {}},
        {"a text that is no code", {{"OK", "CUALQUIERA"}}, "S", {}},
        {"statistical units",
         {{"OK", "NOEST"}},
         "N",
         t + "Las unidades estadisticas son incorrectas(Item:7 Destinacion:24001IC04000101S)"},
        {"above what is left",
         {{"OK", "NODSP"}},
         "N",
         t + "Las cantidades estadisticas superan lo disponible(Item:7 "
             "Destinacion:24001IC04000101S)"},
        {"position, no space before the destination",
         {{"OK", "NOPOS"}},
         "N",
         t + "La posición arancelaria no coincide con la declarada en el item 7del despacho "
             "24001IC04000101S"},
        {"destination unknown", {{"OK", "NOEXS"}}, "N",
         t + "La Destinación no Existe o su estado es incorrecto(Destinación:24001IC04000101S)"},
        {"importer with the control off", {{"OK", "NOIMP"}}, "N", {}},
        {"importer with the control on",
         {{"OK", "NOIMP"}},
         "S",
         t + "El Importador/Exportador difiere al de la destinacion 24001IC04000101S"},
        {"mark with the control on", {{"OK", "NOMRC"}}, "S",
         t + "Certificación PAC/ROM inválida.24001IC04000101S"},
        {"mark with the control off and a failure status", {{"ERR", "NOMRC"}}, "N", {}},
        {"a code under a failure status keeps its message", {{"ERR", "NODCL"}}, "N",
         t + "Las cantidades estadisticas superan lo declarado/disponible en la importacion "
             "(Item:7 Destinacion:24001IC04000101S)"},
        {"failure status with the server's text", {{"ERR", "Servicio no disponible"}}, "S",
         t + "Servicio no disponible"},
        {"refused status with the server's text", {{"!OK", "Pedido rechazado"}}, "S",
         t + "Pedido rechazado"},
        {"empty status", {{"", "Algo pasó"}}, "S", t + "Algo pasó"},
        {"empty status, no text", {{""}}, "S", t + mensaje(16) + " - sd_pac"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        controlImportador(c.control);
        responde(c.respuesta);
        // Verdict and box are checked together: a refusal shows exactly one box, an acceptance
        // none.
        EXPECT_EQ(PacRomSrv::SrvSdPac(linea(), QStringLiteral("CCPAC")), c.caja.isEmpty());
        EXPECT_EQ(cajas(), c.caja.isEmpty() ? QStringList{} : QStringList{c.caja});
    }
}

TEST_P(PacRomSrvTest, WithoutTheControlRowTheImporterVerdictsDoNotCount)
{
    exec(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'CTRCUIT'"));
    // With no CTRCUIT row the result must be the same as with the control at N.
    responde({{"OK", "NOIEX"}});
    EXPECT_TRUE(PacRomSrv::SrvSdPac(linea(), QStringLiteral("CCPAC")));
    EXPECT_EQ(cajas(), QStringList{});
}

// A server that is not there: the service client says so, no refusal box follows.
TEST_P(PacRomSrvTest, UnreachableServiceRefusesWithTheClientsMessageOnly)
{
    m_sim.stop();
    EXPECT_FALSE(PacRomSrv::SrvSdPac(linea(), QStringLiteral("CCPAC")));
    const QStringList vistas = cajas();
    // Fatal, because the next check reads the first box.
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_FALSE(vistas[0].startsWith(u"Errores Zel Velna|")) << vistas[0].toStdString();
}

// The mark code a line travels with, and the items that need no remote check.
TEST_P(PacRomSrvTest, MarkCodeOfTheItem)
{
    // The flag decides whether a mark counts. Item 0002 gives CCROM because its CCPAC mark has
    // flag 0; item 0003 has active marks of both kinds and gives no code, like 0009, which has no
    // marks. Item 1 must find the marks stored under 0001.
    marca("0001", "CCPACAP", 1);
    marca("0002", "CCROMIZ", 1);
    marca("0002", "CCPACEZ", 0);
    marca("0003", "CCPACEE", 1);
    marca("0003", "CCROMRC", 1);
    marca("0003", "CCROMCO", 0);
    const struct
    {
        const char *item, *codigo;
    } casos[] = {{"1", "CCPAC"}, {"0002", "CCROM"}, {"0003", ""}, {"0009", ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(PacRomSrv::MarcaControl(Iddt, QString::fromLatin1(c.item)),
                  QString::fromLatin1(c.codigo));
    }
}

// Against velna-sim's own service and data: a destination it holds and one it does not.
TEST_P(PacRomSrvTest, SimulatorsOwnVerdict)
{
    m_sim.server().setHandler(QStringLiteral("sd_pac"), m_propio);
    LineaPac l = linea();
    l.itemDestino = QStringLiteral("1");
    l.unidad = QStringLiteral("1");
    // The limit itself is accepted: 500 passes, and 500,01 below is refused as more than what is
    // left.
    l.cantidad = Decimal(500);
    EXPECT_TRUE(PacRomSrv::SrvSdPac(l, QStringLiteral("CCPAC")));
    EXPECT_EQ(cajas(), QStringList{});
    l.cantidad = Decimal::parseLocale(QStringLiteral("500,01")).value();
    EXPECT_FALSE(PacRomSrv::SrvSdPac(l, QStringLiteral("CCPAC")));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "Errores Zel Velna|Las cantidades estadisticas superan lo "
                           "disponible(Item:1 Destinacion:24001IC04000101S)")});
}

} // namespace
