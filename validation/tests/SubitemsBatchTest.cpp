// The run's check of an item's sub-items, on the item of the checks' fixture.
#include "BatchFncVerif.h"
#include "ChequeosItemFixture.h"
#include "FilasTexto.h"
#include "Globals.h"

namespace {


// A sub-item that passes: declared 2, specific 2, FOB 10, statistical 2.
Columnas bueno(const char *svl = "A", const Value &ean = QStringLiteral("779"))
{
    // FOB 10 over a quantity of 2 gives the unit value 5 that the expected rows below show for a
    // sub-item that passed.
    return {{"QSBTUNTDCL", dec("2")}, {"QSBTDE", dec("2")},      {"MSBTFOB", dec("10")},
            {"QSBTUNTEST", dec("2")}, {"CSBTSVL", QString::fromLatin1(svl)},
            {"CSBTCODEAN", ean}};
}

// Returns base with the given columns replaced, or added when base lacks them. base is taken by
// value, so the caller's row stays as it was and a case can state only what sets it apart from
// bueno().
Columnas con(Columnas base, const Columnas &cambios)
{
    for (const auto &[columna, valor] : cambios) {
        bool reemplazada = false;
        // The names are C strings, so qstrcmp compares their text; == would compare addresses.
        for (auto &[nombre, actual] : base)
            if (qstrcmp(nombre, columna) == 0) {
                actual = valor;
                reemplazada = true;
            }
        if (!reemplazada)
            base.append({columna, valor});
    }
    return base;
}

// A test stores an item and its sub-items with the inherited item() and subitem(), runs valida(),
// and checks three places: the returned Resultado, the properties left in ventana.ara, and the SBT
// rows.
class SubitemsBatchTest : public ChequeosItemFixture
{
protected:
    struct Resultado
    {
        bool ok;
        QString err;
        Decimal fob;
        Decimal cantEst;
    };

    // Runs the check on item 0001 with a new CAraCall. fobDdt is the declaration's FOB, the
    // ceiling for the sum of the sub-items, and its default of 1000 is far above what two good
    // rows add up to.
    Resultado valida(const char *unidadEsp = "KG", qint32 estadoEan = 0,
                     const char *fobDdt = "1000")
    {
        CAraCall &ara = ventana.NuevoAraCall();
        ara.MDDTFOB = dec(fobDdt);
        // The error starts as "0" and both sums as zero, so a test can see that an accepted item
        // leaves the first alone and that a refused one leaves no partial sums.
        Resultado r{false, QStringLiteral("0"), Decimal(), Decimal()};
        r.ok = BatchFnc::ValidaSubitemsBatch(QStringLiteral("0001"), QString::fromLatin1(unidadEsp),
                                             QStringLiteral("N"), QStringLiteral("0001"),
                                             r.fob, estadoEan, r.cantEst, ara, r.err);
        return r;
    }
    QStringList guardados()
    {
        // Row 0000 belongs to the item itself and not to a sub-item, so it is left out.
        return FilasTexto(db(), QStringLiteral("SELECT ISBT, MSBTUNITAR, QSBTUNTDSP, CSBTCODEAN "
                                               "FROM SBT WHERE ISBT <> '0000' ORDER BY ISBT"));
    }
};
ZEL_DB_TEST_SUITE(SubitemsBatchTest);

TEST_P(SubitemsBatchTest, ItemWithoutSubitemsTakesItsOwnSuffixes)
{
    for (const char *sufijos : {"", "AB"}) {
        SCOPED_TRACE(sufijos);
        item();
        // Without suffixes no 0000 row is stored at all, so the first round covers the missing
        // row, which has to read as empty suffixes and not as an error.
        if (*sufijos)
            subitem("0000", {{"CSBTSVL", QString::fromLatin1(sufijos)}});
        const Resultado r = valida();
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.err, QStringLiteral("0"));
        EXPECT_TRUE(r.fob.isZero());
        EXPECT_TRUE(r.cantEst.isZero());
        EXPECT_EQ(ventana.ara->CArtSBItem, QStringLiteral("N"));
        EXPECT_EQ(ventana.ara->SufijosIng, QString::fromLatin1(sufijos));
        // The separate look-up must give the same suffixes as the check left in SufijosIng.
        EXPECT_EQ(BatchFnc::ObtieneSufijosItem(QStringLiteral("0001")),
                  QString::fromLatin1(sufijos));
    }
}

TEST_P(SubitemsBatchTest, RefusalsStopAtTheFirstFaultyRuleAndKeepEarlierRowsStored)
{
    // guardados shows how far the run got. A row that passed has its unit value and QSBTUNTDSP
    // written, while the faulty one and those after it keep what they had. With "declared quantity
    // 0 at the second", row 0001 ends as 5 and 2 and row 0002 stays null. Unit "N" turns off the
    // rule on the specific quantity.
    const struct
    {
        const char *caso;
        QList<Columnas> filas;
        const char *unidadEsp;
        const char *err; // "" accepted
        QStringList guardados;
    } casos[] = {
        {"one sub-item", {bueno()}, "KG", "2136", {QStringLiteral("0001|null|null|779")}},
        {"two good ones", {bueno("A"), bueno("B")}, "KG", "",
         {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|5|2|779")}},
        {"declared quantity 0 at the second",
         {bueno("A"), con(bueno("B"), {{"QSBTUNTDCL", dec("0")}})}, "KG", "2135",
         {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|null|null|779")}},
        {"specific quantity 0", {bueno("A"), con(bueno("B"), {{"QSBTDE", dec("0")}})}, "KG",
         "2135", {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|null|null|779")}},
        {"specific quantity 0 without a specific unit",
         {bueno("A"), con(bueno("B"), {{"QSBTDE", dec("0")}})}, "N", "",
         {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|5|2|779")}},
        {"FOB 0", {con(bueno("A"), {{"MSBTFOB", dec("0")}}), bueno("B")}, "", "2134",
         {QStringLiteral("0001|null|null|779"), QStringLiteral("0002|null|null|779")}},
        {"statistical quantity 0", {bueno("A"), con(bueno("B"), {{"QSBTUNTEST", dec("0")}})},
         "", "2135", {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|null|null|779")}},
        // The second one's stored unit value is what the first one's new value meets.
        {"same suffixes and unit value: the first one is refused",
         {con(bueno("A"), {{"MSBTUNITAR", dec("5")}}), con(bueno("A"), {{"MSBTUNITAR", dec("5")}})},
         "", "2139", {QStringLiteral("0001|5|null|779"), QStringLiteral("0002|5|null|779")}},
        {"same suffixes, other unit value",
         {bueno("A"), con(bueno("A"), {{"MSBTUNITAR", dec("4")}})}, "", "",
         {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|5|2|779")}},
        {"FOB above the declaration's after every row is stored",
         {bueno("A"), con(bueno("B"), {{"MSBTFOB", dec("995")}})}, "", "2131",
         {QStringLiteral("0001|5|2|779"), QStringLiteral("0002|497.5|2|779")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // guardados() reads every sub-item row in the table, so each case relies on item() leaving
        // none from the case before.
        item();
        // Sub-items are numbered by their place in the list, padded to four digits: 0001, 0002.
        int numero = 0;
        for (const Columnas &fila : c.filas)
            subitem(QStringLiteral("%1").arg(++numero, 4, 10, QLatin1Char('0')).toLatin1(),
                    fila);
        const Resultado r = valida(c.unidadEsp);
        const bool acepta = *c.err == '\0';
        EXPECT_EQ(r.ok, acepta);
        EXPECT_EQ(r.err, acepta ? QStringLiteral("0") : QString::fromLatin1(c.err));
        // Two good rows add up to FOB 10 + 10 = 20 and statistical quantity 2 + 2 = 4. The last
        // case reaches 10 + 995 = 1005, above 1000, so it is refused with zero sums although both
        // rows were already written.
        EXPECT_EQ(r.fob, acepta ? Decimal(20) : Decimal());
        EXPECT_EQ(r.cantEst, acepta ? Decimal(4) : Decimal());
        EXPECT_EQ(ventana.ara->CArtSBItem, QStringLiteral("S"));
        EXPECT_EQ(guardados(), c.guardados);
    }
}

TEST_P(SubitemsBatchTest, ThreeHundredSubitemsPassAndOneMoreIsRefused)
{
    for (const int cantidad : {300, 301}) {
        SCOPED_TRACE(cantidad);
        item();
        // The number serves as the suffix too, which keeps the suffixes different and the rule on
        // equal suffixes and unit value out of play.
        for (int i = 1; i <= cantidad; ++i)
            subitem(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1(),
                    bueno(QByteArray::number(i).constData()));
        // 300 rows of FOB 10 make 3000, over the default ceiling of 1000. With 5000 the number of
        // rows is the only thing that can refuse the item.
        const Resultado r = valida("KG", 0, "5000");
        EXPECT_EQ(r.ok, cantidad == 300);
        EXPECT_EQ(r.err, cantidad == 300 ? QStringLiteral("0") : QStringLiteral("9082"));
        if (cantidad == 300) {
            // The suffixes are joined without a separator: 1 to 9 give 9 characters, 10 to 99 give
            // 180 and 100 to 300 give 603, 792 in all.
            EXPECT_EQ(ventana.ara->SufijosIng.size(), 9 + 2 * 90 + 3 * 201);
        }
    }
}

TEST_P(SubitemsBatchTest, EanCodesUnderTheItemsFieldState)
{
    // estado is the numeric form of the field's state letter, which the case names give: 1 for F,
    // 0 for O, -10 for V and -100 for P. In guardado, "null" stands for a Null column and "" for
    // an empty text.
    const struct
    {
        const char *caso;
        qint32 estado;
        Value codigo;
        bool catalogado;
        const char *guardado;
    } casos[] = {
        {"P clears every code", -100, QStringLiteral("779"), false, "null"},
        {"a letter outside the list clears too", -10000, QStringLiteral("779"), false, "null"},
        {"F without a code keeps the column", 1, QStringLiteral(""), false, ""},
        {"O without a code writes it Null", 0, QStringLiteral(""), false, "null"},
        {"O with code 0 writes it Null and stays catalogued", 0, QStringLiteral("0"), true,
         "null"},
        {"F with a code", 1, QStringLiteral("779"), true, "779"},
        {"V leaves a code as it is", -10, QStringLiteral("779"), true, "779"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        item();
        subitem("0001", bueno("A", c.codigo));
        subitem("0002", bueno("B", c.codigo));
        // Each of these states is accepted; what changes is the code left in the rows and whether
        // the item counts as catalogued.
        EXPECT_TRUE(valida("KG", c.estado).ok);
        EXPECT_EQ(ventana.ara->CArtCatal, c.catalogado);
        // The CASE keeps a Null apart from an empty code, which is the whole difference between F
        // and O when no code is given.
        const QStringList codigos = FilasTexto(
            db(), QStringLiteral("SELECT CASE WHEN CSBTCODEAN IS NULL THEN 'null' ELSE "
                                 "CSBTCODEAN END FROM SBT ORDER BY ISBT"));
        EXPECT_EQ(codigos, (QStringList{QString::fromLatin1(c.guardado),
                                        QString::fromLatin1(c.guardado)}));
    }
}

} // namespace
