// The settlement grid of sheet 1: general lines, the first item's lines and its totals.
#include "CImpCaratula.h"
#include "ImpItemFixture.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Checks the settlement grid and the item's totals that CImpCaratula prints on sheet 1. A row of
// the grid starts at position 71 + 6 * row, counted from 0: rate, type and amount of the item's
// line, then concept, type and amount of the general line. The helpers store general lines, item
// lines, benefits and drawbacks; carga prints them and grilla returns the grid's fields in the
// order appended. General lines come first and are indexed by concept in m_colLiq, and the item's
// lines then take their rows from that index. Without a general budget the item's lines fill the
// rows in their own order.
class CImpCaratulaLiquidacionTest : public ImpItemFixture
{
protected:
    // An empty motivo prints nothing after the concept, while 03 prints as "(03)".
    void general(const char *concepto, const char *tipo, const char *monto,
                 const Value &motivo = QStringLiteral(""))
    {
        fila("LIT", {{"ILIQ", Id}, {"CLITTAX", QString::fromLatin1(concepto)},
                     {"CLITTYP", QString::fromLatin1(tipo)}, {"MLIT", dec(monto)},
                     {"CLITMOT", motivo}});
    }
    // tasa prints in the first column of the row and monto in the third; the default motivo "NULO"
    // means that there is none to print.
    void delItem(const char *concepto, const char *tipo, const char *monto, const char *tasa,
                 const char *motivo = "NULO")
    {
        fila("LQA", {{"ILIQ", Id}, {"NART", Nart}, {"CLQATAX", QString::fromLatin1(concepto)},
                     {"CLQATYP", QString::fromLatin1(tipo)}, {"MLQA", dec(monto)},
                     {"QLQACOEFIC", dec(tasa)}, {"CLQAMOTGAR", QString::fromLatin1(motivo)}});
    }
    // nart "0000" stores a benefit of the whole declaration and "0007" one of the item. The
    // coefficient is fixed at 1 and prints as the rate 1,00.
    void beneficio(const char *nart, const char *concepto, const char *monto)
    {
        fila("BNF", {{"IBNF", Id}, {"NART", QString::fromLatin1(nart)},
                     {"CBNFTAX", QString::fromLatin1(concepto)}, {"MBNF", dec(monto)},
                     {"MBNFCOEFIC", dec("1")}});
    }
    // linea lets one item have several rows of the same concept, which the print adds up into one
    // line.
    void drawback(const char *nart, const char *concepto, const char *monto, int linea = 1)
    {
        fila("DBK", {{"IDBK", Id}, {"NDBKARTE", QString::fromLatin1(nart)},
                     {"IDBKAPU", QStringLiteral("A1")}, {"NDBKARTI", linea}, {"NDBKSBTI", 1},
                     {"CDBKTAX", QString::fromLatin1(concepto)}, {"MDBKTAX", dec(monto)}});
    }
    // The grid's fields in the order appended, from the first general line on.
    QStringList grilla() const
    {
        QStringList out;
        // 145 lies inside the range of the grid but holds the self-liquidation mark, so it is left
        // out.
        for (const auto &[p, valor] : m_campos)
            if (p >= 71 && p <= 148 && p != 145)
                out << QString::number(p) + u'=' + valor;
        return out;
    }
};
ZEL_DB_TEST_SUITE(CImpCaratulaLiquidacionTest);

TEST_P(CImpCaratulaLiquidacionTest, ItemLinesStandOnTheRowOfTheirGeneralLine)
{
    // Concept 071 belongs to a jurisdiction, so its general line of 7 must not print as 071 but
    // under concept 900, on the row after 020.
    fila("JRD", {{"CJRD", QStringLiteral("901")}, {"DJRDEFF", Value(QDate(2000, 1, 1))},
                 {"DJRDFIN", Value(QDate(3000, 1, 1))}, {"CJRDTAX", QStringLiteral("071")}});
    // A jurisdiction without a concept hides no line.
    fila("JRD", {{"CJRD", QStringLiteral("902")}, {"DJRDEFF", Value(QDate(2000, 1, 1))},
                 {"DJRDFIN", Value(QDate(3000, 1, 1))}});
    general("010", "P", "300");
    general("011", "G", "50", QStringLiteral("03"));
    general("020", "P", "10", QStringLiteral("NULO"));
    general("071", "P", "7", QStringLiteral("NULO"));
    beneficio("0000", "050", "-5");
    drawback("0000", "630", "4");
    // Drawback of concept 640 gets no line, neither this general one nor the item's below; 630
    // does.
    drawback("0000", "640", "99");
    delItem("011", "G", "25", "0.5", "03");
    delItem("010", "P", "200", "5");
    // No general line has concept 099, so this line finds no row. Its amount still counts in the
    // total at 131: 200 + 1 = 201,00.
    delItem("099", "P", "1", "1");
    beneficio("0007", "050", "-2.5");
    drawback("0007", "630", "1.25");
    // The two rows of 630 print as one amount at 103: 1.25 + 0.75 = 2,00. A drawback line has no
    // rate, so 101 is missing from the list.
    drawback("0007", "630", "0.75", 2);
    drawback("0007", "640", "3");
    carga();
    EXPECT_TRUE(m_presupGral);
    // The benefit 050 shows how the rows match: it is the fifth general line, so row 4, with its
    // concept at 74 + 6 * 4 = 98 and the item's rate at 71 + 6 * 4 = 95. An index entry joins the
    // concept to the position of its general line, as 020 to 86.
    EXPECT_EQ(grilla(),
              (QStringList{// general: the declaration's lines, concept 900, benefit, drawback
                           "74=( 010 ) Derecho", "75=P", "76=300,00",
                           "80=( 011 ) Tasa (03)", "81=G", "82=50,00",
                           "86=( 020 ) IVA", "87=P", "88=10,00",
                           "92=( 900 )  (NULO)", "93=P", "94=7,00",
                           "98=( 050 ) Reintegro", "99=B", "100=-5,00",
                           "104=( 630 ) Drawback", "105=B", "106=4,00",
                           // the item: totals first, then each line on its concept's row
                           "131=201,00", "132=25,00", "133=2,50",
                           "71=5,00", "72=P", "73=200,00",
                           "77=0,50", "78=G", "79=25,00",
                           "95=1,00", "96=B", "97=-2,50",
                           "102=B", "103=2,00"}));
    // The general lines no item line took stay in the index.
    EXPECT_EQ(m_colLiq, (QStringList{"020       86", "900       92"}));
}

TEST_P(CImpCaratulaLiquidacionTest, ProvisionalPrintOfAnInvalidDeclarationHasNoGeneralBudget)
{
    delItem("010", "P", "200", "5");
    delItem("011", "G", "25", "0.5", "03");
    drawback("0007", "632", "4");
    // It takes both the 0 and the X to clear the flag; the next test shows that either one without
    // the other leaves it true.
    carga(QStringLiteral("I"), 0, QStringLiteral("X"));
    EXPECT_FALSE(m_presupGral);
    // With no general line to supply it, the item's line prints its concept too, at 74 and 80. The
    // drawback takes the next row, with neither rate nor concept: just 84 and 85.
    EXPECT_EQ(grilla(), (QStringList{"131=200,00", "132=25,00", "133=4,00",
                                     "71=5,00", "72=P", "73=200,00", "74=( 010 ) Derecho",
                                     "77=0,50", "78=G", "79=25,00", "80=( 011 ) Tasa (03)",
                                     "84=B", "85=4,00"}));
}

TEST_P(CImpCaratulaLiquidacionTest, WithoutGeneralLinesButAGeneralBudgetNoItemLinePrints)
{
    delItem("010", "P", "200", "5");
    for (const auto &[tipoOp, estado] : {std::pair{1, "X"}, std::pair{0, "V"}}) {
        // carga can change the flag, so it is set again before each run.
        m_presupGral = true;
        carga(QStringLiteral("I"), qint16(tipoOp), QString::fromLatin1(estado));
        EXPECT_TRUE(m_presupGral);
        // The amount is still in the total at 131, but no general line holds a row for concept
        // 010.
        EXPECT_EQ(grilla(), (QStringList{"131=200,00", "132=0,00", "133=0,00"})) << tipoOp;
    }
}

TEST_P(CImpCaratulaLiquidacionTest, TwelveGeneralLinesFillTheGridAndMarkTheLastRow)
{
    for (const int cuantas : {11, 12, 13}) {
        db().Execute(QStringLiteral("DELETE FROM LIT"));
        // The codes run from 100 upwards, so the twelfth line is 111 and the thirteenth 112.
        for (int i = 0; i < cuantas; ++i)
            general(QStringLiteral("1%1").arg(i, 2, 10, QChar(u'0')).toLatin1().constData(), "P",
                    "1");
        carga();
        const QStringList g = grilla();
        // These are the concept positions of the twelve rows, from 74 to 74 + 6 * 11 = 140.
        EXPECT_EQ(g.filter(QRegularExpression(QStringLiteral("^(74|80|86|92|98|104|110|116|122|"
                                                             "128|134|140)=")))
                      .size(),
                  std::min(cuantas, 12));
        // The mark comes with the twelfth line already, even if no thirteenth follows. Its
        // positions, 146 to 148, are where the next row's general line would stand.
        const bool marca = cuantas >= 12;
        EXPECT_EQ(g.contains(QStringLiteral("146=............................")), marca) << cuantas;
        EXPECT_EQ(g.contains(QStringLiteral("147=...")), marca) << cuantas;
        EXPECT_EQ(g.contains(QStringLiteral("148=...")), marca) << cuantas;
        EXPECT_FALSE(g.join(u' ').contains(QStringLiteral("( 112 )"))) << "the 13th is dropped";
    }
}

TEST_P(CImpCaratulaLiquidacionTest, TenItemLinesWithoutGeneralBudgetEndInDotsOnRowNine)
{
    // Row 9 is the last one for the item's lines: the next would start at 71 + 6 * 10 = 131, where
    // the totals are printed.
    for (const int cuantas : {9, 10, 11}) {
        db().Execute(QStringLiteral("DELETE FROM LQA"));
        // The codes start at 010, so nine lines end with 018, the tenth is 019 and the eleventh
        // 020.
        for (int i = 0; i < cuantas; ++i)
            delItem(QStringLiteral("0%1").arg(i + 10).toLatin1().constData(), "P", "1", "2");
        carga(QStringLiteral("I"), 0, QStringLiteral("X"));
        const QStringList g = grilla();
        // The ninth line stands on row 8, which starts at 71 + 6 * 8 = 119, and prints whole with
        // its concept.
        if (cuantas == 9) {
            EXPECT_EQ(g.mid(g.size() - 4),
                      (QStringList{"119=2,00", "120=P", "121=1,00", "122=( 018 ) "}));
            EXPECT_FALSE(g.contains(QStringLiteral("125=...")));
        } else {
            // Row 9's rate stays; its type, amount and concept gave way to the dots.
            EXPECT_EQ(g.mid(g.size() - 4),
                      (QStringList{"125=2,00", "125=...", "126=...", "127=..."}))
                << cuantas;
            EXPECT_FALSE(g.join(u' ').contains(QStringLiteral("( 019 )")));
            EXPECT_FALSE(g.join(u' ').contains(QStringLiteral("( 020 )")));
        }
    }
}

TEST_P(CImpCaratulaLiquidacionTest, EachGeneralLineTakesOneItemLineOfItsConcept)
{
    general("010", "P", "1");
    general("010", "G", "2");
    // Three item lines meet two rows of concept 010. The two G lines take them and this P line is
    // not printed, though its 10 counts at 131.
    delItem("010", "P", "10", "1", "NULO");
    delItem("010", "G", "20", "1", "01");
    delItem("010", "G", "30", "1", "02");
    carga();
    // The first six fields are the two general lines, three fields each, and are skipped.
    EXPECT_EQ(grilla().mid(6), (QStringList{"131=10,00", "132=50,00", "133=0,00",
                                            "71=1,00", "72=G", "73=20,00",
                                            "77=1,00", "78=G", "79=30,00"}));
}

TEST_P(CImpCaratulaLiquidacionTest, TheSecondPassPutsTheItemLinesOnTheSameRows)
{
    // Two general lines of one concept: the first pass's item line takes the first, the
    // second is left in the index.
    general("010", "G", "2");
    general("010", "P", "1");
    delItem("010", "P", "10", "1");
    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    bool presup = true;
    QStringList pasadas[2];
    for (QStringList &pasada : pasadas) {
        // The fields of earlier passes stay in the list, so the count before the call marks where
        // this pass begins.
        const qint32 desde = hoja.Campos().Count();
        hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, QStringLiteral("V"), presup);
        for (qint32 i = desde + 1; i <= hoja.Campos().Count(); ++i)
            if (hoja.Campos().Item(i)->Nombre().startsWith(u"LiqItem"))
                pasada << hoja.Campos().Item(i)->Posicion() + u'=' + hoja.Campos().Item(i)->Valor();
    }
    EXPECT_EQ(pasadas[0], (QStringList{"71=1,00", "72=P", "73=10,00"}));
    // The first pass used up the entry of row 0. A second pass working from what was left of the
    // index would find 80 and put the line on row 1, at 77.
    EXPECT_EQ(pasadas[1], pasadas[0]);
    // One entry is left, not two or three: the index does not grow from pass to pass.
    EXPECT_EQ(hoja.GetColLiq(), QStringList{"010       80"});
}

TEST_P(CImpCaratulaLiquidacionTest, GeneralLineConceptsMustBeNumbersToBeFound)
{
    // Storing the concept is accepted; the error comes when the item's line looks for its row, as
    // the CargarLiqItem in the source shows.
    general("ABC", "P", "1");
    delItem("010", "P", "10", "1");
    try {
        carga();
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.source().endsWith(
            QStringLiteral(" - CImpCaratula.CargarLiqItem - CImpCaratula.CargarDatosItem")))
            << e.source().toStdString();
    }
}

} // namespace
