// The first item's amounts on sheet 1.
#include "CImpCaratula.h"
#include "ImpItemFixture.h"

#include <QDate>

#include <functional>

namespace {

// Checks the part of sheet 1 with the item's amounts, positions 53 to 70 and the mark at 145. Most
// values come from the item's own row, set with item; the documents at 61 come from DVD, the VAT
// and tax bases at 64 and 69 from LQA, and the refund base at 66 from BNF. The tests fill these
// tables through small helpers, call carga and read the positions back. The last test needs no
// item and calls the two loaders of the customs values directly.
class CImpCaratulaMontosTest : public ImpItemFixture
{
protected:
    void unidad(const char *codigo, const char *descripcion)
    {
        fila("UMM", {{"CUMMUNTMSR", QString::fromLatin1(codigo)}, {"DUMMEFF", Desde},
                     {"DUMMFIN", Hasta}, {"LUMMUNTMSR", QString::fromLatin1(descripcion)}});
    }
    // monto is a Value and not text, so that a test can store a null base, which is treated
    // differently from a zero.
    void base(const char *concepto, const char *tipo, const Value &monto)
    {
        fila("LQA", {{"ILIQ", Id}, {"NART", Nart}, {"CLQATAX", QString::fromLatin1(concepto)},
                     {"CLQATYP", QString::fromLatin1(tipo)}, {"MLQABAS", monto}});
    }
    // nart "0007" stores a document of the item and "0000" one of the header.
    void documento(const char *nart, const QString &codigo, const QString &referencia)
    {
        fila("DVD", {{"IDVD", Id}, {"NART", QString::fromLatin1(nart)}, {"CDVDDOC", codigo},
                     {"LDVDREFDOC", referencia}});
    }
};
ZEL_DB_TEST_SUITE(CImpCaratulaMontosTest);

TEST_P(CImpCaratulaMontosTest, AmountsInTheirOrderAndMasks)
{
    unidad("07", "UNIDAD");
    // The decimals are chosen to show the rounding: 12.345678 prints with five as 12,34568, and
    // 7.777 with two as 7,78.
    item({{"MARTUNITAR", dec("12.345678")},
          {"CARTUNTDCL", QStringLiteral("07")},
          {"QARTUNTDCL", dec("1500")},
          {"MARTFOB", dec("18518.52")},
          {"MARTFOBDOL", dec("-3.5")},
          {"MARTPREOFI", dec("7.777")},
          {"CARTUNTOFI", QStringLiteral("DOL")},
          {"MARTCOEFIC", dec("0.123456")},
          {"CARTLMAN", QStringLiteral("M")},
          {"MARTAJUINC", dec("10.5")},
          {"MARTBASDIV", dec("18529.02")},
          {"MARTINSTMP", dec("0")},
          {"MARTAJUDED", dec("1")},
          {"MARTBASIMP", dec("18529.02")},
          {"MARTINSCON", dec("1234567.89")}});
    carga();
    // The list is kept in a variable because the iterators taken below must belong to one and the
    // same list.
    QStringList montos = campos();
    // The heading and the other texts of the item come first, so the comparison starts at 53 and
    // takes 18 fields. They are in the order appended, not by number: 145 stands between 61 and
    // 62, and 69 before 65.
    const auto desde = std::find_if(montos.begin(), montos.end(),
                                    [](const QString &c) { return c.startsWith(u"53="); });
    // Stops the test here, since an end iterator must not be moved forward or read.
    ASSERT_NE(desde, montos.end());
    // Without a specific quantity no unit at 59 (DOL is no unit); an import prints no
    // coefficient; without LQA rows no VAT base.
    EXPECT_EQ(QStringList(desde, desde + 18),
              (QStringList{"53=12,34568", "54=UNIDAD", "55=1.500,00", "56=18.518,52",
                           "57=-3,50", "58=7,78", "60=", "61=", "145=<<AUTOLIQUIDACIÓN>>",
                           "62=10,50", "63=18.529,02", "69=", "65=0,00", "66=", "67=1,00",
                           "68=18.529,02", "70=1.234.567,89", "131=0,00"}));
}

TEST_P(CImpCaratulaMontosTest, NullAmountsPrintZeroOrBlankAsTheirReaderGives)
{
    carga();
    // A null amount prints as zero at 53, 56, 57, 58 and 65 and as blank at 55, 62, 63, 67, 68 and
    // 70.
    for (const auto &[posicion, texto] :
         {std::pair{53, "0,00000"}, std::pair{54, ""}, std::pair{55, ""}, std::pair{56, "0,00"},
          std::pair{57, "0,00"}, std::pair{58, "0,00"}, std::pair{62, ""}, std::pair{63, ""},
          std::pair{65, "0,00"}, std::pair{67, ""}, std::pair{68, ""}, std::pair{70, ""},
          std::pair{145, ""}})
        EXPECT_EQ(en(posicion), QString::fromUtf8(texto)) << posicion;
    // The unit at 59 is not appended at all, which en reports differently from a field appended
    // blank.
    EXPECT_EQ(en(59), u"(none)");
}

TEST_P(CImpCaratulaMontosTest, SpecificQuantityAndCoefficientByDeclarationKind)
{
    unidad("KG", "KILOGRAMO");
    unidad("LT", "LITRO");
    struct Caso
    {
        const char *nombre, *qartde, *impExp, *cartuntofi;
        const char *precio, *unidad, *coeficiente;
    };
    // With a quantity in QARTDE, price and unit come from MARTVALDE and CARTUNDE (9,90 and
    // KILOGRAMO) and 60 prints that quantity, 3,00, for imports and exports alike. With zero they
    // come from MARTPREOFI and CARTUNTOFI, and 60 prints the coefficient 0,25000 for an export but
    // stays blank for an import.
    const Caso casos[] = {
        {"specific quantity, import", "3", "I", "LT", "9,90", "KILOGRAMO", "3,00"},
        {"specific quantity, export", "3", "E", "LT", "9,90", "KILOGRAMO", "3,00"},
        {"export without it", "0", "E", "LT", "5,00", "LITRO", "0,25000"},
        {"import without it", "0", "I", "LT", "5,00", "LITRO", ""},
        {"official price code that is no unit", "0", "I", "DOL", "5,00", "(none)", ""},
    };
    for (const Caso &c : casos) {
        item({{"QARTDE", dec(c.qartde)}, {"MARTVALDE", dec("9.9")}, {"MARTPREOFI", dec("5")},
              {"CARTUNDE", QStringLiteral("KG")}, {"CARTUNTOFI", QString::fromLatin1(c.cartuntofi)},
              {"MARTCOEFIC", dec("0.25")}});
        carga(QString::fromLatin1(c.impExp));
        EXPECT_EQ(en(58), QString::fromLatin1(c.precio)) << c.nombre;
        EXPECT_EQ(en(59), QString::fromLatin1(c.unidad)) << c.nombre;
        EXPECT_EQ(en(60), QString::fromLatin1(c.coeficiente)) << c.nombre;
    }
}

TEST_P(CImpCaratulaMontosTest, SubItemsAndSelfLiquidationMarks)
{
    struct Caso
    {
        const char *cartsbitem, *cartlman, *unitario, *marca;
    };
    // The marks count in capitals only: "s" in CARTSBITEM still prints the unit price, and "s" or
    // "m" in CARTLMAN prints no mark.
    for (const Caso &c : {Caso{"S", "S", "SUBITEM", "<<AUTOLIQUIDACIÓN>>"},
                          Caso{"N", "s", "1,50000", ""}, Caso{"s", "m", "1,50000", ""}}) {
        item({{"CARTSBITEM", QString::fromLatin1(c.cartsbitem)},
              {"CARTLMAN", QString::fromLatin1(c.cartlman)},
              {"MARTUNITAR", dec("1.5")}});
        carga();
        EXPECT_EQ(en(53), QString::fromUtf8(c.unitario)) << c.cartsbitem;
        EXPECT_EQ(en(145), QString::fromUtf8(c.marca)) << c.cartlman;
    }
}

TEST_P(CImpCaratulaMontosTest, DocumentsOfTheItemThenOfTheHeaderLeavingOutThosePrintedElsewhere)
{
    // The header's invoice (option 1) prints in the header block.
    ptr("CODDOC", 1, "1", "Factura");
    // CDOCINT ties the code FAC to option 1, which is how the print knows that it is an invoice.
    fila("DOC", {{"CDOC", QStringLiteral("FAC")}, {"DDOCINI", Desde}, {"DDOCFIN", Hasta},
                 {"CDOCINT", QStringLiteral("1")}});
    struct Caso
    {
        const char *nombre;
        QStringList item, caratula; // "code=reference"
        const char *texto;
    };
    // The invoice is left out for the header alone: FAC=9 is missing at 61, while the item's own
    // FAC=1 prints. The "Docs. Carátula: " label appears once, before the first header document,
    // and not at all without one.
    const Caso casos[] = {
        {"none", {}, {}, ""},
        {"item only", {"CI2=7", "FAC=1"}, {}, "CI2 = 7   FAC = 1   "},
        {"header only", {}, {"FAC=9", "LIC=3", "PER=4"},
         "Docs. Carátula: LIC = 3   PER = 4   "},
        {"both", {"CI2=7"}, {"LIC=3"}, "CI2 = 7   Docs. Carátula: LIC = 3   "},
    };
    for (const Caso &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM DVD"));
        for (const QString &d : c.item)
            documento("0007", d.section(u'=', 0, 0), d.section(u'=', 1));
        for (const QString &d : c.caratula)
            documento("0000", d.section(u'=', 0, 0), d.section(u'=', 1));
        carga();
        EXPECT_EQ(en(61), QString::fromUtf8(c.texto)) << c.nombre;
    }
}

TEST_P(CImpCaratulaMontosTest, DocumentsPastOneHundredEightyCharactersAreFittedToThreeLines)
{
    // Entries of 18 characters: the text is 180 after ten, and the eleventh still goes in.
    for (int i = 0; i < 10; ++i)
        documento("0007", QStringLiteral("D%1").arg(i), QStringLiteral("REF-00000%1").arg(i));
    carga();
    // "D0 = REF-000000" and its three blanks are 2 + 3 + 10 + 3 = 18 characters, so ten entries
    // make exactly 180. That is not past the limit, and the text prints as it is, trailing blanks
    // included.
    EXPECT_EQ(en(61).size(), 180);
    EXPECT_TRUE(en(61).endsWith(QStringLiteral("REF-000009   ")));

    // The eleventh entry brings the text to 198 characters. Being past 180, it is fitted to three
    // lines, and the header's document stored next is no longer added.
    documento("0007", QStringLiteral("DA"), QStringLiteral("REF-000010"));
    documento("0000", QStringLiteral("LIC"), QStringLiteral("3"));
    carga();
    const QString texto = en(61);
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 3) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Docs. Carátula"))) << "the limit was passed";
}

TEST_P(CImpCaratulaMontosTest, BasesAndRefundsFromTheItemsSettlement)
{
    struct Caso
    {
        const char *nombre;
        // The rows are inserted by a function and not when the table is built, so that they go in
        // after the previous case's rows have been deleted.
        std::function<void()> filas;
        const char *iva, *impuestos, *reintegros;
    };
    // A null base is passed over but a zero is taken, so 021 prints 0,00. Concept 020 wins over
    // 021 although it is stored later. A tax base of zero prints as plain 0, without the mask that
    // turns 1234.5 into 1.234,50. The two refund amounts repeat their option numbers, so 39,00
    // tells which row was taken. In the last case the base is not stored, and the 1 in MBNF must
    // not stand in for it.
    const Caso casos[] = {
        {"no rows", [] {}, "(none)", "", ""},
        {"blank VAT base skipped, zero is a hit",
         [this] {
             base("020", "P", Value::null());
             base("021", "P", dec("0"));
         },
         "0,00", "", ""},
        {"first option in the list order",
         [this] {
             base("021", "P", dec("200"));
             base("020", "G", dec("100"));
         },
         "100,00", "", ""},
        {"tax base stored as zero prints as read",
         [this] { base("030", "P", dec("0")); }, "(none)", "0", ""},
        {"tax base", [this] { base("030", "P", dec("1234.5")); }, "(none)", "1.234,50", ""},
        {"refund of option 39 before option 142",
         [this] {
             for (const auto &[concepto, monto] : {std::pair{"050", "39"}, std::pair{"051", "142"}})
                 fila("BNF", {{"IBNF", Id}, {"NART", Nart},
                              {"CBNFTAX", QString::fromLatin1(concepto)}, {"MBNFBAS", dec(monto)}});
         },
         "(none)", "", "39,00"},
        {"refund of option 142 only",
         [this] {
             fila("BNF", {{"IBNF", Id}, {"NART", Nart}, {"CBNFTAX", QStringLiteral("051")},
                          {"MBNF", dec("1")}});
         },
         "(none)", "", "0,00"},
    };
    for (const Caso &c : casos) {
        db().Execute(QStringLiteral("DELETE FROM LQA"));
        db().Execute(QStringLiteral("DELETE FROM BNF"));
        // The tables must be empty at this point, or a base of an earlier case could be taken
        // before this one's.
        c.filas();
        carga();
        EXPECT_EQ(en(64), QString::fromLatin1(c.iva)) << c.nombre;
        EXPECT_EQ(en(69), QString::fromLatin1(c.impuestos)) << c.nombre;
        EXPECT_EQ(en(66), QString::fromLatin1(c.reintegros)) << c.nombre;
    }
}

TEST_P(CImpCaratulaMontosTest, CustomsValuesAppendedAgainReplaceEachOther)
{
    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    // The three calls cover a number with a decimal comma, which gets the mask, a text that is no
    // number, which prints unchanged, and a null string, which prints blank.
    hoja.CargarValorAduanaDivisa(QStringLiteral("1234,5"));
    hoja.CargarValorAduanaDolar(QStringLiteral("no es número"));
    hoja.CargarValorAduanaDivisa(QString());
    QStringList vistos;
    // Name and position are compared as well as the text. The list keeps both fields for 63: the
    // later one is appended at the end and the earlier one is not removed.
    for (const auto &c : hoja.Campos())
        vistos << c->Nombre() + u'@' + c->Posicion() + u'=' + c->Valor();
    EXPECT_EQ(vistos, (QStringList{"ValorAduanaDivisa@63=1.234,50",
                                   "ValorAduanaDolar@68=no es número", "ValorAduanaDivisa@63="}));
}

} // namespace
