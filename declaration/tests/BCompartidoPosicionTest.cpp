#include "BCompartido.h"

#include "DbTest.h"
#include "Globals.h"
#include "ZelError.h"

namespace {

TEST(PosicionArancelaria, FullForm)
{
    const struct
    {
        const char *position;
        bool valid;
    } cases[] = {
        {"8471.30.12.000B", true},
        {"8471.30.12.000Z", true},  // the check letter is not looked at
        {"8471.30.12.0001", false}, // a digit last
        {"8471-30.12.000B", false}, // no point at 5
        {"8471.30-12.000B", false},
        {"8471.30.12-000B", false},
        {"84A1.30.12.000B", false},
        {"8471.3A.12.000B", false},
        {"8471.30.1A.000B", false},
        {"8471.30.12.0A0B", false},
        {"84713012000B", false},    // the compact form is regrouped by the caller first
        {"8471.30.12.000BB", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::ValidaFormatoPosicion(QString::fromUtf8(c.position)), c.valid)
            << c.position;
}

TEST(PosicionArancelaria, CheckLetter)
{
    const struct
    {
        const char *position;
        bool right;
    } cases[] = {
        {"8471.30.12.000B", true}, // sum 576, index 1
        {"0101.21.00.100W", true}, // sum 88, index 19
        {"8471.30.12.000C", false},
        {"84713012000B", true},    // points or none, the same letter
        {"123", false},            // the letter of "12" is X
        {"12X", true},
        {"B", false},              // nothing to weigh: index 0 is A
        {"A", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::VerifLetraPosicion(QString::fromUtf8(c.position)), c.right)
            << c.position;
    // Thirteen weighed characters are outside the weights.
    try {
        BCompartido::VerifLetraPosicion(QStringLiteral("1234567890123B"));
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 9);
    }
}

// The number of a cancelled declaration, with office 001 and subregime IC04 valid and office
// 002 no longer valid.
class DestinacionCancelada : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/03/2026"));
        db().Execute(QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN) VALUES "
                                    "('001', '2000-01-01 00:00:00', '2100-01-01 00:00:00'), "
                                    "('002', '2000-01-01 00:00:00', '2020-01-01 00:00:00')"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN) VALUES "
                                    "('IC04', '2000-01-01 00:00:00', '2100-01-01 00:00:00')"));
    }
};
ZEL_DB_TEST_SUITE(DestinacionCancelada);

TEST_P(DestinacionCancelada, Results)
{
    const struct
    {
        const char *number;
        qint16 result;
    } cases[] = {
        {"05001IC04000123V", 0},
        {"05001IC04000123A", -2},
        {"05002IC04000123V", -3}, // the office no longer valid, the letter right
        {"05'ORIC04000123V", -3},  // typed text is bound
        {"05999IC04000123V", -3},
        {"05001XX99000123V", -4},
        {"05001IC040001239", -1}, // a wrong check digit
        {"A12345678901", 1},
        {"A1234567890B", -1},
        {"AB2345678901", -1},
        {"05001IC04000123", -1},  // fifteen characters
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::ValidaDestinacionCancelada(QStringLiteral("001"),
                                                          QString::fromUtf8(c.number)),
                  c.result)
            << c.number;
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(DestinacionCancelada, NumberFromOutsideTheNationalSystem)
{
    EXPECT_EQ(BCompartido::ValidaDestinacionCancelada(QString(), QStringLiteral("05001IC040001230")),
              1);
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Usted está cancelando la destinacion NO VELNA: 05001IC040001230"));
    EXPECT_EQ(boxes[0].title, u"SISTEMA VELNA");
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Information);
}

} // namespace
