// An item's continuation sheet as its loaders fill it: where it differs from sheet 1 (the
// complementary data, the settlement lines, the inputs, the documents) and how a failure
// leaves it.
#include "CImpCarItem.h"
#include "ImpItemFixture.h"
#include "Recordset.h"
#include "ZelError.h"

namespace {

// Each test writes its rows with the short helpers, calls cargaHoja and then reads the printed
// fields by position. Several rows may carry the same position, and the order in which fields were
// appended is kept.
class CImpCarItemCargaTest : public ImpItemFixture
{
protected:
    // Loads the item's continuation sheet and keeps its fields as ImpItemFixture reads them.
    void cargaHoja(bool presupGral = true)
    {
        // A new sheet and a fresh read of the item on each call, so changes a test makes between
        // two loads are seen and no field of an earlier sheet remains.
        CImpCarItem hoja;
        hoja.BaseDeDatos(db());
        Recordset art;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                               {Id, Nart}, art));
        hoja.CargarDatosItem(Id, QStringLiteral("I"), art, presupGral, 3);
        m_campos.clear();
        for (const auto &campo : hoja.Campos())
            m_campos.append({campo->Posicion().toInt(), campo->Valor()});
    }

    void opcion(const QString &codigo, const QString &valor)
    {
        fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", codigo},
                     {"ICPLDIF", QStringLiteral("S")}, {"MCPL", valor}});
    }
    void ventaja(const QString &codigo)
    {
        fila("SRG", {{"ISRG", Id}, {"NART", Nart}, {"CSRG", codigo}});
    }
    void concepto(const char *codigo, const char *tipo, const char *monto, const char *tasa,
                  const Value &motivo = QStringLiteral("NULO"))
    {
        // The default motive is the text "NULO", not a database null; ConceptTextByMotive shows
        // what it does to the printed concept.
        fila("LQA", {{"ILIQ", Id}, {"NART", Nart}, {"CLQATAX", QString::fromLatin1(codigo)},
                     {"CLQATYP", QString::fromLatin1(tipo)}, {"MLQA", dec(monto)},
                     {"QLQACOEFIC", dec(tasa)}, {"CLQAMOTGAR", motivo}});
    }
    void beneficio(const char *codigo, const char *monto)
    {
        // The coefficient is fixed at 0.5, which is the "0,50" of the expected settlement lines.
        fila("BNF", {{"IBNF", Id}, {"NART", Nart}, {"CBNFTAX", QString::fromLatin1(codigo)},
                     {"MBNF", dec(monto)}, {"MBNFCOEFIC", dec("0.5")}});
    }
    void drawback(const char *codigo, const Value &monto, int linea = 1)
    {
        // linea tells apart two rows with the same code, as when 630 is stored twice to be summed.
        fila("DBK", {{"IDBK", Id}, {"NDBKARTE", Nart}, {"IDBKAPU", QStringLiteral("A1")},
                     {"NDBKARTI", linea}, {"NDBKSBTI", 1}, {"CDBKTAX", QString::fromLatin1(codigo)},
                     {"MDBKTAX", monto}});
    }
    // The settlement fields, "position=text", in the order appended.
    QStringList grilla() const
    {
        // Positions 71 to 130 hold ten lines of six positions each, line n starting at 71 + 6 × (n
        // − 1); 131 to 133 are the totals.
        QStringList out;
        for (const auto &[p, valor] : m_campos)
            if (p >= 71 && p <= 133)
                out << QString::number(p) + u'=' + valor;
        return out;
    }
};
ZEL_DB_TEST_SUITE(CImpCarItemCargaTest);

TEST_P(CImpCarItemCargaTest, ComplementaryDataListsTheItemsOptionsThenItsAdvantages)
{
    // Declaration-level options belong to sheet 1 only.
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")}, {"CCPL", QStringLiteral("G1")},
                 {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("general")}});
    opcion(QStringLiteral("DATO-COMPRADOR"), QStringLiteral("Juan"));
    opcion(QStringLiteral("X1"), QStringLiteral("5"));
    ventaja(QStringLiteral("A1"));
    ventaja(QStringLiteral("A2"));
    // Only the first entry of each group carries its letter and the rest are indented to match.
    // The buyer option prints "Comprador Declarado" rather than the stored "Juan", while X1 prints
    // its own value.
    cargaHoja();
    EXPECT_EQ(en(52), QStringLiteral("a) DATO-COMPRADOR = Comprador Declarado\r\n"
                                     "   X1 = 5\r\n"
                                     "b) A1\r\n"
                                     "   A2\r\n"));
}

TEST_P(CImpCarItemCargaTest, ComplementaryDataStopsAtSeventeenLinesAndMarksWhatIsLeftOut)
{
    const struct
    {
        const char *caso;
        int opciones, ventajas;
        int lineas;       // line breaks of the text
        const char *final; // what follows the last line break
        bool conVentajas;
    } casos[] = {
        {"nothing: an empty text", 0, 0, 0, "", false},
        {"advantages alone open with b)", 0, 2, 2, "", true},
        {"exactly 17 options: no advantage and no dots", 17, 1, 17, "", false},
        {"18 options: 17 lines and the dots", 18, 0, 17, "...", false},
        {"16 options leave room for one advantage", 16, 2, 17, "...", true},
        {"16 options and one advantage fit", 16, 1, 17, "", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Both tables are emptied for each case, otherwise the rows of the previous one would
        // count towards the 17 lines.
        db().Execute(QStringLiteral("DELETE FROM CPL"));
        db().Execute(QStringLiteral("DELETE FROM SRG"));
        // Numbers are padded to two digits (O00 to O17) so that sorting the codes as text gives
        // the same order as inserting them.
        for (int i = 0; i < c.opciones; ++i)
            opcion(QStringLiteral("O%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("v"));
        for (int i = 0; i < c.ventajas; ++i)
            ventaja(QStringLiteral("V%1").arg(i));
        cargaHoja();
        // The field is appended once even when there is nothing to list; its text is then empty.
        ASSERT_EQ(todos(52).size(), 1);
        const QString texto = en(52);
        EXPECT_EQ(texto.count(QStringLiteral("\r\n")), c.lineas);
        // A complete text ends in a line break, so the last piece of the split is empty; only the
        // dots can follow that break.
        EXPECT_EQ(texto.split(QStringLiteral("\r\n")).last(), QString::fromLatin1(c.final));
        EXPECT_EQ(texto.contains(QStringLiteral("b) V0")), c.conVentajas);
        if (c.opciones == 0 && c.ventajas > 0) {
            EXPECT_TRUE(texto.startsWith(QStringLiteral("b) V0\r\n")));
        }
    }
}

TEST_P(CImpCarItemCargaTest, SuffixCodesWithApostrophesAreLookedUpAsTheyStand)
{
    // The dashes split this value into three codes: O'1, A'B2 and X' OR '1'='1. Placed unescaped
    // in the SQL text, the last could match every row, and the description OTRO of the unrelated
    // code Q1 might be printed.
    fila("SBT", {{"IDDT", Id}, {"NART", Nart}, {"ISBT", QStringLiteral("0000")},
                 {"CSBTSVL", QStringLiteral("O'1-A'B2-X' OR '1'='1")}});
    fila("SVL", {{"IDDT", Id}, {"NART", Nart}, {"CSVLSVL", QStringLiteral("O'1")},
                 {"LSVLSVL", QStringLiteral("CON APOSTROFO")}});
    fila("SVL", {{"IDDT", Id}, {"NART", Nart}, {"CSVLSVL", QStringLiteral("Q1")},
                 {"LSVLSVL", QStringLiteral("OTRO")}});
    cargaHoja();
    EXPECT_EQ(en(51), QStringLiteral("\r\n\r\n\r\n"
                                     "O'1 = CON APOSTROFO\r\n"
                                     "A'B2 = Sin descripción\r\n"
                                     "X' OR '1'='1 = Sin descripción\r\n"));
}

TEST_P(CImpCarItemCargaTest, SettlementLinesCarryTheirConceptWhateverTheGeneralBudget)
{
    // Type P adds up in 131 (1234.50) and type G in 132 (20). Field 133 adds the benefit and all
    // the drawbacks: 7 + 3 + 4 + 100 = 114.
    concepto("010", "P", "1234.5", "1");
    concepto("011", "G", "20", "2", QStringLiteral("M1"));
    beneficio("050", "7");
    drawback("630", dec("3"));
    drawback("630", dec("4"), 2);
    drawback("700", dec("100"));
    // The same list is expected for both values: the general budget flag must not change the
    // item's settlement.
    for (const bool presupGral : {true, false}) {
        SCOPED_TRACE(presupGral);
        cargaHoja(presupGral);
        const QStringList g = grilla();
        // The totals come first because they are appended before the lines. The fourth line starts
        // at 89, but a drawback fills only 90 and 91; the two 630 rows give one sum, 7,00, and 700
        // gets no line.
        EXPECT_EQ(g, (QStringList{
                         "131=1.234,50", "132=20,00", "133=114,00",
                         "71=1,00", "72=P", "73=1.234,50", "74=( 010 ) Derecho",
                         "77=2,00", "78=G", "79=20,00", "80=( 011 ) Tasa (M1)",
                         "83=0,50", "84=B", "85=7,00", "86=( 050 ) Reintegro",
                         // Drawback: type and sum only; other codes count in the total only.
                         "90=B", "91=7,00"}));
    }
}

TEST_P(CImpCarItemCargaTest, ConceptTextByMotive)
{
    const struct
    {
        const char *caso;
        const char *codigo;
        Value motivo;
        const char *texto;
    } casos[] = {
        {"NULO prints no motive", "010", QStringLiteral("NULO"), "( 010 ) Derecho"},
        {"a motive follows in brackets", "010", QStringLiteral("M"), "( 010 ) Derecho (M)"},
        {"an empty motive leaves empty brackets", "010", QStringLiteral(""), "( 010 ) Derecho ()"},
        {"a code without description", "999", QStringLiteral("NULO"), "( 999 ) "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // With the earlier concept removed, the new one is the first line again and its text lands
        // on position 74.
        db().Execute(QStringLiteral("DELETE FROM LQA"));
        concepto(c.codigo, "P", "1", "1", c.motivo);
        cargaHoja();
        EXPECT_EQ(en(74), QString::fromUtf8(c.texto));
    }
}

TEST_P(CImpCarItemCargaTest, TenLinesEndInDotsBesideTheTenthConcept)
{
    // The tenth line starts at 71 + 54 = 125. Its dots go to 125, 126 and 127 but not to 128, so a
    // concept there keeps its text, while a drawback, which writes none, leaves 128 absent.
    const struct
    {
        const char *caso;
        int conceptos, beneficios, drawbacks;
        QStringList linea10; // fields 125 to 128 as stored: the last text of each position
        const char *aCobrar;
    } casos[] = {
        {"nine lines: no dots", 9, 0, 0, {"(none)", "(none)", "(none)", "(none)"}, "0,00"},
        {"exactly ten lines: dots although nothing is left out", 10, 0, 0,
         {"...", "...", "...", "( 019 ) "}, "0,00"},
        {"twelve concepts: the rest is left out but counts in the totals", 12, 1, 1,
         {"...", "...", "...", "( 019 ) "}, "13,00"},
        {"a drawback line as the tenth", 9, 0, 1, {"...", "...", "...", "(none)"}, "8,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *tabla : {"LQA", "BNF", "DBK"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        // Codes run from 010 upwards, so the tenth is 019, which has no description. Each amount
        // is 1, which makes total 131 equal to the number of concepts. The temporary byte array
        // lives until the call ends, so its pointer stays valid inside concepto.
        for (int i = 0; i < c.conceptos; ++i)
            concepto(QStringLiteral("0%1").arg(i + 10).toLatin1().constData(), "P", "1", "2");
        for (int i = 0; i < c.beneficios; ++i)
            beneficio("050", "5");
        for (int i = 0; i < c.drawbacks; ++i)
            drawback("632", dec("8"));
        cargaHoja();
        EXPECT_EQ((QStringList{en(125), en(126), en(127), en(128)}), c.linea10);
        // Nothing beyond the tenth line: no eleventh line lands on the totals.
        for (const int total : {131, 132, 133})
            EXPECT_EQ(todos(total).size(), 1) << total;
        EXPECT_EQ(en(131), QStringLiteral("%1,00").arg(c.conceptos));
        // Rows without a line still count: with twelve concepts the benefit of 5 and the drawback
        // of 8 give 13,00.
        EXPECT_EQ(en(133), QString::fromLatin1(c.aCobrar));
        // Only the twelve-concept case has a benefit, and by then the ten lines are used up, so
        // its text must not appear.
        EXPECT_FALSE(grilla().join(u' ').contains(QStringLiteral("( 050 )")));
    }
    // The ninth line keeps its concept when the tenth is a drawback line.
    EXPECT_EQ(en(122), QStringLiteral("( 018 ) "));
    // These checks read the last case, still held in m_campos. The drawback's own type and amount
    // are appended first and the dots after them at the same positions, so both texts remain and
    // en returns the later one.
    EXPECT_EQ(todos(126), (QStringList{"B", "..."}));
    EXPECT_EQ(todos(127), (QStringList{"8,00", "..."}));
}

TEST_P(CImpCarItemCargaTest, WithoutSettlementRowsTheTotalsAreZero)
{
    cargaHoja();
    // The totals are appended even without rows, and no settlement line goes with them.
    EXPECT_EQ(grilla(), (QStringList{"131=0,00", "132=0,00", "133=0,00"}));
}

TEST_P(CImpCarItemCargaTest, ADrawbackSumOfNullsLeavesItsAmountBlank)
{
    // The row still produces its line with type B, but its amount stays blank instead of showing
    // 0,00, while the total in 133 treats the null as zero.
    drawback("630", Value::null());
    cargaHoja();
    EXPECT_EQ(grilla(), (QStringList{"131=0,00", "132=0,00", "133=0,00", "72=B", "73="}));
}

TEST_P(CImpCarItemCargaTest, InputsPrintAsTheItemHoldsThem)
{
    const struct
    {
        const char *caso;
        Value martinscon;
        const char *campo70;
    } casos[] = {
        {"Null prints nothing", Value::null(), ""},
        {"a zero prints as a zero amount", dec("0"), "0,00"},
        {"an amount", dec("1234.5"), "1.234,50"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The item row is changed before each load, and cargaHoja reads it again. In field 70 a
        // null must stay distinguishable from a stored zero.
        item({{"MARTINSCON", c.martinscon}});
        cargaHoja();
        EXPECT_EQ(en(70), QString::fromLatin1(c.campo70));
        // Field 65 reads its column as an amount: always a number.
        EXPECT_EQ(en(65), QStringLiteral("0,00"));
    }
}

TEST_P(CImpCarItemCargaTest, AFailingLoaderEndsTheItemBlockWithItsName)
{
    // A country whose name cannot be read.
    fila("PAY", {{"CPAY", QStringLiteral("999")}, {"DPAYEFF", Desde}, {"DPAYFIN", Hasta}});
    item({{"CARTPAYORI", QStringLiteral("999")}, {"NARTEXT", QStringLiteral("0002")}});
    CImpCarItem hoja;
    hoja.BaseDeDatos(db());
    Recordset art;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                           {Id, Nart}, art));
    // The sheet is loaded here and not through cargaHoja because its fields are examined after the
    // exception, and cargaHoja keeps its sheet to itself.
    try {
        hoja.CargarDatosItem(Id, QStringLiteral("I"), art, true, 2);
        FAIL() << "the block reported success";
    } catch (const ZelError &e) {
        // The number survives from the point of failure up to the caller, while each procedure on
        // the way appends its name to the source: innermost first, CargarDatosItem last.
        EXPECT_EQ(e.number(), 94);
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(" - CImpCarItem.CargarPaisOrigen - "
                                                       "CImpCarItem.CargarCabItem - "
                                                       "CImpCarItem.CargarDatosItem")))
            << e.source().toStdString();
    }
    // What came before stays; nothing after the failing loader was loaded.
    QStringList posiciones;
    // 38 to 44 are the fields appended before the country of origin was read. The list is not
    // emptied on failure, so a caller that catches the error still holds a partly filled sheet.
    for (const auto &campo : hoja.Campos())
        posiciones << campo->Posicion();
    EXPECT_EQ(posiciones, (QStringList{"38", "39", "40", "41", "42", "43", "44"}));
    // Indexes start at 1: this is field 38, which shows the item's NARTEXT.
    EXPECT_EQ(hoja.Campos().Item(1)->Valor(), QStringLiteral("0002"));
}

TEST_P(CImpCarItemCargaTest, LoadingNeedsADatabase)
{
    // BaseDeDatos is deliberately not called on this sheet. The recordset comes from the fixture's
    // own connection, so the missing database is the only thing that can make the load fail.
    CImpCarItem hoja;
    Recordset art;
    ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND NART = ?"),
                           {Id, Nart}, art));
    EXPECT_THROW(hoja.CargarDatosItem(Id, QStringLiteral("I"), art, true, 2), ZelError);
    // The error comes before any field is appended, unlike the failing loader above, which leaves
    // its first fields behind.
    EXPECT_EQ(hoja.Campos().Count(), 0);
}

} // namespace
