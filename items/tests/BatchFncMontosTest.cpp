/*
 * Checks the sums, amounts, quantities, labels and product texts that belong to the items of a
 * declaration, against a test database. The tests put rows in ART, STA or VEN, set the globals for
 * the open declaration and subregime, and then call the functions in BatchFnc and ItemDb. Some of
 * these take no declaration or subregime as an argument, so the globals must be set before the
 * call. Results come back as a return value, an output argument, a recorded message box or a
 * thrown ZelError, and the tests look at whichever applies.
 */
#include "BatchFncMontos.h"

#include "CCodProd.h"
#include "CDataBase.h"
#include "ItemDb.h"
#include "Globals.h"
#include "ValidaFixture.h"
#include "ZelError.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString IddtMontos = QStringLiteral("26001IC04000001A");

class BatchFncMontosTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or a fatal failure in the base SetUp leaves just that function, so it has to be
        // asked for here before anything touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // SumaItems gets no declaration as an argument and adds up the items of this one; a test
        // that changes it must set it back before summing again.
        Constantes::gIddtActual = IddtMontos;
        Constantes::gIstaActual = QStringLiteral("IC04");
        ptr("ESN", 1, "NS");
        ptr("ESN", 2, "SU");
        // These are the message numbers the cases below expect. Their test texts have the form
        // "Mensaje 73", which the last test compares literally.
        mensajes({73, 491, 2121, 9017});
    }

    // MARTFLE is left null on each row, so summing that column shows that nulls add up to 0. The
    // item text and the type are Values because some rows need them null.
    void articulo(const char *nart, const Value &nartext, const Value &tipo, const Value &fob,
                  const QString &iddt = IddtMontos)
    {
        exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB, MARTFLE) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {iddt, QString::fromLatin1(nart), nartext, tipo, fob, Value::null()});
    }

    // Replaces the row instead of adding one, so each pass of the calling loop finds a single pair
    // of codes for IC04.
    void subregimen(const char *sustrs, const char *suspen)
    {
        exec(QStringLiteral("DELETE FROM STA"));
        exec(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASUSTRS, CSTASUSPEN) "
                            "VALUES ('IC04', ?, ?, ?, ?)"),
             {Value(QDate(2000, 1, 1)), Value(QDate(2030, 1, 1)), QString::fromLatin1(sustrs),
              QString::fromLatin1(suspen)});
    }
};
ZEL_DB_TEST_SUITE(BatchFncMontosTest);

TEST_P(BatchFncMontosTest, SumaItemsAddsTheOtherItemsButNotFinalProducts)
{
    // Without "0001" just the 30 of "0003" is left: "0002" is a final product (G), "0004" has no
    // type, "0005" has no item text, and the 1000 belongs to another declaration. When the number
    // given matches no counted item, the 100 of "0001" comes in as well, which makes 130.
    articulo("0001", QStringLiteral("0001"), QStringLiteral("N"), Value(Decimal(100)));
    articulo("0002", QStringLiteral("0002"), QStringLiteral("G"), Value(Decimal(50)));
    articulo("0003", QStringLiteral("0003"), QStringLiteral("R"), Value(Decimal(30)));
    articulo("0004", QStringLiteral("0004"), Value::null(), Value(Decimal(7)));
    articulo("0005", Value::null(), QStringLiteral("N"), Value(Decimal(11)));
    articulo("0001", QStringLiteral("0001"), QStringLiteral("N"), Value(Decimal(1000)),
             QStringLiteral("26001IC04000002A"));
    const struct
    {
        const char *columna, *nartext, *suma;
    } casos[] = {
        // "3" is not the item "0003": item numbers compare as the texts they are.
        {"MARTFOB", "0001", "30"}, {"MARTFOB", "3", "130"},    {"MARTFOB", "0009", "130"},
        {"MARTFOB", "", "130"},    {"MARTFOB", "0002", "130"}, {"MARTFLE", "0001", "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            BatchFnc::SumaItems(QString::fromLatin1(c.columna), QString::fromLatin1(c.nartext)),
            *Decimal::parseDot(QString::fromLatin1(c.suma)))
            << c.columna << " without " << c.nartext;

    try {
        // A column name cannot be bound as a parameter, so a text that is not one must end in an
        // error. The comparison takes just the end of the source, whatever stands before it.
        BatchFnc::SumaItems(QStringLiteral("MARTFOB) FROM ART --"), QStringLiteral("0001"));
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - BatchFnc.SumaItems")) << e.source().toStdString();
    }
}

// The item form asks for the other items' sums and the highest item number at every change of
// an amount, and gets them without reading the items again while they stay as they were; every
// way the items can change is seen at the next question.
TEST_P(BatchFncMontosTest, TheOtherItemsSumsFollowEveryChangeOfTheItems)
{
    articulo("0001", QStringLiteral("0001"), QStringLiteral("N"), Value(Decimal(100)));
    articulo("0002", QStringLiteral("0002"), QStringLiteral("N"), Value(Decimal(50)));
    // The steps build on each other and cannot be reordered: the sum without "0001" starts at 50
    // and goes 70, 75, 76, 70, 70, 0. The field suma holds that sum after the step, and ultimo the
    // highest item number.
    const struct
    {
        const char *name;
        std::function<void(CDataBase &)> change;
        const char *suma;
        qint16 ultimo;
    } steps[] = {
        {"an update", [](CDataBase &d) {
             d.Execute(QStringLiteral("UPDATE ART SET MARTFOB = 70 WHERE NART = '0002'"));
         }, "70", 2},
        {"an item added", [](CDataBase &d) {
             d.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) "
                                      "VALUES (?, '0003', '0003', 'N', 5)"), {IddtMontos});
         }, "75", 3},
        {"rows written around the data layer, then committed", [](CDataBase &d) {
             // The update runs on the bare connection and not through Execute, so the commit is
             // what has to make the earlier sum stale: 70 + 6 = 76.
             Transaction t(d);
             QSqlQuery q(d.Connection());
             // A fatal assertion inside the lambda ends the lambda alone; the loop below still
             // runs its own comparisons for the step.
             ASSERT_TRUE(q.exec(QStringLiteral("UPDATE ART SET MARTFOB = 6 WHERE NART = '0003'")));
             t.commit();
         }, "76", 3},
        {"an item deleted", [](CDataBase &d) {
             d.Execute(QStringLiteral("DELETE FROM ART WHERE NART = '0003'"));
         }, "70", 2},
        {"a rollback of an added item", [](CDataBase &d) {
             // No commit follows, so the insert is undone when t goes out of scope. The two
             // questions asked before that see the new row, 70 + 900 = 970 and item 9, and neither
             // answer may survive the rollback.
             Transaction t(d);
             d.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB) "
                                      "VALUES (?, '0009', '0009', 'N', 900)"), {IddtMontos});
             ASSERT_EQ(BatchFnc::SumaItems(QStringLiteral("MARTFOB"), QStringLiteral("0001")),
                       Decimal(970));
             ASSERT_EQ(ItemDb::UltimoItem(IddtMontos, 0), 9);
         }, "70", 2},
        {"another declaration open", [](CDataBase &) {
             // The sum follows the global and finds no items there, while UltimoItem is given its
             // declaration as an argument and still answers 2.
             Constantes::gIddtActual = QStringLiteral("26001IC04000002A");
         }, "0", 2},
    };
    // Asking once before the first step gives it an earlier answer that could wrongly be returned
    // again.
    EXPECT_EQ(BatchFnc::SumaItems(QStringLiteral("MARTFOB"), QStringLiteral("0001")), Decimal(50));
    EXPECT_EQ(ItemDb::UltimoItem(IddtMontos, 0), 2);
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.change(db());
        // The second pass asks with nothing changed in between, so a repeated answer must equal
        // the first one after the change.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(BatchFnc::SumaItems(QStringLiteral("MARTFOB"), QStringLiteral("0001")),
                      *Decimal::parseDot(QString::fromLatin1(s.suma)));
            EXPECT_EQ(ItemDb::UltimoItem(IddtMontos, 0), s.ultimo);
        }
    }
    // The FOB check adds the item's own amount to the others' and holds it against the total.
    Constantes::gIddtActual = IddtMontos;
    // The steps leave 70 for the other items: 70 + 30 meets the total of 100, and 70 + 31 goes
    // over it.
    EXPECT_TRUE(ItemDb::VerifSumaItems(Decimal(30), QStringLiteral("MARTFOB"), Decimal(100),
                                       QStringLiteral("N"), QStringLiteral("0001")));
    EXPECT_FALSE(ItemDb::VerifSumaItems(Decimal(31), QStringLiteral("MARTFOB"), Decimal(100),
                                        QStringLiteral("N"), QStringLiteral("0001")));
    // Equal once both are cut after two decimals, not rounded: 70 + 30.009 passes, 70 + 30.01
    // does not.
    EXPECT_TRUE(ItemDb::VerifSumaItems(*Decimal::parseDot(QStringLiteral("30.009")),
                                       QStringLiteral("MARTFOB"), Decimal(100),
                                       QStringLiteral("N"), QStringLiteral("0001")));
    EXPECT_FALSE(ItemDb::VerifSumaItems(*Decimal::parseDot(QStringLiteral("30.01")),
                                        QStringLiteral("MARTFOB"), Decimal(100),
                                        QStringLiteral("N"), QStringLiteral("0001")));
    // Counting the 500 would give 570 against 100, so being accepted shows that the amount of a
    // type G item is left out.
    EXPECT_TRUE(ItemDb::VerifSumaItems(Decimal(500), QStringLiteral("MARTFOB"), Decimal(100),
                                       QStringLiteral("G"), QStringLiteral("0001")))
        << "a final product adds nothing of its own";
}

TEST_P(BatchFncMontosTest, MontoSiSuspensivaGivesTheAmountOnlyOnASuspensiveSubregime)
{
    // "SU" in either of the two columns is enough to get the amount; with any other pair here the
    // result is 0.
    const struct
    {
        const char *sustrs, *suspen;
        int resultado;
    } casos[] = {{"NS", "NS", 0}, {"SU", "NS", 115}, {"NS", "SU", 115}, {"", "XX", 0}};
    for (const auto &c : casos) {
        subregimen(c.sustrs, c.suspen);
        // Starting from 3 shows that the 0 is really written and not just left over.
        Value resultado = Decimal(3);
        EXPECT_TRUE(BatchFnc::MontoSiSuspensiva(Decimal(115), resultado));
        EXPECT_EQ(resultado.toDecimal(), Decimal(c.resultado)) << c.sustrs << "/" << c.suspen;
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // No STA row exists for this subregime. The call then returns false, leaves the result at 3
    // and shows message 491 once.
    Constantes::gIstaActual = QStringLiteral("XX99");
    Value resultado = Decimal(3);
    EXPECT_FALSE(BatchFnc::MontoSiSuspensiva(Decimal(115), resultado));
    EXPECT_EQ(resultado.toDecimal(), Decimal(3));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, mensaje(491));
}

TEST_P(BatchFncMontosTest, QuantitiesInEqualUnitsMustAgree)
{
    // The net kilos count when both units are "01": 10 against 10.5 gives 2121. After that, equal
    // units need equal quantities, so 10 and 11 give 9017 although the kilos agree. With "01" and
    // "07" neither rule applies, and even 99 kilos pass.
    const struct
    {
        const char *nombre;
        const char *dcl, *est;
        int cantDcl, cantEst;
        const char *kilos;
        int mensaje; // 0: accepted
    } casos[] = {
        {"kilograms differing from the net kilos", "01", "01", 10, 10, "10.5", 2121},
        {"equal units, differing quantities", "07", "07", 5, 6, "5", 9017},
        {"kilograms equal to the net kilos, statistical differing", "01", "01", 10, 11, "10", 9017},
        {"declared in kilograms, statistical in another unit", "01", "07", 10, 3, "99", 0},
        {"equal units and quantities", "07", "07", 5, 5, "99", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes pile up from case to case; without this the count of one box below would include
        // earlier ones.
        m_dialogs->clear();
        EXPECT_EQ(BatchFnc::ValidaUnidadesCantidades(
                      QString::fromLatin1(c.dcl), QString::fromLatin1(c.est), Decimal(c.cantDcl),
                      Decimal(c.cantEst), *Decimal::parseDot(QString::fromLatin1(c.kilos))),
                  c.mensaje == 0);
        if (c.mensaje == 0) {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
        } else {
            ASSERT_EQ(m_dialogs->messages().size(), 1);
            EXPECT_EQ(m_dialogs->messages().first().text, mensaje(c.mensaje));
        }
    }
}

TEST_P(BatchFncMontosTest, TheLabelOfAnAdvantage)
{
    const char *sql = "INSERT INTO VEN (CVEN, DVENEFF, DVENFIN, LVENLBL) VALUES (?, ?, ?, ?)";
    exec(QString::fromLatin1(sql), {QStringLiteral("V001"), Value(QDate(2000, 1, 1)),
                                    Value(QDate(2030, 1, 1)), QStringLiteral("Acuerdo regional")});
    exec(QString::fromLatin1(sql), {QStringLiteral("V002"), Value(QDate(2000, 1, 1)),
                                    Value(QDate(2030, 1, 1)), Value::null()});
    exec(QString::fromLatin1(sql), {QStringLiteral("V003"), Value(QDate(2000, 1, 1)),
                                    Value(QDate(2020, 1, 1)), QStringLiteral("Vencida")});
    // A row without a label gives the empty text, but a code whose period is over (V003) or that
    // does not exist (V999) gives "Sin Descripción".
    EXPECT_EQ(BatchFnc::ObtieneLblVentaja(QStringLiteral("V001")), u"Acuerdo regional");
    EXPECT_EQ(BatchFnc::ObtieneLblVentaja(QStringLiteral("V002")), u"");
    EXPECT_EQ(BatchFnc::ObtieneLblVentaja(QStringLiteral("V003")), u"Sin Descripción");
    EXPECT_EQ(BatchFnc::ObtieneLblVentaja(QStringLiteral("V999")), u"Sin Descripción");
}

TEST_P(BatchFncMontosTest, TheCataloguedProductMustAgreeInAllFiveTexts)
{
    const ProductoCatalogado producto{QStringLiteral("7790001"), QStringLiteral("8471.30.12"),
                                      QStringLiteral("8471.30.12.000B"), QStringLiteral("212"),
                                      QStringLiteral("QB01-"), {}, QString()};
    EXPECT_TRUE(BatchFnc::MatchInfoEANItem(producto, producto.Codigo, producto.Naladisa,
                                           producto.Posicion, producto.PaisOrigen,
                                           producto.Sufijos));
    // One text is changed per pass, so each of the five must be enough for a refusal. The suffixes
    // differ just in case, "qb01-" for "QB01-", which shows that case counts there.
    for (int distinto = 0; distinto < 5; ++distinto) {
        SCOPED_TRACE(distinto);
        QString textos[] = {producto.Codigo, producto.Naladisa, producto.Posicion,
                            producto.PaisOrigen, producto.Sufijos};
        textos[distinto] = distinto == 4 ? QStringLiteral("qb01-") : QStringLiteral("otro");
        // A mismatch is reported by an exception and not by false, so coming back normally is the
        // failure here.
        try {
            BatchFnc::MatchInfoEANItem(producto, textos[0], textos[1], textos[2], textos[3],
                                       textos[4]);
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 73);
            EXPECT_EQ(e.source(), u" - BatchFnc.MatchInfoEANItem");
            EXPECT_EQ(e.description(), u"Mensaje 73");
        }
    }
}

} // namespace
