/*
 * Checks currency conversion and the fetching of quotes against a simulated central system and a
 * test database. SetUp stores the message texts and the three currency codes and routes the
 * service to the simulator; each test then calls CalculaCotiz and looks at the result, the
 * requests that arrived and the boxes that were shown. The dollar and local quotes are held in
 * CalculaCotiz between calls, so a test that changes currencies halfway has to reset them for a
 * new request to be made. The error text passed in also selects the mode: "0" asks for silence,
 * with the reason returned in it, and an empty text lets the failure be shown.
 */
#include "CalculaCotiz.h"

#include "DbTest.h"
#include "Globals.h"
#include "SimFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives exact decimals from text, avoiding the rounding of a double. The parse result is
// dereferenced unchecked, so use it only with literals that are valid numbers with a decimal
// point.
Decimal dec(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Settlement currency EUR, dollar DOL, local PES (velna-sim's quotes at 30/12/3000: EUR->DOL
// 1.1, EUR->PES 1045 for payments), routed to a velna-sim of the test's own.
class CalculaCotizTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before the database is used.
        if (IsSkipped())
            return;
        // The expected texts further down are built from these rows: number 30 gives "30 -
        // Cotizaciones" and number 16 gives "16 - No se pudo enviar el pedido".
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {15, "No se pudo obtener la cotización"},
                 {16, "No se pudo enviar el pedido"},
                 {30, "Cotizaciones"},
                 {2100, "Consulta al sistema central"}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // The host is set before routeServices, which takes it as an argument. The office set next
        // is expected back as the last cell of each quote request.
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        m_sim.routeServices(db(), Constantes::gMainHost);
        monedas("EUR", "DOL", "PES");
    }

    // Replaces the three currency codes, so it can be called again in the middle of a test. A null
    // code leaves its row out, which is how a missing currency is set up. Quotes already held are
    // not touched; the caller resets them.
    void monedas(const char *liq, const char *dol, const char *loc)
    {
        db().Execute(
            QStringLiteral("DELETE FROM PTR WHERE CTPT IN ('DEVLIQ', 'DEVDOL', 'DEVLOC')"));
        const std::pair<const char *, const char *> filas[] = {
            {"DEVLIQ", liq}, {"DEVDOL", dol}, {"DEVLOC", loc}};
        for (const auto &[tipo, codigo] : filas)
            if (codigo)
                db().Execute(
                    QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, 1, ?)"),
                    {QString::fromLatin1(tipo), QString::fromLatin1(codigo)});
    }

    // Counts the quote requests that reached the simulator, which shows whether a conversion used
    // a held quote or asked for one.
    int pedidos() { return m_sim.server().requestCount(QStringLiteral("sd_impco")); }

    SimFixture m_sim;
};

TEST_P(CalculaCotizTest, SrvSdImpcoSendsTheEightCellsAndReadsAmountAndQuote)
{
    Decimal convertido;
    Decimal cotiz;
    QString err = QStringLiteral("0");
    ASSERT_TRUE(CalculaCotiz::SrvSdImpco(
        QStringLiteral("EUR"), QStringLiteral("DOL"), QStringLiteral("30/12/3000"), dec("1234.565"),
        QStringLiteral("LIQ"), QStringLiteral("I"), convertido, cotiz, err));
    // The amount is rounded before it is sent: 1234.565 becomes 1234.57, and 1234.57 x 1.1 =
    // 1358.027 gives 1358.03. Converting the unrounded amount would give 1358.02.
    EXPECT_EQ(convertido, dec("1358.03"));
    EXPECT_EQ(cotiz, dec("1.1"));
    EXPECT_EQ(err, u"0");
    const SimServer::Grid request = m_sim.server().lastRequest(QStringLiteral("sd_impco"));
    // The first six cells come from the arguments; "P" and the office code are added by the
    // function.
    EXPECT_EQ(request.value(0),
              (QStringList{"EUR", "DOL", "30/12/3000", "1234.57", "LIQ", "I", "P", "001"}));

    // The pair asked the other way round: the inverse quote.
    ASSERT_TRUE(CalculaCotiz::SrvSdImpco(QStringLiteral("PES"), QStringLiteral("EUR"),
                                         QStringLiteral("30/12/3000"), Decimal(1045),
                                         QStringLiteral("PAG"), QString(), convertido, cotiz, err));
    // 1 / 1045 = 0.000956937..., which is held to eight decimals.
    EXPECT_EQ(cotiz, dec("0.00095694"));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Every way a quote can fail: False, the out arguments untouched, the reason shown or returned.
TEST_P(CalculaCotizTest, AFailedQuoteIsFalseWithItsReasonAndWritesNothing)
{
    // Names the way in which each round is made to fail. Some cases need only an unusual currency
    // pair, others a special handler, an injected error or a stopped simulator.
    enum class Caso { SinCotizacion, CotizacionCero, SinTasa, TasaIlegible, Rechazo, SinServidor };
    const struct
    {
        const char *nombre;
        Caso caso;
        const char *de;
        const char *a;
        // Null where the reason comes from the service client and not from the checks on the
        // quote.
        const char *textoEsperado; // in the box, and in the error text when silent
    } casos[] = {
        {"reply without a data row", Caso::SinCotizacion, "EUR", "XXX",
         "No hay cotización de EUR a XXX al 30/12/3000"},
        {"quote 0", Caso::CotizacionCero, "ZZZ", "DOL",
         "El sistema central no devolvió una cotización válida de ZZZ a DOL al 30/12/3000 "
         "(cotización \"0\", importe \"0.00\")."},
        {"data row without the quote", Caso::SinTasa, "EUR", "DOL",
         "El sistema central no devolvió una cotización válida de EUR a DOL al 30/12/3000 "
         "(cotización \"\", importe \"110.00\")."},
        {"quote that is not a number", Caso::TasaIlegible, "EUR", "DOL",
         "El sistema central no devolvió una cotización válida de EUR a DOL al 30/12/3000 "
         "(cotización \"1,1\", importe \"110.00\")."},
        {"status ERR", Caso::Rechazo, "EUR", "DOL", nullptr},
        {"no server", Caso::SinServidor, "EUR", "DOL", nullptr},
    };
    for (const auto &c : casos) {
        for (const bool silencioso : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (silencioso ? ", silent" : ", interactive"));
            // Each round starts from a restarted simulator. The old routes are deleted and written
            // again after the restart, so that requests go to the simulator as it now runs.
            m_sim.restart();
            db().Execute(QStringLiteral("DELETE FROM SRV"));
            m_sim.routeServices(db(), Constantes::gMainHost);
            if (c.caso == Caso::SinTasa || c.caso == Caso::TasaIlegible) {
                // Both replies carry a good amount, 110.00, so the refusal can only come from the
                // quote: missing in one case, and written with a decimal comma in the other.
                const QString tasa = c.caso == Caso::SinTasa ? QString() : QStringLiteral("1,1");
                m_sim.server().setHandler(QStringLiteral("sd_impco"),
                                          [tasa](const QString &, const SimServer::Grid &) {
                                              return SimServer::Grid{{"OK"}, {"110.00", tasa}};
                                          });
            }
            if (c.caso == Caso::Rechazo)
                m_sim.server().injectFailure(QStringLiteral("sd_impco"), SimServer::Failure::Err,
                                             QStringLiteral("Servicio suspendido"));
            if (c.caso == Caso::SinServidor)
                m_sim.stop();
            m_dialogs->clear();
            // Marker values that differ from any result of the call (100 at 1.1 would give 110),
            // so an argument written by mistake would show.
            Decimal convertido = Decimal(7);
            Decimal cotiz = Decimal(8);
            // "0" makes the call silent and an empty text makes it interactive. The checks below
            // follow the same split.
            QString err = silencioso ? QStringLiteral("0") : QString();
            EXPECT_FALSE(CalculaCotiz::SrvSdImpco(
                QString::fromLatin1(c.de), QString::fromLatin1(c.a), QStringLiteral("30/12/3000"),
                Decimal(100), QStringLiteral("PAG"), QString(), convertido, cotiz, err));
            EXPECT_EQ(convertido, Decimal(7));
            EXPECT_EQ(cotiz, Decimal(8));
            if (silencioso) {
                EXPECT_TRUE(m_dialogs->messages().isEmpty());
                // Without a text of its own, the service client's failure number as its message.
                const QString esperado = c.textoEsperado ? QString::fromUtf8(c.textoEsperado)
                                         : c.caso == Caso::Rechazo
                                             ? QStringLiteral("30 - Cotizaciones")
                                             : QStringLiteral("16 - No se pudo enviar el pedido");
                EXPECT_EQ(err, esperado);
            } else {
                // An unreachable server is reported by both layers of the service client.
                ASSERT_EQ(m_dialogs->messages().size(), c.caso == Caso::SinServidor ? 2 : 1);
                const Dialogs::MessageBox box = m_dialogs->messages().first();
                EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
                if (c.textoEsperado) {
                    EXPECT_EQ(box.text, QString::fromUtf8(c.textoEsperado));
                    EXPECT_EQ(box.title, u"30 - Cotizaciones");
                }
                if (c.caso == Caso::Rechazo) {
                    EXPECT_EQ(box.text, u"Servicio suspendido");
                }
                // When the reason was shown in a box, it is not returned as well.
                EXPECT_TRUE(err.isEmpty());
            }
        }
    }
}

TEST_P(CalculaCotizTest, EqualCurrenciesGiveQuoteOneWithoutARequest)
{
    const struct
    {
        const char *nombre;
        const char *liq;
        const char *dol;
        const char *loc;
    } casos[] = {
        {"settlement currency is the dollar and the local currency", "DOL", "DOL", "DOL"},
        {"no PTR rows: both codes empty", nullptr, nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without the resets, the second case would be answered from the quotes held by the first
        // and would prove nothing.
        CalculaCotiz::gCotizDolar.reset();
        CalculaCotiz::gCotizLocal.reset();
        monedas(c.liq, c.dol, c.loc);
        QString err = QStringLiteral("0");
        Decimal r;
        ASSERT_TRUE(CalculaCotiz::LiqADolar(dec("123.456"), r, QStringLiteral("30/12/3000"),
                                            QString(), err));
        // At quote 1 the amount comes back with its three decimals, so no rounding to cents takes
        // place.
        EXPECT_EQ(r, dec("123.456"));
        ASSERT_TRUE(CalculaCotiz::LiqALocal(dec("123.456"), r, QString(), err));
        EXPECT_EQ(r, dec("123.456"));
        EXPECT_EQ(err, u"0");
        // The 1 is held like a fetched quote, although no request was made for it.
        EXPECT_EQ(CalculaCotiz::GetCotizLocal(), Decimal(1));
    }
    // Checked after the loop, so it covers both cases.
    EXPECT_EQ(pedidos(), 0);
}

TEST_P(CalculaCotizTest, QuotesAreFetchedOnceAndHeldForTheRun)
{
    // The test counts requests from zero, so it depends on no local quote being held at this
    // point.
    EXPECT_FALSE(CalculaCotiz::GetCotizLocal().has_value());
    Decimal r;
    // local first, then dollar: 100 dollars are 100 x 1045 / 1.1 pesos
    ASSERT_TRUE(CalculaCotiz::DolarALocal(Decimal(100), r, QStringLiteral("30/12/3000"),
                                          QStringLiteral("I")));
    EXPECT_EQ(r, dec("95000.00"));
    // One request for each quote. The last one asks for DOL, which shows that the local quote was
    // fetched first.
    EXPECT_EQ(pedidos(), 2);
    const SimServer::Grid ultimo = m_sim.server().lastRequest(QStringLiteral("sd_impco"));
    EXPECT_EQ(ultimo.value(0).value(1), u"DOL");
    EXPECT_EQ(ultimo.value(0).value(3), u"100.00");
    EXPECT_EQ(ultimo.value(0).value(4), u"PAG");
    EXPECT_EQ(CalculaCotiz::GetCotizLocal(), Decimal(1045));

    // The opposite conversion needs the same two quotes, so it makes no request of its own.
    ASSERT_TRUE(CalculaCotiz::LocalADolar(Decimal(1000), r, QStringLiteral("30/12/3000"),
                                          QStringLiteral("I")));
    EXPECT_EQ(r, dec("1.05")); // 1000 x 1.1 / 1045 = 1.0526...
    QString err;
    ASSERT_TRUE(CalculaCotiz::LiqADolar(dec("10.005"), r, QStringLiteral("01/01/2001"),
                                        QStringLiteral("I"), err));
    // 10.005 x 1.1 = 11.0055, whereas LocalADolar above gave a result rounded to cents.
    EXPECT_EQ(r, dec("11.0055")); // not rounded; the held quote, not the one of 2001
    ASSERT_TRUE(CalculaCotiz::LiqALocal(Decimal(2), r, QStringLiteral("I"), err));
    EXPECT_EQ(r, Decimal(2090));
    // Still the two requests of the first conversion: the three that followed used the held
    // quotes.
    EXPECT_EQ(pedidos(), 2);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(CalculaCotizTest, AFailedRefreshKeepsTheHeldQuote)
{
    QString err = QStringLiteral("0");
    // ObtieneCotizDolar asks the central system even when a quote is held, unlike the conversions.
    // The second call therefore replaces 1.085 with 1.1.
    ASSERT_TRUE(CalculaCotiz::ObtieneCotizDolar(QStringLiteral("01/06/2020"), QString(), err));
    EXPECT_EQ(CalculaCotiz::gCotizDolar, dec("1.085"));
    ASSERT_TRUE(CalculaCotiz::ObtieneCotizDolar(QStringLiteral("30/12/3000"), QString(), err));
    EXPECT_EQ(CalculaCotiz::gCotizDolar, dec("1.1"));

    m_sim.stop();
    EXPECT_FALSE(CalculaCotiz::ObtieneCotizDolar(QStringLiteral("30/12/3000"), QString(), err));
    // The failed request leaves the earlier quote in place, and the conversion below still works
    // with the simulator stopped: 10 x 1.1 = 11.
    EXPECT_EQ(CalculaCotiz::gCotizDolar, dec("1.1"));
    Decimal r;
    // Set back to "0" because the failed call may have left its reason here, and the value passed
    // in selects the silent mode.
    err = QStringLiteral("0");
    ASSERT_TRUE(
        CalculaCotiz::LiqADolar(Decimal(10), r, QStringLiteral("30/12/3000"), QString(), err));
    EXPECT_EQ(r, Decimal(11));

    // A quote of 0 is never held: the next conversion asks again and fails, its result untouched.
    m_sim.restart();
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    m_sim.routeServices(db(), Constantes::gMainHost);
    monedas("ZZZ", "DOL", "PES");
    // Changing the currency codes does not discard a held quote, so it is reset to make LiqALocal
    // ask for one.
    CalculaCotiz::gCotizLocal.reset();
    r = Decimal(5);
    EXPECT_FALSE(CalculaCotiz::LiqALocal(Decimal(10), r, QString(), err));
    EXPECT_EQ(r, Decimal(5));
    EXPECT_FALSE(CalculaCotiz::GetCotizLocal().has_value());
}

TEST_P(CalculaCotizTest, DolarALocalStopsAtAFailedLocalQuote)
{
    monedas("ZZZ", "DOL", "PES");
    Decimal r = Decimal(3);
    EXPECT_FALSE(
        CalculaCotiz::DolarALocal(Decimal(100), r, QStringLiteral("30/12/3000"), QString()));
    EXPECT_EQ(r, Decimal(3));
    // A single request, for PES, shows that the conversion gave up at the local quote and did not
    // go on to ask for the dollar.
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_impco")).value(0).value(1), u"PES");
    // Always interactive: the failure was shown.
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_FALSE(CalculaCotiz::gCotizDolar.has_value());
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters, so
// this line has to stay.
ZEL_DB_TEST_SUITE(CalculaCotizTest);

} // namespace
