/*
 * Checks the amounts, quantities and item numbers of a declaration's items against BatchFnc,
 * mostly at the exact value where an acceptance turns into a refusal. SetUp stores three items and
 * opens their declaration through Constantes::gIddtActual; the checks that add up other items or
 * look one up depend on that shared value, and tests switch it to a declaration without items when
 * sums must not interfere. Amounts are written as text and turned into Decimal by d(). Most cases
 * go through enTresModos with a lambda. The checks that treat the error text differently have
 * loops of their own, and those with several outputs set them to markers inside the lambda.
 */
#include "BatchFncValida.h"

#include "Globals.h"
#include "ValidaFixture.h"

namespace {

// Going through text keeps values such as 100.004 or 0.00012 out of a double, where they have no
// exact form and a case on a limit could tip over. The text must use a point and be a valid
// number, since value() is taken without a test.
Decimal d(const char *text)
{
    return Decimal::parseDot(QString::fromUtf8(text)).value();
}

// kDeclaracion owns the three stored items. No item is ever written for kSinItems, so there the
// sum of the other items is 0.
const QString kDeclaracion = QStringLiteral("26001IC04000001A");
const QString kSinItems = QStringLiteral("26001IC04000002B");

// A declaration with FOB 1000, insurance 100 and freight 50 whose items 0001 and 0003 take
// 900, 90 and 45 of them, beside a final product 0002 that counts for nothing.
class ValidaMontos : public ValidaFixture
{
protected:
    // The stored D items add up to 600 + 300 = 900 of FOB, 60 + 30 = 90 of insurance and 30 + 15 =
    // 45 of freight. Against 1000, 100 and 50 a new item can still take 100, 10 and 5, and the
    // limits in the tests below rest on these three remainders.
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped or failed preparation
        // has to be noticed here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({2010, 2030, 2031, 2121, 2122, 2123, 2130, 2131, 2132, 2134, 2135, 2145, 2160,
                  2161, 2162, 4050, 9071, 9072, 9073, 9074, 9075, 9076, 9145, 9147, 9148});
        const struct
        {
            const char *nart;
            const char *type;
            // The amounts of 0002 are larger than the declaration's own totals. If a final product
            // were counted by mistake, items that should just fit would be refused at once.
            const char *fob, *ass, *fle;
        } items[] = {
            {"0001", "D", "600", "60", "30"},
            {"0002", "G", "5000", "500", "500"},
            {"0003", "D", "300", "30", "15"},
        };
        for (const auto &i : items)
            exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB, MARTASS, "
                                "MARTFLE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {kDeclaracion, QString::fromUtf8(i.nart), QString::fromUtf8(i.nart), QString::fromUtf8(i.type),
                  d(i.fob), d(i.ass), d(i.fle)});
        // Another declaration's item is never counted.
        exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB, MARTASS, "
                            "MARTFLE) VALUES ('25001IC04000009Z', '0001', '0001', 'D', 999, 99, 99)"));
        // The checks are not told the declaration as an argument; they work on the one named here.
        // A test that changes it must do so before it calls the check.
        Constantes::gIddtActual = kDeclaracion;
    }
};
ZEL_DB_TEST_SUITE(ValidaMontos);

// Each check is tried around zero, where the two groups differ: 0 passes for adjustments and
// inputs and is refused for the sub-item FOB and the quantities. The small values show that
// nothing is rounded first: -0.001 is refused as a negative input and 0.001 is accepted as a
// quantity, though both would be 0 with two decimals.
TEST_P(ValidaMontos, OneValueChecks)
{
    using Check = bool (*)(const Decimal &, QString &);
    const struct
    {
        const char *name;
        Check check;
        const char *value;
        int expected;
    } cases[] = {
        // Adjustments and inputs may be 0.
        {"adjustments to include", BatchFnc::ValidaMartajuinc, "0", 0},
        {"adjustments to include", BatchFnc::ValidaMartajuinc, "-0.01", 4050},
        {"adjustments to deduct", BatchFnc::ValidaMartjuded, "12.5", 0},
        {"adjustments to deduct", BatchFnc::ValidaMartjuded, "-1", 4050},
        {"consumption inputs", BatchFnc::ValidaMartinscon, "0", 0},
        {"consumption inputs", BatchFnc::ValidaMartinscon, "-3", 2135},
        {"temporary inputs", BatchFnc::ValidaMartinstmp, "0", 0},
        {"temporary inputs", BatchFnc::ValidaMartinstmp, "-0.001", 2135},
        // FOB of a sub-item and quantities must be positive.
        {"sub-item FOB", BatchFnc::ValidaFobSubitem, "0.01", 0},
        {"sub-item FOB", BatchFnc::ValidaFobSubitem, "0", 2134},
        {"local input", BatchFnc::ValidaQaficanc, "1", 0},
        {"local input", BatchFnc::ValidaQaficanc, "0", 2135},
        {"quantity to cancel", BatchFnc::ValidaQartuntApu, "0.001", 0},
        {"quantity to cancel", BatchFnc::ValidaQartuntApu, "-2", 2135},
        {"sub-item statistical", BatchFnc::ValidaQsbtUntEst, "0", 2135},
        {"sub-item quantity", BatchFnc::ValidaSCant, "7", 0},
        {"sub-item quantity", BatchFnc::ValidaSCant, "0", 2135},
        {"sub-item specific", BatchFnc::ValidaSCantEsp, "0", 2135},
    };
    for (const auto &c : cases)
        enTresModos([&](QString &e) { return c.check(d(c.value), e); }, c.expected,
                    std::string(c.name) + " " + c.value);
}

// The sign is tested before the type, so -5 is refused even for a final product. A D item is then
// held against the declaration alone and after that together with the other D items. For 0004, 900
// + 100.004 is cut to 1000.00 and passes, while 900 + 100.01 gives 1000.01 and 2131. For 0001 its
// stored 600 is left out, so 300 + 700 fits.
TEST_P(ValidaMontos, ItemFob)
{
    const struct
    {
        // The text is only a switch: empty means kDeclaracion, and any other text means kSinItems.
        const char *declaration; // "" the declaration with items
        const char *fob;
        const char *type;
        const char *nartext;
        int expected;
    } cases[] = {
        {"", "0", "D", "0004", 2134},
        {"", "-5", "G", "0004", 2134},
        {"", "99999", "G", "0004", 0},      // a final product is not held against the total
        {"", "100", "D", "0004", 0},        // the other items take 900 of 1000
        {"", "100.004", "D", "0004", 0},    // equal once cut after two decimals
        {"", "100.01", "D", "0004", 2131},
        {"", "700", "D", "0001", 0},        // the item's own stored FOB does not count
        {"", "700.01", "D", "0001", 2131},
        // One cent over the declaration passes the first test and not the sum; more than a
        // cent fails the first.
        {"empty", "1000.005", "D", "0001", 0},
        {"empty", "1000.01", "D", "0001", 2131},
        {"empty", "1000.02", "D", "0001", 2130},
    };
    for (const auto &c : cases) {
        // Reads the first character of the text, which is the terminating zero when the text is
        // empty, so that case selects the declaration with items.
        Constantes::gIddtActual = *c.declaration ? kSinItems : kDeclaracion;
        enTresModos(
            [&](QString &e) {
                // The declaration's FOB is handed in by the caller and stays at 1000 for all
                // cases; only the amounts of the other items come from the stored rows.
                return BatchFnc::ValidaMartfob(d(c.fob), d("1000"), QString::fromUtf8(c.type),
                                               QString::fromUtf8(c.nartext), e);
            },
            c.expected, std::string("FOB ") + c.fob + " type " + c.type + " item " + c.nartext);
    }
}

// Both amounts follow the same rules with other totals and message numbers, so the outer loop
// supplies these and the inner table is built again from them. For insurance, 90 + 10.004 is cut
// to 100.00 and passes and 90 + 10.01 gives 9075; for freight, 45 + 5.01 goes over 50 and gives
// 9072.
TEST_P(ValidaMontos, InsuranceAndFreight)
{
    using Check = bool (*)(qint16, const Decimal &, const Decimal &, const QString &,
                           const QString &, QString &);
    // Insurance: declaration 100, other items 90. Freight: declaration 50, other items 45.
    const struct
    {
        const char *name;
        Check check;
        const char *total;
        const char *room; // what the other items leave
        // In order: the message when the amount alone exceeds the declaration, when it does so
        // together with the other items, and when it is zero or negative in state 0. State 1
        // accepts the last of these.
        int overTotal, overSum, mandatory;
    } amounts[] = {
        {"insurance", BatchFnc::ValidaMartass, "100", "10", 9074, 9075, 9076},
        {"freight", BatchFnc::ValidaMartfle, "50", "5", 9071, 9072, 9073},
    };
    for (const auto &a : amounts) {
        const Decimal room = d(a.room);
        const struct
        {
            qint16 state;
            // Worked out from the total and the remainder of the current amount, so that one table
            // of cases serves insurance and freight.
            Decimal amount;
            const char *type;
            // Used where the amount itself is compared with the total. With no other items,
            // exactly 100 passes both tests and 100.001 fails the first with 9074; the cent of
            // margin that the FOB has does not exist here.
            bool empty; // the declaration without other items
            int expected;
        } cases[] = {
            {1, d("0"), "D", false, 0},
            {0, d("0"), "D", false, a.mandatory},
            {1, d("-5"), "D", false, 0},
            {0, d("-5"), "D", false, a.mandatory},
            {0, room, "D", false, 0},
            {0, room + d("0.004"), "D", false, 0}, // equal once cut after two decimals
            {0, room + d("0.01"), "D", false, a.overSum},
            {2, room + d("0.01"), "D", false, a.overSum}, // the sums hold in every state
            {0, d(a.total) + d("0.001"), "D", true, a.overTotal}, // no tolerance
            {0, d(a.total), "D", true, 0},
            {0, d("99999"), "G", false, 0},
            {1, d("99999"), "G", false, 0},
        };
        for (const auto &c : cases) {
            Constantes::gIddtActual = c.empty ? kSinItems : kDeclaracion;
            enTresModos(
                [&](QString &e) {
                    // 0004 is not stored, so no row is left out as the item's own and both D items
                    // count in the sum.
                    return a.check(c.state, c.amount, d(a.total), QString::fromUtf8(c.type),
                                   QStringLiteral("0004"), e);
                },
                c.expected,
                std::string(a.name) + " state " + std::to_string(c.state) + " amount " +
                    c.amount.toDotString().toStdString() + " type " + c.type);
        }
    }
}

// The limit of 100 holds for imports alone and only upwards: -20 passes and 100.000001 is refused,
// so the value is compared without rounding. On an export 500 passes.
TEST_P(ValidaMontos, Coefficient)
{
    const struct
    {
        const char *impExp;
        const char *value;
        int expected;
    } cases[] = {
        {"I", "100", 0},   {"I", "100.000001", 2145}, {"I", "-20", 0},
        {"E", "500", 0},   {"", "500", 0}, // without a declaration nothing is refused
    };
    for (const auto &c : cases) {
        Constantes::gImpExp = QString::fromUtf8(c.impExp);
        enTresModos([&](QString &e) { return BatchFnc::ValidaMartcoefic(d(c.value), e); },
                    c.expected, std::string(c.impExp) + " " + c.value);
    }
}

// Net kilos must be positive in any unit, and with unit 01 they must also equal the quantity: 10
// against 9.5 gives 2122. A quantity of 0 is not compared, so 10 kg beside 0 in unit 01 passes.
TEST_P(ValidaMontos, NetKilos)
{
    const struct
    {
        const char *kilos;
        const char *unit;
        const char *quantity;
        int expected;
    } cases[] = {
        {"10", "01", "10", 0},   {"0", "07", "5", 2135},    {"-1", "07", "5", 2135},
        {"10", "01", "9.5", 2122}, {"10", "01", "0", 0},    {"10", "07", "3", 0},
    };
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaQartkgrnet(d(c.kilos), QString::fromUtf8(c.unit),
                                                  d(c.quantity), e);
            },
            c.expected, std::string(c.kilos) + " kg, " + c.quantity + " in " + c.unit);
}

// The price is FOB divided by quantity with five decimals: 100 / 3 gives 33.33333, and 0.00012 / 8
// = 0.000015 gives 0.00002, where a cut would give 0.00001. The quantity goes to each output whose
// unit equals the declared one, and to the kilos when that unit is 01: 10 in 01 sets statistical
// and kilos to 10 and leaves the specific 4. A refused quantity changes none of the four.
TEST_P(ValidaMontos, DeclaredQuantityAndWhatItCopies)
{
    // Outputs start as 1, 2, 3, 4: a value left as it came shows here.
    const struct
    {
        const char *quantity, *fob, *dcl, *est, *esp;
        int expected;
        const char *price, *statistical, *kilos, *specific;
    } cases[] = {
        {"3", "100", "07", "07", "07", 0, "33.33333", "3", "3", "3"},
        {"3", "100", "", "", "", 0, "33.33333", "2", "3", "4"}, // an empty unit copies nothing
        {"10", "100", "01", "01", "07", 0, "10", "10", "10", "4"},
        {"8", "0.00012", "07", "11", "12", 0, "0.00002", "2", "3", "4"}, // half away from zero
        {"0", "100", "01", "01", "01", 2135, "1", "2", "3", "4"},
        {"-3", "100", "01", "01", "01", 2135, "1", "2", "3", "4"},
    };
    for (const auto &c : cases) {
        Decimal price, statistical, kilos, specific;
        enTresModos(
            [&](QString &e) {
                // Put back on each call of the lambda, because the outputs are declared outside it
                // and would otherwise carry the results of one call into the next.
                price = 1;
                statistical = 2;
                kilos = 3;
                specific = 4;
                return BatchFnc::ValidaQartuntdcl(d(c.quantity), d(c.fob), price,
                                                  QString::fromUtf8(c.dcl), QString::fromUtf8(c.est),
                                                  statistical, kilos, QString::fromUtf8(c.esp),
                                                  specific, e);
            },
            c.expected, std::string(c.quantity) + " in " + c.dcl);
        // The comparisons come after the calls and so see what the last one left in the outputs.
        EXPECT_EQ(price, d(c.price)) << c.quantity << " " << c.fob;
        EXPECT_EQ(statistical, d(c.statistical)) << c.quantity << " " << c.dcl;
        EXPECT_EQ(kilos, d(c.kilos)) << c.quantity << " " << c.dcl;
        EXPECT_EQ(specific, d(c.specific)) << c.quantity << " " << c.dcl;
    }
}

// The kilos take the quantity when the statistical unit is 01, and the copy takes it when both
// units are equal. For 5 in 07/01 the kilos become 5 and the copy 0. Unlike the declared quantity,
// two empty units do count as equal here and the 5 is copied.
TEST_P(ValidaMontos, StatisticalQuantityAndWhatItCopies)
{
    const struct
    {
        const char *quantity, *dcl, *est;
        int expected;
        const char *kilos, *copy; // kilos start as 3, the copy as 9
    } cases[] = {
        {"5", "07", "07", 0, "3", "5"},
        {"5", "", "", 0, "3", "5"},     // two empty units are equal
        {"5", "07", "01", 0, "5", "0"}, // other units hand back 0, which the form ignores
        {"5", "01", "01", 0, "5", "5"},
        {"0", "07", "07", 2135, "3", "9"},
    };
    for (const auto &c : cases) {
        Decimal kilos, copy;
        enTresModos(
            [&](QString &e) {
                kilos = 3;
                // 9 differs from the 0 that unequal units produce, so a refusal that leaves the
                // copy alone can be told from one that clears it.
                copy = 9;
                return BatchFnc::ValidaQartuntest(d(c.quantity), QString::fromUtf8(c.dcl),
                                                  QString::fromUtf8(c.est), kilos, copy, e);
            },
            c.expected, std::string(c.quantity) + " " + c.dcl + "/" + c.est);
        EXPECT_EQ(kilos, d(c.kilos)) << c.dcl << "/" << c.est;
        EXPECT_EQ(copy, d(c.copy)) << c.dcl << "/" << c.est;
    }
}

// This function only answers true or false and has no error text, so it is called directly. It
// compares in unit 01 alone, and zero kilos always agree there: 0 beside 9.5 holds, although
// ValidaQartkgrnet refuses zero kilos.
TEST_P(ValidaMontos, KilosAgainstAQuantity)
{
    const struct
    {
        const char *kilos, *unit, *quantity;
        bool holds;
    } cases[] = {
        {"10", "01", "10", true}, {"10", "01", "9.5", false}, {"0", "01", "9.5", true},
        {"10", "07", "3", true},  {"10", "", "3", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BatchFnc::VerifCantidadKilos(d(c.kilos), QString::fromUtf8(c.unit),
                                               d(c.quantity)),
                  c.holds)
            << c.kilos << " kg, " << c.quantity << " in " << c.unit;
}

// Each refusal but the last breaks a single rule, so its number names that rule. Deductions may
// reach FOB plus inclusions, here 100 + 5 = 105: 105.0000004 is still equal at six decimals and
// 105.000001 gives 2132. In the last case 5, 4 and 5 break two rules at once, 2160 and 2162, and
// the declared pair is reported because it is tested first.
TEST_P(ValidaMontos, CrossFieldRule)
{
    const struct
    {
        const char *name;
        const char *fob, *ded, *inc, *kilos;
        // Each unit is followed by its quantity. Quantities in the same unit must agree, and one
        // in unit 01 must also equal the net kilos unless those are 0.
        const char *dcl, *qDcl, *est, *qEst, *esp, *qEsp;
        int expected;
    } cases[] = {
        {"consistent", "100", "0", "0", "10", "01", "10", "07", "3", "11", "2", 0},
        {"no FOB", "0", "0", "0", "10", "01", "10", "07", "3", "11", "2", 2134},
        {"deductions equal FOB plus inclusions", "100", "105", "5", "10", "01", "10", "07", "3",
         "11", "2", 0},
        {"deductions over it below the sixth decimal", "100", "105.0000004", "5", "10", "01",
         "10", "07", "3", "11", "2", 0},
        {"deductions over it", "100", "105.000001", "5", "10", "01", "10", "07", "3", "11", "2",
         2132},
        {"declared kilos differ", "100", "0", "0", "9.5", "01", "10", "07", "3", "11", "2", 2123},
        {"no net kilos never refuses", "100", "0", "0", "0", "01", "10", "07", "3", "11", "2", 0},
        {"statistical kilos differ", "100", "0", "0", "10", "07", "4", "01", "9", "11", "2",
         2122},
        {"specific kilos differ", "100", "0", "0", "10", "07", "4", "11", "3", "01", "9", 2121},
        {"statistical in the declared unit", "100", "0", "0", "10", "07", "4", "07", "5", "11",
         "2", 2160},
        {"specific in the declared unit", "100", "0", "0", "10", "07", "4", "11", "3", "07", "5",
         2161},
        {"specific in the statistical unit", "100", "0", "0", "10", "07", "4", "11", "3", "11",
         "5", 2162},
        {"all units empty and equal", "100", "0", "0", "10", "", "5", "", "5", "", "5", 0},
        {"all units empty, quantities differ", "100", "0", "0", "10", "", "5", "", "4", "", "5",
         2160},
    };
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaMontos(d(c.fob), d(c.ded), d(c.inc), d(c.kilos),
                                              QString::fromUtf8(c.dcl), d(c.qDcl),
                                              QString::fromUtf8(c.est), d(c.qEst),
                                              QString::fromUtf8(c.esp), d(c.qEsp), e);
            },
            c.expected, c.name);
}

// ValidaNartext never opens a box: a number that is not found puts 2010 into the error text even
// if that came empty. The test therefore goes through the modes itself and expects no message in
// either.
TEST_P(ValidaMontos, ItemNumberIsSilentOnly)
{
    // With 0012 stored, the refusals of 12 and 012 mean something: padding the number or comparing
    // it by value would find this row.
    exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP) "
                        "VALUES (?, '0012', '0012', 'D')"),
         {kDeclaracion});
    // Looked up as typed: the four-digit texts are not numbers.
    const struct
    {
        const char *number;
        bool found;
    } cases[] = {
        {"0001", true}, {"0003", true},  {"0002", true}, {"0004", false},
        {"0012", true}, {"12", false},   {"1", false},   {"012", false},
        {"", false},    {"abc", false}, {"1' OR '1'='1", false},
    };
    for (const auto &c : cases) {
        for (const QString &modo : {QString(), QStringLiteral("0")}) {
            m_dialogs->clear();
            QString errText = modo;
            EXPECT_EQ(BatchFnc::ValidaNartext(QString::fromUtf8(c.number), errText), c.found)
                << c.number;
            // A number that is found leaves the text as it came, empty or 0.
            EXPECT_EQ(errText, c.found ? modo : QStringLiteral("2010")) << c.number;
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.number;
        }
    }
    // The item must be one of the open declaration.
    Constantes::gIddtActual = kSinItems;
    // 0001 exists, but in kDeclaracion, so with kSinItems open it must not be found.
    QString errText;
    EXPECT_FALSE(BatchFnc::ValidaNartext(QStringLiteral("0001"), errText));
}

// Here, unlike in ValidaNartext, the number is brought to four digits first: 2 becomes 0002, a G
// item, and passes. 1 becomes 0001, which exists as type D and gives 2031, while 5 becomes 0005,
// which does not exist and gives 2030. From 12345 the digits 2345 remain, which match no item
// either.
TEST_P(ValidaMontos, AssociatedFinalProduct)
{
    const struct
    {
        const char *number;
        int expected;
    } cases[] = {
        {"0002", 0},    {"2", 0},       // padded to four digits
        {"02", 0},      {"0001", 2031}, // not a final product
        {"1", 2031},    {"5", 2030},    {"", 2030},
        {"12345", 2030}, // the last four digits
        {"x'", 2030},
    };
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) { return BatchFnc::ValidaNartprdfin(QString::fromUtf8(c.number), e); },
            c.expected, c.number);
}

// The points are looked for first, in the fifth and eighth places, and then the digits around
// them. 84713012 has a 3 in the fifth place and gives 9147; 8471.3.12 has a 1 in the eighth and
// gives 9148, although its middle part also holds a character that is no digit. What follows the
// second point may be empty or longer than two, but a further point there gives 9145.
TEST_P(ValidaMontos, NcmPosition)
{
    const struct
    {
        const char *position;
        int expected;
    } cases[] = {
        {"8471.30.12", 0},
        {"8471.30.", 0},        // eight characters: nothing behind the second point
        {"8471.30.123456", 0},
        {"8471.3.12", 9148},    // point in the seventh place
        {"84A1.30.12", 9145},
        {"84713012", 9147},     // no points
        {"8471.30", 9148},      // shorter than eight
        {"8471.3A.12", 9145},
        {"8471.30.1A", 9145},
        {"8471.30.12.", 9145},
        {"", 9147},
        {"8471", 9147},
    };
    for (const auto &c : cases) {
        // Only the empty text shows: blanks receive the number too.
        for (const QString &modo : {QString(), QStringLiteral("  "), QStringLiteral("0")}) {
            // The boxes of the previous mode must be gone, because the checks below count exactly
            // one box or none.
            m_dialogs->clear();
            QString errText = modo;
            EXPECT_EQ(BatchFnc::ValidaPosicionNCM(QString::fromUtf8(c.position), errText),
                      c.expected == 0)
                << c.position;
            const auto boxes = m_dialogs->messages();
            if (c.expected == 0) {
                EXPECT_EQ(errText, modo) << c.position;
                EXPECT_TRUE(boxes.isEmpty()) << c.position;
            } else if (modo.isEmpty()) {
                // When a box is shown the error text stays empty; the refusal is reported in one
                // place or the other, not in both.
                EXPECT_EQ(errText, modo);
                ASSERT_EQ(boxes.size(), 1) << c.position;
                EXPECT_EQ(boxes[0].text, mensaje(c.expected)) << c.position;
            } else {
                // Text that was not empty is replaced by the number, not extended, so the two
                // blanks are gone afterwards.
                EXPECT_EQ(errText, QString::number(c.expected)) << c.position;
                EXPECT_TRUE(boxes.isEmpty()) << c.position;
            }
        }
    }
}

} // namespace
