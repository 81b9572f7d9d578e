/*
 * Runs MontosArancelPrg on a DDT row the test has just written, or on none, and checks what it
 * leaves in the object: converted FOB, freight and insurance, the FOB rate in CotDivisa and the
 * sum of the items' taxable bases. The fields start at 7, so a 7 afterwards means the method did
 * not write that field. Requests to sd_impco are counted as a difference, because earlier cases
 * have already sent some. Failures arrive as ZelError, whose source names the step.
 */
#include "CAraCall.h"

#include "Globals.h"
#include "MontosFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

const QString IdPrg = QStringLiteral("04001IC04000009M");

// The using-declaration gives MontosArancelPrg public access here so that the tests can call it;
// nothing is overridden.
class CAraCallPrg : public CAraCall
{
public:
    using CAraCall::MontosArancelPrg;
};

// Settlement currency PES; velna-sim quotes DOL at 950 and EUR at 1040 (kind LIQ) and knows no
// XXX. The declaration: FOB 1000, freight 100, insurance 50.
class MontosArancelPrgTest : public MontosFixture
{
protected:
    void declaracion(const char *devFob, const char *devFle, const char *devAss)
    {
        // The loops call this repeatedly with the same key, so the row of the previous case has to
        // go first.
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB, MDDTFLE, MDDTASS, "
                                    "CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTIMPEXP) "
                                    "VALUES (?, ?, 1000, 100, 50, ?, ?, ?, 'I')"),
                     {IdPrg, IdPrg, QString::fromLatin1(devFob), QString::fromLatin1(devFle),
                      QString::fromLatin1(devAss)});
    }

    // An object whose converted amounts hold 7 from an earlier run.
    static void previo(CAraCallPrg &ara)
    {
        ara.Iddt = IdPrg;
        ara.ConvMDDTFOB = Decimal(7);
        ara.ConvMDDTFLE = Decimal(7);
        ara.ConvMDDTASS = Decimal(7);
        ara.CotDivisa = Decimal(7);
    }
};
ZEL_DB_TEST_SUITE(MontosArancelPrgTest);

TEST_P(MontosArancelPrgTest, ConvertsTheDeclarationsAmountsThatHaveACurrency)
{
    const struct
    {
        const char *nombre;
        const char *fob, *fle, *ass;
        // In these rows each amount whose currency is neither empty nor PES costs one request. DOL
        // three times gives 3: no rate is reused here, whereas MontosArancel asks once for the
        // same currencies.
        int cotizaciones;
        const char *convFob, *convFle, *convAss, *cotDivisa;
    } casos[] = {
        {"all in the settlement currency", "PES", "PES", "PES", 0, "1000", "100", "50", "1"},
        {"freight and insurance without currency keep the earlier values", "DOL", "", "", 1,
         "950000", "7", "7", "950"},
        {"each foreign amount quoted, also in the FOB currency", "DOL", "DOL", "DOL", 3, "950000",
         "95000", "47500", "950"},
        {"freight foreign, insurance in the settlement currency", "PES", "EUR", "PES", 1, "1000",
         "104000", "50", "1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        declaracion(c.fob, c.fle, c.ass);
        const int antes = pedidos("sd_impco");
        CAraCallPrg ara;
        previo(ara);
        ASSERT_TRUE(ara.MontosArancelPrg());
        EXPECT_EQ(pedidos("sd_impco") - antes, c.cotizaciones);
        EXPECT_EQ(ara.ConvMDDTFOB.toDecimal(), decimalDe(c.convFob));
        EXPECT_EQ(ara.ConvMDDTFLE.toDecimal(), decimalDe(c.convFle));
        EXPECT_EQ(ara.ConvMDDTASS.toDecimal(), decimalDe(c.convAss));
        EXPECT_EQ(ara.CotDivisa.toDecimal(), decimalDe(c.cotDivisa));
    }
    // The quote asks for the declaration's amount, kind LIQ, at the operation date.
    const SimServer::Grid pedido = ultimoPedido("sd_impco");
    // Stops the test before pedido[0] is read from an empty grid.
    ASSERT_FALSE(pedido.isEmpty());
    // The last case quotes only its EUR freight, so 100.00 is the declaration's unconverted
    // freight.
    EXPECT_EQ(pedido[0].mid(0, 6),
              QStringList({"EUR", "PES", db().OperDate(), "100.00", "LIQ", "I"}));
}

TEST_P(MontosArancelPrgTest, SumsTheItemsTaxableBases)
{
    // PES with two empty currencies needs no quote, which leaves only the sum to test.
    declaracion("PES", "", "");
    for (const auto &[nart, base] :
         {std::pair{"0001", "10.25"}, std::pair{"0002", ""}, std::pair{"0003", "0.5"}})
        db().Execute(
            QStringLiteral("INSERT INTO ART (IDDT, NART, MARTBASIMP) VALUES (?, ?, ?)"),
            {IdPrg, QString::fromLatin1(nart), *base ? Value(decimalDe(base)) : Value::null()});
    CAraCallPrg ara;
    previo(ara);
    ASSERT_TRUE(ara.MontosArancelPrg());
    EXPECT_EQ(ara.MDdtBasImp.toDecimal(), decimalDe("10.75"));

    // The same object still holds 10.75 from the first call, so the zero shows that a sum over
    // nothing but nulls overwrites it, and with a real 0 instead of an empty value.
    db().Execute(QStringLiteral("UPDATE ART SET MARTBASIMP = NULL"));
    ASSERT_TRUE(ara.MontosArancelPrg());
    EXPECT_TRUE(ara.MDdtBasImp.toDecimal().isZero());
    EXPECT_FALSE(ara.MDdtBasImp.isEmpty());
}

TEST_P(MontosArancelPrgTest, FailuresNameTheAmountAndKeepWhatWasDone)
{
    const struct
    {
        const char *nombre;
        const char *fob, *fle, *ass;
        const char *fuente;
        // The FOB as the failure leaves it. In the first case the plain 1000 has already replaced
        // the 7 although its quote is refused.
        const char *convFob;
    } casos[] = {
        {"empty FOB currency is quoted and refused", "", "PES", "PES",
         "CalculoCotizacion[FOB] - CAraCall.MontosArancelPrg", "1000"},
        {"unknown freight currency after a FOB quote", "DOL", "XXX", "PES",
         "CalculoCotizacion[FLETE] - CAraCall.MontosArancelPrg", "950000"},
        {"unknown insurance currency", "PES", "", "XXX",
         "CalculoCotizacion[SEGURO] - CAraCall.MontosArancelPrg", "1000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        declaracion(c.fob, c.fle, c.ass);
        const int antes = pedidos("sd_impco");
        CAraCallPrg ara;
        previo(ara);
        try {
            ara.MontosArancelPrg();
            // Unlike FAIL, this records the failure and lets the loop go on to the next case.
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), ZelError::DomainNumber);
            EXPECT_EQ(e.source(), QString::fromLatin1(c.fuente));
            EXPECT_FALSE(e.description().isEmpty());
        }
        // An empty FOB currency goes out as a request too, while an empty freight or insurance
        // currency is skipped.
        EXPECT_GE(pedidos("sd_impco") - antes, 1);
        EXPECT_EQ(ara.ConvMDDTFOB.toDecimal(), decimalDe(c.convFob));
        // In the second case the FOB already stands at 950000, yet CotDivisa does not hold 950.
        EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(7)) << "the FOB rate is set last";
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << "quote failures show no box";
}

TEST_P(MontosArancelPrgTest, WithoutTheDeclarationRaises)
{
    // No declaration is written in this test, so the lookup by Iddt finds no row.
    CAraCallPrg ara;
    previo(ara);
    try {
        ara.MontosArancelPrg();
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.description(), QString::fromUtf8("No se encuentra la declaración"));
        EXPECT_EQ(e.source(), u"GetRs - CAraCall.MontosArancelPrg");
    }
}

} // namespace
