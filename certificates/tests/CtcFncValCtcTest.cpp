/*
 * Checks how SrvSdValCtc turns a service reply into a CCtc. The request goes to a simulated
 * server; the reply's first row is a status, the second the certificate's header and any further
 * rows its input lines. One test compares a loaded certificate field by field, the others feed
 * refusals, lost requests and cells that do not convert. An empty message on entry asks for a box,
 * "0" for the text alone.
 */
#include "CCtc.h"
#include "CtcFnc.h"
#include "Globals.h"
#include "SimFixture.h"
#include "StringTable.h"
#include "ValidaFixture.h"

namespace {

using Failure = SimServer::Failure;

// The certificate check against a velna-sim of the test's own.
class CtcFncValCtcTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // The steps below rely on what the base sets up, and its skip or failure does not return
        // from here.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16});
        Constantes::gMainHost = QStringLiteral("NODOT");
        // The services are routed for the host named in gMainHost, so that is set first.
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    bool valida(const char *ctc, const char *cuit, CCtc &certificado, QString &msg)
    {
        return CtcFnc::SrvSdValCtc(QLatin1String(ctc), QLatin1String(cuit),
                                   QStringLiteral("8471.30.12.000B"), QStringLiteral("07"),
                                   certificado, msg);
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(CtcFncValCtcTest);

// A certificate of the holder loads with its input lines, replacing those of an earlier one;
// one without input lines leaves none.
TEST_P(CtcFncValCtcTest, LoadsTheCertificateWithItsInputLines)
{
    CCtc certificado;
    QString msg;
    ASSERT_TRUE(valida("CTC00000000001", "20123456786", certificado, msg));
    // Here the position goes out whole, with its suffix 000B.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_valctc")),
              (SimServer::Grid{{"CTC00000000001", "20123456786", "8471.30.12.000B", "07"}}));
    EXPECT_EQ(certificado.ICTC, u"CTC00000000001");
    EXPECT_EQ(certificado.Version, 3);
    EXPECT_EQ(certificado.PosNCM, u"8471.30.12");
    EXPECT_EQ(certificado.UniMed, u"07");
    EXPECT_EQ(certificado.Cantidad, *Decimal::parseDot(QStringLiteral("1500.5")));
    ASSERT_EQ(certificado.Insumos().Count(), 2);
    const std::shared_ptr<CInsumo> primera = certificado.Insumos().Item(1);
    EXPECT_EQ(primera->Orden, 1);
    EXPECT_EQ(primera->PosNCM, u"3901.10.00");
    EXPECT_EQ(primera->UnidadMed, u"01");
    EXPECT_EQ(primera->Cantidad, *Decimal::parseDot(QStringLiteral("200.25")));
    EXPECT_DOUBLE_EQ(primera->Merma, 1.5);
    // By key, the order number as text; Item(1) above went by position.
    EXPECT_DOUBLE_EQ(certificado.Insumos().Item(QStringLiteral("2"))->Resid, 2);
    EXPECT_TRUE(msg.isEmpty());

    // The same object is loaded again: two lines before, none after, so old lines are dropped and
    // not added to.
    ASSERT_TRUE(valida("CTC00000000002", "20123456786", certificado, msg));
    EXPECT_EQ(certificado.Version, 1);
    EXPECT_EQ(certificado.Insumos().Count(), 0);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Refusals and failures: shown in a box with an empty text, returned in a silent one.
TEST_P(CtcFncValCtcTest, RefusalsAndFailuresInBothModes)
{
    const struct
    {
        const char *caso;
        const char *ctc;
        // Empty means no injected failure: the refusal then comes from the simulator's own answer.
        std::optional<Failure> falla;
        const char *texto; // what the silent mode returns and the box shows
        // nullptr selects string 1094, looked up in the loop.
        const char *titulo;
        // Text sent with the injected failure; when an empty status brings none, message 16 takes
        // its place.
        const char *inyectado = "Servicio detenido";
    } cases[] = {
        {"another holder's",
         "CTC00000000009",
         {},
         "El certificado CTC00000000009 no pertenece "
         "al CUIT",
         "16 - Mensaje 16"},
        {"unknown",
         "CTC00000000005",
         {},
         "El certificado CTC00000000005 no existe",
         "16 - Mensaje 16"},
        {"empty status", "CTC00000000001", Failure::EmptyStatus, "Servicio detenido",
         "16 - Mensaje 16"},
        {"empty status without a text", "CTC00000000001", Failure::EmptyStatus,
         "16 - Mensaje 16", "16 - Mensaje 16", ""},
        {"not sent", "CTC00000000001", Failure::Drop, "16 - Mensaje 16", nullptr},
    };
    for (const auto &c : cases) {
        // An injected failure would otherwise last into the next case.
        m_sim.server().clearFailures();
        if (c.falla)
            m_sim.server().injectFailure(QStringLiteral("sd_valctc"), *c.falla,
                                         QString::fromUtf8(c.inyectado));
        const QString titulo = c.titulo ? QLatin1String(c.titulo) : StringTable::text(1094);
        CCtc certificado;
        QString msg = QStringLiteral("0");
        EXPECT_FALSE(valida(c.ctc, "20123456786", certificado, msg)) << c.caso;
        EXPECT_EQ(msg, QString::fromUtf8(c.texto)) << c.caso;
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.caso;

        msg.clear();
        EXPECT_FALSE(valida(c.ctc, "20123456786", certificado, msg)) << c.caso;
        const auto boxes = m_dialogs->messages();
        ASSERT_FALSE(boxes.isEmpty()) << c.caso;
        EXPECT_EQ(boxes.back().text, QString::fromUtf8(c.texto)) << c.caso;
        EXPECT_EQ(boxes.back().title, titulo) << c.caso;
        EXPECT_EQ(boxes.back().icon, Dialogs::Icon::Critical) << c.caso;
        // The next case begins by expecting no boxes.
        m_dialogs->clear();
    }
}

// A reply whose numbers do not read fails with the description, titled with string 145: a word,
// a version or input order too large for its 16 bits (never another number), a percentage that
// is no finite number.
TEST_P(CtcFncValCtcTest, UnreadableReplyFails)
{
    const struct
    {
        const char *caso;
        // Parts of a reply: version is the header's second cell, insumo a whole input row, left
        // out when empty.
        QStringList version, insumo;
        const char *descripcion;
    } casos[] = {
        {"a word for the version", {"tres"}, {}, "No coinciden los tipos"},
        {"a version past 16 bits", {"70000"}, {}, "Desbordamiento"},
        {"an input order past 16 bits", {"3"}, {"65537", "3901", "07", "1", "0", "0"},
         "Desbordamiento"},
        {"a waste percentage nan", {"3"}, {"1", "3901", "07", "1", "nan", "0"},
         "No coinciden los tipos"},
        {"a residue percentage inf", {"3"}, {"1", "3901", "07", "1", "0", "inf"},
         "No coinciden los tipos"},
    };
    for (const auto &c : casos) {
        SimServer::Grid respuesta{{"OK"}, QStringList{"CTC1"} + c.version + QStringList{"P", "07", "1"}};
        if (!c.insumo.isEmpty())
            respuesta.append(c.insumo);
        // The lambda keeps a copy of respuesta, as the server holds the handler beyond this round
        // of the loop.
        m_sim.server().setHandler(QStringLiteral("sd_valctc"),
                                  [respuesta](const QString &, const SimServer::Grid &) {
                                      return respuesta;
                                  });
        CCtc certificado;
        QString msg;
        // Cleared so that the one box counted below is due to this case.
        m_dialogs->clear();
        EXPECT_FALSE(valida("CTC00000000001", "20123456786", certificado, msg)) << c.caso;
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1) << c.caso;
        EXPECT_EQ(boxes[0].title, StringTable::text(145)) << c.caso;
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.descripcion)) << c.caso;
        // The number is stored before the version is read, so a filled ICTC does not prove that
        // the certificate loaded.
        EXPECT_EQ(certificado.ICTC, u"CTC1") << "what was read before the failure stays";
    }
}

} // namespace
