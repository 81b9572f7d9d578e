/*
 * Runs ZelSrv::ValidaMascaraZCP over a small ZCP table and checks the four things it hands back:
 * the return value, the result flag, the value rewritten in place and the error text. SetUp writes
 * the PTR, ZCP and ERR rows that the parameterised cases refer to by code, so a changed row there
 * changes the expected message numbers below. Whether the incoming error text is empty decides
 * between a box and a returned text, and the cases cover both. The two plain tests at the end work
 * without the fixture: one requires that no database object exists, the other checks the character
 * counters on bare strings.
 */
#include "ZelSrvMascara.h"

#include "DbTest.h"
#include "Globals.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Codes of table ZCP of every kind, valid on the operation date 15/05/2024.
class MascaraTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside DbTest::SetUp only returns from that function, so it has
        // to be tested here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Decides which ZCP rows are in force. VIEJO ends on this very day and is no longer
        // treated as a number, so the end date is exclusive.
        db().setOperDate(QStringLiteral("15/05/2024"));
        // Ties the kind codes stored in CZCPTYP to option numbers. ZZZ has no row here, which
        // makes RARO a code of unknown kind.
        for (const auto &[type, option, code] :
             {std::tuple{"TIPO", 1, "NUM"}, std::tuple{"TIPO", 2, "TXT"},
              std::tuple{"TIPO", 3, "LOG"}, std::tuple{"TIPO", 4, "FEC"},
              std::tuple{"TIPO", 7, "LIB"}, std::tuple{"TABON", 1, "S"},
              std::tuple{"TABON", 2, "N"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {QString::fromUtf8(type), option, QString::fromUtf8(code)});
        const QDate from(2020, 1, 1);
        const QDate to(2030, 1, 1);
        // Three integer places and two decimals: 123.45 fits, 1234 and 12.345 do not. The sign
        // takes an integer place, so -12 passes and -123 fails.
        zcp("IMPORTE", "NUM", Value("999.99"), from, to);
        // A number with a null mask has no room for digits: even "1" is answered with 590.
        zcp("CANTIDAD", "NUM", Value::null(), from, to);
        zcp("MARCA", "TXT", Value::null(), from, to);
        zcp("REFRIGERADO", "LOG", Value::null(), from, to);
        zcp("VENCIMIENTO", "FEC", Value::null(), from, to);
        zcp("LEYENDA", "LIB", Value::null(), from, to);
        zcp("RARO", "ZZZ", Value::null(), from, to);
        // A number once, no longer: checked as text.
        zcp("VIEJO", "NUM", Value("9"), QDate(2010, 1, 1), QDate(2024, 5, 15));
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (9006, ?)"),
                     {QStringLiteral("Debe ingresar un valor")});
    }

    // The mask is a Value and not a text so that a row can carry a null one.
    void zcp(const char *code, const char *kind, const Value &mask, const QDate &from,
             const QDate &to)
    {
        db().Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, CZCPTYP, "
                                    "CZCPMASCAR) VALUES (?, 'N', ?, ?, ?, ?)"),
                     {QString::fromUtf8(code), from, to, QString::fromUtf8(kind), mask});
    }
};
ZEL_DB_TEST_SUITE(MascaraTest);

TEST_P(MascaraTest, EachKindWithItsMessages)
{
    // The last column is what the value holds afterwards, on failure too: "12a" is refused with
    // 589 and still comes back as "12A". A decimal comma becomes a point for a number in force,
    // while LEYENDA keeps "12,5" as typed. RARO behaves like LEYENDA: a numeric text gives 591,
    // and letters pass.
    const struct
    {
        const char *code;
        const char *value;
        int message; // 0: passes
        const char *normalised;
    } cases[] = {
        {"IMPORTE", "123,45", 0, "123.45"},
        {"IMPORTE", "123.45", 0, "123.45"},
        {"IMPORTE", "999", 0, "999"},
        {"IMPORTE", "1234", 590, "1234"},
        {"IMPORTE", "12.345", 590, "12.345"},
        {"IMPORTE", "1,234", 590, "1.234"},
        {"IMPORTE", "-123", 590, "-123"},
        {"IMPORTE", "-12", 0, "-12"},
        {"IMPORTE", "12a", 589, "12A"},
        {"IMPORTE", "S", 589, "S"},
        {"CANTIDAD", "1", 590, "1"},
        {"MARCA", "123", 0, "123"},
        {"MARCA", "caja 'roja'", 0, "CAJA \"ROJA\""},
        {"MARCA", "ÉXITO", 0, "EXITO"},
        {"REFRIGERADO", "s", 0, "S"},
        {"REFRIGERADO", "N", 0, "N"},
        {"REFRIGERADO", "X", 593, "X"},
        {"REFRIGERADO", "SI", 594, "SI"},
        {"REFRIGERADO", "1", 594, "1"},
        {"VENCIMIENTO", "15/07/1800", 0, "15/07/1800"},
        {"VENCIMIENTO", "29/02/2024", 0, "29/02/2024"},
        {"VENCIMIENTO", "31/02/2020", 595, "31/02/2020"},
        {"VENCIMIENTO", "01-02-2020", 595, "01-02-2020"},
        {"VENCIMIENTO", "1/2/2020", 877, "1/2/2020"},
        {"VENCIMIENTO", "15/07/1799", 877, "15/07/1799"},
        {"VENCIMIENTO", "mañana", 595, "MAÑANA"},
        {"LEYENDA", "FRAGIL", 0, "FRAGIL"},
        {"LEYENDA", "12", 591, "12"},
        {"LEYENDA", "12,5", 591, "12,5"},
        {"RARO", "12", 591, "12"},
        {"RARO", "ABC", 0, "ABC"},
        {"VIEJO", "12345", 0, "12345"},
        {"NOEXISTE", "12", 0, "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.value);
        QString value = QString::fromUtf8(c.value);
        // Not empty, so failures come back as text in err. A value that passes must leave this
        // "-1" as it was.
        QString err = QStringLiteral("-1");
        bool result = !c.message;
        const bool passed = ZelSrv::ValidaMascaraZCP(result, QString::fromUtf8(c.code), value, err);
        EXPECT_EQ(passed, c.message == 0);
        EXPECT_EQ(result, passed);
        EXPECT_EQ(value, QString::fromUtf8(c.normalised));
        EXPECT_EQ(err, c.message ? StringTable::text(c.message) : QStringLiteral("-1"));
    }
    // Checked once after the loop: no case of the table may have opened a box.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// The three codes reach the text check by different ways: MARCA is of kind TXT, VIEJO has expired
// and NOEXISTE has no row at all. Forty characters pass and 41 give message 592.
TEST_P(MascaraTest, FortyCharactersCountedAfterCleaning)
{
    for (const char *code : {"MARCA", "VIEJO", "NOEXISTE"}) {
        SCOPED_TRACE(code);
        for (const int length : {40, 41}) {
            // For length 40 this is 39 letters and one sign. The sign takes two bytes in UTF-8, so
            // a count of bytes would see 41 and refuse a value that must pass.
            QString value = QString(length - 1, u'A') + u'\u00B0'; // the degree sign becomes "."
            QString err = QStringLiteral("x");
            bool result = false;
            EXPECT_EQ(ZelSrv::ValidaMascaraZCP(result, QString::fromUtf8(code), value, err),
                      length == 40);
            EXPECT_EQ(value, QString(length - 1, u'A') + u'.');
            EXPECT_EQ(err, length == 40 ? QStringLiteral("x") : StringTable::text(592));
        }
    }
}

// With an empty err the failure is shown to the user and err stays empty. The value 1234 has four
// integer digits where the mask of IMPORTE allows three.
TEST_P(MascaraTest, WithoutAnErrorTextTheUserSeesABox)
{
    QString value = QStringLiteral("1234");
    QString err;
    bool result = true;
    EXPECT_FALSE(ZelSrv::ValidaMascaraZCP(result, QStringLiteral("IMPORTE"), value, err));
    EXPECT_FALSE(result);
    EXPECT_TRUE(err.isEmpty());
    auto shown = m_dialogs->messages();
    // Fatal, because the lines below index the first box.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, u"El formato del número es incorrecto.");
    EXPECT_EQ(shown[0].title, u"Arancel");
    EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    // Empties the record, so that the last check of this test speaks for the second call alone.
    m_dialogs->clear();

    // Unlike the service client, a text of blanks is not empty: no box.
    err = QStringLiteral(" ");
    value = QStringLiteral("1234");
    EXPECT_FALSE(ZelSrv::ValidaMascaraZCP(result, QStringLiteral("IMPORTE"), value, err));
    EXPECT_EQ(err, StringTable::text(590));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Blanks alone count as empty. The text is the number, a dash and the MENSAJE of the ERR row from
// SetUp, and its box has another title than the format errors, which use "Arancel".
TEST_P(MascaraTest, AnEmptyValueIsMessage9006)
{
    for (const char *blank : {"", "   "}) {
        QString value = QString::fromUtf8(blank);
        QString err = QStringLiteral("-1");
        bool result = true;
        EXPECT_FALSE(ZelSrv::ValidaMascaraZCP(result, QStringLiteral("MARCA"), value, err));
        EXPECT_FALSE(result);
        EXPECT_EQ(err, u"9006 - Debe ingresar un valor");
        EXPECT_TRUE(m_dialogs->messages().isEmpty());

        // The same failure again, now with an empty err and therefore shown in a box.
        err.clear();
        EXPECT_FALSE(ZelSrv::ValidaMascaraZCP(result, QStringLiteral("MARCA"), value, err));
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, u"9006 - Debe ingresar un valor");
        EXPECT_EQ(shown[0].title, u"Sistema Informático VELNA - Error");
        m_dialogs->clear();
    }
}

// Without a database object the check fails as every other look-up does, for each kind of
// code that reaches the database.
TEST(ZelSrvMascara, WithoutADatabaseItIsError91)
{
    // A database object left behind by another test would make the expected error 91 impossible,
    // so the test stops here.
    ASSERT_EQ(Inicio::gDataBase, nullptr);
    for (const char *codigo : {"IMPORTE", "REFRIGERADO"}) {
        SCOPED_TRACE(codigo);
        bool resultado = true;
        QString valor = QStringLiteral("S");
        QString error = QStringLiteral(" ");
        try {
            ZelSrv::ValidaMascaraZCP(resultado, QString::fromUtf8(codigo), valor, error);
            // Reached only when nothing was thrown. It is not fatal, so the second code is still
            // tried.
            ADD_FAILURE() << "checked without a database";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 91);
        }
        // The flag began as true, so it must have been set to false before the exception left the
        // function.
        EXPECT_FALSE(resultado);
    }
}

TEST(ZelSrvMascara, CountsDigitsAroundTheSeparator)
{
    // The counters measure characters, not digits: the sign in "-1.2" and the blanks in " 1.2 "
    // are counted. The first separator splits the text, so "1.2.3" gives 1 and 3, the length of
    // "2.3". Without a separator all characters are integers, as in "12,5" with a point: 4 and 0.
    // The match is case-sensitive: "aXbxc" splits at the small x into 3 and 1.
    const struct
    {
        const char *text;
        const char *separator;
        qint16 enteros, decimales;
    } cases[] = {
        {"123.45", ".", 3, 2}, {"999", ".", 3, 0},   {"", ".", 0, 0},      {".5", ".", 0, 1},
        {"-1.2", ".", 2, 1},   {" 1.2 ", ".", 2, 2}, {"1.2.3", ".", 1, 3}, {"12,5", ".", 4, 0},
        {"12,5", ",", 2, 1},   {"aXbxc", "x", 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZelSrv::CuentaEnteros(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)),
                  c.enteros);
        EXPECT_EQ(
            ZelSrv::CuentaDecimales(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)),
            c.decimales);
    }
}

} // namespace
