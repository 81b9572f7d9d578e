/*
 * Checks how BPrgn::CargaConceptosLiq turns the LQA and DIB rows of one declaration into the lines
 * of a CLitMen and fills the motive memory file, along with CargaMotivosGarantia and
 * CalculaPlazoMotivo. SetUp() stores the reference tables and the operation date; a test then
 * inserts its rows with lqa() and dib(), loads them with carga() and compares text: the lines
 * through lineas(), the file through memoria(), the boxes through m_dialogs. The database rows and
 * the memory file outlive a single load, so a test that loads more than once has to mind what the
 * earlier load left.
 */
#include "BPrgnConceptos.h"

#include "BPrgnMotivos.h"
#include "CLitMen.h"
#include "DbTest.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QDate>
#include <QFile>

namespace conceptos {

// lqa(), dib() and carga() share this key, so the rows a test inserts belong to the declaration it
// loads.
const QString Iddt = QStringLiteral("04001IC04000007K");

// The result of parseDot is dereferenced unchecked, so the text must be a valid number with a dot
// as decimal sign.
Decimal dec(const char *texto)
{
    return *Decimal::parseDot(QString::fromLatin1(texto));
}

// "tax type amount balance other-currency due-date motive", codes without their padding.
QStringList lineas(CLitMen &lit)
{
    QStringList out;
    // The settlement keeps its own cursor: PrimerConcepto() must come first, and without
    // AvanzaConcepto() the loop would not end. Calling lineas() therefore moves the cursor of the
    // object it is given.
    for (lit.PrimerConcepto(); !lit.FinLiquidacion(); lit.AvanzaConcepto()) {
        QString tax, tipo, motivo;
        Decimal monto, saldo, boc;
        QDateTime vence;
        lit.GetConceptos(tax, tipo, monto, saldo, boc, vence, motivo);
        out << QStringList({tax.trimmed(), tipo.trimmed(), monto.toDotString(), saldo.toDotString(),
                            boc.toDotString(), vence.toString(QStringLiteral("dd/MM/yyyy")),
                            motivo.trimmed()})
                   .join(u' ');
    }
    return out;
}

// Gives each row as "motive amount". A missing file gets a text of its own, so that a test can
// tell it from a file without rows.
QStringList memoria()
{
    if (!QFile::exists(BPrgn::ArchivoMotivosGarantia()))
        return {QStringLiteral("(sin archivo)")};
    Recordset rs = Recordset::openFile(BPrgn::ArchivoMotivosGarantia());
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(QStringLiteral("CODIGO")).toText() + u' ' +
                   rs.value(QStringLiteral("VALOR")).toDecimal().toDotString();
    return out;
}

// A declaration of subregime IC04 at operation date 15/03/2004 (office 001). Motives: 01, 30
// days; 02, 60 days, following the suspension term; 03 not valid any more. Jurisdictions 901
// (concept 911) and 902 (concept 912), valid now, and 903 (913) ended in 2003.
class ConceptosLiqTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be looked for here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Due dates count from this day: 30 days give 14/04/2004, 45 give 29/04/2004 and 60 give
        // 14/05/2004.
        db().setOperDate(QStringLiteral("15/03/2004"));
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, "
                                    "'S'), ('TABON', 2, 'N')"));
        // With CSTASUSPEN at 'N' motive 02 keeps its own 60 days even though it is marked 'S'
        // below; a test that wants the suspension term has to change this row.
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASUSPEN) VALUES "
                                    "('IC04', ?, ?, 'N')"),
                     {Value(QDate(2000, 1, 1)), Value(QDate(3999, 1, 1))});
        // Motive 03 ends on 01/01/2003, before the operation date, so its 30 days must not be
        // applied.
        for (const auto &[cmga, desde, hasta, dias, sus] :
             {std::tuple{"01", 2000, 3999, 30, "N"}, std::tuple{"02", 2000, 3999, 60, "S"},
              std::tuple{"03", 2000, 2003, 30, "N"}})
            db().Execute(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, QMGADIA, "
                                        "CMGAINDSUS) VALUES (?, ?, ?, ?, ?)"),
                         {cmga, Value(QDate(desde, 1, 1)), Value(QDate(hasta, 1, 1)), dias, sus});
        // 904 (concept 914) is valid too and serves the case with three jurisdictions; 903 is the
        // one that has ended.
        for (const auto &[cjrd, tax, hasta] :
             {std::tuple{"901", "911", 3999}, std::tuple{"902", "912", 3999},
              std::tuple{"903", "913", 2003}, std::tuple{"904", "914", 3999}})
            db().Execute(QStringLiteral("INSERT INTO JRD (CJRD, DJRDEFF, DJRDFIN, CJRDTAX) VALUES "
                                        "(?, ?, ?, ?)"),
                         {cjrd, Value(QDate(2000, 1, 1)), Value(QDate(hasta, 1, 1)), tax});
    }

    // Adds one budget row of an item. The texts are stored as given, so a test can pass "01 " with
    // its blank to see how codes are compared; `boc` is the amount in the other currency.
    void lqa(const char *nart, const char *tax, const char *tipo, const char *motivo,
             const char *monto, const char *boc = "0")
    {
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, CLQAMOTGAR, "
                                    "MLQA, MLQABOC) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {Iddt, nart, tax, tipo, motivo, Value(dec(monto)), Value(dec(boc))});
    }
    void dib(const char *jurisdiccion, const char *coeficiente)
    {
        db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC) VALUES (?, ?, "
                                    "?)"),
                     {Iddt, jurisdiccion, Value(dec(coeficiente))});
    }

    // "G" is the type of the lines to guarantee, the ones that get a due date and enter the
    // memory. `regSus` is the declaration's suspension term in days, and it may be Null.
    bool carga(CLitMen &lit, const Value &regSus = Value(45))
    {
        return BPrgn::CargaConceptosLiq(Iddt, lit, QStringLiteral("G"), regSus);
    }

    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }
};
ZEL_DB_TEST_SUITE(ConceptosLiqTest);

// Rows with the same concept, type and motive become one line: 10 + 20 + 30 = 60 with 1 + 2 + 3 =
// 6 in the other currency, and 100 + 50.25 = 150.25 for "01" and "01 " together. The row of item
// 0000 still comes out last, so lines do not follow the item number.
TEST_P(ConceptosLiqTest, EqualConceptsAreSummedAndLinesToGuaranteeGetDueDatesAndMemory)
{
    lqa("0001", "010", "P", "NULO", "10", "1");
    lqa("0002", "010", "P", "NULO", "20", "2");
    lqa("0003", "010", "P", "NULO", "30", "3");
    lqa("0001", "031", "G", "01", "100");
    lqa("0002", "031", "G", "01 ", "50.25");
    lqa("0003", "031", "G", "02", "7");
    lqa("0000", "031", "G", "03", "1");
    CLitMen lit;

    ASSERT_TRUE(carga(lit));

    // A line to pay has no term and carries the zero date, which prints as 30/12/1899.
    EXPECT_EQ(lineas(lit),
              QStringList({"010 P 60 60 6 30/12/1899 NULO", "031 G 150.25 150.25 0 14/04/2004 01",
                           "031 G 7 7 0 14/05/2004 02", "031 G 1 1 0 15/03/2004 03"}))
        << "30 and 60 calendar days after the operation date; a motive no longer valid is due at "
           "once";
    EXPECT_EQ(memoria(), QStringList({"01 150.25", "02 7", "03 1"}))
        << "one row per motive, the blanks around it not counted";
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// The term is replaced only when both the subregime and the motive are marked 'S'. Motive 01 is
// marked 'N' and keeps its 30 days, while 02 goes from 60 days to the 45 that carga() passes by
// default.
TEST_P(ConceptosLiqTest, ASuspensiveSubregimeTakesTheDeclarationsTermForItsMotives)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTASUSPEN = 'S'"));
    lqa("0001", "031", "G", "01", "1");
    lqa("0001", "032", "G", "02", "1");
    CLitMen lit;
    ASSERT_TRUE(carga(lit));
    EXPECT_EQ(lineas(lit), QStringList({"031 G 1 1 0 14/04/2004 01", "032 G 1 1 0 29/04/2004 02"}))
        << "45 days for the motive that follows the suspension term";

    // The second load goes into a fresh object, so its last line cannot be one left by the first.
    CLitMen sinPlazo;
    ASSERT_TRUE(carga(sinPlazo, Value::null()));
    EXPECT_EQ(lineas(sinPlazo).last(), u"032 G 1 1 0 15/03/2004 02") << "a Null term is 0 days";
}

// Each jurisdiction takes its coefficient's share, unrounded; what the coefficients leave out
// goes to none, and a group that owes nothing or less gives lines of 0.
TEST_P(ConceptosLiqTest, GrossIncomeIsSpreadByTheJurisdictionsCoefficients)
{
    const struct
    {
        const char *nombre;
        QList<std::pair<const char *, const char *>> coeficientes;
        const char *monto;
        QStringList lineas;
    } casos[] = {
        {"60 and 40 per cent",
         {{"901", "0.6"}, {"902", "0.4"}},
         "1000.00",
         {"911 P 600 600 60 30/12/1899 NULO", "912 P 400 400 40 30/12/1899 NULO"}},
        {"three thirds leave the remainder out",
         {{"901", "0.333"}, {"902", "0.333"}, {"904", "0.333"}},
         "1000.00",
         {"911 P 333 333 33.3 30/12/1899 NULO", "912 P 333 333 33.3 30/12/1899 NULO",
          "914 P 333 333 33.3 30/12/1899 NULO"}},
        {"a zero amount",
         {{"901", "0.5"}, {"902", "0.5"}},
         "0",
         {"911 P 0 0 0 30/12/1899 NULO", "912 P 0 0 0 30/12/1899 NULO"}},
        {"a negative amount",
         {{"901", "0.5"}, {"902", "0.5"}},
         "-100",
         {"911 P 0 0 0 30/12/1899 NULO", "912 P 0 0 0 30/12/1899 NULO"}},
        {"coefficients above one, as they stand",
         {{"901", "1.2"}, {"902", "0.1"}},
         "100",
         {"911 P 120 120 12 30/12/1899 NULO", "912 P 10 10 1 30/12/1899 NULO"}},
        {"a jurisdiction no longer valid takes no part",
         {{"901", "0.5"}, {"903", "0.5"}},
         "10",
         {"911 P 5 5 0.5 30/12/1899 NULO"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database and one declaration, so rows left by the case before would
        // be added to this one.
        db().Execute(QStringLiteral("DELETE FROM DIB"));
        db().Execute(QStringLiteral("DELETE FROM LQA"));
        for (const auto &[jurisdiccion, coeficiente] : c.coeficientes)
            dib(jurisdiccion, coeficiente);
        const Decimal monto = dec(c.monto);
        // The other currency's amount is a tenth of the main one, which shows that both are spread
        // alike. The temporary byte array lives until the call ends, so the pointer passed stays
        // valid.
        lqa("0001", "900", "P", "NULO", c.monto,
            (monto * dec("0.1")).toDotString().toLatin1().constData());
        CLitMen lit;
        EXPECT_TRUE(carga(lit));
        EXPECT_EQ(lineas(lit), c.lineas);
    }
    // The boxes are not cleared between cases, so this one check covers them all.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Concepts 010 and 950 lie on either side of 900, so finding both shows that the load goes on
// after the failure, although it returns false.
TEST_P(ConceptosLiqTest, GrossIncomeThatCannotBeSpreadFailsTheBudgetButLoadsTheRest)
{
    const struct
    {
        const char *nombre;
        QList<std::pair<const char *, const char *>> coeficientes;
        const char *monto;
        const char *mensaje; // the start of the box's text
    } casos[] = {
        {"no jurisdiction",
         {},
         "100",
         "Si utiliza el concepto 900 debe tener al menos una jurisdicción con Ingresos Brutos"},
        {"only one no longer valid",
         {{"903", "1"}},
         "100",
         "Si utiliza el concepto 900 debe tener al menos una jurisdicción con Ingresos Brutos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(QStringLiteral("DELETE FROM DIB"));
        db().Execute(QStringLiteral("DELETE FROM LQA"));
        // The number of boxes is checked for each case, so those of the case before have to go.
        m_dialogs->clear();
        for (const auto &[jurisdiccion, coeficiente] : c.coeficientes)
            dib(jurisdiccion, coeficiente);
        lqa("0001", "010", "P", "NULO", "5");
        lqa("0001", "900", "P", "NULO", c.monto);
        lqa("0001", "950", "P", "NULO", "6");
        CLitMen lit;
        EXPECT_FALSE(carga(lit));
        EXPECT_EQ(lineas(lit),
                  QStringList({"010 P 5 5 0 30/12/1899 NULO", "950 P 6 6 0 30/12/1899 NULO"}));
        // Stops the test when there is no box, since the checks below read the first one.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(textos()[0].startsWith(QString::fromUtf8(c.mensaje)))
            << textos()[0].toStdString();
        EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR");
    }
}

TEST_P(ConceptosLiqTest, AnEmptySettlementLeavesNoMemoryEvenFromAnEarlierRun)
{
    // Leaves a row as an earlier budget would; the load must remove it even though the declaration
    // has no rows of its own.
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("99"), dec("1"));
    CLitMen lit;
    ASSERT_TRUE(carga(lit));
    // A load that finds nothing still counts as a settlement, only one without lines.
    EXPECT_TRUE(lit.HayLiquidacion());
    EXPECT_EQ(memoria(), QStringList({"(sin archivo)"}));

    lqa("0001", "031", "G", "01", "5");
    // The same motive is used on purpose: if the old file survived, the result would be 1005 and
    // not 5.
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("01"), dec("1000"));
    CLitMen otra;
    ASSERT_TRUE(carga(otra));
    EXPECT_EQ(memoria(), QStringList({"01 5"})) << "nothing of the earlier budget is added";
}

// Here the lines are already in the CLitMen and no LQA row is read. Only type "G" counts, so the
// 10 of concept 010 stays out and 1.005 + 2 gives 3.005, which would read 3.01 if it were rounded.
TEST_P(ConceptosLiqTest, APendingSettlementFillsTheMemoryFromItsLinesToGuarantee)
{
    BPrgn::AcumulaMotivoGarantia(QStringLiteral("99"), dec("1"));
    CLitMen lit;
    lit.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("10"), dec("10"), dec("0"),
                Value::dateZero(), QStringLiteral("NULO"));
    lit.AddConc(QStringLiteral("031"), QStringLiteral("G"), dec("1.005"), dec("1.005"), dec("0"),
                Value::dateZero(), QStringLiteral("01"));
    lit.AddConc(QStringLiteral("032"), QStringLiteral("G"), dec("2"), dec("2"), dec("0"),
                Value::dateZero(), QStringLiteral("01"));
    BPrgn::CargaMotivosGarantia(lit, QStringLiteral("G"));
    EXPECT_EQ(memoria(), QStringList({"01 3.005"})) << "no rounding for a pending settlement";

    // With no line to guarantee the file itself goes, including the row the first half of the test
    // wrote.
    CLitMen pagar;
    pagar.AddConc(QStringLiteral("010"), QStringLiteral("P"), dec("10"), dec("10"), dec("0"),
                  Value::dateZero(), QStringLiteral("NULO"));
    BPrgn::CargaMotivosGarantia(pagar, QStringLiteral("G"));
    EXPECT_EQ(memoria(), QStringList({"(sin archivo)"}));
}

// An unknown motive has a term of 0 days and gives back the date it was handed. A term of 40000
// days raises, although the day it leads to, in 2113, is an ordinary date.
TEST_P(ConceptosLiqTest, MotiveTermsAndTheirOverflow)
{
    EXPECT_EQ(BPrgn::CalculaPlazoMotivo(QStringLiteral("01"), QStringLiteral("15/03/2004")),
              u"14/04/2004");
    EXPECT_EQ(BPrgn::CalculaPlazoMotivo(QStringLiteral("ZZ"), QStringLiteral("15/03/2004")),
              u"15/03/2004");
    db().Execute(QStringLiteral("UPDATE MGA SET QMGADIA = 40000 WHERE CMGA = '01'"));
    EXPECT_THROW(BPrgn::CalculaPlazoMotivo(QStringLiteral("01"), QStringLiteral("15/03/2004")),
                 ZelError);
}

} // namespace conceptos
