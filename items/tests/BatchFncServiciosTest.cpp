/*
 * Checks tariff and nomenclature positions against a simulated central system that records the
 * requests it gets. The error text passed in picks the mode: "0" keeps the check silent and brings
 * the error back in that text, while a blank one shows a message box. A tariff check looks at the
 * format first, then asks sa_ktax for the tariff data and sd_desczur for the description, and
 * stops at the first refusal. The request counts show how far a call got and whether a run reused
 * an answer.
 */
#include "BatchFncValida.h"

#include "Globals.h"
#include "ItemDb.h"
#include "LecturasDeCorrida.h"
#include "SimFixture.h"
#include "ValidaFixture.h"

namespace {

using Failure = SimServer::Failure;

// The position checks against a velna-sim of the test's own, with its own data (sim/data).
class ValidaServicios : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16, 38, 57, 59, 2041, 2042, 2043, 2045, 2046, 2047, 2100});
        // Makes CO01 a courier subregime, which the case without value suffixes depends on.
        ptr("COURIER", 1, "CO01");
        Constantes::gIstaActual = QStringLiteral("IC04");
        // The host name is passed on to routeServices, so it has to be set before that call.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // Gives the last request to the service, so after a loop it belongs to the last case that
    // really sent one.
    SimServer::Grid sent(const char *service)
    {
        return m_sim.server().lastRequest(QString::fromUtf8(service));
    }
    // The count runs on through a test, so tests compare it with an earlier value or with 0.
    // GoogleTest builds a new fixture, and with it a new m_sim, for each test.
    int count(const char *service) { return m_sim.server().requestCount(QString::fromUtf8(service)); }

    // The outputs of one tariff-position check.
    struct Posicion
    {
        QString posicion, fecha, unidadEst, sufijos, unidadEsp, myM, descripcion, errText,
            titulo;
        bool result = false;
    };
    // The position and the error text are both input and output of ValidaIespnce. Working on
    // copies in p leaves the caller's texts as they were, so before and after can be compared.
    Posicion valida(const QString &posicion, const QString &errText)
    {
        Posicion p;
        p.posicion = posicion;
        p.errText = errText;
        p.result = BatchFnc::ValidaIespnce(p.posicion, p.fecha, p.unidadEst, p.sufijos,
                                           p.unidadEsp, p.myM, p.descripcion, p.errText, p.titulo);
        return p;
    }

    // Clears the boxes after the comparison, so a later check that no box appeared is not upset by
    // this one. A failed ASSERT here leaves just this helper, and the calling test goes on.
    void expectLastBox(const QString &text, const QString &title)
    {
        const auto boxes = m_dialogs->messages();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.back().text, text);
        EXPECT_EQ(boxes.back().title, title);
        EXPECT_EQ(boxes.back().icon, Dialogs::Icon::Critical);
        m_dialogs->clear();
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(ValidaServicios);

TEST_P(ValidaServicios, TariffPositionWithItsData)
{
    // The second case is typed without dots and comes back grouped, 84713012000B as
    // 8471.30.12.000B. The third repeats the first position under CO01, where the suffix flag
    // turns from "S" to "N".
    const struct
    {
        const char *ista;
        const char *typed;
        const char *position;
        const char *statistical, *suffixes, *specific, *myM, *description;
    } cases[] = {
        {"IC04", "8471.30.12.000B", "8471.30.12.000B", "07", "S", "01", "N",
         "Máquinas ficticias de proceso de datos, portátiles"},
        {"IC04", "84713012000B", "8471.30.12.000B", "07", "S", "01", "N",
         "Máquinas ficticias de proceso de datos, portátiles"},
        // A courier subregime takes no value suffixes.
        {"CO01", "8471.30.12.000B", "8471.30.12.000B", "07", "N", "01", "N",
         "Máquinas ficticias de proceso de datos, portátiles"},
        // A key the central system does not send reads as empty.
        {"IC04", "0101.21.00.100W", "0101.21.00.100W", "01", "N", "", "S",
         "Caballos imaginarios reproductores de raza pura"},
    };
    for (const auto &c : cases) {
        Constantes::gIstaActual = QString::fromUtf8(c.ista);
        // The empty text stands for the mode with boxes and "0" for the silent one. On success
        // neither is changed and no box appears.
        for (const QString &modo : {QString(), QStringLiteral("0")}) {
            const Posicion p = valida(QString::fromUtf8(c.typed), modo);
            EXPECT_TRUE(p.result) << c.typed;
            EXPECT_EQ(p.posicion, QString::fromUtf8(c.position));
            EXPECT_EQ(p.fecha, u"20260315"); // the operation date as yyyymmdd
            EXPECT_EQ(p.unidadEst, QString::fromUtf8(c.statistical));
            EXPECT_EQ(p.sufijos, QString::fromUtf8(c.suffixes)) << c.ista;
            EXPECT_EQ(p.unidadEsp, QString::fromUtf8(c.specific));
            EXPECT_EQ(p.myM, QString::fromUtf8(c.myM));
            EXPECT_EQ(p.descripcion, QString::fromUtf8(c.description));
            EXPECT_EQ(p.errText, modo);
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        }
    }
    // The check letter stays behind: "0101.21.00.100W" is sent without its W. The two services
    // also get the same date in different forms, ddmmyyyy for sa_ktax and yyyymmdd for sd_desczur.
    const QString bare = QStringLiteral("0101.21.00.100");
    EXPECT_EQ(sent("sa_ktax"), (SimServer::Grid{{bare, "15032026"}}));
    EXPECT_EQ(sent("sd_desczur"), (SimServer::Grid{{bare, "20260315"}}));
}

TEST_P(ValidaServicios, TariffPositionFormatAndCheckLetter)
{
    // A well-formed position with the wrong letter gives 2041 and a wrong form gives 2043.
    // Grouping comes before the form check, so "847130120001" returns with dots and is still
    // refused, as it ends in a digit. "8471.30.12.00B" is one digit short and comes back as typed.
    const struct
    {
        const char *typed;
        const char *after; // the caller sees the regrouping even on a refusal
        int expected;
    } cases[] = {
        {"84713012000C", "8471.30.12.000C", 2041},
        {"8471.30.12.000C", "8471.30.12.000C", 2041},
        {"8471.30.12.0001", "8471.30.12.0001", 2043},
        {"8471-30.12.000B", "8471-30.12.000B", 2043},
        {"847130120001", "8471.30.12.0001", 2043},
        {"8471.30.12.00B", "8471.30.12.00B", 2043},
        {"", "", 2043},
    };
    for (const auto &c : cases) {
        for (const QString &modo : {QString(), QStringLiteral("  "), QStringLiteral("0")}) {
            SCOPED_TRACE(std::string(c.typed) + " with \"" + modo.toStdString() + "\"");
            const Posicion p = valida(QString::fromUtf8(c.typed), modo);
            EXPECT_FALSE(p.result);
            EXPECT_EQ(p.posicion, QString::fromUtf8(c.after));
            // In silent mode the bare number comes back in the error text; otherwise the message
            // goes to the box and the text is emptied.
            if (modo == u"0") {
                EXPECT_EQ(p.errText, QString::number(c.expected));
                EXPECT_TRUE(m_dialogs->messages().isEmpty());
            } else {
                EXPECT_EQ(p.errText, u""); // blanks become the empty text
                expectLastBox(mensaje(c.expected),
                             QStringLiteral("Sistema Informático VELNA - Error"));
            }
        }
    }
    // Form and letter are checked before the central system is asked, so none of these cases may
    // send a request.
    EXPECT_EQ(count("sa_ktax"), 0);
}

TEST_P(ValidaServicios, TariffDataRefused)
{
    // Reports of sa_ktax: the central system's own text, or a message number, and a title.
    const struct
    {
        const char *position;
        const char *silentText;
        const char *text; // of the box
    } cases[] = {
        {"5201.00.10.000K", "2042", "2042 - Mensaje 2042"}, // no tariff data
        {"9503.00.99.000Y", "La posición 9503.00.99.000 no existe a la fecha",
         "La posición 9503.00.99.000 no existe a la fecha"}, // no longer valid
        {"8703.23.10.900U", "La posición 8703.23.10.900 no existe a la fecha",
         "La posición 8703.23.10.900 no existe a la fecha"},
    };
    // A message number comes back bare in silent mode, "2042", and with its text in the box, "2042
    // - Mensaje 2042". A text of the central system's own is the same in both.
    for (const auto &c : cases) {
        Posicion p = valida(QString::fromUtf8(c.position), QStringLiteral("0"));
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.errText, QString::fromUtf8(c.silentText));
        EXPECT_EQ(p.titulo, u"57 - Mensaje 57");
        // The date is turned to yyyymmdd after sa_ktax has accepted the position; a refusal leaves
        // it in the form it was sent in.
        EXPECT_EQ(p.fecha, u"15032026"); // the date as it was sent
        EXPECT_TRUE(m_dialogs->messages().isEmpty());

        p = valida(QString::fromUtf8(c.position), QString());
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.errText, u"");
        expectLastBox(QString::fromUtf8(c.text), QStringLiteral("57 - Mensaje 57"));
    }
    // Without tariff data the description is not asked for.
    EXPECT_EQ(count("sd_desczur"), 0);

    // Any silent text but "0" stops the call before it is sent.
    const int before = count("sa_ktax");
    Posicion p = valida(QStringLiteral("8471.30.12.000B"), QStringLiteral("-1"));
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.errText, u"16");
    EXPECT_EQ(count("sa_ktax"), before);

    // The central system out of reach.
    m_sim.stop();
    // With no connection the number is 16. Silent mode has room for just that number in the text,
    // so the service name goes to the end of the title; with a box it ends the message.
    p = valida(QStringLiteral("8471.30.12.000B"), QStringLiteral("0"));
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.errText, u"16");
    EXPECT_EQ(p.titulo, u"57 - Mensaje 57 - sa_ktax");
    p = valida(QStringLiteral("8471.30.12.000B"), QString());
    EXPECT_FALSE(p.result);
    expectLastBox(QStringLiteral("16 - Mensaje 16 - sa_ktax"), QStringLiteral("57 - Mensaje 57"));
}

// A run asks the central system once for each position; a refusal is asked again, and
// nothing outlives the run.
TEST_P(ValidaServicios, ARunAsksForAPositionOnce)
{
    const QString posicion = QStringLiteral("8471.30.12.000B");
    // The answer from outside a run is the pattern that the kept answers are compared with, and
    // the counts are taken after it.
    const Posicion fuera = valida(posicion, QStringLiteral("0"));
    ASSERT_TRUE(fuera.result);
    const int ktax = count("sa_ktax"), desc = count("sd_desczur");
    {
        // The run lasts as long as this object, so the closing brace of the block ends it.
        const LecturasDeCorrida corrida(db());
        // The modes alternate to show that an answer fetched silently also serves a call with
        // boxes, and the other way round.
        for (const QString &modo : {QStringLiteral("0"), QString(), QStringLiteral("0")}) {
            const Posicion p = valida(posicion, modo);
            EXPECT_TRUE(p.result);
            EXPECT_EQ(p.unidadEst, fuera.unidadEst);
            EXPECT_EQ(p.sufijos, fuera.sufijos);
            EXPECT_EQ(p.unidadEsp, fuera.unidadEsp);
            EXPECT_EQ(p.myM, fuera.myM);
            EXPECT_EQ(p.descripcion, fuera.descripcion);
            EXPECT_EQ(p.errText, modo);
        }
        EXPECT_EQ(count("sa_ktax"), ktax + 1);
        EXPECT_EQ(count("sd_desczur"), desc + 1);

        // A text that stops the call stops it with a kept answer too.
        Posicion p = valida(posicion, QStringLiteral("-1"));
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.errText, u"16");

        for (int vez = 0; vez < 2; ++vez) {
            p = valida(QStringLiteral("5201.00.10.000K"), QStringLiteral("0"));
            EXPECT_FALSE(p.result);
            EXPECT_EQ(p.errText, u"2042");
        }
        // One request for the accepted position and two for the refused one make three; the call
        // with "-1" sent nothing. The refused position never gets as far as sd_desczur.
        EXPECT_EQ(count("sa_ktax"), ktax + 3);
    }
    EXPECT_TRUE(valida(posicion, QStringLiteral("0")).result);
    // The same position is asked for again after the run, which adds one request to each service.
    EXPECT_EQ(count("sa_ktax"), ktax + 4);
    EXPECT_EQ(count("sd_desczur"), desc + 2);
}

TEST_P(ValidaServicios, PositionDescriptionRefused)
{
    // A position with tariff data and no description.
    Posicion p = valida(QStringLiteral("6109.10.00.100V"), QStringLiteral("0"));
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.errText, u"2042");
    EXPECT_EQ(p.unidadEst, u"11"); // what sa_ktax gave stays
    // The date is already yyyymmdd, because sa_ktax accepted the position and the refusal came
    // later, from sd_desczur.
    EXPECT_EQ(p.fecha, u"20260315");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    p = valida(QStringLiteral("6109.10.00.100V"), QStringLiteral("  "));
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.errText, u"");
    // A refused description has title 59, while refused tariff data has title 57.
    expectLastBox(mensaje(2042), QStringLiteral("59 - Mensaje 59"));

    // A text sent with the failure reaches the box alone; silent mode reports 2042 for it, unlike
    // sa_ktax, whose text also comes back silently. A dropped connection gives 16 in both modes.
    const struct
    {
        Failure failure;
        const char *silentText;
        const char *boxText;
    } failures[] = {
        {Failure::NotOk, "2042", "2042 - Mensaje 2042"},
        {Failure::EmptyStatus, "2042", "2042 - Mensaje 2042"},
        {Failure::Err, "2042", "Servicio detenido"},
        {Failure::Drop, "16", "16 - Mensaje 16 - sd_desczur"},
    };
    for (const auto &f : failures) {
        // The failure of the previous case is removed first, so one kind is in force at a time.
        m_sim.server().clearFailures();
        m_sim.server().injectFailure(QStringLiteral("sd_desczur"), f.failure,
                                     QStringLiteral("Servicio detenido"));
        p = valida(QStringLiteral("8471.30.12.000B"), QStringLiteral("0"));
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.errText, QString::fromUtf8(f.silentText));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        p = valida(QStringLiteral("8471.30.12.000B"), QString());
        EXPECT_FALSE(p.result);
        expectLastBox(QString::fromUtf8(f.boxText), QStringLiteral("59 - Mensaje 59"));
    }
}

TEST_P(ValidaServicios, PositionDescriptionDirectly)
{
    QString description, errText;
    EXPECT_TRUE(ItemDb::ObtieneDescPosicion(QStringLiteral("8471.30.12.000"),
                                            QStringLiteral("15032026"), description, errText,
                                            true));
    EXPECT_EQ(description, u"Máquinas ficticias de proceso de datos, portátiles");

    // Without the show flag the missing description is written into the error text.
    description = QStringLiteral("antes");
    errText.clear();
    EXPECT_FALSE(ItemDb::ObtieneDescPosicion(QStringLiteral("6109.10.00.100"),
                                             QStringLiteral("20260315"), description, errText,
                                             false));
    EXPECT_EQ(errText, u"2042");
    // The description held "antes" before the call, so this shows that a refusal leaves it alone.
    EXPECT_EQ(description, u"antes");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // The description valid at the date, given as yyyymmdd or ddmmyyyy.
    const struct
    {
        // The four texts are two days, each in both forms: 1 January 2005, when the position still
        // had a description, and 15 March 2026, when it no longer does.
        const char *date;
        bool found;
    } dates[] = {{"20260315", false}, {"20050101", true}, {"01012005", true}, {"15032026", false}};
    for (const auto &c : dates) {
        description.clear();
        // Starting from "0" shows that success does not write to the error text, while a refusal
        // replaces it with the number.
        errText = QStringLiteral("0");
        EXPECT_EQ(ItemDb::ObtieneDescPosicion(QStringLiteral("9503.00.99.000"),
                                              QString::fromUtf8(c.date), description, errText,
                                              false),
                  c.found)
            << c.date;
        EXPECT_EQ(description, c.found ? u"Juguetes ficticios ya retirados" : u"") << c.date;
        EXPECT_EQ(errText, c.found ? u"0" : u"2042") << c.date;
    }

    // The central system refuses a request without a position: its text in the box.
    errText.clear();
    // An empty position is not stopped before the call; the request goes out and the refusal comes
    // from the central system.
    EXPECT_FALSE(ItemDb::ObtieneDescPosicion(QString(), QStringLiteral("20260315"), description,
                                             errText, true));
    expectLastBox(QStringLiteral("Falta la posición arancelaria"),
                 QStringLiteral("59 - Mensaje 59"));
}

TEST_P(ValidaServicios, NaladisaAndGattPositions)
{
    const struct
    {
        // The grouping decides the kind: 4-2-2 digits give "N" and 2-2-2-2 give "G". The kind is
        // set even when the position is then refused, with 2045 for "N" and 2046 for "G". Any
        // other form gives 2047 and leaves the kind untouched.
        const char *position;
        const char *kind; // after the call
        int expected;
    } cases[] = {
        {"8471.30.12", "N", 0},
        {"84.71.30.12", "G", 0},
        {"0101.21.00", "N", 2045},  // refused by the central system
        {"01.01.21.00", "G", 2046},
        {"9999.99.99", "N", 2045},  // unknown to it
        {"99.99.99.99", "G", 2046},
        {"8471.30.1X", "?", 2047},
        {"8471301200", "?", 2047},
        {"", "?", 2047},
    };
    for (const auto &c : cases) {
        QString kind;
        enTresModos(
            [&](QString &e) {
                // Set again on each call, so a kind left by an earlier mode cannot pass for the
                // result of this one.
                kind = QStringLiteral("?");
                return BatchFnc::ValidaIespnalgat(QString::fromUtf8(c.position), kind, e);
            },
            c.expected, c.position,
            c.expected == 2047 ? QString() : QStringLiteral("38 - Mensaje 38"));
        EXPECT_EQ(kind, QString::fromUtf8(c.kind)) << c.position;
    }
    // Three malformed positions came after this one in the table, yet it is still the last
    // request, so they were refused without asking.
    EXPECT_EQ(sent("sd_nalad"), (SimServer::Grid{{"15032026", "99.99.99.99", "G"}}));
}

TEST_P(ValidaServicios, NaladisaServiceFailures)
{
    // The nomenclature client reports a failed call with its own numbers (title 2100,
    // failure 38).
    const struct
    {
        // Here the silent number for a refused call is 38 even when the central system sends a
        // text, which again appears just in the box.
        Failure failure;
        const char *silentText;
        const char *boxText;
    } failures[] = {
        {Failure::NotOk, "38", "38 - Mensaje 38"},
        {Failure::Err, "38", "Nomenclatura fuera de servicio"},
        {Failure::Drop, "16", "16 - Mensaje 16 - sd_nalad"},
    };
    for (const auto &f : failures) {
        m_sim.server().clearFailures();
        m_sim.server().injectFailure(QStringLiteral("sd_nalad"), f.failure,
                                     QStringLiteral("Nomenclatura fuera de servicio"));
        QString kind;
        QString errText = QStringLiteral("0");
        EXPECT_FALSE(BatchFnc::ValidaIespnalgat(QStringLiteral("8471.30.12"), kind, errText));
        EXPECT_EQ(errText, QString::fromUtf8(f.silentText));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        errText = QStringLiteral("   ");
        EXPECT_FALSE(BatchFnc::ValidaIespnalgat(QStringLiteral("8471.30.12"), kind, errText));
        // The blanks come back as they were, whereas the tariff check turns them into the empty
        // text.
        EXPECT_EQ(errText, u"   ");
        expectLastBox(QString::fromUtf8(f.boxText), QStringLiteral("2100 - Mensaje 2100"));
    }
}

} // namespace
