// The run's checks of one item: what each refusal writes to the log, what the checks write into
// the item, and the step wrappers' rule of the field states.
#include "BatchFncVerif.h"
#include "ChequeosItemFixture.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "Recordset.h"
#include "ValidacionDb.h"

#include <QDate>

#include <functional>

namespace {

using Letras = QList<std::pair<const char *, const char *>>;

// Adds a table-driven loop to the fixture: a case names what differs from the clean item and the
// exact log lines expected.
class ChequeosItemTest : public ChequeosItemFixture
{
protected:
    // Cases are filled by position, so one that needs prepara has to write out both amounts before
    // it, even when they are the defaults "10" and "50".
    struct Caso
    {
        const char *caso;
        Columnas item;
        Letras letras;
        // The lines in the order they are written; an empty list means the item must pass.
        QStringList log;
        // The declaration's insurance and freight, not the item's: with "0" the item's share is 0
        // as well.
        const char *seguroDdt = "10";
        const char *fleteDdt = "50";
        // Inserts rows that item() can't, such as sub-items; null when the case needs none.
        std::function<void()> prepara = nullptr;
    };

    // Sets up the item and the rule letters anew for each case, so cases don't depend on their
    // order. A mismatch is reported under the case's name and the loop goes on.
    void corre(const std::initializer_list<Caso> &casos)
    {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.caso);
            item(c.item);
            letras(c.letras);
            // Has to follow item(), which empties the tables these functions fill.
            if (c.prepara)
                c.prepara();
            // Compares the whole list, so an additional line or a different order fails too.
            EXPECT_EQ(verifica(c.seguroDdt, c.fleteDdt), c.log);
        }
    }
};
ZEL_DB_TEST_SUITE(ChequeosItemTest);

// Works on the item SetUp() left. The expected amounts are 10 * 100 / 1000 = 1 for insurance, 50 *
// 100 / 1000 = 5 for freight and 100 / 10 = 10 for the unit price; the available quantity equals
// the declared 10.
TEST_P(ChequeosItemTest, CleanItemWritesNoLineAndGetsItsAmountsAndQuantities)
{
    EXPECT_EQ(verifica(), QStringList());
    EXPECT_FALSE(fallo);
    // Insurance and freight spread by the FOB's share (100 of 1000), the unit price from the
    // declared quantity, the available quantity, the units no position gave.
    EXPECT_EQ(columnas({QStringLiteral("MARTASS"), QStringLiteral("MARTFLE"),
                        QStringLiteral("MARTUNITAR"), QStringLiteral("QARTUNTDSP"),
                        QStringLiteral("CARTUNTEST"), QStringLiteral("CARTUNDE"),
                        QStringLiteral("QARTDE"), QStringLiteral("MARTFOB")}),
              QStringLiteral("1|5|10|10|07|null|null|100"));
    // The window never clears its steps, so this exact list holds because the test runs the checks
    // once. The "+10" is the increment passed with the step.
    EXPECT_EQ(ventana.pasos, (QStringList{QStringLiteral("Declaración - Validando Item:0001"),
                                          QStringLiteral("Validando Item:0001+10"),
                                          QStringLiteral("Validando Subitems+10")}));
}

// Codes like "99", "999" and "L9" are refused because SetUp() seeds just "1", "200" and "L1". F
// doesn't mean the same for each field: an unknown LISTA is still refused under it, while an
// unknown CARTUSO isn't looked up. The labels in the log are compared letter by letter, including
// their case.
TEST_P(ChequeosItemTest, FieldChecksOfIdentificationPositionFlagsCountriesAndFob)
{
    // In the case of the FOB above the declaration's, 1500 of 1000 gives an insurance share of 15
    // against 10 and a freight share of 75 against 50, hence three lines. Rows with two refusals
    // show that a failed check doesn't stop those after it.
    corre({
        {"tariff position of a wrong form",
         {{"IESPNCE", QStringLiteral("12")}},
         {{"IESPNCE", "O"}},
         {QStringLiteral("0001|ISPNCE|2043|2043 - La posición arancelaria no tiene el formato "
                         "correcto (NNNN.NN.NN.NNNL).")}},
        {"payment regime not a yes/no code",
         {{"CARTPAGREG", QStringLiteral("X")}},
         {},
         {QStringLiteral("0001|CARTPAGREG|2150|2150 - Debe indicar S o N.")}},
        {"calculation flag empty under O",
         {{"CARTCALDST", Value::null()}},
         {},
         {QStringLiteral("0001|CARTCALDST|2150|2150 - Debe indicar S o N.")}},
        {"final-product item of a type D item missing",
         {{"CARTTYP", QStringLiteral("D")}},
         {},
         {QStringLiteral("0001|NARTPRDFIN|2030|2030 - El ítem de producto final no existe en "
                         "la declaración.")}},
        {"Naladisa position of a wrong form",
         {{"IESPNALGAT", QStringLiteral("1234")}},
         {},
         {QStringLiteral("0001|Iespnalgat|2047|2047 - La posición Naladisa no tiene un formato "
                         "válido.")}},
        {"list unknown",
         {{"LISTA", QStringLiteral("L9")}},
         {},
         {QStringLiteral("0001|Lista|2048|2048 - La lista de convenio no existe.")}},
        {"state of goods unknown under O",
         {{"CARTUSO", QStringLiteral("99")}},
         {},
         {QStringLiteral("0001|CARTUSO|2080|2080 - El estado de la mercadería no existe.")}},
        {"state of goods unknown under F is not looked up", {{"CARTUSO", QStringLiteral("99")}},
         {{"CARTUSO", "F"}}, {}},
        {"origin unknown",
         {{"CARTPAYORI", QStringLiteral("999")}},
         {},
         {QStringLiteral("0001|CARTPAYORI|2090|2090 - El país o la provincia no existe o no "
                         "está vigente.")}},
        {"provenance empty under O",
         {{"CARTPAYPRC", Value::null()}},
         {},
         {QStringLiteral("0001|CARTPAYPRC|2090|2090 - El país o la provincia no existe o no "
                         "está vigente.")}},
        // Its share of insurance and freight then exceeds the declaration's too.
        {"FOB above the declaration's",
         {{"MARTFOB", dec("1500")}},
         {},
         {QStringLiteral("0001|MARTFOB|2130|2130 - El FOB del ítem supera el FOB de la "
                         "declaración."),
          QStringLiteral("0001|MARTASS|9074|9074 - El seguro del ítem supera el seguro de la "
                         "destinación."),
          QStringLiteral("0001|MARTFLE|9071|9071 - El flete del ítem supera el flete de la "
                         "destinación.")}},
        // The amounts together refuse the same FOB again.
        {"FOB of 0 under O",
         {{"MARTFOB", dec("0")}},
         {},
         {QStringLiteral("0001|MARTFOB|2134|2134 - El FOB debe ser mayor que cero."),
          QStringLiteral("0001|MONTOS|2134|2134 - El FOB debe ser mayor que cero.")}},
        {"FOB of 0 under F is no value, and the whole excuses it", {{"MARTFOB", dec("0")}},
         {{"MARTFOB", "V"}}, {}},
        {"several refusals, one line each in step order",
         {{"CARTPAGREG", QStringLiteral("X")}, {"CARTPAYORI", QStringLiteral("999")}},
         {},
         {QStringLiteral("0001|CARTPAGREG|2150|2150 - Debe indicar S o N."),
          QStringLiteral("0001|CARTPAYORI|2090|2090 - El país o la provincia no existe o no "
                         "está vigente.")}},
    });
}

// Covers the spread amounts, the adjustments, the units and the quantities. Several cases expect
// more than one line, because a quantity is checked in its own step and again under MONTOS
// together with the other amounts.
TEST_P(ChequeosItemTest, FieldChecksOfAmountsUnitsAndQuantities)
{
    // Declared and statistical quantity are both 10 in unit "07", so changing one to 0 or 12 draws
    // 1043 in the field step and 2160 under MONTOS. With the statistical unit "01" the two are not
    // compared; there the 0 is set against the 5 net kilos and gives 2122.
    corre({
        {"insurance of 0 under O",
         {},
         {{"MARTASS", "O"}},
         {QStringLiteral("0001|MARTASS|9076|9076 - La destinación no es de depósito de "
                         "almacenamiento.")},
         "0"},
        {"insurance of 0 under F", {}, {}, {}, "0"},
        {"freight of 0 under O",
         {},
         {{"MARTFLE", "O"}},
         {QStringLiteral("0001|MARTFLE|9073|9073 - El flete del ítem debe ser mayor que cero.")},
         "10",
         "0"},
        {"adjustment to include negative",
         {{"MARTAJUINC", dec("-1")}},
         {},
         {QStringLiteral("0001|MARTAJUINC|4050|4050 - El importe no puede ser negativo.")}},
        {"adjustment to deduct negative, under its own label",
         {{"MARTAJUDED", dec("-1")}},
         {},
         {QStringLiteral("0001|MARTJUDED|4050|4050 - El importe no puede ser negativo.")}},
        {"inputs negative",
         {{"MARTINSTMP", dec("-1")}, {"MARTINSCON", dec("-2")}},
         {},
         {QStringLiteral("0001|MARTINSTMP|2135|2135 - El valor debe ser mayor que cero."),
          QStringLiteral("0001|MARTINSCON|2135|2135 - El valor debe ser mayor que cero.")}},
        {"official price currency unknown under O",
         {{"CARTUNTOFI", QStringLiteral("ZZZ")}},
         {},
         {QStringLiteral("0001|CARTUNTOFI|2140|2140 - El sufijo de valor no es válido.")}},
        {"official price currency unknown under F", {{"CARTUNTOFI", QStringLiteral("ZZZ")}},
         {{"MARTPREOFI", "F"}}, {}},
        {"declared unit unknown",
         {{"CARTUNTDCL", QStringLiteral("99")}},
         {},
         {QStringLiteral("0001|CARTUNTDCL|2101|2101 - La unidad de medida no existe o no está "
                         "vigente.")}},
        {"declared quantity of 0 under F is a value",
         {{"QARTUNTDCL", dec("0")}},
         {{"QARTUNTDCL", "F"}},
         {QStringLiteral("0001|QARTUNTDCL|2135|2135 - El valor debe ser mayor que cero."),
          QStringLiteral("0001|QARTUNTEST|1043|1043 - La cantidad declarada y la cantidad "
                         "estadística difieren en la misma unidad."),
          QStringLiteral("0001|MONTOS|2160|2160 - La cantidad estadística debe ser igual a la "
                         "declarada cuando las unidades coinciden.")}},
        {"statistical quantity of 0 whatever the rule",
         {{"QARTUNTEST", dec("0")}, {"CARTUNTEST", QStringLiteral("01")}},
         {},
         {QStringLiteral("0001|QARTUNTEST|2135|2135 - El valor debe ser mayor que cero."),
          QStringLiteral("0001|MONTOS|2122|2122 - La cantidad en kilogramos debe ser igual a "
                         "los kilos netos.")}},
        {"statistical quantity differs in the declared unit",
         {{"QARTUNTEST", dec("12")}},
         {},
         {QStringLiteral("0001|QARTUNTEST|1043|1043 - La cantidad declarada y la cantidad "
                         "estadística difieren en la misma unidad."),
          QStringLiteral("0001|MONTOS|2160|2160 - La cantidad estadística debe ser igual a la "
                         "declarada cuando las unidades coinciden.")}},
        {"net kilos of 0 under O",
         {{"QARTKGRNET", dec("0")}},
         {},
         {QStringLiteral("0001|QARTKGRNET|2135|2135 - El valor debe ser mayor que cero.")}},
    });
}

// These checks need other fields or other tables of the item. The deduction of 200 is refused
// because it exceeds the FOB of 100 plus the adjustment of 0. The rest insert their rows through
// prepara, whose lambdas capture the fixture to reach its database.
TEST_P(ChequeosItemTest, ListChecksOfTheItemAsAWhole)
{
    corre({
        {"adjustment to deduct above FOB and adjustment to include",
         {{"MARTAJUDED", dec("200")}},
         {},
         {QStringLiteral("0001|MONTOS|2132|2132 - Los ajustes a deducir superan el valor del "
                         "ítem.")}},
        {"complementary datum of a code not valid; value-suffix rows are not looked at",
         {},
         {},
         {QStringLiteral("0001|CZCP||2000 - El código de información complementaria no existe "
                         "o no está vigente. - ZZ1")},
         "10",
         "50",
         [this] {
             // ZZ1 and ZZ2 are both unknown, yet one line is expected, naming ZZ1. Its number
             // column is empty and 2000 appears in the text alone. ZZ0 carries "S" in ICPLDIF and
             // gets no mention.
             for (const char *fila : {"ZZ1|D", "ZZ2|D", "ZZ0|S"}) {
                 const QStringList f = QString::fromLatin1(fila).split(u'|');
                 db().Execute(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, "
                                               "MCPL) VALUES (?, '0001', ?, ?, 'X')"),
                                {Id, f[0], f[1]});
             }
         }},
        {"advantage not valid",
         {},
         {},
         {QStringLiteral("0001|CVEN|2141|2141 - La ventaja no existe o no está vigente.")},
         "10",
         "50",
         [this] {
             // V1 is seeded in VEN and V9 isn't, so the single line expected comes from V9,
             // although it doesn't name the code.
             for (const char *ventaja : {"V1", "V9"})
                 db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) "
                                               "VALUES (?, '0001', ?)"),
                                {Id, QString::fromLatin1(ventaja)});
         }},
        {"a single sub-item",
         {},
         {},
         {QStringLiteral("0001|SBT|2136|2136 - Un ítem no puede tener un solo subítem.")},
         "10",
         "50",
         [this] {
             // The amounts equal the item's own (10, 100 and 10), so the refusal can come just
             // from there being one sub-item.
             subitem("0001", {{"QSBTUNTDCL", dec("10")},
                                {"MSBTFOB", dec("100")},
                                {"QSBTUNTEST", dec("10")}});
         }},
        {"sub-items whose statistical quantities do not add up to the item's",
         {},
         {},
         {QStringLiteral("0001|SBT|2163|2163 - La suma de los subítems no coincide con el "
                         "ítem.")},
         "10",
         "50",
         [this] {
             // Declared quantities (4 + 6 = 10) and FOB (40 + 60 = 100) match the item; the
             // statistical ones, 4 + 7 = 11 against 10, are what draws 2163.
             subitem("0001", {{"QSBTUNTDCL", dec("4")},
                                {"MSBTFOB", dec("40")},
                                {"QSBTUNTEST", dec("4")},
                                {"CSBTSVL", QStringLiteral("A")}});
             subitem("0002", {{"QSBTUNTDCL", dec("6")},
                                {"MSBTFOB", dec("60")},
                                {"QSBTUNTEST", dec("7")},
                                {"CSBTSVL", QStringLiteral("B")}});
         }},
        {"value suffixes for a position that takes none",
         {},
         {},
         {QStringLiteral("0001|Sufijos|1042|1042 - La posición no admite sufijos de valor: "
                         "quítelos del ítem.")},
         "10",
         "50",
         [this] {
             // A lone row numbered "0000" doesn't draw 2136 as "0001" does above; it is refused
             // for the suffixes it carries.
             subitem("0000", {{"CSBTSVL", QStringLiteral("AB")}});
         }},
    });
}

// The item starts with an FOB of 90 and its sub-items add up to 100. The item takes the 100 if
// nothing is refused, and keeps 90 once an unrelated check fails.
TEST_P(ChequeosItemTest, ItemFobBecomesItsSubitemsFobOnlyWhenEveryCheckPasses)
{
    const struct
    {
        const char *caso;
        Columnas item;
        const char *fob;
    } casos[] = {
        {"clean", {}, "100"},
        {"another check refused", {{"CARTUSO", QStringLiteral("99")}}, "90"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The case's own change is added to the FOB of 90 and handed over in one call, because a
        // second item() would start again from the clean item.
        Columnas cambios = {{"MARTFOB", dec("90")}};
        cambios.append(c.item);
        item(cambios);
        // Both quantities add up to the item's 10 (4 + 6), which keeps the FOB as the one
        // difference between the item and its sub-items.
        subitem("0001", {{"QSBTUNTDCL", dec("4")},
                         {"MSBTFOB", dec("40")},
                         {"QSBTUNTEST", dec("4")},
                         {"CSBTSVL", QStringLiteral("A")}});
        subitem("0002", {{"QSBTUNTDCL", dec("6")},
                         {"MSBTFOB", dec("60")},
                         {"QSBTUNTEST", dec("6")},
                         {"CSBTSVL", QStringLiteral("B")}});
        // The returned lines are ignored because the second case is meant to log one.
        verifica();
        EXPECT_EQ(columnas({QStringLiteral("MARTFOB")}), QString::fromLatin1(c.fob));
        // The calculation object learns of the sub-items in both cases, even the refused one; "AB"
        // joins suffix A of the first sub-item with B of the second.
        EXPECT_EQ(ventana.ara->CArtSBItem, QStringLiteral("S"));
        EXPECT_EQ(ventana.ara->SufijosIng, QStringLiteral("AB"));
    }
}

// Cases that pass without a line but still change the item row, or must leave it alone. Values are
// read from the row set in memory after the run, not from the database.
TEST_P(ChequeosItemTest, WhatTheFieldChecksWriteIntoTheItem)
{
    const struct
    {
        const char *caso;
        Columnas item;
        Letras letras;
        QStringList nombres;
        // The columns of nombres in that order, joined by bars: "|0|" is an empty text, 0 and an
        // empty text.
        const char *valores;
    } casos[] = {
        {"P clears texts to empty and amounts to 0, without a line",
         {{"CARTUSO", QStringLiteral("99")}, {"MARTFOB", dec("0")}, {"LISTA", QStringLiteral("L9")}},
         {{"CARTUSO", "P"}, {"MARTFOB", "P"}, {"CLISTA", "P"}},
         {QStringLiteral("CARTUSO"), QStringLiteral("MARTFOB"), QStringLiteral("LISTA")},
         "|0|"},
        {"F with an empty field changes nothing",
         {{"CARTUSO", Value::null()}},
         {{"CARTUSO", "F"}},
         {QStringLiteral("CARTUSO")},
         "null"},
        {"a type other than D loses its final-product item",
         {{"NARTPRDFIN", QStringLiteral("0002")}},
         {},
         {QStringLiteral("NARTPRDFIN")},
         ""},
        {"P on the declared quantity leaves nothing to clear",
         {{"CARTUNTEST", QStringLiteral("01")}, {"QARTUNTEST", dec("5")}},
         {{"QARTUNTDCL", "P"}},
         {QStringLiteral("QARTUNTDCL"), QStringLiteral("QARTUNTDSP"), QStringLiteral("MARTUNITAR")},
         "0|0|10"},
        {"a statistical quantity in kilograms becomes the net kilos",
         {{"CARTUNTEST", QStringLiteral("01")},
          {"QARTUNTEST", dec("250")},
          {"QARTKGRNET", dec("240")}},
         {},
         {QStringLiteral("QARTKGRNET")},
         "250"},
        {"an item with sub-items has nothing to clear itself",
         {{"CARTSBITEM", QStringLiteral("S")}},
         {},
         {QStringLiteral("QARTUNTDSP")},
         "0"},
        {"unit price of a declared quantity of 3, to 5 decimals",
         {{"QARTUNTDCL", dec("3")}, {"CARTUNTEST", QStringLiteral("01")}, {"QARTUNTEST", dec("5")}},
         {},
         {QStringLiteral("MARTUNITAR")},
         "33,33333"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        item(c.item);
        // A case without letters gets the clean rules back, not those of the case before.
        letras(c.letras);
        // Under P even the unknown codes "99" and "L9" must pass, since the field is cleared
        // instead of refused.
        EXPECT_EQ(verifica(), QStringList());
        EXPECT_EQ(columnas(c.nombres), QString::fromLatin1(c.valores));
    }
}

// The catalogue flag follows both the rule letter and the code: O sets it even with no code and
// turns the Null into empty text, F sets it when there is a code, and P clears the code and leaves
// the flag off.
TEST_P(ChequeosItemTest, EanCodeMarksTheItemCatalogued)
{
    const struct
    {
        const char *letra;
        Value codigo;
        bool catalogado;
        const char *despues;
    } casos[] = {
        {"O", Value::null(), true, ""},
        {"F", Value::null(), false, "null"},
        {"F", QStringLiteral("779"), true, "779"},
        {"P", QStringLiteral("779"), false, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.letra);
        item({{"CARTCODEAN", c.codigo}});
        letras({{"CARTCODEAN", c.letra}});
        EXPECT_EQ(verifica(), QStringList());
        // Each verifica() makes the window replace this object, so the flag can't carry over from
        // the previous case, and a reference kept from before would dangle.
        EXPECT_EQ(ventana.ara->CArtCatal, c.catalogado);
        EXPECT_EQ(columnas({QStringLiteral("CARTCODEAN")}), QString::fromLatin1(c.despues));
    }
}

// Calls the wrappers directly on a loaded row, without the log or the rest of the run. The first
// argument is the field state: 0 for O, 1 for F, -100 for P, -10 for V and -10000 for a letter
// outside the list.
TEST_P(ChequeosItemTest, StepWrappersRunTheirCheckByTheFieldState)
{
    using Paso = std::function<bool(BatchFnc::CampoItem, QString &)>;
    const Paso carttyp = [](BatchFnc::CampoItem c, QString &e) {
        return BatchFnc::VerifCarttyp(0, c, e);
    };
    // Returns a step for the given state. The state is captured by value because the step is
    // called later from the table, when this parameter no longer exists.
    auto cartuso = [](qint16 estado) {
        return Paso([estado](BatchFnc::CampoItem c, QString &e) {
            return BatchFnc::VerifCartuso(estado, c, e);
        });
    };
    auto martfob = [](qint16 estado) {
        return Paso([estado](BatchFnc::CampoItem c, QString &e) {
            return BatchFnc::VerifMartfob(estado, c, Decimal(1000), QStringLiteral("N"),
                                          QStringLiteral("0001"), e);
        });
    };
    // Takes the item type instead of a state: "D" requires the final-product item to exist, so an
    // empty field is refused with 2030, while "G" clears whatever the field holds.
    auto nartprdfin = [](const char *tipo) {
        return Paso([tipo](BatchFnc::CampoItem c, QString &e) {
            return BatchFnc::VerifNartprdfin(QString::fromLatin1(tipo), c, e);
        });
    };
    auto cartuntofi = [](qint16 estado) {
        return Paso([estado](BatchFnc::CampoItem c, QString &e) {
            return BatchFnc::VerifCartuntofi(estado, c, e);
        });
    };
    auto qartuntdcl = [](qint16 estado) {
        return Paso([estado](BatchFnc::CampoItem c, QString &e) {
            // The step needs somewhere to put a price; it is dropped here, as these cases look at
            // the error and the field alone.
            Decimal precio;
            return BatchFnc::VerifQartuntdcl(estado, c, Decimal(100), precio, QString(),
                                             QString(), Decimal(), Decimal(), Decimal(),
                                             QString(), e);
        });
    };
    // A case puts antes into the field, runs paso and compares the error number and the field with
    // err and despues. A refusal leaves the field as it was: the unknown currency still reads
    // "ZZZ" after 2140.
    const struct
    {
        const char *caso;
        Paso paso;
        const char *campo;
        Value antes;
        const char *err; // "0" accepted
        const char *despues;
    } casos[] = {
        {"O on an empty item type checks it", carttyp, "CARTTYP", Value::null(), "2020", "null"},
        {"O on an item number of another declaration",
         [](BatchFnc::CampoItem c, QString &e) { return BatchFnc::VerifNartext(0, c, e); },
         "NARTEXT", QStringLiteral("0009"), "2010", "0009"},
        {"O on an empty origin",
         [](BatchFnc::CampoItem c, QString &e) {
             return BatchFnc::VerifCartpayori(0, c, QString(), e);
         },
         "CARTPAYORI", Value::null(), "2090", "null"},
        {"F on a state of goods is not looked up", cartuso(1), "CARTUSO", QStringLiteral("99"),
         "0", "99"},
        {"P clears a text", cartuso(-100), "CARTUSO", QStringLiteral("99"), "0", ""},
        {"V leaves it", cartuso(-10), "CARTUSO", QStringLiteral("99"), "0", "99"},
        {"a letter outside the list leaves it", cartuso(-10000), "CARTUSO",
         QStringLiteral("99"), "0", "99"},
        {"F on an FOB of 0 is no value", martfob(1), "MARTFOB", dec("0"), "0", "0"},
        {"O on a Null FOB reads 0", martfob(0), "MARTFOB", Value::null(), "2134", "null"},
        {"P on the FOB sets 0", martfob(-100), "MARTFOB", dec("50"), "0", "0"},
        {"type D with no final-product item looks for 0000", nartprdfin("D"), "NARTPRDFIN",
         Value::null(), "2030", "null"},
        {"type G loses its final-product item", nartprdfin("G"), "NARTPRDFIN",
         QStringLiteral("0001"), "0", ""},
        {"currency under F is not checked", cartuntofi(1), "CARTUNTOFI", QStringLiteral("ZZZ"),
         "0", "ZZZ"},
        {"currency under O", cartuntofi(0), "CARTUNTOFI", QStringLiteral("ZZZ"), "2140", "ZZZ"},
        {"a declared quantity of 0 under F is a value", qartuntdcl(1), "QARTUNTDCL", dec("0"),
         "2135", "0"},
        {"an absent declared quantity under F is none", qartuntdcl(1), "QARTUNTDCL",
         Value::null(), "0", "null"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Loaded again for each case, so a value written by one step isn't seen by the next.
        Recordset rs;
        ASSERT_TRUE(ValidacionDb::ItemsInvalidos(Id, rs));
        const QString campo = QString::fromLatin1(c.campo);
        // Set in the loaded row and not through item(), so a case can start from any value, Null
        // included, with the rest of the item clean.
        rs.setValue(campo, c.antes);
        // Must still read "0" after an accepted step, and holds the message number after a refused
        // one.
        QString err = QStringLiteral("0");
        // Looking at the first character is enough to tell acceptance, as no message number in the
        // table begins with 0.
        EXPECT_EQ(c.paso(BatchFnc::CampoItem(rs, campo), err), *c.err == '0');
        EXPECT_EQ(err, QString::fromLatin1(c.err));
        const Value despues = rs.value(campo);
        EXPECT_EQ(despues.isNull() ? QStringLiteral("null") : despues.toText(),
                  QString::fromLatin1(c.despues));
    }
}

// Goes through the complete run instead of verifica(), so the amounts come from the declaration's
// row and the result is read back from the database.
TEST_P(ChequeosItemTest, TheRunWritesAFailedItemInvalidWithoutBudgetingIt)
{
    db().Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {Id});
    // The same 1000, 50 and 10 that verifica() puts in the calculation object, here stored where
    // the full run can load them.
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFOB = 1000, MDDTFLE = 50, MDDTASS = 10"));
    // CARTSTUDEV starts as "V" so that the "X" read afterwards proves the run wrote it; CARTETA is
    // already "X" in the clean item.
    item({{"CARTSTUDEV", QStringLiteral("V")}, {"CARTPAGREG", QStringLiteral("X")}});
    BatchFnc::ValidacionTotal(ventana);
    // Read with log() directly, which also removes the file, since verifica() isn't used here.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("0001|CARTPAGREG|2150|2150 - Debe indicar S o N.")}));
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CARTETA, CARTSTUDEV FROM ART")),
              QStringList{QStringLiteral("X|X")});
    EXPECT_FALSE(ventana.pasos.contains(QStringLiteral("Presupuestando...+10")));
    // Shows that the run did get as far as the sub-item checks, so the missing budget step above
    // isn't due to an early stop.
    EXPECT_TRUE(ventana.pasos.contains(QStringLiteral("Validando Subitems+10")));
}

} // namespace
