/*
 * Checks how Catalogo finds the server of a service in table SRV and how it writes a field in its
 * wire form. The server tests run against a database: each puts rows into SRV, sets the main host,
 * calls the look-up through the fixture and compares what comes back, including the boxes recorded
 * in m_dialogs. They share process-wide state, namely the main host, a stored setting and an
 * environment variable, so the order of steps within a test matters. The FormatoCampo tests need
 * no database and run through tables of cases.
 */
#include "CatalogoServidor.h"

#include "DbTest.h"
#include "Globals.h"
#include "Registry.h"
#include "ZelError.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class ObtieneServidorTest : public DbTest
{
public:
    // The base set-up may skip the test or fail fatally, which returns only from the base
    // function; hence the check before going on. NODO9 has no row among the defaults of a new
    // database, so a test sees only the rows it adds.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gMainHost = QStringLiteral("NODO9");
    }

    void add(const QString &service, const QString &host, const Value &instance = Value::null(),
             const QString &port = QStringLiteral("47800"),
             const QString &mainHost = QStringLiteral("NODO9"))
    {
        db().Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {mainHost, service, host, port, instance});
    }

    // Gathers the output arguments of one look-up; err is also an input, as it selects how a
    // failure is told.
    struct Found
    {
        bool ok = false;
        QString host, instance, port, err;
    };
    // With a non-empty err, such as the default "0", a failure comes back as a code in err; with
    // an empty one it is shown in a box.
    Found lookUp(const QString &service, const QString &err = QStringLiteral("0"))
    {
        Found f;
        f.err = err;
        f.ok = Catalogo::ObtieneServidor(service, f.host, f.instance, f.port, f.err);
        return f;
    }
};
ZEL_DB_TEST_SUITE(ObtieneServidorTest);

// The service's own row stands between two fallback rows, so a look-up that simply took the first
// or the last row would fail. The blanks around host and port must be gone from the result.
TEST_P(ObtieneServidorTest, TheServicesOwnRowWinsWhereverItStands)
{
    add(QStringLiteral("default"), QStringLiteral("fallback.example"), QStringLiteral("INST"));
    add(QStringLiteral("sd_ddt"), QStringLiteral("  propio.example:9000 "), QString(),
        QStringLiteral(" 9000 "));
    add(QStringLiteral("DEFAULT"), QStringLiteral("zz-fallback.example"), QStringLiteral("OTRA"));

    const Found own = lookUp(QStringLiteral("sd_ddt"));
    EXPECT_TRUE(own.ok);
    EXPECT_EQ(own.host, u"propio.example:9000");
    EXPECT_EQ(own.instance, u"PRUEBA"); // empty instance
    EXPECT_EQ(own.port, u"9000");
    EXPECT_EQ(own.err, u"0");

    // Letter case counts for the service's own row, not for the fallback.
    const Found other = lookUp(QStringLiteral("SD_DDT"));
    // Only the own row is ruled out here; which of the two fallback rows serves is the concern of
    // the next test.
    EXPECT_TRUE(other.ok);
    EXPECT_NE(other.host, u"propio.example:9000");
}

TEST_P(ObtieneServidorTest, TheLastFallbackRowInTheDatabasesOrderServesOtherServices)
{
    add(QStringLiteral("default"), QStringLiteral("uno.example"), QStringLiteral("I1"));
    add(QStringLiteral("default"), QStringLiteral("dos.example"), QStringLiteral("I2"));
    Recordset rs;
    // Without ORDER BY the order is up to the database, so the test reads it first and expects
    // whichever row came last: if that is dos.example, the instance must be I2.
    db().GetRs(QStringLiteral("SELECT srvhost FROM SRV WHERE MAINHOST = ?"),
               {QStringLiteral("NODO9")}, rs);
    QString last;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        last = rs.value(0).toText();

    const Found f = lookUp(QStringLiteral("sd_age"));
    EXPECT_TRUE(f.ok);
    EXPECT_EQ(f.host, last);
    EXPECT_EQ(f.instance, last == u"uno.example" ? u"I1" : u"I2");
}

TEST_P(ObtieneServidorTest, FailsWithCode14OrTheBox)
{
    const struct
    {
        const char *name;
        // The rows are added through the fixture passed in, as these lambdas capture nothing.
        std::function<void(ObtieneServidorTest &)> rows;
        const char *mainHost;
    } cases[] = {
        {"no rows at all", [](ObtieneServidorTest &) {}, "NODO9"},
        {"rows of another main host only",
         [](ObtieneServidorTest &t) {
             t.add(QStringLiteral("default"), QStringLiteral("otro.example"), Value::null(),
                   QStringLiteral("1"), QStringLiteral("NODO1"));
         },
         "NODO9"},
        {"nobody signed in",
         [](ObtieneServidorTest &t) {
             t.add(QStringLiteral("default"), QStringLiteral("x.example"));
         },
         ""},
        {"the service's own row has no server",
         [](ObtieneServidorTest &t) {
             t.add(QStringLiteral("default"), QStringLiteral("x.example"));
             // A blank server in the service's own row is a failure even though a usable fallback
             // row exists.
             t.add(QStringLiteral("sd_ddt"), QStringLiteral("   "));
         },
         "NODO9"},
    };
    for (const auto &c : cases) {
        // Removes the default rows and those of the case before, which would otherwise let a
        // look-up succeed.
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        c.rows(*this);
        Constantes::gMainHost = QString::fromUtf8(c.mainHost);

        const Found silent = lookUp(QStringLiteral("sd_ddt"));
        EXPECT_FALSE(silent.ok) << c.name;
        EXPECT_EQ(silent.err, u"14") << c.name;
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.name;

        const Found shown = lookUp(QStringLiteral("sd_ddt"), QString());
        EXPECT_FALSE(shown.ok) << c.name;
        EXPECT_EQ(shown.err, u"") << c.name;
        // Stops the test here if there is no box, since the lines below read the first message.
        // The count of one also shows that the silent look-up added none.
        ASSERT_EQ(m_dialogs->messages().size(), 1) << c.name;
        EXPECT_EQ(m_dialogs->messages()[0].text, u"No existen datos en la tabla SRV");
        EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Informático VELNA");
        EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
        // Without this the next case would find the old box where it expects none.
        m_dialogs->clear();
    }
}

// A new database's servers are this workstation's central system, wherever it listens.
TEST_P(ObtieneServidorTest, TheDefaultRowsNameTheCentralSystemOfTheSettings)
{
    Recordset rs;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT MAINHOST, srvhost, port FROM SRV "
                                          "WHERE service = 'default' ORDER BY MAINHOST"),
                           rs));
    QStringList rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows << rs.value(0).toText() + u' ' + rs.value(1).toText() + u' ' + rs.value(2).toText();
    // The blank at the end of each entry is the separator before an empty port.
    EXPECT_EQ(rows, QStringList({QStringLiteral("NODO1 (VELNA) "), QStringLiteral("NODO2 (VELNA) "),
                                 QStringLiteral("NODO3 (VELNA) ")}));

    // The variable belongs to the whole process, so its value is kept and put back after the loop.
    const QByteArray environment = qgetenv("ZEL_VELNA");
    // The cases fix the precedence: the stored setting, trimmed, wins over the environment
    // variable, and the built-in local address serves when both are empty.
    const struct
    {
        const char *setting;
        const char *environment;
        const char *host;
    } cases[] = {
        {"", "", "127.0.0.1:47800"},
        {"", "127.0.0.1:48123", "127.0.0.1:48123"},
        {" 10.1.2.3:9000 ", "127.0.0.1:48123", "10.1.2.3:9000"},
    };
    // NODO2 has a default row of its own, so the look-ups in the loop need no added rows.
    Constantes::gMainHost = QStringLiteral("NODO2");
    for (const auto &c : cases) {
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"),
                                          QString::fromUtf8(c.setting)));
        qputenv("ZEL_VELNA", c.environment);
        const Found f = lookUp(QStringLiteral("sd_ddt"));
        EXPECT_TRUE(f.ok) << c.host;
        EXPECT_EQ(f.host, QString::fromUtf8(c.host));
        EXPECT_EQ(f.port, u"") << "the address carries its port";
        EXPECT_EQ(f.instance, u"PRUEBA");
    }
    qputenv("ZEL_VELNA", environment);

    // Any letter case names it; another host is taken as it stands.
    add(QStringLiteral("sd_liq"), QStringLiteral("(velna)"), QStringLiteral("X"), QStringLiteral("1"),
        QStringLiteral("NODO2"));
    add(QStringLiteral("sd_gar"), QStringLiteral("velna.example"), QStringLiteral("X"),
        QStringLiteral("1"), QStringLiteral("NODO2"));
    // The setting of the last case is still stored and wins over the restored environment, so the
    // placeholder in lower case gives that address.
    EXPECT_EQ(lookUp(QStringLiteral("sd_liq")).host, u"10.1.2.3:9000");
    EXPECT_EQ(lookUp(QStringLiteral("sd_gar")).host, u"velna.example");
    EXPECT_EQ(lookUp(QStringLiteral("sd_gar")).port, u"1");
}

TEST_P(ObtieneServidorTest, ADatabaseFailureIsReportedNotRaised)
{
    // Makes the query itself fail, unlike a table without matching rows; the silent form must
    // still answer 14, and the other must show a box instead of letting the error out.
    db().Execute(QStringLiteral("DROP TABLE SRV"));
    const Found silent = lookUp(QStringLiteral("sd_ddt"));
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.err, u"14");

    const Found shown = lookUp(QStringLiteral("sd_ddt"), QString());
    EXPECT_FALSE(shown.ok);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"Error: "))
        << m_dialogs->messages()[0].text.toStdString();
    EXPECT_EQ(m_dialogs->messages()[0].title,
              QStringLiteral("ZUR - Error"));
}

// Mode 2 rounds halves to the even neighbour, so 1234.5 gives 1234 and 1235.5 gives 1236, while
// the amount modes round halves away from zero, so 0.125 gives 0.13. A null is empty as text or
// date but a plain 0 as a number, and an unknown mode gives an empty text without raising.
TEST(FormatoCampo, WritesEachModesWireForm)
{
    const QDateTime march5(QDate(2006, 3, 5), QTime(0, 0));
    const Decimal d1234_5 = *Decimal::parseDot(QStringLiteral("1234.5"));
    // In the double case, 2.675 is stored in binary slightly below that value, so rounding the
    // binary number would give 2.67; the expected 2.68 requires rounding its decimal form.
    const struct
    {
        const char *name;
        Value value;
        int mode;
        const char *expected;
    } cases[] = {
        {"text unchanged", QStringLiteral(" a b "), 0, " a b "},
        {"number as the regional text", d1234_5, 0, "1234,5"},
        {"date as the regional text", march5, 0, "05/03/2006"},
        {"date ddmmyyyy", march5, 1, "05032006"},
        {"date text ddmmyyyy", QStringLiteral("05/03/2006"), 1, "05032006"},
        {"whole number", 42, 2, "42"},
        {"negative whole number", -7, 2, "-7"},
        {"half to even down", *Decimal::parseDot(QStringLiteral("1234.5")), 2, "1234"},
        {"half to even up", *Decimal::parseDot(QStringLiteral("1235.5")), 2, "1236"},
        {"2 places", d1234_5, 3, "1234.50"},
        {"3 places", *Decimal::parseDot(QStringLiteral("-1234.5")), 4, "-1234.500"},
        {"4 places", *Decimal::parseDot(QStringLiteral("0.12345")), 5, "0.1235"},
        {"6 places", 7, 6, "7.000000"},
        {"half away from zero", *Decimal::parseDot(QStringLiteral("0.125")), 3, "0.13"},
        {"negative half away from zero", *Decimal::parseDot(QStringLiteral("-0.125")), 3, "-0.13"},
        {"below one keeps its zero", *Decimal::parseDot(QStringLiteral("0.5")), 3, "0.50"},
        {"a regional text number", QStringLiteral("1.234,5"), 3, "1234.50"},
        {"double kept exact", 2.675, 3, "2.68"},
        {"null text", Value::null(), 0, ""},
        {"null date", Value::null(), 1, ""},
        {"null whole number", Value::null(), 2, "0"},
        {"null amount is 0, not 0.00", Value::null(), 3, "0"},
        {"empty text amount", QString(), 6, "0"},
        {"never set", Value(), 4, "0"},
        {"unknown mode", 12, 7, ""},
        {"unknown negative mode", 12, -1, ""},
        {"unknown mode of a null", Value::null(), 9, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::FormatoCampo(c.value, c.mode), QString::fromUtf8(c.expected)) << c.name;
}

// Blanks raise an error where an empty text does not: as an amount, the empty text of the test
// above gives 0. In the last case 3000000000 exceeds the 32-bit limit of 2147483647 and must raise
// rather than wrap round.
TEST(FormatoCampo, AValueThatDoesNotConvertRaises)
{
    const struct
    {
        const char *name;
        Value value;
        int mode;
    } cases[] = {
        {"no date", QStringLiteral("mañana"), 1},
        {"blanks are not empty", QStringLiteral("  "), 1},
        {"no number", QStringLiteral("doce"), 2},
        {"blanks are no amount", QStringLiteral(" "), 3},
        {"beyond 32 bits", qint64(3000000000LL), 2},
    };
    // Any ZelError passes, whatever its number; the case name tells which entry failed.
    for (const auto &c : cases)
        EXPECT_THROW(Catalogo::FormatoCampo(c.value, c.mode), ZelError) << c.name;
}

} // namespace
