// Storing a budgeted item of the run: one set of results, all of it or nothing.
#include "BatchFncTotal.h"
#include "CAraCall.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Quelob.h"
#include "Recordset.h"
#include "Tarvel.h"
#include "ValidacionDb.h"
#include "ValidacionFixture.h"

#include <functional>

namespace {

// Holds one item's results in ara, which the tests fill and pass to
// BatchFnc::GuardaItemPresupuestado. What reached the tables is then compared as text, so a
// partial store shows up as a missing or extra line.
class GuardaItemTest : public ValidacionFixture
{
protected:
    void SetUp() override
    {
        ValidacionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The item's ART row must exist before its results are stored: storing updates that row
        // and refuses an item that no longer has one.
        DeclaracionesDatos::insertaItems(db(), Id, QStringLiteral("X"));
        ara.Iddt = Id;
        ara.Nart = QStringLiteral("0001");
    }

    // The budget's concepts; a code given twice under the same type breaks the table's key.
    void conceptos(std::initializer_list<const char *> codigos)
    {
        // All concepts get the same amounts and type, so only the code tells their rows apart.
        // Each call builds a new list that replaces the one set before, so codes from an earlier
        // call do not pile up.
        auto lista = QuelobConceptos::nueva();
        for (const char *c : codigos)
            lista->Agrega(QString::fromLatin1(c), Decimal(5), Decimal(100), QStringLiteral("P"),
                          Decimal(5), QString(), Decimal());
        ara.setConceptos(lista);
    }
    // Gathers the rows of the three result tables in one list. IBNF goes through COALESCE because
    // in SQL a null joined to a text gives null, which would lose CARTCATAL as well. The expected
    // lists are in text order, ART, BNF, LQA, and not in the order of the SELECTs.
    QStringList resultados()
    {
        return FilasTexto(db(), QStringLiteral("SELECT 'LQA', CLQATAX FROM LQA UNION ALL "
                                               "SELECT 'BNF', CBNFTAX FROM BNF UNION ALL "
                                               "SELECT 'ART', COALESCE(IBNF, '-') || CARTCATAL "
                                               "FROM ART"));
    }

    // googletest builds a new fixture object for each test, so what one test sets here does not
    // reach the next.
    CAraCall ara;
};
ZEL_DB_TEST_SUITE(GuardaItemTest);

TEST_P(GuardaItemTest, StoringAgainLeavesOneSetAndAFailedStoreLeavesTheEarlierOne)
{
    conceptos({"010", "031"});
    auto beneficios = QuelobConceptos::nueva();
    beneficios->Agrega(QStringLiteral("V1"), Decimal(1), Decimal(5), QString(), Decimal(20),
                       QString(), Decimal());
    ara.setBeneficios(beneficios);
    // The ART line is the declaration's Id, written to IBNF because the item has a benefit,
    // followed directly by the N of CARTCATAL: 24001IC04000001A and N.
    const QStringList guardado = {QStringLiteral("ART|24001IC04000001AN"), QStringLiteral("BNF|V1"),
                                  QStringLiteral("LQA|010"), QStringLiteral("LQA|031")};
    // The second round stores the same item over its own results. If the earlier rows were not
    // removed first, the codes would be there twice or break the key.
    for (int vez = 1; vez <= 2; ++vez) {
        QString err = QStringLiteral("0");
        EXPECT_TRUE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err)) << err.toStdString();
        EXPECT_EQ(resultados(), guardado) << "store " << vez;
    }

    // The second concept breaks LQA's key after BNF and the first concept were written.
    conceptos({"040", "040"});
    // After the failure the list must again be V1, 010 and 031, with no 040. This holds only if
    // removing the old rows and writing the new ones are undone together.
    QString err = QStringLiteral("0");
    EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err));
    EXPECT_TRUE(err.startsWith(u'[')) << err.toStdString();
    EXPECT_EQ(resultados(), guardado);
}

TEST_P(GuardaItemTest, AnItemNoLongerStoredIsRefusedWithItsText)
{
    db().Execute(QStringLiteral("DELETE FROM ART"));
    QString err = QStringLiteral("0");
    EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err));
    // A missing item gives a fixed text, unlike a database error, whose text opens with a square
    // bracket.
    EXPECT_EQ(err, u"Error en la tabla ART");
    EXPECT_TRUE(FilasTexto(db(), QStringLiteral("SELECT NART FROM LQA")).isEmpty());
}

TEST_P(GuardaItemTest, TheItemRowLinksWhatTheBudgetGaveAndMarksTheCataloguedItem)
{
    // Each case turns on one input and names the column it must change: a benefit puts the Id in
    // IBNF, complementary data puts it in ICPL, and a catalogued item gets S in CARTCATAL. In that
    // last case nothing follows the final bar, so CARTCRC is an empty text there and no longer
    // null.
    const struct
    {
        const char *caso;
        bool beneficio;
        bool infoCpl;
        bool catalogado;
        QString fila; // IBNF|ICPL|CARTCATAL|CARTCRC, "-" for null
    } casos[] = {
        {"nothing", false, false, false, QStringLiteral("-|-|N|-")},
        {"a benefit", true, false, false, Id + QStringLiteral("|-|N|-")},
        {"complementary data", false, true, false,
         QStringLiteral("-|") + Id + QStringLiteral("|N|-")},
        {"catalogued", false, false, true, QStringLiteral("-|-|S|")},
    };
    // The cases share one ART row and their order counts. "a benefit" fills IBNF and the next case
    // expects it null again, so a store must also clear the links that the current budget does not
    // give.
    for (const auto &c : casos) {
        CAraCall a;
        a.Iddt = Id;
        a.Nart = QStringLiteral("0001");
        // The list is set even when it stays empty, so the cases without a benefit test an empty
        // list and not one that was never set.
        auto beneficios = QuelobConceptos::nueva();
        if (c.beneficio)
            beneficios->Agrega(QStringLiteral("V1"), Decimal(1), Decimal(5), QString(), Decimal(20),
                               QString(), Decimal());
        a.setBeneficios(beneficios);
        auto cpl = QuelobLista::nueva();
        if (c.infoCpl)
            cpl->Agrega(QStringLiteral("C01"), QStringLiteral("VALOR"), QString());
        a.setInfoCpl(cpl);
        a.CArtCatal = c.catalogado;
        QString err = QStringLiteral("0");
        EXPECT_TRUE(BatchFnc::GuardaItemPresupuestado(a, a.Nart, err)) << c.caso;
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT COALESCE(IBNF, '-'), COALESCE(ICPL, "
                                                  "'-'), CARTCATAL, COALESCE(CARTCRC, '-') "
                                                  "FROM ART WHERE NART = '0001'")),
                  QStringList{c.fila})
            << c.caso;
    }
}

TEST_P(GuardaItemTest, AFailingCatalogueStepOrItemRowWriteIsReportedAndStoresNothing)
{
    // The two databases refuse an update in different ways: PostgreSQL needs a function that
    // raises the exception and a trigger that calls it, while SQLite can abort inside the trigger
    // itself.
    const bool pg = isPostgres();
    // rompe makes one step of the store fail and repara undoes it. For PostgreSQL the trigger has
    // to be dropped before the function, because it depends on it.
    const struct
    {
        const char *caso;
        QStringList rompe;
        QStringList repara;
    } casos[] = {
        {"catalogue data unreadable",
         {QStringLiteral("ALTER TABLE SBT RENAME TO SBT_FUERA")},
         {QStringLiteral("ALTER TABLE SBT_FUERA RENAME TO SBT")}},
        {"item row refused",
         pg ? QStringList{QStringLiteral("CREATE FUNCTION sin_art() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION 'sin item'; END $$ LANGUAGE plpgsql"),
                          QStringLiteral("CREATE TRIGGER sin_art BEFORE UPDATE ON ART FOR EACH "
                                         "ROW EXECUTE FUNCTION sin_art()")}
            : QStringList{QStringLiteral("CREATE TRIGGER sin_art BEFORE UPDATE ON ART BEGIN "
                                         "SELECT RAISE(ABORT, 'sin item'); END")},
         pg ? QStringList{QStringLiteral("DROP TRIGGER sin_art ON ART"),
                          QStringLiteral("DROP FUNCTION sin_art()")}
            : QStringList{QStringLiteral("DROP TRIGGER sin_art")}},
    };
    conceptos({"010"});
    // Taken before any store in this test, so the comparison below also covers the columns of the
    // ART row that resultados() reads.
    const QStringList antes = resultados();
    for (const auto &c : casos) {
        for (const QString &sql : c.rompe)
            db().Execute(sql);
        QString err = QStringLiteral("0");
        // The checks in this loop are EXPECT and not ASSERT, so that a failing one still lets the
        // repair statements run. Otherwise the table would stay renamed or the trigger in place.
        EXPECT_FALSE(BatchFnc::GuardaItemPresupuestado(ara, ara.Nart, err)) << c.caso;
        // The error must carry a number other than 0 in its brackets, so that a failure cannot be
        // taken for the "0" that means no error.
        EXPECT_TRUE(err.startsWith(u'[') && !err.startsWith(u"[0]")) << err.toStdString();
        EXPECT_EQ(resultados(), antes) << c.caso;
        for (const QString &sql : c.repara)
            db().Execute(sql);
    }
}

// What the run hands the tariff object of an item: each of the 29 inputs from its own column of
// the run's row set, a different value in every column, so that a swapped pair shows; and a
// null column as 0 or "".
TEST_P(GuardaItemTest, TheItemsInputsComeEachFromItsColumn)
{
    // Ties a column to the property that must receive it. The table below has 25 of these; Ista,
    // Nart, AraObj and hWnd, checked one by one further down, complete the 29.
    struct Entrada
    {
        const char *columna;
        const char *valor; // nullptr: a column set to Null
        std::function<QString(const CAraCall &)> propiedad;
    };
    // Turns a pointer to a text member into a function that reads it, so that one loop can check
    // members of different types.
    const auto t = [](QString CAraCall::*p) {
        return [p](const CAraCall &a) { return a.*p; };
    };
    // The same for amounts, compared as text with a decimal point, so that 8.1 in the table is
    // matched by "8.1" whatever the locale.
    const auto d = [](Value CAraCall::*p) {
        return [p](const CAraCall &a) { return (a.*p).toDecimal().toDotString(); };
    };
    // Pairs are given by hand because names do not always match: LISTA goes to CArtAcu and QARTDE
    // to Qartunde. A new input needs its own value here, different from the rest, or a swap would
    // go unseen.
    const QList<Entrada> entradas = {
        {"IESPNCE", "8504.40.10.000T", t(&CAraCall::Iespnce)},
        {"IESPNALGAT", "85044010", t(&CAraCall::Iespnalgat)},
        {"LISTA", "L7", t(&CAraCall::CArtAcu)},
        {"CARTPAYORI", "203", t(&CAraCall::Cartpayori)},
        {"CARTUSO", "NU", t(&CAraCall::Cartuso)},
        {"CARTPAYPRC", "212", t(&CAraCall::Cartpayprc)},
        {"QARTUNTDCL", "8.1", d(&CAraCall::Qartuntdcl)},
        {"CARTUNTDCL", "07", t(&CAraCall::Cartuntdcl)},
        {"QARTKGRNET", "10.2", d(&CAraCall::Qartkgrnet)},
        {"MARTCOEFIC", "11.3", d(&CAraCall::Martcoefic)},
        {"QARTDE", "12.4", d(&CAraCall::Qartunde)},
        {"QARTUNTEST", "13.5", d(&CAraCall::QartuntEst)},
        {"NARTPRDFIN", "0009", t(&CAraCall::Nartprdfin)},
        {"CARTTYP", "N", t(&CAraCall::Carttyp)},
        {"MARTINSTMP", "16.6", d(&CAraCall::Martinstmp)},
        {"MARTINSCON", "17.7", d(&CAraCall::Martinscon)},
        {"CARTCODEAN", "7790001000018", t(&CAraCall::CartcodEan)},
        {"MARTFOB", "19.8", d(&CAraCall::MARTFOB)},
        {"MARTAJUINC", "20.9", d(&CAraCall::MARTAJUINC)},
        {"MARTAJUDED", "21.1", d(&CAraCall::MArtAjuDed)},
        {"MARTFLE", "22.2", d(&CAraCall::MARTFLE)},
        {"MARTASS", "23.3", d(&CAraCall::MARTASS)},
        {"NARTEXT", "0025", t(&CAraCall::nartext)},
        {"CARTPAGREG", "PR", t(&CAraCall::CartPagReg)},
        {"CARTCALDST", "CD", t(&CAraCall::CartCalDst)},
    };
    // The first pass stores the listed values and the second stores nulls over them in the same
    // row, so a value left from the first pass would be noticed.
    for (const bool nulos : {false, true}) {
        SCOPED_TRACE(nulos ? "every column null" : "every column with its value");
        QStringList asignaciones;
        QList<Value> valores;
        for (const Entrada &e : entradas) {
            asignaciones << QString::fromLatin1(e.columna) + QStringLiteral(" = ?");
            // CARTTYP and NARTEXT keep their values in the null pass as well; the check further
            // down excepts the same two, and both conditions must change together. A first letter
            // Q or M marks an amount, which is bound as a Decimal instead of a text.
            const QString v = QString::fromLatin1(e.valor);
            if (nulos && e.columna != QByteArrayView("CARTTYP") &&
                e.columna != QByteArrayView("NARTEXT"))
                valores << Value::null();
            else if (QByteArrayView(e.columna).startsWith("Q") ||
                     QByteArrayView(e.columna).startsWith("M"))
                valores << Value(Decimal::parseDot(v).value());
            else
                valores << Value(v);
        }
        // Bound last because the question mark of the WHERE clause comes after those of all the
        // assignments.
        valores << Value(Id);
        db().Execute(QStringLiteral("UPDATE ART SET %1, CARTETA = 'X' WHERE IDDT = ? AND NART = "
                                    "'0001'")
                         .arg(asignaciones.join(QStringLiteral(", "))),
                     valores);

        // The Ista checked below is this same code, and gInvalido gets the X that the update has
        // just written to CARTETA, so that the item counts as one of the invalid ones.
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gInvalido = QStringLiteral("X");
        Recordset items;
        ASSERT_TRUE(ValidacionDb::ItemsInvalidos(Id, items));
        ASSERT_FALSE(items.eof());
        ASSERT_EQ(items.value(QStringLiteral("NART")).toText(), u"0001");
        CAraCall entrada;
        Tarvel control;
        // 4711 is an arbitrary window handle that only has to come out unchanged. AraObj must be
        // the address of control itself, not that of a copy.
        BatchFnc::LoadAraProperties(items, entrada, control, 4711);

        EXPECT_EQ(entrada.Ista, u"IC04");
        EXPECT_EQ(entrada.Nart, u"0001");
        EXPECT_EQ(entrada.AraObj, &control);
        EXPECT_EQ(entrada.hWnd, 4711);
        for (const Entrada &e : entradas) {
            const bool esMonto = QByteArrayView(e.columna).startsWith("Q") ||
                                 QByteArrayView(e.columna).startsWith("M");
            const bool nulo = nulos && e.columna != QByteArrayView("CARTTYP") &&
                              e.columna != QByteArrayView("NARTEXT");
            // A null amount is expected as "0" and a null text as an empty string. In Qt a null
            // QString equals an empty one, so either form passes.
            const QString esperado = !nulo ? QString::fromLatin1(e.valor)
                                           : (esMonto ? QStringLiteral("0") : QString());
            EXPECT_EQ(e.propiedad(entrada), esperado) << e.columna;
        }
    }
}

} // namespace
