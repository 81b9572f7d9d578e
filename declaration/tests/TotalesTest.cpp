/*
 * Tests three lookups of BCompartido: the verified FOB converted to local currency, the transit
 * deadline between two customs offices, and the certificate number of an item. The fixture fills
 * the message and currency rows and routes the services to a simulator, whose request count shows
 * when a quote was asked for. Currencies, office and host are read from shared tables and globals,
 * so a test that changes one of them must put it back or set it again.
 */
#include "BCompartido.h"

#include "CCtc.h"
#include "ChequeosFixture.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

const QString Iddt = QStringLiteral("30001IC04000001@");

// velna-sim's payment quotes at the operation date: EUR->DOL 1.1, EUR->PES 1045.
class TotalesTest : public ChequeosTest
{
protected:
    void SetUp() override
    {
        ChequeosTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {15, "No se pudo obtener la cotización"},
                 {30, "Cotizaciones"},
                 {2100, "Consulta al sistema central"},
                 {2222, "No hay plazo de tránsito para la aduana de destino"}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        m_sim.routeServices(db(), Constantes::gMainHost);
        // DEVDOL and DEVLOC are the same throughout, while DEVLIQ is left to the tests because it
        // decides which quotes are asked for.
        ptr("DEVDOL", 1, "DOL");
        ptr("DEVLOC", 1, "PES");
    }

    // The amount must be a valid number with a decimal point, since the parsed result is used
    // without a check.
    void item(const char *nart, const char *fob, const char *verif)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, MARTFOBDOL, CARTVERIF) "
                                    "VALUES (?, ?, ?, ?)"),
                     {Iddt, QString::fromLatin1(nart), *Decimal::parseDot(QString::fromLatin1(fob)),
                      QString::fromLatin1(verif)});
    }

    // Counts the quote requests that reached the simulator, so a test can tell a computed zero
    // from a call that never asked.
    int pedidos() { return m_sim.server().requestCount(QStringLiteral("sd_impco")); }

    SimFixture m_sim;
};

TEST_P(TotalesTest, TotalFobVerificadoConvertsTheVerifiedItems)
{
    ptr("DEVLIQ", 1, "EUR");
    item("0001", "100.00", "S");
    item("0002", "50.50", "S");
    item("0003", "999.99", "N");
    // Starts at -1 so that a total the function did not set cannot pass for a result.
    Decimal total = Decimal(-1);
    ASSERT_TRUE(BCompartido::TotalFobVerificado(Iddt, total));
    // Only the two items marked 'S' count: 100.00 + 50.50 = 150.50. Multiplied by 1045 this is
    // 157272.50, and divided by 1.1 it gives 142975.00. The 999.99 is left out.
    EXPECT_EQ(total, *Decimal::parseDot(QStringLiteral("142975.00"))); // 150.50 x 1045 / 1.1
    EXPECT_EQ(pedidos(), 2);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(TotalesTest, TotalFobVerificadoWithoutVerifiedItemsAsksNothing)
{
    ptr("DEVLIQ", 1, "EUR");
    item("0001", "100.00", "N");
    Decimal total = Decimal(-1);
    ASSERT_TRUE(BCompartido::TotalFobVerificado(Iddt, total));
    EXPECT_EQ(total, Decimal(0));
    // With nothing to convert the total is 0 and no quote is requested, so the call succeeds
    // without the central system.
    EXPECT_EQ(pedidos(), 0);
    ASSERT_TRUE(BCompartido::TotalFobVerificado(QStringLiteral("otra"), total));
    EXPECT_EQ(total, Decimal(0));
}

TEST_P(TotalesTest, TotalFobVerificadoWithoutQuotesShowsMessage15)
{
    // An unreachable server and a quote of 0 end alike: false, a total of 0 and message 15. A
    // quote of 0 is no usable rate, since the conversion divides by one of the quotes.
    const struct
    {
        const char *nombre;
        bool servidor;
        const char *liq;
    } casos[] = {
        {"central system unreachable", false, "EUR"},
        {"a quote of 0", true, "ZZZ"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'DEVLIQ'"));
        db().Execute(QStringLiteral("DELETE FROM ART"));
        ptr("DEVLIQ", 1, c.liq);
        item("0001", "100.00", "S");
        // The first case stops the simulator, so each case starts it again and writes the service
        // routes anew before deciding whether to stop it.
        m_sim.restart();
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        if (!c.servidor)
            m_sim.stop();
        m_dialogs->clear();
        Decimal total = Decimal(-1);
        EXPECT_FALSE(BCompartido::TotalFobVerificado(Iddt, total));
        EXPECT_EQ(total, Decimal(0));
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        ASSERT_FALSE(cajas.isEmpty());
        // Looks at the last box only, so other boxes may come before it when the connection fails.
        EXPECT_EQ(cajas.last().text, u"15 - No se pudo obtener la cotización");
        EXPECT_EQ(cajas.last().title, u"30 - Cotizaciones");
        EXPECT_EQ(cajas.last().icon, Dialogs::Icon::Critical);
    }
}

TEST_P(TotalesTest, PlazoTransitoReadsTheDeadlineOfTheOfficePair)
{
    // A row is found by the pair of offices, the registering one and the destination. The fixture
    // sets the registering office to 001, so the row stored under 009 is not found and gives -1.
    const auto plz = [&](const char *reg, const char *dest, const Value &dias) {
        db().Execute(QStringLiteral("INSERT INTO PLZ (CPLZBURREG, CPLZBURDEST, TPLZTRAS) "
                                    "VALUES (?, ?, ?)"),
                     {QString::fromLatin1(reg), QString::fromLatin1(dest), dias});
    };
    plz("001", "002", Decimal(10));
    plz("001", "003", *Decimal::parseDot(QStringLiteral("2.5")));
    plz("001", "004", *Decimal::parseDot(QStringLiteral("3.5")));
    plz("001", "005", Value::null());
    plz("009", "006", Decimal(4));
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. A null term gives 0, which
    // differs from the -1 for a pair without a row. The last destination contains quotes and is
    // compared as plain text, so it matches nothing.
    const struct
    {
        const char *destino;
        qint16 dias;
    } casos[] = {
        {"002", 10},
        {"003", 2},
        {"004", 4},
        {"005", 0},
        {"006", -1}, // a deadline from another office
        {"002' OR '1'='1", -1},
    };
    for (const auto &c : casos) {
        for (const char *modo : {"", "   ", "0"}) {
            SCOPED_TRACE(std::string(c.destino) + ", error text \"" + modo + "\"");
            m_dialogs->clear();
            QString err = QString::fromLatin1(modo);
            EXPECT_EQ(BCompartido::PlazoTransito(QString::fromLatin1(c.destino), err), c.dias);
            const bool silencioso = QByteArray(modo) == "0";
            if (c.dias >= 0) {
                EXPECT_EQ(err, QString::fromLatin1(modo));
                EXPECT_TRUE(m_dialogs->messages().isEmpty());
            } else if (silencioso) {
                // Here the caller gets the bare number 2222, without the message text that the box
                // shows.
                EXPECT_EQ(err, u"2222");
                EXPECT_TRUE(m_dialogs->messages().isEmpty());
            } else {
                EXPECT_EQ(err, QString::fromLatin1(modo));
                ASSERT_EQ(m_dialogs->messages().size(), 1);
                EXPECT_TRUE(m_dialogs->messages().first().text.startsWith(u"2222 - "));
            }
        }
    }
}

// A stored term that a day count cannot hold is an error, never a wrapped number of days.
TEST_P(TotalesTest, PlazoTransitoRefusesATermBeyondItsRange)
{
    // The result is a 16-bit number with 32767 as its highest value. Rounding comes before the
    // range counts, so 32767.4 still fits. Cut down to 16 bits, 40000 would turn into -25536.
    const struct
    {
        const char *destino;
        const char *dias;
        int esperado; // -1: overflow
    } casos[] = {
        {"011", "32767", 32767},
        {"012", "32767.4", 32767},
        {"013", "32768", -1},
        {"014", "40000", -1},
        {"015", "-40000", -1},
        {"016", "9999999", -1},
    };
    for (const auto &c : casos)
        db().Execute(QStringLiteral("INSERT INTO PLZ (CPLZBURREG, CPLZBURDEST, TPLZTRAS) "
                                    "VALUES ('001', ?, ?)"),
                     {QString::fromLatin1(c.destino),
                      *Decimal::parseDot(QString::fromLatin1(c.dias))});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.destino);
        QString err = QStringLiteral("0");
        try {
            const qint16 dias = BCompartido::PlazoTransito(QString::fromLatin1(c.destino), err);
            EXPECT_EQ(dias, c.esperado);
        } catch (const ZelError &e) {
            EXPECT_EQ(c.esperado, -1) << e.what();
            // Overflow arrives as an exception with number 6. It does not use the error text or a
            // box, so both must be untouched afterwards.
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_EQ(err, u"0");
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
    }
}

TEST_P(TotalesTest, GetICtcGivesANewCertificateEveryTime)
{
    const auto dcn = [&](const char *nart, const char *apu, const Value &ctc, const Value &ver) {
        db().Execute(
            QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                           "NDCNSBTAPU, IDCNCTC, NDCNVER) VALUES (?, ?, ?, '0001', '0000', ?, ?)"),
            {Iddt, QString::fromLatin1(nart), QString::fromLatin1(apu), ctc, ver});
    };
    dcn("0001", "29001IC04000001A", Value::null(), Value::null());
    // Item 0001 has one row without a certificate and one with it, and the row with the number
    // must be chosen.
    dcn("0001", "29001IC04000002B", QStringLiteral("CTC-777"), 3);
    dcn("0002", "29001IC04000003C", Value::null(), 1);
    dcn("0003", "29001IC04000004D", QStringLiteral("CTC-9"), Value::null());
    const struct
    {
        const char *nart;
        const char *ictc;
        // The version belongs to the certificate: item 0002 has version 1 but no certificate
        // number, so 0 is expected. A null version, as for item 0003, also gives 0.
        qint16 version;
    } casos[] = {
        {"0001", "CTC-777", 3},     {"0002", "", 0}, {"0003", "CTC-9", 0}, {"0009", "", 0},
        {"0001' OR '1'='1", "", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nart);
        auto anterior = std::make_shared<CCtc>();
        anterior->ICTC = QStringLiteral("VIEJO");
        // A second pointer keeps the old object alive, so the new one cannot get the same address
        // and the test can see that the old content was not overwritten.
        std::shared_ptr<CCtc> ctc = anterior;
        EXPECT_EQ(BCompartido::GetICtc(Iddt, QString::fromLatin1(c.nart), ctc),
                  QString::fromLatin1(c.ictc));
        ASSERT_TRUE(ctc);
        EXPECT_NE(ctc, anterior);
        EXPECT_EQ(ctc->ICTC, QString::fromLatin1(c.ictc));
        EXPECT_EQ(ctc->Version, c.version);
        EXPECT_EQ(anterior->ICTC, u"VIEJO");
    }

    // Without a database the query must fail. The pointer is still filled afterwards, which shows
    // that the new certificate is created before the database is used.
    Inicio::gDataBase = nullptr;
    std::shared_ptr<CCtc> ctc;
    try {
        BCompartido::GetICtc(Iddt, QStringLiteral("0001"), ctc);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - BCompartido.GetICtc")) << e.source().toStdString();
    }
    EXPECT_TRUE(ctc);
    // Restored before the test ends, because the global is shared. The checks above do not leave
    // the method early, so this line is reached after the expected error.
    Inicio::gDataBase = &db();
}

ZEL_DB_TEST_SUITE(TotalesTest);

} // namespace
