/*
 * Checks how the AraCallFnc loaders turn the declaration tables, the calculation object and the
 * item form's lists into the key and value lists that Tarvel and Mandro take as input. The fixture
 * stores one declaration with its destination, and a test adds or changes just the rows its case
 * needs. Lists are compared as ordered text, so a key out of place fails as a wrong value does.
 * The refusal tests look at the error and at what the control still holds afterwards. One test
 * goes on to run both controls with the loaded lists and checks the amounts that come back.
 */
#include "AraCallFnc.h"
#include "AraCallFncVistas.h"
#include "CAraCall.h"
#include "DbTest.h"
#include "Globals.h"
#include "Mandro.h"
#include "SimFixture.h"
#include "Tarvel.h"
#include "ZelError.h"

#include <QTreeWidget>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

const QString Iddt = QStringLiteral("04001IC04000001A");
const QString OtraIddt = QStringLiteral("04001IC04000002B");
// Sixty characters long. The header list is expected to carry the first forty, which end exactly
// after ANONIMA.
const QString Nombre60 = QStringLiteral("IMPORTADORA DEL LITORAL SOCIEDAD ANONIMA COMERCIAL E INDUSTR");

using Entradas = QList<std::pair<QString, QString>>;

// A null list gives an empty result, the same as a list without entries. Where that difference
// matters, a test has to look at the reference itself.
Entradas entradas(const QuelobListaRef &lista)
{
    Entradas out;
    if (lista) {
        for (const QuelobItemRef &item : *lista)
            out.append({item->Clave(), item->Valor()});
    }
    return out;
}

// Joins the pairs as KEY=value with blanks between them, so a failed comparison prints readable
// text: MARTFOB with 1.00 and CCIBEXENTO with * give "MARTFOB=1.00 CCIBEXENTO=*". The order of the
// entries is part of the result.
std::string texto(const Entradas &lista)
{
    QStringList out;
    for (const auto &[key, value] : lista)
        out.append(key + u'=' + value);
    return out.join(u' ').toStdString();
}

// A braced list written as an argument needs parentheses around it, since the preprocessor splits
// macro arguments at commas that stand inside braces alone.
#define EXPECT_ENTRADAS(actual, expected) EXPECT_EQ(texto(actual), texto(expected))

class AraCallEntradasTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // GoogleTest's skip and fatal failure macros leave just the function they stand in, so
        // this setup has to look for itself whether the base one succeeded before it uses the
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("SI");
        Constantes::gNo = QStringLiteral("NO");
        // Global state, set again before each test because two values of it are used:
        // ItemListFromTheCalculationObject switches it to "E" and does not switch it back.
        Constantes::gImpExp = QStringLiteral("I");
        db().setOperDate(QStringLiteral("15/06/2004"));
        // The CONTRI row is what turns the stored 'RI' into "Responsable inscripto" in the header
        // list. A code without a row, such as 'XX', is expected to come out empty.
        exec("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
             "('CONTRI', 1, 'RI', 'Responsable inscripto'), ('IMPEXP', 0, 'I', 'Importación'), "
             "('IMPEXP', 1, 'E', 'Exportación')");
        // The end date is exclusive: with the operation date 15/06/2004 this is the last day on
        // which IC04 is accepted. ItemListRefusals moves the date forward by one day to get the
        // refusal.
        exec("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTAREGARA) VALUES (?, ?, ?, ?)",
             {QStringLiteral("IC04"), Value(QDate(2000, 1, 1)), Value(QDate(2004, 6, 16)),
              QStringLiteral("RGA")});
        // The amounts are such that formatting shows: 1234.567 is expected as 1234.57, 10.5 as
        // 10.50 and the plain 0 as 0.00. IDAL and NDDTNUMCVT are Null and come out as empty texts.
        exec("INSERT INTO DDT (IDDT, CDDTBUR, ISTA, CDDTIMPEXP, CDDTAGR, NDDTIMMIOE, CDDTMOT, "
             "CDDTIVA, LDDTNOMFOD, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, CDDTBURDST, CDDTPAIDST, "
             "QDDTREGSUS, CDDTINCOTE, IDAL, NDDTNUMCVT, DDDTDJV, MDDTFOB, MDDTASS, MDDTFLE, "
             "CDDTFACPAG) VALUES (?, '001', 'IC04', 'I', 'AG01', '20123456786', 'M1', 'RI', ?, "
             "'DOL', 'EUR', 'DOL', '019', '203', 30, 'FOB', NULL, NULL, ?, ?, 0, ?, 'N')",
             {Iddt, Nombre60, Value(QDate(2004, 3, 5)),
              Value(*Decimal::parseDot(QStringLiteral("1234.567"))),
              Value(*Decimal::parseDot(QStringLiteral("10.5")))});
    }

    void exec(const char *sql, const QList<Value> &params = {})
    {
        // The statements are decoded as UTF-8 because the PTR texts hold accented letters.
        db().Execute(QString::fromUtf8(sql), params);
    }

    // A Null exemption in this row is expected as an empty CCIBEXENTO. That differs from having no
    // row at all, which gives "*".
    void cib(const Value &exento, const Value &inscripto)
    {
        exec("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON) VALUES (?, ?, ?)",
             {Iddt, exento, inscripto});
    }

    void jurisdiccion(const char *code, const QDate &from, const QDate &to)
    {
        exec("INSERT INTO JRD (CJRD, DJRDEFF, DJRDFIN) VALUES (?, ?, ?)",
             {QString::fromLatin1(code), Value(from), Value(to)});
    }

    // The coefficient is passed as text so that it reaches Decimal without going through a double.
    // It has to be a number written with a dot, since the parse result is dereferenced directly.
    void coeficiente(const QString &iddt, const char *code, const char *value)
    {
        exec("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC) VALUES (?, ?, ?)",
             {iddt, QString::fromLatin1(code),
              Value(*Decimal::parseDot(QString::fromLatin1(value)))});
    }

    // An item as the item form and the amounts leave the calculation object before a budget.
    static void item(CAraCall &ara)
    {
        ara.Iddt = Iddt;
        ara.Nart = QStringLiteral("0001");
        // The lists are expected to carry the position without its last character: 8471.30.12.000K
        // becomes 8471.30.12.000.
        ara.Iespnce = QStringLiteral("8471.30.12.000K");
        ara.Iespnalgat = QStringLiteral("8471.30.12");
        ara.Cartpayori = QStringLiteral("410");
        ara.Cartuso = QStringLiteral("N");
        ara.Cartpayprc = QStringLiteral("203");
        // Seven units for an amount of 1234.5 make 176.35714 each, the value expected under
        // MARTUNITAR.
        ara.Qartuntdcl = Decimal(7);
        ara.Cartuntdcl = QStringLiteral("07");
        ara.Qartkgrnet = *Decimal::parseDot(QStringLiteral("12.34567"));
        ara.ConvMARTFOB = *Decimal::parseDot(QStringLiteral("1234.5"));
        // A negative half: two decimals give -10.13, so halves are rounded away from zero, as
        // 5.005 to 5.01 shows for the positive side.
        ara.ConvMARTASS = *Decimal::parseDot(QStringLiteral("-10.125"));
        ara.ConvMARTFLE = Decimal(100);
        ara.ConvMARTJUDED = Decimal(0);
        ara.ConvMARTAJUINC = *Decimal::parseDot(QStringLiteral("5.005"));
        ara.QartUnst = *Decimal::parseDot(QStringLiteral("176.357142"));
        // With zero here QARTVALPST shows QartUnst, 176.3571. A value of its own replaces it
        // there, while QARTVALDST keeps showing QartUnst.
        ara.QartValst = Decimal(0);
        ara.gTotFobgarst = Decimal(50);
        // With zero here FOBVELNA repeats gTotFobgarst, 50.00; the later run sets 80 and expects
        // 80.00, with TOTFOBST still at 50.00.
        ara.gTotFobRecom = Decimal(0);
        ara.InvalidARA = true;
        // A zero coefficient is expected as 1.000000 in an import declaration and as 0.000000 in
        // an export one.
        ara.Martcoefic = Decimal(0);
        ara.Qartunde = Decimal(3);
        ara.QartuntEst = *Decimal::parseDot(QStringLiteral("7.5"));
        ara.Nartprdfin = QString();
        ara.Carttyp = QStringLiteral("N");
        ara.CArtUntEst = QStringLiteral("07");
        ara.CArtUnDE = QStringLiteral("01");
        ara.CArtSBItem = QStringLiteral("NO");
        ara.CArtCatal = false;
        // An empty code goes into the list as "*", unlike the empty Nartprdfin, which stays empty.
        ara.CartcodEan = QString();
        ara.Martinstmp = Decimal(1);
        ara.Martinscon = *Decimal::parseDot(QStringLiteral("2.345"));
        ara.Dartimponi = QStringLiteral("05/03/2004");
    }
};
ZEL_DB_TEST_SUITE(AraCallEntradasTest);

// Tests change entries of this list by position: 2 is CDDTIMPEXP, 6 CDDTIVA, 7 LDDTNOMFOD, 13
// QDDTREGSUS, 16 NDDTNUMCVT, 17 DDDTDJV and 18 MDDTFOB. A key added or moved here shifts those
// indexes in the tests that copy it.
const Entradas CaratulaImportacion = {
    {"CDDTBUR", "001"},     {"ISTA", "IC04"},
    {"CDDTIMPEXP", "I"},    {"CDDTAGR", "AG01"},
    {"NDDTIMMIOE", "20123456786"},
    {"CDDTMOT", "M1"},      {"CDDTIVA", "Responsable inscripto"},
    {"LDDTNOMFOD", "IMPORTADORA DEL LITORAL SOCIEDAD ANONIMA"},
    {"CDDTDEVFOB", "DOL"},  {"CDDTDEVFLE", "EUR"},
    {"CDDTDEVASS", "DOL"},  {"CDDTBURDST", "019"},
    {"CDDTPAIDST", "203"},  {"QDDTREGSUS", "30.00"},
    {"CDDTINCOTE", "FOB"},  {"IDAL", ""},
    {"NDDTNUMCVT", ""},     {"DDDTDJV", "05/03/2004"},
    {"MDDTFOB", "1234.57"}, {"MDDTASS", "0.00"},
    {"MDDTFLE", "10.50"},   {"CDDTFACPAG", "N"},
};

TEST_P(AraCallEntradasTest, HeaderListFromTheTables)
{
    Tarvel ara;
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(Iddt, ara));
    EXPECT_ENTRADAS(entradas(ara.DatosCaratula()), CaratulaImportacion);

    // An export declaration: another indicator, a VAT code PTR does not know, nulls and a
    // short name.
    exec("UPDATE DDT SET CDDTIMPEXP = 'E', CDDTIVA = 'XX', QDDTREGSUS = NULL, NDDTNUMCVT = '77', "
         "DDDTDJV = NULL, LDDTNOMFOD = 'CORTO', MDDTFOB = NULL");
    // The control already holds the import header. The load has to replace that list; if it
    // appended, the comparison would meet the 22 old entries first.
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(Iddt, ara));
    Entradas exportacion = CaratulaImportacion;
    exportacion[2].second = QStringLiteral("E");
    exportacion[6].second = QString();
    exportacion[7].second = QStringLiteral("CORTO");
    // A Null QDDTREGSUS is expected as a bare "0", while the Null MDDTFOB below becomes "0.00", so
    // the two keys do not share one rule for Null.
    exportacion[13].second = QStringLiteral("0");
    exportacion[16].second = QStringLiteral("77");
    exportacion[17].second = QString();
    exportacion[18].second = QStringLiteral("0.00");
    EXPECT_ENTRADAS(entradas(ara.DatosCaratula()), exportacion);
}

TEST_P(AraCallEntradasTest, ADeclarationWithoutHeaderRowLeavesTheHeaderInput)
{
    Tarvel ara;
    auto anterior = QuelobLista::nueva();
    ara.setDatosCaratula(anterior);
    EXPECT_FALSE(AraCallFnc::AraLoadInfoDDT(OtraIddt, ara));
    // Compares the list reference. The entries would prove nothing, since the earlier list is
    // empty.
    EXPECT_EQ(ara.DatosCaratula(), anterior);
}

TEST_P(AraCallEntradasTest, GrossIncomeKeysFollowTheItemList)
{
    Tarvel ara;
    ara.setDatosItem(QuelobLista::nueva());
    // AraLoadIngBr adds to the item list the control already holds, so this entry has to stay in
    // front of the new keys.
    ara.DatosItem()->Agrega(QStringLiteral("MARTFOB"), QStringLiteral("1.00"), QString());

    // Without a CIB row: the exemption "*" only.
    ASSERT_TRUE(AraCallFnc::AraLoadIngBr(Iddt, ara));
    EXPECT_ENTRADAS(entradas(ara.DatosItem()), (Entradas{{"MARTFOB", "1.00"}, {"CCIBEXENTO", "*"}}));

    // With one: every jurisdiction valid at the operation date (15/06/2004), its own
    // coefficient or 0; other declarations' coefficients do not count.
    cib(Value::null(), QStringLiteral("S"));
    jurisdiccion("901", QDate(2004, 6, 15), QDate(2099, 1, 1));     // starts that day
    jurisdiccion("902", QDate(2000, 1, 1), QDate(2099, 1, 1));
    jurisdiccion("903", QDate(2000, 1, 1), QDate(2004, 6, 15));     // ended that day
    jurisdiccion("904", QDate(2000, 1, 1), QDate(2099, 1, 1));
    coeficiente(Iddt, "901", "0.33336");
    coeficiente(Iddt, "902", "0.5");
    coeficiente(OtraIddt, "904", "0.25");
    // A fresh list, because the keys of the first call would otherwise stand before those of this
    // one.
    ara.setDatosItem(QuelobLista::nueva());
    ASSERT_TRUE(AraCallFnc::AraLoadIngBr(Iddt, ara));
    Entradas lista = entradas(ara.DatosItem());
    ASSERT_GE(lista.size(), 2);
    EXPECT_ENTRADAS(lista.mid(0, 2), (Entradas{{"CCIBEXENTO", ""}, {"CCIBINSCON", "S"}}));
    // The query has no order: compare the jurisdictions as a set.
    Entradas jurisdicciones = lista.mid(2);
    std::sort(jurisdicciones.begin(), jurisdicciones.end());
    // 0.33336 is rounded to four decimals, 0.3334. Jurisdiction 904 has a coefficient in the other
    // declaration alone and gets 0.0000; 903 is missing because its end date is the operation date
    // itself.
    EXPECT_ENTRADAS(jurisdicciones,
                    (Entradas{{"CJRD901", "0.3334"}, {"CJRD902", "0.5000"}, {"CJRD904", "0.0000"}}));
}

TEST_P(AraCallEntradasTest, GrossIncomeFailures)
{
    Tarvel ara;
    // No item list in the control.
    try {
        AraCallFnc::AraLoadIngBr(Iddt, ara);
        // Reached when the call returns instead of throwing; without it the test would pass
        // although no error was raised.
        ADD_FAILURE() << "no item list";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.source(), u"Zel - AraCallFnc.AraLoadIngBr");
    }
    // A CIB row and no valid jurisdiction: the CIB keys are in, then the error.
    cib(QStringLiteral("N"), QStringLiteral("S"));
    jurisdiccion("901", QDate(2000, 1, 1), QDate(2001, 1, 1));
    ara.setDatosItem(QuelobLista::nueva());
    try {
        AraCallFnc::AraLoadIngBr(Iddt, ara);
        ADD_FAILURE() << "no jurisdiction";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.description(), u"No hay registros en la tabla de jurisdicciones.");
        EXPECT_EQ(e.source(), u"GetRs - AraCallFnc.AraLoadIngBr");
    }
    // The keys written before the error are not taken back, so a caller that catches it holds a
    // partly filled list.
    EXPECT_ENTRADAS(entradas(ara.DatosItem()), (Entradas{{"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}}));
}

// The number of decimals belongs to the key: QARTUNTDCL has two, QARTKGRNET four, MARTUNITAR five
// and MARTCOEFIC six. 12.34567 therefore becomes 12.3457, and 176.357142 appears as 176.3571 under
// QARTVALPST.
const Entradas ItemImportacion = {
    {"CSTAREGARA", "RGA"},
    {"NIVEL", "I"},
    {"DDDTOFICIA", "05032004"},
    {"IESPNCE", "8471.30.12.000"},
    {"IESPNALGAT", "8471.30.12"},
    {"CARTACU", "*"},
    {"SLLAMA", "1"},
    {"MODELO", "0"},
    {"CARTPAYORI", "410"},
    {"CARTUSO", "N"},
    {"CARTPAYPRC", "203"},
    {"QARTUNTDCL", "7.00"},
    {"CARTUNTDCL", "07"},
    {"QARTKGRNET", "12.3457"},
    {"MARTFOB", "1234.50"},
    {"MARTASS", "-10.13"},
    {"MARTFLE", "100.00"},
    {"MARTAJUDED", "0.00"},
    {"MARTAJUINC", "5.01"},
    {"QARTVALPST", "176.3571"},
    {"QARTVALDST", "176.3571"},
    {"TOTFOBST", "50.00"},
    {"FOBVELNA", "50.00"},
    {"INDVALARA", "S"},
    {"MARTCOEFIC", "1.000000"},
    {"MARTUNITAR", "176.35714"},
    {"QARTDE", "3.0000"},
    {"QARTUNTEST", "7.50"},
    {"NARTPRDFIN", ""},
    {"CARTTYP", "N"},
    {"CARTUNTEST", "07"},
    {"CARTUNDE", "01"},
    {"CARTSBITEM", "NO"},
    {"LAPI", "NO"},
    {"CARTCATAL", "NO"},
    {"CARTCODEAN", "*"},
    {"IBINSCR", ""},
    {"MARTINSTMP", "1.00"},
    {"MARTINSCON", "2.35"},
};

TEST_P(AraCallEntradasTest, ItemListFromTheCalculationObject)
{
    CAraCall obj;
    item(obj);
    Tarvel ara;
    // With the second argument empty, DDDTOFICIA comes from the taxable date: 05/03/2004 is
    // written as 05032004. The second call passes 1/2/2005, which takes its place and is padded to
    // 01022005.
    ASSERT_TRUE(AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(), obj.Dartimponi,
                                           ara, obj));
    EXPECT_ENTRADAS(entradas(ara.DatosItem()), ItemImportacion);

    // An export declaration, a later run, the other values of each rule.
    Constantes::gImpExp = QStringLiteral("E");
    // IBINSCR takes the exemption EX from this row and not the S beside it. Without a CIB row it
    // was empty.
    cib(QStringLiteral("EX"), QStringLiteral("S"));
    // SLLAMA is not among the changes below, so this list is expected to keep "1" with call number
    // 2. MandroLoadInfo, in contrast, passes on the number it finds.
    obj.CallNumber = 2;
    obj.QartValst = *Decimal::parseDot(QStringLiteral("200.00005"));
    obj.gTotFobRecom = Decimal(80);
    obj.InvalidARA = false;
    // A quantity of zero must give a unit value of 0.00000 instead of a division by zero.
    obj.Qartuntdcl = Decimal(0);
    obj.IddtApu = OtraIddt;
    obj.CArtCatal = true;
    obj.CartcodEan = QStringLiteral("7790001");
    ASSERT_TRUE(AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QStringLiteral("1/2/2005"),
                                           obj.Dartimponi, ara, obj));
    Entradas exportacion = ItemImportacion;
    const std::map<QString, QString> cambios = {
        {"DDDTOFICIA", "01022005"}, {"IESPNALGAT", ""},         {"CARTACU", ""},
        {"QARTUNTDCL", "0.00"},     {"QARTVALPST", "200.0001"}, {"FOBVELNA", "80.00"},
        {"INDVALARA", "N"},         {"MARTCOEFIC", "0.000000"}, {"MARTUNITAR", "0.00000"},
        {"LAPI", "SI"},             {"CARTCATAL", "SI"},        {"CARTCODEAN", "7790001"},
        {"IBINSCR", "EX"},
    };
    // A key in cambios that matches no entry is passed over without a message, so new ones have to
    // be spelled as in ItemImportacion.
    for (auto &[key, value] : exportacion) {
        if (const auto it = cambios.find(key); it != cambios.end())
            value = it->second;
    }
    EXPECT_ENTRADAS(entradas(ara.DatosItem()), exportacion);

    // A coefficient of its own goes with six decimals in either kind of declaration.
    obj.Martcoefic = *Decimal::parseDot(QStringLiteral("1.2345678"));
    ASSERT_TRUE(AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(), obj.Dartimponi,
                                           ara, obj));
    EXPECT_EQ(ara.DatosItem()->Item(QStringLiteral("MARTCOEFIC"))->Valor(), u"1.234568");
}

TEST_P(AraCallEntradasTest, ItemListRefusals)
{
    CAraCall obj;
    item(obj);
    Tarvel ara;
    auto anterior = QuelobLista::nueva();
    ara.setDatosItem(anterior);

    // A destination not valid at the operation date: False, nothing handed over.
    db().setOperDate(QStringLiteral("16/06/2004"));
    EXPECT_FALSE(AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(), obj.Dartimponi,
                                            ara, obj));
    EXPECT_EQ(ara.DatosItem(), anterior);
    db().setOperDate(QStringLiteral("15/06/2004"));

    // Each change spoils one field of an otherwise complete item, so the expected error number can
    // be traced to that field.
    struct Caso
    {
        const char *name;
        std::function<void(CAraCall &)> change;
        int number;
    };
    // An unreadable and an empty taxable date both end in 13 when there is no future date.
    // MandroLoadInfo treats the empty one differently and writes an empty date.
    const Caso casos[] = {
        {"empty position", [](CAraCall &o) { o.Iespnce.clear(); }, 5},
        {"taxable date not a date", [](CAraCall &o) { o.Dartimponi = QStringLiteral("x"); }, 13},
        {"no taxable date", [](CAraCall &o) { o.Dartimponi.clear(); }, 13},
    };
    for (const Caso &caso : casos) {
        // Built anew for each case, so that the field spoiled by one case does not carry over into
        // the next.
        CAraCall otro;
        item(otro);
        caso.change(otro);
        try {
            AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(), otro.Dartimponi, ara,
                                       otro);
            ADD_FAILURE() << caso.name;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), caso.number) << caso.name;
            EXPECT_TRUE(e.source().endsWith(u" - AraCallFnc.AraLoadInfoART")) << caso.name;
        }
        // The control must keep its earlier list after an error too, not just after the False
        // above.
        EXPECT_EQ(ara.DatosItem(), anterior) << caso.name;
    }
}

// The declaration of the complementary-data cases: a header "D" and "S" row, an item with two
// suffixes and one datum, another item's row.
void cplFixture(CDataBase &db)
{
    // The columns are item, code, origin and value. Origin "S" marks the rows expected in the
    // suffix input, "D" those expected in the complementary data.
    const char *rows[][4] = {
        {"0000", "HDR1", "D", "hdr-dato"}, {"0000", "HSUF", "S", "hdr-suf"},
        {"0001", "ISUF1", "S", "AB"},      {"0001", "IDATO", "D", "item-dato"},
        {"0001", "ISUF2", "S", "CD"},      {"0002", "OTRO", "D", "otro"},
    };
    for (const auto &row : rows)
        db.Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Iddt, QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                    QString::fromLatin1(row[2]), QString::fromLatin1(row[3])});
}

// Works on a copy and sorts by key, then value, for results whose order is not fixed.
Entradas ordenadas(Entradas lista)
{
    std::sort(lista.begin(), lista.end());
    return lista;
}

TEST_P(AraCallEntradasTest, ComplementaryDataFromTheTables)
{
    cplFixture(db());
    Tarvel ara;
    ASSERT_TRUE(AraCallFnc::AraLoadInfoCpl_DB(Iddt, QStringLiteral("0001"), ara));
    const Entradas cpl = entradas(ara.InfoCplEntrada());
    ASSERT_EQ(cpl.size(), 2);
    // Compared in order: the header's datum comes before the item's. The header's suffix HSUF
    // appears in neither list, so an item takes over the header's data but not its suffixes.
    EXPECT_ENTRADAS(cpl, (Entradas{{"HDR1", "hdr-dato"}, {"IDATO", "item-dato"}}));
    EXPECT_ENTRADAS(ordenadas(entradas(ara.SufijosEntrada())),
                    (Entradas{{"ISUF1", "AB"}, {"ISUF2", "CD"}}));

    // An item without rows: the header's data, and no suffix input.
    Tarvel sinFilas;
    ASSERT_TRUE(AraCallFnc::AraLoadInfoCpl_DB(Iddt, QStringLiteral("0003"), sinFilas));
    EXPECT_ENTRADAS(entradas(sinFilas.InfoCplEntrada()), (Entradas{{"HDR1", "hdr-dato"}}));
    // No suffix rows leave the input unset, where AraLoadInfCpl puts an empty list for an empty
    // form.
    EXPECT_EQ(sinFilas.SufijosEntrada(), nullptr);

    // The header itself: all its rows, split by origin.
    Tarvel cabecera;
    ASSERT_TRUE(AraCallFnc::AraLoadInfoCpl_DB(Iddt, QStringLiteral("0000"), cabecera));
    EXPECT_ENTRADAS(entradas(cabecera.InfoCplEntrada()), (Entradas{{"HDR1", "hdr-dato"}}));
    EXPECT_ENTRADAS(entradas(cabecera.SufijosEntrada()), (Entradas{{"HSUF", "hdr-suf"}}));
}

TEST_P(AraCallEntradasTest, AdvantagesAndCancellationIndicatorFromTheTables)
{
    for (const char *code : {"V1", "V2", "V3"})
        exec("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', ?)",
             {Iddt, QString::fromLatin1(code)});
    Tarvel ara;
    ASSERT_TRUE(AraCallFnc::AraLoadVen_DB(Iddt, QStringLiteral("0001"), ara));
    QStringList claves = ara.Claves();
    claves.sort();
    EXPECT_EQ(claves, (QStringList{"V1", "V2", "V3"}));
    Tarvel ninguna;
    ASSERT_TRUE(AraCallFnc::AraLoadVen_DB(Iddt, QStringLiteral("0002"), ninguna));
    // Without advantages the control gets the single key "*" and not an empty key list.
    EXPECT_EQ(ninguna.Claves(), QStringList{"*"});

    // "INDNCM" is the declaration's: a marked cancellation of any of its items marks every item.
    auto dcn = [&](const QString &iddt, const char *nart, const char *apu, const Value &ncm) {
        exec("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, CDCNNCM) "
             "VALUES (?, ?, ?, '0001', '0000', ?)",
             {iddt, QString::fromLatin1(nart), QString::fromLatin1(apu), ncm});
    };
    // The rows pile up from case to case, since nothing is deleted in between, so the order
    // matters: the marked row of Iddt has to come last, or the cases expecting "NO" after it would
    // find it.
    const struct
    {
        const char *nombre;
        std::function<void()> filas;
        const char *indicador;
    } casos[] = {
        {"no cancellation", [] {}, "NO"},
        {"unmarked ones",
         [&] {
             dcn(Iddt, "0001", "04001IC04000009Z", QStringLiteral("NO"));
             dcn(Iddt, "0001", "04001IC04000008Z", Value::null());
         },
         "NO"},
        {"a marked one of another declaration",
         [&] { dcn(OtraIddt, "0001", "04001IC04000009Z", QStringLiteral("SI")); }, "NO"},
        {"a marked one of item 0002 beside item 0001's unmarked ones",
         [&] { dcn(Iddt, "0002", "04001IC04000007Z", QStringLiteral("SI")); }, "SI"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.filas();
        Tarvel t;
        t.setDatosItem(QuelobLista::nueva());
        ASSERT_TRUE(AraCallFnc::AraLoadDCN_DB(Iddt, t));
        EXPECT_ENTRADAS(entradas(t.DatosItem()), (Entradas{{"INDNCM", c.indicador}}));
    }
    // This loader adds to an existing item list as well, and without one it must throw.
    Tarvel sinLista;
    EXPECT_THROW(AraCallFnc::AraLoadDCN_DB(Iddt, sinLista), ZelError);
}

TEST_P(AraCallEntradasTest, InputsFromTheItemFormLists)
{
    cplFixture(db());
    QTreeWidget infAd;
    infAd.setColumnCount(3);
    // A QTreeWidgetItem built with the view as parent adds itself to that view, which then owns
    // and deletes it. The tag goes into the user data of the first column; "S" there sends the row
    // to the suffix input.
    auto fila = [](QTreeWidget &view, const QStringList &cells, const QString &tag = QString()) {
        auto *row = new QTreeWidgetItem(&view, cells);
        row->setData(0, Qt::UserRole, tag);
    };
    fila(infAd, {"ISUF1", "AB"}, QStringLiteral("S"));
    fila(infAd, {"IDATO", "editado"});
    fila(infAd, {"ISUF2", "CD"}, QStringLiteral("S"));
    Tarvel ara;
    // IDATO is expected as "editado", the text on the form, although CPL holds "item-dato". HDR1
    // is not on the form; it comes from the table and is placed after the form's rows.
    ASSERT_TRUE(AraCallFnc::AraLoadInfCpl(Iddt, infAd, ara));
    EXPECT_ENTRADAS(entradas(ara.SufijosEntrada()), (Entradas{{"ISUF1", "AB"}, {"ISUF2", "CD"}}));
    EXPECT_ENTRADAS(entradas(ara.InfoCplEntrada()),
                    (Entradas{{"IDATO", "editado"}, {"HDR1", "hdr-dato"}}));

    // An empty list still puts an empty suffix input.
    QTreeWidget vacia;
    Tarvel sinFilas;
    ASSERT_TRUE(AraCallFnc::AraLoadInfCpl(Iddt, vacia, sinFilas));
    ASSERT_NE(sinFilas.SufijosEntrada(), nullptr);
    EXPECT_EQ(sinFilas.SufijosEntrada()->Cantidad(), 0);

    Tarvel ven;
    ASSERT_TRUE(AraCallFnc::AraLoadVen(vacia, ven));
    EXPECT_EQ(ven.Claves(), QStringList{"*"});
    QTreeWidget ventajas;
    fila(ventajas, {"V9"});
    fila(ventajas, {"V1"});
    Tarvel ven2;
    ASSERT_TRUE(AraCallFnc::AraLoadVen(ventajas, ven2));
    // The keys keep the order of the rows, V9 before V1, so they are compared without sorting.
    EXPECT_EQ(ven2.Claves(), (QStringList{"V9", "V1"}));

    QTreeWidget cancel;
    cancel.setColumnCount(9);
    // The cancellation mark is read from the ninth column, index 8; the cells before it stay
    // empty.
    auto cancelacion = [&](const QString &ncm) {
        QStringList cells(9);
        cells[8] = ncm;
        fila(cancel, cells);
    };
    // One "SI" among several rows is enough, and no rows give "NO". The comparison is exact, so
    // "si" in lower case does not count.
    for (const auto &[rows, expected] : {std::pair{QStringList{}, "NO"},
                                         std::pair{QStringList{"NO", "SI", "NO"}, "SI"},
                                         std::pair{QStringList{"NO", "si"}, "NO"}}) {
        // Removes the rows but keeps the header, so the nine columns set above remain.
        cancel.clear();
        for (const QString &ncm : rows)
            cancelacion(ncm);
        Tarvel t;
        t.setDatosItem(QuelobLista::nueva());
        ASSERT_TRUE(AraCallFnc::AraLoadDCN(t, cancel));
        EXPECT_ENTRADAS(entradas(t.DatosItem()), (Entradas{{"INDNCM", expected}}))
            << rows.join(u',').toStdString();
    }
}

TEST_P(AraCallEntradasTest, ManualSettlementInputs)
{
    CAraCall obj;
    item(obj);
    // This number is expected back as SLLAMA, and the IddtApu set next turns LAPI into "SI".
    obj.CallNumber = 3;
    obj.IddtApu = OtraIddt;
    Mandro mandro;
    ASSERT_TRUE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"), QString(), mandro, obj));

    Entradas caratula = {{"DDDTOFICIA", "05032004"}};
    caratula.append(CaratulaImportacion);
    // DDDTOFICIA in front moves every position up by one, so index 17 is NDDTNUMCVT here and not
    // DDDTDJV. Its Null becomes "0", where the Tarvel header has an empty text.
    caratula[17].second = QStringLiteral("0"); // NDDTNUMCVT as a wire decimal
    caratula.append({{"IBINSCR", ""}, {"CSTAREGARA", "RGA"}, {"NIVEL", "I"}});
    EXPECT_ENTRADAS(entradas(mandro.DatosCaratula()), caratula);

    // From here on the name hides the fixture's item function. INDVALARA reads "SI" where the
    // Tarvel list has "S", and IBINSCR, CSTAREGARA and NIVEL stand in the header list instead of
    // this one.
    const Entradas item = {
        {"IESPNCE", "8471.30.12.000"}, {"IESPNALGAT", ""},        {"CARTACU", ""},
        {"SLLAMA", "3"},               {"CARTPAYORI", "410"},     {"CARTUSO", "N"},
        {"CARTPAYPRC", "203"},         {"QARTUNTDCL", "7.00"},    {"CARTUNTDCL", "07"},
        {"QARTKGRNET", "12.3457"},     {"MARTFOB", "1234.50"},    {"MARTASS", "-10.13"},
        {"MARTFLE", "100.00"},         {"MARTAJUDED", "0.00"},    {"MARTAJUINC", "5.01"},
        {"MARTINSTMP", "1.00"},        {"MARTINSCON", "2.35"},    {"QARTVALPST", "176.3571"},
        {"QARTVALDST", "176.3571"},    {"TOTFOBST", "50.00"},     {"FOBVELNA", "50.00"},
        {"INDVALARA", "SI"},           {"MARTCOEFIC", "1.000000"}, {"MARTUNITAR", "176.35714"},
        {"QARTDE", "3.0000"},          {"QARTUNTEST", "7.50"},    {"NARTPRDFIN", ""},
        {"CARTTYP", "N"},              {"LAPI", "SI"},            {"INDNCM", "NO"},
    };
    EXPECT_ENTRADAS(entradas(mandro.DatosItem()), item);

    // A future date wins; a marked cancellation of another item of the declaration sets INDNCM.
    exec("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, CDCNNCM) "
         "VALUES (?, '0002', ?, '0001', '0000', 'SI')",
         {Iddt, OtraIddt});
    cib(QStringLiteral("EX"), QStringLiteral("S"));
    ASSERT_TRUE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"),
                                           QStringLiteral("01/02/2005"), mandro, obj));
    EXPECT_EQ(mandro.DatosCaratula()->Item(QStringLiteral("DDDTOFICIA"))->Valor(), u"01022005");
    EXPECT_EQ(mandro.DatosCaratula()->Item(QStringLiteral("IBINSCR"))->Valor(), u"EX");
    EXPECT_EQ(mandro.DatosItem()->Item(QStringLiteral("INDNCM"))->Valor(), u"SI");

    // No taxable-moment date and no future date: an empty date.
    obj.Dartimponi.clear();
    // AraLoadInfoART refuses the same input with error 13.
    ASSERT_TRUE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"), QString(), mandro, obj));
    EXPECT_EQ(mandro.DatosCaratula()->Item(QStringLiteral("DDDTOFICIA"))->Valor(), u"");
}

TEST_P(AraCallEntradasTest, ManualSettlementRefusals)
{
    CAraCall obj;
    item(obj);
    Mandro mandro;
    EXPECT_FALSE(AraCallFnc::MandroLoadInfo(OtraIddt, QStringLiteral("IC04"), QString(), mandro,
                                            obj));
    // The declaration exists but the destination has no STA row. Although the header row can be
    // found, neither list may have been handed to the control.
    EXPECT_FALSE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("ZZ99"), QString(), mandro, obj));
    EXPECT_EQ(mandro.DatosCaratula(), nullptr);
    EXPECT_EQ(mandro.DatosItem(), nullptr);

    // A Null amount of the declaration cannot be formatted for the settlement control.
    exec("UPDATE DDT SET MDDTFOB = NULL");
    try {
        AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"), QString(), mandro, obj);
        ADD_FAILURE() << "a Null amount";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 94);
        EXPECT_TRUE(e.source().endsWith(u" - AraCallFnc.MandroLoadInfo"));
    }
}

// The lists built from the tables reach the central system's calculation services, which
// budget the item from them.
TEST_P(AraCallEntradasTest, TheListsBudgetAnItemAtTheCalculationServices)
{
    cplFixture(db());
    SimFixture sim;
    CAraCall obj;
    item(obj);
    obj.Iespnce = QStringLiteral("2345.10.00.0100X");
    Tarvel ara;
    ara.setServer(sim.host());
    ara.setInstancia(QStringLiteral("PRUEBA"));
    ara.setOnline(true);
    ASSERT_TRUE(AraCallFnc::AraLoadInfoCpl_DB(Iddt, QStringLiteral("0001"), ara));
    ASSERT_TRUE(AraCallFnc::AraLoadVen_DB(Iddt, QStringLiteral("0001"), ara));
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(Iddt, ara));
    ASSERT_TRUE(AraCallFnc::AraLoadInfoART(QStringLiteral("IC04"), QString(), obj.Dartimponi,
                                           ara, obj));
    // AraLoadDCN_DB and AraLoadIngBr have to follow AraLoadInfoART: they add their keys to the
    // item list, which that call creates anew. Run earlier, they would throw for want of a list or
    // lose their keys.
    ASSERT_TRUE(AraCallFnc::AraLoadDCN_DB(Iddt, ara));
    ASSERT_TRUE(AraCallFnc::AraLoadIngBr(Iddt, ara));
    qint32 hWnd = 0;
    ASSERT_TRUE(ara.Ejecuta(hWnd)) << ara.MensajeError().toStdString();
    // 2 % of the item's customs value in the settlement currency, from the amounts as the
    // lists carry them: 1234.50 FOB + 100.00 freight - 10.13 insurance + 5.01 adjustment.
    ASSERT_EQ(ara.Conceptos()->Cantidad(), 1);
    QuelobConceptoRef concepto;
    // Indexes start at zero and the concept comes back through the second argument. The count
    // asserted above makes sure that there is one to read.
    ara.Conceptos()->ItemPorIndice(0, concepto);
    EXPECT_EQ(concepto->Codigo(), u"010");
    EXPECT_EQ(concepto->Base().toDotString(2), u"1329.38");
    // 2 % of 1329.38 is 26.5876, rounded to 26.59. The unrounded -10.125 and 5.005 would give the
    // same base, so these two figures do not show which amounts were added.
    EXPECT_EQ(concepto->Monto().toDotString(2), u"26.59");

    Mandro mandro;
    mandro.setServer(sim.host());
    mandro.setInstancia(QStringLiteral("PRUEBA"));
    mandro.setService(QStringLiteral("mandro_shadow"));
    // item() does not set the call number, and MandroLoadInfo hands it on as SLLAMA, so it is
    // given here.
    obj.CallNumber = 1;
    ASSERT_TRUE(AraCallFnc::MandroLoadInfo(Iddt, QStringLiteral("IC04"), QString(), mandro, obj));
    ASSERT_TRUE(mandro.Ejecuta(hWnd)) << mandro.MensajeError().toStdString();
}

} // namespace
