// The first item's heading, suffixes and options on sheet 1.
#include "CImpCaratula.h"
#include "ImpItemFixture.h"
#include "Registry.h"
#include "ZelError.h"
#include "Globals.h"

#include <QDate>

namespace {

// Checks the block of the first item that CImpCaratula appends to its list of fields: the heading
// at positions 38 to 48, the additional information at 49 and 50, the suffixes at 51 and the
// options at 52. The tests store rows with fila or item, call carga, and then read one position
// through en or the appended texts in order through campos. Two tests drive a sheet of their own,
// one to look at the fields left after an error and one to run two passes over the same sheet.
// Where a loop of cases fills a table with fila, it first deletes the rows of the case before.
class CImpCaratulaItemTest : public ImpItemFixture
{
};
ZEL_DB_TEST_SUITE(CImpCaratulaItemTest);

TEST_P(CImpCaratulaItemTest, WithoutItemNumberedOneNothingOfTheItemOrSettlementIsAppended)
{
    // The heading of a found item starts with 0001 at 38. Renumbering every item to 0002 leaves
    // none to answer for that number, which is not an error but an empty block.
    db().Execute(QStringLiteral("UPDATE ART SET NARTEXT = '0002'"));
    // A general settlement line is stored as well, so the empty result shows that the settlement
    // is skipped together with the item, not that it had nothing to print.
    fila("LIT", {{"ILIQ", Id}, {"CLITTAX", QStringLiteral("010")}, {"CLITTYP", QStringLiteral("P")},
                 {"MLIT", Value(Decimal(100))}});
    carga();
    EXPECT_TRUE(campos().isEmpty()) << campos().join(u'\n').toStdString();
    // The general budget flag must read true here although no general line was printed.
    EXPECT_TRUE(m_presupGral);
}

TEST_P(CImpCaratulaItemTest, HeadingFieldsFromTheItemAndItsReferenceRows)
{
    fila("EST", {{"CESTCOD", QStringLiteral("N")}, {"LDESCRI", QStringLiteral("Nuevo")}});
    // The two countries have different codes and names, so a mix-up of CARTPAYORI (45) and
    // CARTPAYPRC (46) would show.
    fila("PAY", {{"CPAY", QStringLiteral("203")}, {"DPAYEFF", Desde}, {"DPAYFIN", Hasta},
                 {"LPAYABR", QStringLiteral("BRASIL")}});
    fila("PAY", {{"CPAY", QStringLiteral("212")}, {"DPAYEFF", Desde}, {"DPAYFIN", Hasta},
                 {"LPAYABR", QStringLiteral("CHILE")}});
    fila("UMM", {{"CUMMUNTMSR", QStringLiteral("07")}, {"DUMMEFF", Desde}, {"DUMMFIN", Hasta},
                 {"LUMMUNTMSR", QStringLiteral("UNIDAD")}});
    // The values also fix the formats: the trailing blank of "P9 " survives at 42, 1234.5 prints
    // with four decimals as 1.234,5000, and the quantity 20 prints with two as 20,00.
    item({{"CARTTYP", QStringLiteral("N")},
          {"IESPNCE", QStringLiteral("4501.10.00.000A")},
          {"IESPNALGAT", QStringLiteral("4501.10.00")},
          {"LISTA", QStringLiteral("L1")},
          {"CARTPRO", QStringLiteral("P9 ")},
          {"CARTUSO", QStringLiteral("N")},
          {"QARTKGRNET", Value(Decimal::parseDot(QStringLiteral("1234.5")).value())},
          {"CARTPAYORI", QStringLiteral("203")},
          {"CARTPAYPRC", QStringLiteral("212")},
          {"CARTUNTEST", QStringLiteral("07")},
          {"QARTUNTEST", Value(Decimal(20))}});
    carga();
    // The first eleven fields are 38 to 48. Comparing them as one list checks the order in which
    // they are appended as well as their texts.
    EXPECT_EQ(campos().mid(0, 11),
              (QStringList{"38=0001", "39=N", "40=4501.10.00.000A", "41=4501.10.00",
                           "42=L1 / P9 ", "43=Nuevo", "44=1.234,5000", "45=BRASIL", "46=CHILE",
                           "47=UNIDAD", "48=20,00"}));
}

TEST_P(CImpCaratulaItemTest, HeadingFieldsWhenTheirSourceIsEmptyOrUnknown)
{
    // This row has the right code but ended at Vencido, so 46 must print blank, just as 45 does
    // for 999, which has no row.
    fila("PAY", {{"CPAY", QStringLiteral("212")}, {"DPAYEFF", Desde}, {"DPAYFIN", Vencido},
                 {"LPAYABR", QStringLiteral("CHILE")}});
    // A CARTPRO of blanks counts as empty, so 42 is L1 without the slash. An unknown unit prints
    // its own code, 99, while the unknown state Q and the unknown countries print blank.
    item({{"CARTPRO", QStringLiteral("  ")}, {"LISTA", QStringLiteral("L1")},
          {"CARTUSO", QStringLiteral("Q")}, {"CARTPAYORI", QStringLiteral("999")},
          {"CARTPAYPRC", QStringLiteral("212")}, {"CARTUNTEST", QStringLiteral("99")}});
    carga();
    EXPECT_EQ(campos().mid(0, 11),
              (QStringList{"38=0001", "39=", "40=", "41=", "42=L1", "43=", "44=", "45=", "46=",
                           "47=99", "48="}));
}

TEST_P(CImpCaratulaItemTest, ListPrintsTheCalculationCodeAfterASlash)
{
    struct Caso
    {
        const char *lista, *cartpro, *impreso;
    };
    // The slash depends on CARTPRO alone: a code without a list still prints " / P9". Nothing is
    // trimmed from a code that is not blank, so " P9" gives two blanks after the slash.
    for (const Caso &c : {Caso{"L1", "", "L1"}, Caso{"", "P9", " / P9"}, Caso{"", "", ""},
                          Caso{"L1", " P9", "L1 /  P9"}}) {
        item({{"LISTA", QString::fromLatin1(c.lista)}, {"CARTPRO", QString::fromLatin1(c.cartpro)}});
        carga();
        EXPECT_EQ(en(42), QString::fromLatin1(c.impreso)) << c.lista << "|" << c.cartpro;
    }
}

TEST_P(CImpCaratulaItemTest, OriginNamesAValidCountryBeforeAValidProvince)
{
    // pais and provincia say whether a row is stored. The two flags beside them choose its end
    // date, and have no effect when there is no row.
    struct Caso
    {
        const char *nombre;
        bool pais, paisVigente, provincia, provinciaVigente;
        const char *impreso;
    };
    // A country that has expired is treated like one that does not exist: the search goes on to
    // the province. When that has expired too, 45 is appended blank and no error is raised.
    const Caso casos[] = {
        {"country and province", true, true, true, true, "URUGUAY"},
        {"province only", false, false, true, true, "SANTA FE"},
        {"expired country, valid province", true, false, true, true, "SANTA FE"},
        {"both expired", true, false, true, false, ""},
    };
    for (const Caso &c : casos) {
        // Without these deletions the valid country of the first case would still answer for 225
        // in the cases that expect the province.
        db().Execute(QStringLiteral("DELETE FROM PAY"));
        db().Execute(QStringLiteral("DELETE FROM PRV"));
        if (c.pais)
            fila("PAY", {{"CPAY", QStringLiteral("225")}, {"DPAYEFF", Desde},
                         {"DPAYFIN", c.paisVigente ? Hasta : Vencido},
                         {"LPAYABR", QStringLiteral("URUGUAY")}});
        // The province has the same code as the country, 225, so the order of the two lookups and
        // the end dates alone decide which name prints.
        if (c.provincia)
            fila("PRV", {{"CPRV", QStringLiteral("225")}, {"DPRVEFF", Desde},
                         {"DPRVFIN", c.provinciaVigente ? Hasta : Vencido},
                         {"LPRV", QStringLiteral("SANTA FE")}});
        item({{"CARTPAYORI", QStringLiteral("225")}});
        carga();
        EXPECT_EQ(en(45), QString::fromLatin1(c.impreso)) << c.nombre;
    }
}

TEST_P(CImpCaratulaItemTest, ACountryWithoutNameEndsTheItemBlockWithTheProceduresItPassed)
{
    // LPAYABR is left out of a row that is otherwise valid. This is an error, unlike a code
    // without a row, which prints blank.
    fila("PAY", {{"CPAY", QStringLiteral("225")}, {"DPAYEFF", Desde}, {"DPAYFIN", Hasta}});
    item({{"CARTPAYORI", QStringLiteral("225")}});
    // The test holds the sheet itself because it counts the fields after the call has thrown.
    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    bool presup = true;
    try {
        // The origin at 45 is the field that fails, so the seven fields from 38 to 44 have already
        // been appended when the error leaves the call.
        hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, QStringLiteral("V"), presup);
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 94);
        // The names run from the innermost procedure outwards, as the error passed through them.
        // endsWith leaves the beginning of the source open.
        EXPECT_TRUE(e.source().endsWith(QStringLiteral(
            " - CImpCaratula.CargarPaisOrigen - CImpCaratula.CargarCabItem - "
            "CImpCaratula.CargarDatosItem")))
            << e.source().toStdString();
    }
    // What was appended before the failure stays; nothing after it.
    EXPECT_EQ(hoja.Campos().Count(), 7);
}

TEST_P(CImpCaratulaItemTest, AdditionalInformationGoesShortOrLong)
{
    struct Caso
    {
        const char *nombre;
        QStringList complementos; // "code=value"
        const char *ean;
        const char *corta; // "(none)" when not appended
        const char *larga;
    };
    // An entry or product text of up to 14 characters can stand in the short field: "Cód. Prod. =
    // 7" has exactly 14 and goes to 49, while "Cód. Prod. = 77" has 15 and goes to 50. If the
    // product is the one text that is too long, 49 is still appended, with the short entry or
    // blank; if an entry is too long, 49 is not appended at all. The value of DATO-COMPRADOR is
    // replaced by a fixed text, and the VNME codes are hidden in capitals or small letters.
    const Caso casos[] = {
        {"nothing", {}, "", "", "(none)"},
        {"short entry and product", {"A=1"}, "77", "A = 1", "Cód. Prod. = 77\r\n"},
        {"two entries within 14 characters together", {"A=", "B="}, "", "A =       B =",
         "(none)"},
        {"long entry", {"LARGO=123456789"}, "77", "(none)",
         "LARGO = 123456789     Cód. Prod. = 77\r\n"},
        {"product of one character", {}, "7", "Cód. Prod. = 7", "(none)"},
        {"longer product only", {}, "7790001", "", "Cód. Prod. = 7790001\r\n"},
        {"buyer's data and hidden codes", {"DATO-COMPRADOR=Juan", "VNME1=x", "vnme2=y"}, "",
         "(none)", "DATO-COMPRADOR = Comprador Declarado\r\n"},
    };
    for (const Caso &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM CPL"));
        // section splits the pair at its first "=": "A=1" gives the code A and the value 1, and
        // "A=" gives an empty value, which still prints as "A =".
        for (const QString &cv : c.complementos)
            fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", cv.section(u'=', 0, 0)},
                         {"ICPLDIF", QStringLiteral("D")}, {"MCPL", cv.section(u'=', 1)}});
        // Options of the item ("S") are not additional information.
        fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", QStringLiteral("OPC")},
                     {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("1")}});
        item({{"CARTCODEAN", QString::fromLatin1(c.ean)}});
        carga();
        // The expected texts hold letters such as ó, which take two bytes in UTF-8; fromLatin1
        // would turn them into two characters and the comparison would fail.
        EXPECT_EQ(en(49), QString::fromUtf8(c.corta)) << c.nombre;
        EXPECT_EQ(en(50), QString::fromUtf8(c.larga)) << c.nombre;
    }
}

TEST_P(CImpCaratulaItemTest, LongAdditionalInformationIsFittedToTwoLinesOfThePrinterWidth)
{
    // Sixty numbered words make 590 characters, more than two lines hold on either printer, so
    // both runs have to cut.
    QString largo;
    for (int i = 0; i < 60; ++i)
        largo += QStringLiteral("palabra%1 ").arg(i);
    fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", QStringLiteral("NOTA")},
                 {"ICPLDIF", QStringLiteral("D")}, {"MCPL", largo}});
    QString punto, laser;
    // The printer setting has to be in the registry before carga. The CPL row stays the same, so
    // any difference between the two texts comes from the setting.
    for (const char *impresora : {"P", "L"}) {
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"),
                              QString::fromLatin1(impresora));
        carga();
        (*impresora == 'L' ? laser : punto) = en(50);
    }
    // Both texts have two line breaks and end in dots before the last one: the number of lines
    // does not depend on the printer, their width does.
    for (const QString &texto : {punto, laser}) {
        EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 2) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("...\r\n"))) << texto.toStdString();
    }
    // The laser sheet's box is wider: its lines hold more.
    EXPECT_GT(laser.size(), punto.size());
}

TEST_P(CImpCaratulaItemTest, SuffixesFollowTheDescriptionOneLineEach)
{
    fila("DSC", {{"IDDT", Id}, {"NART", Nart}, {"CDSCLIN", QStringLiteral("02")},
                 {"LDSCDESC", QStringLiteral("de   cuero")}});
    fila("DSC", {{"IDDT", Id}, {"NART", Nart}, {"CDSCLIN", QStringLiteral("01")},
                 {"LDSCDESC", QStringLiteral("Bolsos")}});
    // The codes are split at the dashes and the blanks around them dropped, so "XY123 " finds its
    // row. AB00 has no row and prints Ninguno. The empty piece between the two dashes after XY9
    // ends the list, which is why ZZ1 is not expected.
    fila("SBT", {{"IDDT", Id}, {"NART", Nart}, {"ISBT", QStringLiteral("0000")},
                 {"CSBTSVL", QStringLiteral("AB00-XY123 - AC45-a1-Q-XY9--ZZ1")}});
    // AC45 has no row of its own and takes "Color" from AC99. XY9 gets no such help from XY123 and
    // prints "Sin descripción".
    for (const auto &[codigo, descripcion] :
         {std::pair{"XY123", "Marca X"}, std::pair{"AC99", "Color"}, std::pair{"a1", "Minúscula"}})
        fila("SVL", {{"IDDT", Id}, {"NART", Nart}, {"CSVLSVL", QString::fromLatin1(codigo)},
                     {"LSVLSVL", QString::fromUtf8(descripcion)}});
    fila("SVL", {{"IDDT", Id}, {"NART", Nart}, {"CSVLSVL", QStringLiteral("Q")},
                 {"LSVLSVL", QStringLiteral("Una letra")}});
    carga();
    // Each row's line break, the fitting's and the one after it became blanks.
    EXPECT_EQ(en(51), QString::fromUtf8("Bolsos de cuero   \r\n\r\n\r\n"
                                        "AB00 = Ninguno\r\n"
                                        "XY123 = Marca X\r\n"
                                        "AC45 = Color\r\n"
                                        "a1 = Minúscula\r\n"
                                        "Q = Una letra\r\n"
                                        "XY9 = Sin descripción\r\n"));
}

TEST_P(CImpCaratulaItemTest, SuffixesWithoutDescriptionOrCodes)
{
    // With no rows in DSC or SBT, 51 is still appended and holds just the three line breaks that
    // part the description from the suffixes.
    carga();
    EXPECT_EQ(en(51), QStringLiteral("\r\n\r\n\r\n"));

    // A code of one character without a row prints, it does not stop the print.
    fila("SBT", {{"IDDT", Id}, {"NART", Nart}, {"ISBT", QStringLiteral("0000")},
                 {"CSBTSVL", QStringLiteral("A-Z")}});
    // SVL has a row now, but it matches neither A nor Z, so both codes must fall back to "Sin
    // descripción".
    fila("SVL", {{"IDDT", Id}, {"NART", Nart}, {"CSVLSVL", QStringLiteral("XY")}});
    carga();
    EXPECT_EQ(en(51), QString::fromUtf8("\r\n\r\n\r\nA = Sin descripción\r\nZ = Sin descripción\r\n"));
}

TEST_P(CImpCaratulaItemTest, TwelveSuffixesPrintWholeThirteenAreCutAfterTen)
{
    // 12 and 13 stand on the two sides of the limit, and 40 shows that the cut does not move when
    // the limit is passed by far.
    for (const int cuantos : {12, 13, 40}) {
        QStringList codigos;
        for (int i = 1; i <= cuantos; ++i)
            codigos << QStringLiteral("C%1").arg(i);
        db().Execute(QStringLiteral("DELETE FROM SBT"));
        fila("SBT", {{"IDDT", Id}, {"NART", Nart}, {"ISBT", QStringLiteral("0000")},
                     {"CSBTSVL", codigos.join(u'-')}});
        carga();
        const QString texto = en(51);
        if (cuantos == 12) {
            EXPECT_TRUE(texto.endsWith(QString::fromUtf8("C12 = Sin descripción\r\n")));
            EXPECT_FALSE(texto.contains(QStringLiteral("...")));
        } else {
            // The thirteenth code costs three lines, not one: C11 and C12 disappear with it, and
            // the dots follow the last line break with none after them.
            EXPECT_TRUE(texto.endsWith(QString::fromUtf8("C10 = Sin descripción\r\n...")))
                << cuantos << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("C11")));
        }
    }
}

TEST_P(CImpCaratulaItemTest, LongDescriptionIsCutToFiveLinesOnTheFirstLine)
{
    // The 200 words come to 2,890 characters, far more than the five lines left to the
    // description.
    QString largo;
    for (int i = 0; i < 200; ++i)
        largo += QStringLiteral("descripcion%1 ").arg(i);
    fila("DSC", {{"IDDT", Id}, {"NART", Nart}, {"CDSCLIN", QStringLiteral("01")},
                 {"LDSCDESC", largo}});
    carga();
    // The line breaks inside the fitted description have become blanks, so the three that remain
    // are those after it. Splitting there gives four pieces: the whole description, then three
    // empty ones.
    const QStringList lineas = en(51).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("descripcion0 descripcion1 ")));
    // The fitted text's last line break and the one after it became blanks.
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("...  "))) << lineas[0].toStdString();
    EXPECT_FALSE(lineas[0].contains(QStringLiteral("descripcion199")));
}

TEST_P(CImpCaratulaItemTest, OptionsListGeneralAdvantagesAndItemSections)
{
    // Rows with NART 0000 belong to the declaration and are listed under c). Here too the buyer's
    // value is replaced by the fixed text, so "Juan" must not appear.
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")},
                 {"CCPL", QStringLiteral("DATO-COMPRADOR")}, {"ICPLDIF", QStringLiteral("S")},
                 {"MCPL", QStringLiteral("Juan")}});
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")}, {"CCPL", QStringLiteral("G2")},
                 {"ICPLDIF", QStringLiteral("S")}});
    // ICPLDIF "D" marks additional information and not an option, so D9 must be missing from 52.
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")}, {"CCPL", QStringLiteral("D9")},
                 {"ICPLDIF", QStringLiteral("D")}, {"MCPL", QStringLiteral("no")}});
    fila("SRG", {{"ISRG", Id}, {"NART", Nart}, {"CSRG", QStringLiteral("A1")}});
    fila("SRG", {{"ISRG", Id}, {"NART", Nart}, {"CSRG", QStringLiteral("A2")}});
    fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", QStringLiteral("X1")},
                 {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("5")}});
    carga();
    // The sections run c), b), a). The letter stands on the first entry of a section and later
    // entries are indented by three blanks. G2 was stored without a value and ends after the
    // equals sign.
    EXPECT_EQ(en(52), QStringLiteral("c) Opciones a nivel general\r\n"
                                     "c) DATO-COMPRADOR = Comprador Declarado\r\n"
                                     "   G2 = \r\n"
                                     "b) A1\r\n"
                                     "   A2\r\n"
                                     "a) X1 = 5\r\n"));
}

TEST_P(CImpCaratulaItemTest, OptionsStopAtSeventeenLines)
{
    struct Caso
    {
        int generales, ventajas, delItem;
        const char *final; // the text's last line
        int lineas;
        bool conItem; // the item's section is listed
    };
    // The general heading counts as a line and prints even without options, so 2/1/1 gives 1 + 2 +
    // 1 + 1 = 5. The dots come as soon as 17 lines are reached, even if nothing is left out:
    // 16/0/0 makes 1 + 16 = 17. In 14/1/1 the item's option is the seventeenth line and still
    // prints; in 15/2/1 the first advantage takes that place and the rest is dropped.
    const Caso casos[] = {
        {0, 0, 0, "", 1, false},      {2, 1, 1, "", 5, true},
        {20, 1, 1, "...", 17, false}, {16, 0, 0, "...", 17, false},
        {15, 2, 1, "...", 17, false}, {15, 1, 0, "...", 17, false},
        {14, 1, 1, "...", 17, true},
    };
    for (const Caso &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM CPL"));
        db().Execute(QStringLiteral("DELETE FROM SRG"));
        // Two digits keep the codes, G00 to G19 at most, in the same order as text and as numbers.
        for (int i = 0; i < c.generales; ++i)
            fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")},
                         {"CCPL", QStringLiteral("G%1").arg(i, 2, 10, QChar(u'0'))},
                         {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("v")}});
        for (int i = 0; i < c.ventajas; ++i)
            fila("SRG", {{"ISRG", Id}, {"NART", Nart}, {"CSRG", QStringLiteral("V%1").arg(i)}});
        for (int i = 0; i < c.delItem; ++i)
            fila("CPL", {{"ICPL", Id}, {"NART", Nart}, {"CCPL", QStringLiteral("I%1").arg(i)},
                         {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("w")}});
        carga();
        const QString texto = en(52);
        const std::string nombre = QStringLiteral("%1/%2/%3")
                                       .arg(c.generales).arg(c.ventajas).arg(c.delItem)
                                       .toStdString();
        // No line break follows the dots, so counting the breaks counts the full lines. The last
        // piece of the split is then either the dots or, when the text ends in a break, empty.
        EXPECT_EQ(texto.count(QStringLiteral("\r\n")), c.lineas) << nombre;
        EXPECT_EQ(texto.split(QStringLiteral("\r\n")).last(), QString::fromLatin1(c.final))
            << nombre;
        EXPECT_EQ(texto.contains(QStringLiteral("a) ")), c.conItem) << nombre;
    }
}

TEST_P(CImpCaratulaItemTest, TheSecondPassAppendsTheSameFieldsAgain)
{
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")}, {"CCPL", QStringLiteral("G1")},
                 {"ICPLDIF", QStringLiteral("S")}, {"MCPL", QStringLiteral("1")}});
    // Both passes need the same sheet: the second adds its fields after those of the first instead
    // of replacing them.
    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    bool presup = true;
    hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, QStringLiteral("V"), presup);
    const qint32 primera = hoja.Campos().Count();
    // Between the passes the footer may store the channel option: the second pass lists it.
    fila("CPL", {{"ICPL", Id}, {"NART", QStringLiteral("0000")},
                 {"CCPL", QStringLiteral("IMPRIMECONCANAL")}, {"ICPLDIF", QStringLiteral("S")},
                 {"MCPL", QStringLiteral("S")}});
    hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, QStringLiteral("V"), presup);
    ASSERT_EQ(hoja.Campos().Count(), 2 * primera);
    // Item counts from 1, so the field that matches number i of the first pass is number primera +
    // i.
    for (qint32 i = 1; i <= primera; ++i) {
        const auto a = hoja.Campos().Item(i), b = hoja.Campos().Item(primera + i);
        EXPECT_EQ(a->Posicion(), b->Posicion());
        // The options at 52 are the one text that may differ, because a general option was stored
        // between the passes.
        if (a->Posicion() != u"52") {
            EXPECT_EQ(a->Valor(), b->Valor()) << a->Posicion().toStdString();
        }
    }
    // No settlement line is stored for the item, so the last of its totals, 133, closes the pass.
    EXPECT_EQ(hoja.Campos().Item(2 * primera)->Posicion(), u"133");
    bool listada = false;
    // The search covers both passes, but the option was stored after the first, so a hit can come
    // only from the second.
    for (const auto &campo : hoja.Campos())
        listada = listada || campo->Valor().contains(QStringLiteral("IMPRIMECONCANAL = S"));
    EXPECT_TRUE(listada);
}

} // namespace
