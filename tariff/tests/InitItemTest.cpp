/*
 * Checks how CAraCall::InitItem loads a declaration's header into the object before its items are
 * budgeted. It reads the DDT row first, then the adjustments in TPR, then the drawback code of the
 * current subregime in STA, and a step that finds no row leaves the fields of the later steps
 * alone. The tests put recognisable values into those fields beforehand to see which ones were
 * touched. The result is false when the DDT or TPR row is missing, while a missing STA row only
 * shows a message.
 */
#include "CAraCall.h"

#include "DbTest.h"
#include "Globals.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

class InitItemTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // Selects the STA row inserted below; the test of an invalid subregime overrides it.
        Constantes::gIstaActual = QStringLiteral("IC04");
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTADBK) "
                                    "VALUES ('IC04', ?, ?, 'S')"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
    }

    // An empty tpr list writes no TPR row, which is how the tests get a declaration without
    // adjustments.
    void addDeclaration(const QList<Value> &ddt, const QList<Value> &tpr)
    {
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB, MDDTASS, MDDTFLE, "
                                    "CDDTDEVFOB, DDDTARVTRN, DDDTDJV, CDDTPAIDST, NDDTIMMIOE) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     ddt);
        if (!tpr.isEmpty())
            db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, MTPRAJUINC, MTPRAJUDED) "
                                        "VALUES (?, ?, ?)"),
                         tpr);
    }

    // The values bind by position, so their order must follow the column list in addDeclaration().
    // Only the id and the three fields whose null or empty handling matters are parameters.
    static QList<Value> ddtRow(const QString &id, const Value &fob, const Value &arrival,
                               const Value &cuit)
    {
        return {id,
                id,
                fob,
                Value(Decimal(10)),
                Value(Decimal(100)),
                QStringLiteral("DOL"),
                arrival,
                Value(QDate(2004, 3, 1)),
                QStringLiteral("203"),
                cuit};
    }
};
ZEL_DB_TEST_SUITE(InitItemTest);

const QString Id = QStringLiteral("04001IC04000001A");

TEST_P(InitItemTest, LoadsTheDeclarationTotalsDatesAndAdjustmentShares)
{
    addDeclaration(ddtRow(Id, Value(Decimal(1000)), Value(QDate(2004, 3, 5)),
                          QStringLiteral("20123456786")),
                   {Id, Value(Decimal(50)), Value(Decimal(20))});
    CAraCall ara;
    ASSERT_TRUE(ara.InitItem(Id));
    EXPECT_EQ(ara.MDDTFOB.toDecimal(), Decimal(1000));
    EXPECT_EQ(ara.MDdtAss.toDecimal(), Decimal(10));
    EXPECT_EQ(ara.MDDTFLE.toDecimal(), Decimal(100));
    EXPECT_EQ(ara.cddtdevfob, u"DOL");
    // Dates are held as dd/MM/yyyy text, not as date values.
    EXPECT_EQ(ara.Dddtarvtrn, u"05/03/2004");
    EXPECT_EQ(ara.Dddtdjv, u"01/03/2004");
    EXPECT_EQ(ara.CDdtPaiDst, u"203");
    EXPECT_EQ(ara.CuitImp, u"20123456786");
    EXPECT_EQ(ara.Iddt, Id);
    // The shares are fractions of the FOB, not percentages: 50 / 1000 = 0.05 and 20 / 1000 = 0.02.
    EXPECT_EQ(ara.PorcAJUINC.toDecimal().toDotString(), u"0.05");
    EXPECT_EQ(ara.PorcAJUDED.toDecimal().toDotString(), u"0.02");
    EXPECT_EQ(ara.MDdtAjuInc.toDecimal(), Decimal(50));
    EXPECT_EQ(ara.MDdtAjuDed.toDecimal(), Decimal(20));
    EXPECT_EQ(ara.CStaDbk, u"S");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// A null FOB reads as zero and cannot be divided by, so the shares are not computed and keep what
// they held: one still empty, the other 7. The adjustment amounts are loaded all the same, 0 for
// the null and 20.
TEST_P(InitItemTest, NullsReadAsZeroAndEmptyAndAZeroFobLeavesTheShares)
{
    addDeclaration(ddtRow(Id, Value::null(), Value::null(), Value::null()),
                   {Id, Value::null(), Value(Decimal(20))});
    CAraCall ara;
    ara.PorcAJUDED = Decimal(7); // from an earlier declaration
    ASSERT_TRUE(ara.InitItem(Id));
    EXPECT_EQ(ara.MDDTFOB.toDecimal(), Decimal(0));
    EXPECT_EQ(ara.Dddtarvtrn, u"");
    EXPECT_EQ(ara.CuitImp, u"");
    EXPECT_TRUE(ara.PorcAJUINC.isEmpty());
    EXPECT_EQ(ara.PorcAJUDED.toDecimal(), Decimal(7));
    EXPECT_EQ(ara.MDdtAjuInc.toDecimal(), Decimal(0));
    EXPECT_EQ(ara.MDdtAjuDed.toDecimal(), Decimal(20));
}

TEST_P(InitItemTest, AMissingRowGivesFalseWithoutAMessage)
{
    CAraCall ara;
    // Stands for a declaration loaded earlier, to show that a missing DDT row does not even
    // replace the id.
    ara.Iddt = QStringLiteral("anterior");
    EXPECT_FALSE(ara.InitItem(Id));
    EXPECT_EQ(ara.Iddt, u"anterior") << "no DDT row: nothing changes";

    // No TPR row: the header fields are loaded, the adjustments keep their values.
    addDeclaration(ddtRow(Id, Value(Decimal(1000)), Value::null(), QStringLiteral("1")), {});
    ara.MDdtAjuInc = Decimal(3);
    ara.CStaDbk = QStringLiteral("N");
    // False does not mean untouched: by now the header fields and Iddt already belong to the new
    // declaration. The drawback code keeps its "N" although a valid STA row exists, because that
    // step is not reached.
    EXPECT_FALSE(ara.InitItem(Id));
    EXPECT_EQ(ara.Iddt, Id);
    EXPECT_EQ(ara.MDDTFOB.toDecimal(), Decimal(1000));
    EXPECT_EQ(ara.MDdtAjuInc.toDecimal(), Decimal(3));
    EXPECT_EQ(ara.CStaDbk, u"N");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(InitItemTest, ASubregimeWithoutAValidRowIsReportedAndKeepsTheDrawbackCode)
{
    addDeclaration(ddtRow(Id, Value(Decimal(1000)), Value::null(), QStringLiteral("1")),
                   {Id, Value(Decimal(0)), Value(Decimal(0))});
    // Supplies the text for message 410; the dialog shows it with the number in front.
    db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (410, ?)"),
                 {QStringLiteral("Subrégimen no vigente")});
    Constantes::gIstaActual = QStringLiteral("XX99");
    CAraCall ara;
    ara.CStaDbk = QStringLiteral("N");
    // The missing subregime is reported but does not fail the load.
    EXPECT_TRUE(ara.InitItem(Id));
    EXPECT_EQ(ara.CStaDbk, u"N");
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, u"410 - Subrégimen no vigente");
}

TEST_P(InitItemTest, ADatabaseFailureGainsTheProcedureName)
{
    db().Execute(QStringLiteral("DROP TABLE TPR"));
    // The DDT row lets InitItem get past its first query, so the failure comes from the dropped
    // TPR. The empty second list keeps this helper itself off that table.
    addDeclaration(ddtRow(Id, Value(Decimal(1000)), Value::null(), QStringLiteral("1")), {});
    CAraCall ara;
    try {
        ara.InitItem(Id);
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - CAraCall.InitItem")) << e.source().toStdString();
    }
}

} // namespace
