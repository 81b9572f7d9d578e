/*
 * Checks shared routines that turn date texts around, keep values in PRM, look up an office's node
 * in BUR, delete an item's dependent rows and empty an amount field. The tests that need tables
 * run on a database fixture, which adds the message texts the node lookup shows; the date and
 * amount tests are plain functions without it. The database tests set up rows and the operation
 * date first, call the routine, then read the tables back with their own SQL, so a wrong return
 * value and a wrong stored value show separately.
 */
#include "BCompartido.h"
#include "BCompartidoCampos.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

class BCompartidoParametrosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be tested here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The node lookup's messages are built from these rows: number 1 and its text come out as
        // "1 - La aduana no existe o no está vigente."
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (1, ?), (2, ?)"),
                     {QStringLiteral("La aduana no existe o no está vigente."),
                      QStringLiteral("La aduana no tiene nodo asignado.")});
    }

    // Returns the values of all rows stored under the name, so comparing with a one-element list
    // also proves that no duplicate row was written.
    QList<QString> prm(const QString &name)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = ?"), {name}, rs);
        QList<QString> values;
        for (; !rs.eof(); rs.moveNext())
            values << rs.value(0).toText();
        return values;
    }

    // Reads the first column of the first row without testing for an empty result, so the query
    // must yield a row, as COUNT(*) does even when nothing matches.
    int count(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return int(rs.value(0).toInt());
    }
};
ZEL_DB_TEST_SUITE(BCompartidoParametrosTest);

TEST(BCompartidoFechas, ConvierteFechaSwapsBetweenTheTwoForms)
{
    // Length alone does not choose the direction: "5/3/2024" has eight characters, like
    // "05032024", yet is cut as dd/mm/yyyy. Its last four characters give "2024", the fourth and
    // fifth "/2" and the first two "5/", hence "2024/25/". Empty text takes the other direction
    // and leaves just the two separators.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"05/03/2024", "20240305"}, // dd/mm/yyyy to yyyymmdd
        {"05032024", "05/03/2024"}, // ddmmyyyy to dd/mm/yyyy
        {"5/3/2024", "2024/25/"},   // another length is cut by the same positions
        {"", "//"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::ConvierteFecha(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

TEST(BCompartidoFechas, TextoAFechaCarriesDaysAndMonthsOutOfRange)
{
    // February 2023 has 28 days, so day 30 runs two days into March; month 13 becomes January of
    // the next year; day 0 is the day before the first, here 31 December 2023.
    const struct
    {
        const char *in;
        QDate out;
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"30/02/2023", QDate(2023, 3, 2)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"15/13/2023", QDate(2024, 1, 15)},
        {"00/01/2024", QDate(2023, 12, 31)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::TextoAFecha(QString::fromLatin1(c.in)), c.out) << c.in;

    // Empty text and a day or month that is not a number must raise error 13 instead of returning
    // an invalid date.
    for (const char *bad : {"", "aa/03/2024", "05/xx/2024"}) {
        try {
            BCompartido::TextoAFecha(QString::fromLatin1(bad));
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
    }
}

TEST_P(BCompartidoParametrosTest, NuevoIddtProvisorioDrawsTheNextCounterEachCall)
{
    // PRM holds the last number drawn, so 41 makes the first identifier carry 42. It is put
    // together as 24 (year), 001 (office), IC04, 000042 (the counter padded to six digits) and a
    // closing @.
    db().Execute(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('NroInt', '41')"));
    db().setOperDate(QStringLiteral("05/03/2024"));
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gIstaActual = QStringLiteral("IC04");

    EXPECT_EQ(BCompartido::NuevoIddtProvisorio(), u"24001IC04000042@");
    // Every call consumes a value, used or not.
    EXPECT_EQ(BCompartido::NuevoIddtProvisorio(), u"24001IC04000043@");
    EXPECT_EQ(prm(QStringLiteral("NroInt")), QList<QString>{QStringLiteral("43")});
}

TEST_P(BCompartidoParametrosTest, GrabaFecUltCxWritesOneRowWithTheOperationDate)
{
    db().setOperDate(QStringLiteral("05/03/2024"));
    EXPECT_TRUE(BCompartido::GrabaFecUltCx());
    EXPECT_EQ(prm(QStringLiteral("FecUltCx")), QList<QString>{QStringLiteral("05/03/2024")});

    // A later date must replace the stored one; if the second call added a row, the list would
    // have two values.
    db().setOperDate(QStringLiteral("06/03/2024"));
    EXPECT_TRUE(BCompartido::GrabaFecUltCx());
    EXPECT_EQ(prm(QStringLiteral("FecUltCx")), QList<QString>{QStringLiteral("06/03/2024")});
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(BCompartidoParametrosTest, GrabaFecUltCxAnswersFalseSilentlyWhenTheStoreFails)
{
    db().setOperDate(QStringLiteral("05/03/2024"));
    // With the connection closed the write cannot succeed, and the return value is the only sign
    // of it: no dialog may appear.
    db().Disconnect();
    EXPECT_FALSE(BCompartido::GrabaFecUltCx());
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(BCompartidoParametrosTest, ObtieneNodoAduanaFindsTheNodeValidAtTheOperationDate)
{
    // Office 900 has a node but its validity ended before the operation date; 901 is valid but its
    // node is null. They separate message 1 from message 2.
    const QString insert = QStringLiteral(
        "INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES (?, ?, ?, ?, ?)");
    db().Execute(insert, {QStringLiteral("900"), QStringLiteral("VIEJA"), QStringLiteral("NODOV"),
                          QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("2020-01-01 00:00:00")});
    db().Execute(insert, {QStringLiteral("901"), QStringLiteral("SIN NODO"), Value::null(),
                          QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("3001-01-01 00:00:00")});
    db().setOperDate(QStringLiteral("05/03/2024"));

    // A refused lookup must leave the caller's variable as it was, which "sin cambio" makes
    // visible. The code is compared exactly: "001 " with a trailing blank is not 001.
    const struct
    {
        const char *office;
        bool found;
        const char *nodo;
        const char *message; // shown when not found
    } cases[] = {
        {"001", true, "NODO2", nullptr},
        {"001 ", false, "sin cambio", "1 - La aduana no existe o no está vigente."},
        {"900", false, "sin cambio", "1 - La aduana no existe o no está vigente."},
        {"901", false, "sin cambio", "2 - La aduana no tiene nodo asignado."},
        {"999", false, "sin cambio", "1 - La aduana no existe o no está vigente."},
        {"0' OR '1'='1", false, "sin cambio", "1 - La aduana no existe o no está vigente."},
    };
    for (const auto &c : cases) {
        // Dialogs pile up between cases, so they are cleared for the count below to cover this
        // case alone.
        m_dialogs->clear();
        QString nodo = QStringLiteral("sin cambio");
        EXPECT_EQ(BCompartido::ObtieneNodoAduana(QString::fromLatin1(c.office), nodo), c.found)
            << c.office;
        EXPECT_EQ(nodo, QString::fromLatin1(c.nodo)) << c.office;
        const auto shown = m_dialogs->messages();
        if (!c.message) {
            EXPECT_TRUE(shown.isEmpty()) << c.office;
            continue;
        }
        // Stops the test here if no dialog was shown, since shown[0] would then index an empty
        // list.
        ASSERT_EQ(shown.size(), 1) << c.office;
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown[0].title, u"Sistema Informático VELNA");
        EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
    }
}

TEST_P(BCompartidoParametrosTest, ObtieneNodoAduanaAtTheNotSignedInDate)
{
    // Before the sign-in service answers, the date is 30/12/3000: an office valid up to then
    // only is refused.
    db().Execute(QStringLiteral("UPDATE BUR SET DBURFIN = ? WHERE CBUR = '008'"),
                 {QStringLiteral("3000-12-30 00:00:00")});
    QString nodo;
    EXPECT_TRUE(BCompartido::ObtieneNodoAduana(QStringLiteral("001"), nodo));
    // The end of validity is exclusive: an end equal to the current date is already too late. The
    // refusal also leaves in nodo the value from the call before.
    EXPECT_FALSE(BCompartido::ObtieneNodoAduana(QStringLiteral("008"), nodo));
    EXPECT_EQ(nodo, u"NODO2");
}

TEST_P(BCompartidoParametrosTest, BorraComplementDeletesOnlyThatItemsDependentRows)
{
    const QString iddt = QStringLiteral("24001IC04000042@");
    const QString otra = QStringLiteral("24001IC04000043@");
    // Two declarations with two items each give four rows per table, so a delete that ignores
    // either half of the key takes a row that must stay.
    for (const QString &d : {iddt, otra}) {
        for (const char *nart : {"0001", "0002"}) {
            const QString n = QString::fromLatin1(nart);
            db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, ?, 'V1')"), {d, n});
            db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL) VALUES (?, ?, 'C1')"), {d, n});
            db().Execute(QStringLiteral("INSERT INTO DSC (IDDT, NART, CDSCLIN) VALUES (?, ?, '01')"), {d, n});
            db().Execute(QStringLiteral("INSERT INTO SVL (IDDT, NART, CSVLSVL) VALUES (?, ?, 'S1')"), {d, n});
            db().Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT) VALUES (?, ?, '0001')"), {d, n});
            db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                        "NDCNSBTAPU) VALUES (?, ?, 'X', '0001', '0000')"),
                         {d, n});
            // NDBKARTI is 1 for both items, while NDBKARTE follows the item. A delete matching on
            // the wrong one of these columns would also remove item 0002's row, and its count
            // below would drop to 0.
            db().Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, "
                                        "NDBKSBTI, CDBKTAX) VALUES (?, ?, 'X', 1, 0, '630')"),
                         {d, n});
            db().Execute(QStringLiteral("INSERT INTO TDB (ITDBIDDTE, NTDBARTE, ITDBEXTI, "
                                        "NTDBARTI, NTDBSBTI) VALUES (?, ?, 'X', 1, 0)"),
                         {d, n});
        }
    }

    EXPECT_TRUE(BCompartido::BorraComplement(iddt, QStringLiteral("0001")));

    const struct
    {
        const char *table;
        const char *key;
        const char *nart;
    } tables[] = {{"SRG", "ISRG", "NART"}, {"CPL", "ICPL", "NART"}, {"DSC", "IDDT", "NART"},
                  {"SVL", "IDDT", "NART"}, {"SBT", "IDDT", "NART"}, {"DCN", "IDCN", "NDCNART"},
                  {"DBK", "IDBK", "NDBKARTE"}, {"TDB", "ITDBIDDTE", "NTDBARTE"}};
    for (const auto &t : tables) {
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the fixed list above; the values are still bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                .arg(QLatin1String(t.table), QLatin1String(t.key),
                                     QLatin1String(t.nart));
        EXPECT_EQ(count(sql, {iddt, QStringLiteral("0001")}), 0) << t.table;
        EXPECT_EQ(count(sql, {iddt, QStringLiteral("0002")}), 1) << t.table;
        EXPECT_EQ(count(sql, {otra, QStringLiteral("0001")}), 1) << t.table;
    }
}

TEST(BCompartidoCampos, LimpiaMontoSinDivisaEmptiesTheAmountOnlyWithoutCurrency)
{
    // Only empty text counts as having no currency; a single blank keeps the amount.
    const struct
    {
        const char *divisa;
        const char *monto; // after the call
    } cases[] = {
        {"", ""},
        {"DOL", "1.234,50"},
        {" ", "1.234,50"},
    };
    for (const auto &c : cases) {
        Entrel divisa, monto;
        monto.setText(QStringLiteral("1.234,50"));
        divisa.setText(QString::fromLatin1(c.divisa));
        BCompartido::LimpiaMontoSinDivisa(divisa, monto);
        EXPECT_EQ(monto.text(), QString::fromLatin1(c.monto)) << '"' << c.divisa << '"';
    }
}

} // namespace
