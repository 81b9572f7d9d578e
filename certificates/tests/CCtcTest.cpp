/*
 * Tests the quantity bounds a certificate sets for its input lines, and the collection that holds
 * those lines. CalculoMinIns scales each line by the quantity passed in over the certificate's own
 * Cantidad and zeroes the used quantities; SumaCantUtil then adds up what was used, and
 * VerifInsProd and VerifResProd compare it with the bounds. The order matters: a used quantity
 * entered before the computation is lost. The checks answer with a bool and, on failure, a message
 * number.
 */
#include "CCtc.h"

#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text must be a number with a decimal point, since the parse result is dereferenced without a
// test.
Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// A certificate for 100 units whose one input line takes 50 with 10% waste and 5% residue.
CCtc certificadoDeCien(double merma = 10, double resid = 5)
{
    CCtc ctc;
    ctc.ICTC = QStringLiteral("CTC00000000001");
    ctc.Cantidad = Decimal(100);
    ctc.Insumos().Add(1, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(50), merma,
                      resid);
    return ctc;
}

TEST(CCtcTest, BoundsFollowTheDeclaredQuantity)
{
    CCtc ctc = certificadoDeCien();
    const std::shared_ptr<CInsumo> linea = ctc.Insumos().Item(1);
    // A leftover used quantity, so that the zero expected below proves the computation reset it.
    linea->CantUtil = Decimal(7);
    ctc.CalculoMinIns(Decimal(20));
    // 50 x 20 / 100 = 10 is the minimum, and 10% waste on top gives 11. The residue bounds are 5%
    // of each: 0.5 and 0.55.
    EXPECT_EQ(linea->CantMin(), Decimal(10));
    EXPECT_EQ(linea->CantMax(), Decimal(11));
    EXPECT_EQ(linea->CantMinResId(), dec("0.5"));
    EXPECT_EQ(linea->CantMaxResId(), dec("0.55"));
    EXPECT_TRUE(linea->CantUtil.isZero());

    // The computed bounds follow waste and residue at once; the line's own quantity waits for
    // the next computation.
    linea->Merma = 20;
    linea->Resid = 10;
    linea->Cantidad = Decimal(80);
    // Still from the minimum of 10: 10 + 20% = 12, and 10% of 12 = 1.2. The new Cantidad of 80
    // would have given a minimum of 16.
    EXPECT_EQ(linea->CantMax(), Decimal(12));
    EXPECT_EQ(linea->CantMaxResId(), dec("1.2"));
    EXPECT_EQ(linea->CantMin(), Decimal(10));
}

TEST(CCtcTest, MinimumMultipliesBeforeItDivides)
{
    // 3 x 1 / 3 is exactly 1; dividing first would leave 0.999...
    CInsumo linea;
    linea.Cantidad = Decimal(3);
    linea.CalculaCantMin(Decimal(1), Decimal(3));
    EXPECT_EQ(linea.CantMin(), Decimal(1));
}

TEST(CCtcTest, UsedQuantityAgainstTheBounds)
{
    // With 10% and 5% the bounds are 10 to 11 for the input and 0.5 to 0.55 for the residue, both
    // ends included. One used quantity is judged against both ranges, so no case passes both
    // checks. With a residue of 0 both residue bounds are 0, and even 0.01 lies over them.
    const struct
    {
        const char *caso;
        double merma, resid;
        const char *usado;
        qint32 insumo;  // VerifInsProd's number; 0 passes
        qint32 residuo; // VerifResProd's number; 0 passes
    } cases[] = {
        {"nothing used", 10, 5, "0", 159, 159},
        {"within the bounds", 10, 5, "10.5", 0, 164},
        {"at the minimum", 10, 5, "10", 0, 164},
        {"at the maximum", 10, 5, "11", 0, 164},
        {"under the minimum", 10, 5, "9", 160, 164},
        {"over the maximum", 10, 5, "12", 161, 164},
        {"at the residue minimum", 10, 5, "0.5", 160, 0},
        {"at the residue maximum", 10, 5, "0.55", 160, 0},
        {"over the residue maximum", 10, 5, "0.6", 160, 164},
        {"under the residue minimum", 10, 5, "0.4", 160, 163},
        {"no waste, the minimum exactly", 0, 5, "10", 0, 164},
        {"no waste, just over", 0, 5, "10.01", 161, 164},
        {"no residue, something used", 10, 0, "0.01", 160, 164},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        CCtc ctc = certificadoDeCien(c.merma, c.resid);
        ctc.CalculoMinIns(Decimal(20));
        // Has to follow CalculoMinIns, which would set the sum back to zero.
        ctc.Insumos().SumaCantUtil(1, dec(c.usado));
        // No check reports -1, so finding it afterwards shows that a passing check leaves the
        // number alone.
        qint32 numero = -1;
        EXPECT_EQ(ctc.VerifInsProd(numero), c.insumo == 0);
        EXPECT_EQ(numero, c.insumo == 0 ? -1 : c.insumo);
        numero = -1;
        EXPECT_EQ(ctc.VerifResProd(numero), c.residuo == 0);
        EXPECT_EQ(numero, c.residuo == 0 ? -1 : c.residuo);
    }
}

TEST(CCtcTest, FirstFailingLineDecides)
{
    CCtc ctc = certificadoDeCien();
    ctc.Insumos().Add(2, QStringLiteral("3902.10.00"), QStringLiteral("01"), Decimal(50), 10, 5);
    ctc.Insumos().Add(3, QStringLiteral("3903.10.00"), QStringLiteral("01"), Decimal(50), 10, 5);
    ctc.CalculoMinIns(Decimal(20));
    ctc.Insumos().SumaCantUtil(1, Decimal(10));
    ctc.Insumos().SumaCantUtil(2, Decimal(12)); // over: 161
    // line 3 is unused (159) but comes later
    qint32 numero = 0;
    EXPECT_FALSE(ctc.VerifInsProd(numero));
    EXPECT_EQ(numero, 161);

    // A new computation starts every used quantity again.
    ctc.CalculoMinIns(Decimal(20));
    numero = 0;
    EXPECT_FALSE(ctc.VerifInsProd(numero));
    EXPECT_EQ(numero, 159);
}

TEST(CCtcTest, CertificateWithoutLines)
{
    CCtc ctc;
    CInsumos &primera = ctc.Insumos();
    // The certificate hands out a reference to its one collection, not a copy.
    EXPECT_EQ(&primera, &ctc.Insumos());
    EXPECT_EQ(primera.Count(), 0);
    ctc.CalculoMinIns(Decimal(5)); // no line: not even a zero quantity fails
    qint32 numero = 42;
    EXPECT_TRUE(ctc.VerifInsProd(numero));
    EXPECT_TRUE(ctc.VerifResProd(numero));
    EXPECT_EQ(numero, 42);
}

TEST(CCtcTest, ZeroCertificateQuantityChangesNoLine)
{
    CCtc ctc = certificadoDeCien();
    ctc.Insumos().Add(2, QStringLiteral("3902.10.00"), QStringLiteral("01"), Decimal(50), 10, 5);
    ctc.CalculoMinIns(Decimal(20));
    // This 3 must survive: the division error has to come before any line's used quantity is
    // zeroed.
    ctc.Insumos().SumaCantUtil(2, Decimal(3));
    ctc.Cantidad = Decimal();
    try {
        ctc.CalculoMinIns(Decimal(40));
        FAIL() << "no division error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 11);
    }
    EXPECT_EQ(ctc.Insumos().Item(1)->CantMin(), Decimal(10));
    EXPECT_EQ(ctc.Insumos().Item(2)->CantUtil, Decimal(3));
}

TEST(CCtcTest, CollectionByPositionAndKey)
{
    CInsumos insumos;
    const std::shared_ptr<CInsumo> siete =
        insumos.Add(7, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(1), 0, 0);
    insumos.Add(-2, QStringLiteral("3902.10.00"), QStringLiteral("01"), Decimal(2), 0, 0);
    insumos.Add(3, QStringLiteral("3901.10.00"), QStringLiteral("02"), Decimal(3), 0, 0);

    // An int is a position counted from 1 in order of insertion; a string is the order number
    // written as text.
    EXPECT_EQ(insumos.Item(1).get(), siete.get());
    EXPECT_EQ(insumos.Item(QStringLiteral("7")).get(), siete.get());
    EXPECT_EQ(insumos.Item(QStringLiteral("-2"))->Orden, -2);
    EXPECT_EQ(insumos.Item(3)->Orden, 3); // position 3 is order 3 only by chance
    EXPECT_EQ(insumos.Item(QStringLiteral("3"))->Cantidad, Decimal(3));

    // A line handed out is the line held.
    siete->CantUtil = Decimal(4);
    insumos.SumaCantUtil(7, Decimal(1));
    EXPECT_EQ(insumos.Item(1)->CantUtil, Decimal(5));

    try {
        insumos.Add(3, QStringLiteral("9999.99.99"), QString(), Decimal(), 0, 0);
        FAIL() << "duplicate order number added";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 457);
    }
    EXPECT_EQ(insumos.Count(), 3);

    // With three lines the positions run from 1 to 3. Keys are compared as text, so "07" does not
    // find order 7.
    for (const auto &falta : {std::function<void()>([&] { insumos.Item(0); }),
                              std::function<void()>([&] { insumos.Item(4); }),
                              std::function<void()>([&] { insumos.Item(QStringLiteral("07")); }),
                              std::function<void()>([&] { insumos.Remove(QStringLiteral("8")); }),
                              std::function<void()>([&] { insumos.Remove(9); })}) {
        try {
            falta();
            ADD_FAILURE() << "a missing line was found";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }

    // The int overload removes by position: order 7 goes, and the lines behind it move up one.
    insumos.Remove(1);
    EXPECT_EQ(insumos.Item(1)->Orden, -2);
    insumos.Remove(QStringLiteral("3"));
    EXPECT_EQ(insumos.Count(), 1);
    insumos.Clear();
    EXPECT_EQ(insumos.Count(), 0);
}

TEST(CCtcTest, FindsTheFirstExactMatch)
{
    CInsumos insumos;
    insumos.Add(5, QStringLiteral("3901.10.00"), QStringLiteral("01"), Decimal(1), 0, 0);
    insumos.Add(2, QStringLiteral("3901.10.00"), QStringLiteral("02"), Decimal(2), 0, 0);
    insumos.Add(9, QStringLiteral("3902.20.aa"), QStringLiteral("01"), Decimal(3), 0, 0);

    // Orders 5 and 2 share this position; the one added first wins, not the lower number.
    EXPECT_EQ(insumos.FindPosNcm(QStringLiteral("3901.10.00"))->Orden, 5);
    EXPECT_FALSE(insumos.FindPosNcm(QStringLiteral("3901.10.00 ")));
    EXPECT_FALSE(insumos.FindPosNcm(QStringLiteral("3902.20.AA")));
    EXPECT_EQ(insumos.FindOrden(2)->UnidadMed, u"02");
    EXPECT_FALSE(insumos.FindOrden(4));

    // An unknown order number is ignored without an error, unlike a missing key in Item.
    insumos.SumaCantUtil(4, Decimal(10));
    for (const std::shared_ptr<CInsumo> &insumo : insumos)
        EXPECT_TRUE(insumo->CantUtil.isZero());
}

} // namespace
