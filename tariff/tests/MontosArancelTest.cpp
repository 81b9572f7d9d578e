/*
 * Runs MontosArancel and CalcMomentoImponible of CAraCall against rows that each test writes. For
 * the amounts, a test stores a declaration in DDT, fills an item, calls MontosArancel and checks
 * the rates taken, the converted amounts, the taxable base and the available amount. For the
 * taxable moment it stores rules in STR and checks the date left in Dartimponi. Besides the rows,
 * results depend on the globals gImpExp and gIstaActual, which have to be set before the call.
 */
#include "CAraCall.h"

#include "Globals.h"
#include "MontosFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

const QString IdMontos = QStringLiteral("04001IC04000001A");

// Settlement currency PES; velna-sim quotes DOL at 950, EUR at 1040 (kind LIQ) and answers ZZZ
// with a quote of 0. The item: FOB 100, freight 10, insurance 5, adjustments 4 and 1; the
// declaration: FOB 1000, freight 100, insurance 50.
class MontosArancelTest : public MontosFixture
{
protected:
    // The currencies are Value and not text so that a test can also store null. The indicator and
    // the insurance amount have defaults because only the null test changes them.
    void declaracion(const Value &devFob, const Value &devFle, const Value &devAss,
                     const Value &impExp = QStringLiteral("I"),
                     const Value &montoAss = Value(Decimal(50)))
    {
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB, MDDTFLE, MDDTASS, "
                                    "CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTIMPEXP) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {IdMontos, IdMontos, Value(Decimal(1000)), Value(Decimal(100)), montoAss,
                      devFob, devFle, devAss, impExp});
    }

    // With every rate at 1 these amounts give an import base of 100 + 10 + 5 + 4 - 1 = 118, the
    // figure that recurs in the tables below.
    static void item(CAraCall &ara)
    {
        ara.Iddt = IdMontos;
        ara.MARTFOB = Decimal(100);
        ara.MARTFLE = Decimal(10);
        ara.MARTASS = Decimal(5);
        ara.MARTAJUINC = Decimal(4);
        ara.MArtAjuDed = Decimal(1);
    }

    // An empty Value becomes an empty string, so "" in a table asserts that the field was left
    // unset, which is different from "0".
    static QString texto(const Value &v)
    {
        return v.isEmpty() ? QString() : v.toDecimal().toDotString();
    }
};
ZEL_DB_TEST_SUITE(MontosArancelTest);

// Which currencies are quoted, and which rate each amount takes.
TEST_P(MontosArancelTest, QuotesEachCurrencyOnceAndReusesTheRateOfTheOneJustBefore)
{
    // Freight without a currency takes the FOB rate, and insurance without one takes the freight
    // rate. A currency equal to the one just before reuses its rate without a request, but the
    // comparison goes back only one step: DOL, EUR, DOL costs 3 requests because the insurance is
    // compared with the EUR freight and not with the FOB.
    const struct
    {
        const char *nombre;
        const char *fob, *fle, *ass; // currencies
        int cotizaciones;
        const char *tasaFob, *tasaFle, *tasaAss;
        // A declaration amount is converted only along with its own quote, for example freight 100
        // x 1040 = 104000. A reused rate leaves the field empty.
        const char *convDdtFob, *convDdtFle, *convDdtAss; // "" when not quoted
        // Adjustments go at the FOB rate. For DOL, EUR, EUR: (100 + 4 - 1) x 950 = 97850, plus (10
        // + 5) x 1040 = 15600, gives 113450.
        const char *basImp;
        const char *basDiv; // nullptr: the base over the FOB rate, not a whole number
    } casos[] = {
        {"all in the settlement currency", "PES", "PES", "PES", 0, "1", "1", "1", "", "", "", "118",
         "118"},
        {"foreign FOB, freight and insurance without currency", "DOL", "", "", 1, "950", "950",
         "950", "950000", "", "", "112100", "118"},
        {"freight foreign, insurance without currency", "PES", "EUR", "", 1, "1", "1040", "1040",
         "", "104000", "", "15703", "15703"},
        {"freight in the FOB currency", "DOL", "DOL", "DOL", 1, "950", "950", "950", "950000", "",
         "", "112100", "118"},
        {"insurance in the freight currency", "DOL", "EUR", "EUR", 2, "950", "1040", "1040",
         "950000", "104000", "", "113450", nullptr},
        {"insurance in the FOB currency after another freight", "DOL", "EUR", "DOL", 3, "950",
         "1040", "950", "950000", "104000", "47500", "113000", nullptr},
        {"freight in the settlement currency, insurance without currency", "DOL", "PES", "", 1,
         "950", "1", "1", "950000", "", "", "97865", nullptr},
        {"freight without currency, insurance foreign", "DOL", "", "EUR", 2, "950", "950", "1040",
         "950000", "", "52000", "112550", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        declaracion(QString::fromLatin1(c.fob), QString::fromLatin1(c.fle),
                    QString::fromLatin1(c.ass));
        const int antes = pedidos("sd_impco");
        CAraCall ara;
        item(ara);
        ASSERT_TRUE(ara.MontosArancel());
        EXPECT_EQ(pedidos("sd_impco") - antes, c.cotizaciones);
        const Decimal fob = decimalDe(c.tasaFob), fle = decimalDe(c.tasaFle),
                      ass = decimalDe(c.tasaAss);
        EXPECT_EQ(ara.ConvMARTFOB.toDecimal(), Decimal(100) * fob);
        EXPECT_EQ(ara.ConvMARTAJUINC.toDecimal(), Decimal(4) * fob);
        EXPECT_EQ(ara.ConvMARTJUDED.toDecimal(), Decimal(1) * fob);
        EXPECT_EQ(ara.ConvMARTFLE.toDecimal(), Decimal(10) * fle);
        EXPECT_EQ(ara.ConvMARTASS.toDecimal(), Decimal(5) * ass);
        EXPECT_EQ(texto(ara.ConvMDDTFOB), QString::fromLatin1(c.convDdtFob));
        EXPECT_EQ(texto(ara.ConvMDDTFLE), QString::fromLatin1(c.convDdtFle));
        EXPECT_EQ(texto(ara.ConvMDDTASS), QString::fromLatin1(c.convDdtAss));
        // The FOB rate is the one kept, even when freight or insurance was quoted after it.
        EXPECT_EQ(ara.CotDivisa.toDecimal(), fob);
        EXPECT_EQ(texto(ara.MArtBasImp), QString::fromLatin1(c.basImp));
        if (c.basDiv) {
            EXPECT_EQ(texto(ara.MArtBasDiv), QString::fromLatin1(c.basDiv));
        } else {
            // 113450 / 950 has no finite decimal form, so the expected value is worked out with
            // the same Decimal type instead of being written in the table.
            EXPECT_EQ(ara.MArtBasDiv.toDecimal(), decimalDe(c.basImp) / fob);
        }
    }
    // What a quote asks (the last case's insurance): into the settlement currency, at the
    // operation date, for liquidation, with the declaration's own import/export indicator.
    EXPECT_EQ(ultimoPedido("sd_impco").value(0),
              (QStringList{"EUR", "PES", "30/12/3000", "50.00", "LIQ", "I", "P", "001"}));
}

TEST_P(MontosArancelTest, TheTaxableBaseOfAnImportAndOfAnExport)
{
    // The export rows agree with (100 + 4 - 1 - 3) x coefficient, which is 100 at 1 and 50 at 0.5.
    // Freight and insurance do not enter, and the inputs come off before the coefficient applies.
    const struct
    {
        const char *nombre;
        const char *impExp; // the open declaration's indicator
        const char *coeficiente;
        const char *basImp;
        // An export with coefficient 0 gets the 1 written back into the item; an import leaves the
        // 0 alone.
        const char *coeficienteDespues;
    } casos[] = {
        {"import: FOB + freight + insurance + adjustments", "I", "0", "118", "0"},
        {"export with coefficient 0: counts as 1, inputs taken off", "E", "0", "100", "1"},
        {"export with coefficient 0.5", "E", "0.5", "50", "0.5"},
        {"an indicator PTR does not know counts as export", "X", "0", "100", "1"},
    };
    // Written once, with indicator I, and not changed by the loop. The export results therefore
    // follow gImpExp and not the indicator in the row.
    declaracion(QStringLiteral("PES"), QStringLiteral("PES"), QStringLiteral("PES"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        CAraCall ara;
        item(ara);
        ara.Martinstmp = Decimal(3);
        // The coefficient and the inputs are filled in for the import too, where the base of 118
        // shows that they are ignored.
        ara.Martcoefic = decimalDe(c.coeficiente);
        ASSERT_TRUE(ara.MontosArancel());
        EXPECT_EQ(ara.MArtBasImp.toDecimal(), decimalDe(c.basImp));
        EXPECT_EQ(ara.Martcoefic.toDecimal(), decimalDe(c.coeficienteDespues));
        EXPECT_EQ(ara.MArtBasDiv.toDecimal(), decimalDe(c.basImp));
    }
}

TEST_P(MontosArancelTest, TheAvailableAmountOnlyOnASuspensiveSubregime)
{
    // With freight and insurance lacking a currency, all three amounts take the FOB rate of 950.
    declaracion(QStringLiteral("DOL"), QString(), QString());
    // SU in either of the two fields is enough. The adjustments of 4 and 1 stay out of the
    // available amount, unlike in the taxable base.
    const struct
    {
        const char *sustrs, *suspen;
        const char *disponible;
    } casos[] = {{"NS", "NS", "0"}, {"SU", "NS", "109250"}, {"NS", "SU", "109250"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.sustrs) + "/" + c.suspen);
        subregimen(c.sustrs, c.suspen);
        CAraCall ara;
        item(ara);
        // The 7 makes the NS/NS case meaningful: its 0 has to be written by the call and cannot be
        // a value that was there before.
        ara.MArtMonDsp = Decimal(7);
        ASSERT_TRUE(ara.MontosArancel());
        // (100 + 10 + 5) x 950
        EXPECT_EQ(ara.MArtMonDsp.toDecimal(), decimalDe(c.disponible));
    }
}

// Nulls in the declaration row read as "" and 0: the quotes go out without an indicator and
// with a zero insurance amount.
TEST_P(MontosArancelTest, NullIndicatorAndAmountsOfTheDeclarationReadAsEmptyAndZero)
{
    // The insurance currency differs from the freight currency, so it gets its own quote, and that
    // quote is the last request, the one read below.
    declaracion(QStringLiteral("DOL"), QStringLiteral("EUR"), QStringLiteral("DOL"), Value::null(),
                Value::null());
    CAraCall ara;
    item(ara);
    ASSERT_TRUE(ara.MontosArancel());
    EXPECT_EQ(ultimoPedido("sd_impco").value(0),
              (QStringList{"DOL", "PES", "30/12/3000", "0.00", "LIQ", "", "P", "001"}));
    EXPECT_EQ(ara.ConvMDDTASS.toDecimal(), Decimal(0));
    // The rate still comes from the quote although the quoted amount was zero, so the item's own
    // insurance converts as usual.
    EXPECT_EQ(ara.ConvMARTASS.toDecimal(), Decimal(5 * 950));
}

TEST_P(MontosArancelTest, EveryFailureNamesItsStepAndKeepsWhatWasSetBefore)
{
    // The cases follow the order of the steps: FOB, freight, insurance, available amount. Each one
    // lets the earlier steps succeed, so the source must name exactly the step that broke.
    const struct
    {
        const char *nombre;
        const char *fob, *fle, *ass;
        const char *ista;
        const char *fuente;
        const char *descripcion;
        bool fobConvertido; // the step before the failure had set the FOB
    } casos[] = {
        {"FOB quote of 0", "ZZZ", "", "", "IC04", "CalculoCotizacion[FOB]",
         "El sistema central no devolvió una cotización válida de ZZZ a PES al 30/12/3000 "
         "(cotización \"0\", importe \"0.00\"). [FOB]",
         false},
        {"freight without a quote", "DOL", "XXX", "", "IC04", "CalculoCotizacion[FLETE]",
         "No hay cotización de XXX a PES al 30/12/3000 [FLETE]", true},
        {"insurance quote of 0", "PES", "PES", "ZZZ", "IC04", "CalculoCotizacion[SEGURO]",
         "El sistema central no devolvió una cotización válida de ZZZ a PES al 30/12/3000 "
         "(cotización \"0\", importe \"0.00\"). [SEGURO]",
         true},
        {"subregime not valid", "PES", "", "", "XX99", "CalculaMartmondsp",
         "Error al calcular el monto disponible.", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The number of messages is checked for each case, so those of the previous one must not
        // remain.
        m_dialogs->clear();
        declaracion(QString::fromLatin1(c.fob), QString::fromLatin1(c.fle),
                    QString::fromLatin1(c.ass));
        // XX99 makes the last step fail. That case uses PES and empty currencies, so no quote can
        // fail before it.
        Constantes::gIstaActual = QString::fromLatin1(c.ista);
        CAraCall ara;
        item(ara);
        // No rate in the table is 9, so finding 9 afterwards proves that the call did not touch
        // the field.
        ara.CotDivisa = Decimal(9);
        try {
            ara.MontosArancel();
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), ZelError::DomainNumber);
            EXPECT_EQ(e.source(),
                      QString::fromLatin1(c.fuente) + QStringLiteral(" - CAraCall.MontosArancel"));
            EXPECT_EQ(e.description(), QString::fromUtf8(c.descripcion));
        }
        // The object is new in each case, so ConvMARTFOB stays empty unless the FOB step got
        // through; a quote of 0 must not leave a converted 0 there.
        EXPECT_EQ(ara.ConvMARTFOB.isEmpty(), !c.fobConvertido);
        EXPECT_EQ(ara.CotDivisa.toDecimal(), Decimal(9)) << "set only on success";
        // Only the subregime's failure shows a message (491); a quote's is in the error.
        EXPECT_EQ(m_dialogs->messages().size(), QString::fromLatin1(c.ista) == u"XX99" ? 1 : 0);
    }
    // The loop ends with XX99 in the global; the check below should fail for its missing row and
    // not for the subregime.
    Constantes::gIstaActual = QStringLiteral("IC04");

    CAraCall sinFila;
    sinFila.Iddt = QStringLiteral("04001IC04999999A");
    try {
        sinFila.MontosArancel();
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.source(), u"GetRs - CAraCall.MontosArancel");
        EXPECT_EQ(e.description(), u"No se encuentra la declaración");
    }
}

// The taxable-moment rules; the date before the call is "01/01/2000".
TEST_P(MontosArancelTest, TheTaxableMomentFollowsTheRuleOfTheSubregimeAndItemType)
{
    // Gives options 1 to 5 the codes A to E, for example 'A' + 4 - 1 = D for option 4. The rules
    // in STR hold the code, so Z matches no option. The temporary QByteArray lives until the call
    // ends, which keeps the pointer valid.
    for (int opcion = 1; opcion <= 5; ++opcion)
        ptr("MMTIMP", opcion, QByteArray(1, char('A' + opcion - 1)).constData());
    // An empty expected date means that a rule applied and cleared the field; "01/01/2000" means
    // that no rule applied. Only option 4 falls back to the operation date when its own date is
    // missing, while option 5 gives none.
    const struct
    {
        const char *nombre;
        const char *tipo; // item type
        Value regla;      // CSTRFECIMP of the N row
        const char *llegada, *djv;
        const char *fecha;
    } casos[] = {
        {"option 1: none", "N", QStringLiteral("A"), "05/03/2004", "01/03/2004", ""},
        {"option 2: the operation date", "N", QStringLiteral("B"), "", "", "30/12/3000"},
        {"option 3: none", "N", QStringLiteral("C"), "05/03/2004", "", ""},
        {"option 4: the arrival", "N", QStringLiteral("D"), "05/03/2004", "", "05/03/2004"},
        {"option 4 without arrival: the operation date", "N", QStringLiteral("D"), "", "",
         "30/12/3000"},
        {"option 5: the sworn declaration", "N", QStringLiteral("E"), "", "01/03/2004",
         "01/03/2004"},
        {"option 5 without sworn declaration: none", "N", QStringLiteral("E"), "05/03/2004", "",
         ""},
        {"a code of no option: unchanged", "N", QStringLiteral("Z"), "", "", "01/01/2000"},
        {"no rule: unchanged", "N", Value::null(), "", "", "01/01/2000"},
        {"no row for the item type: unchanged", "R", QStringLiteral("B"), "", "", "01/01/2000"},
        {"the type's row has expired: unchanged", "G", QStringLiteral("B"), "", "", "01/01/2000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(QStringLiteral("DELETE FROM STR"));
        // The validity up to 3999 covers the operation date of 30/12/3000.
        db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, "
                                    "CSTRFECIMP) VALUES ('IC04', 'N', ?, ?, ?)"),
                     {Value(QDate(1995, 1, 1)), Value(QDate(3999, 1, 1)), c.regla});
        // This row ended in 2020, before the operation date. It carries B, so using it by mistake
        // would show as 30/12/3000 instead of the unchanged date.
        db().Execute(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, "
                                    "CSTRFECIMP) VALUES ('IC04', 'G', ?, ?, 'B')"),
                     {Value(QDate(1995, 1, 1)), Value(QDate(2020, 1, 1))});
        CAraCall ara;
        ara.Carttyp = QString::fromLatin1(c.tipo);
        ara.Dddtarvtrn = QString::fromLatin1(c.llegada);
        ara.Dddtdjv = QString::fromLatin1(c.djv);
        ara.Dartimponi = QStringLiteral("01/01/2000");
        ara.CalcMomentoImponible();
        EXPECT_EQ(ara.Dartimponi, QString::fromLatin1(c.fecha));
    }

    // Without the table the query itself fails. This comes last because every case above needs
    // STR.
    db().Execute(QStringLiteral("DROP TABLE STR"));
    CAraCall ara;
    try {
        ara.CalcMomentoImponible();
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        // Only the end of the source is compared, so the test does not depend on which inner step
        // reports the database error.
        EXPECT_TRUE(e.source().endsWith(u" - CAraCall.CalcMomentoImponible"))
            << e.source().toStdString();
    }
}

} // namespace
