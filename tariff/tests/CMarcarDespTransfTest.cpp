/*
 * Runs CMarcarDesp::TransfMarcas on a test database and checks how the marks of a declaration's
 * items collapse into one value per code. A test writes MDES rows, which give a code its statistic
 * and validity, and MRK rows, one value per item, then calls TransfMarcas and reads the list
 * behind Marcas(). The outcome also shows in the global Constantes::gMarcasOk, in the scripted
 * dialogs and in the source text of a raised ZelError. The flag outlives a single call, so it is
 * set before its state is checked.
 */
#include "CMarcarDesp.h"
#include "DbTest.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "Value.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QString IddtT = QStringLiteral("04001IC04000007C");

// Type options of TIPOMARCA: program value -> national code.
const struct { int aptr; const char *cnat; } tiposDeMarca[] = {
    {1, "SUMA"}, {2, "MINI"}, {3, "MAXI"}, {4, "PROME"}, {5, "MODA"}, {6, "DESES"},
    {7, "VAR"},  {8, "MEDIA"}, {9, "QMRKS"}, {10, "SINAC"}, {11, "OTRO"},
};

class CMarcarDespTransfTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function; without this
        // check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("15/06/2026"));
        Constantes::gMarcasOk = true;
        // Type 99, used by the table test, is left out on purpose, so it stands for a type with no
        // national code.
        for (const auto &t : tiposDeMarca)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES ('TIPOMARCA', ?, ?, ?)"),
                         {Value(t.aptr), Value(QString::fromLatin1(t.cnat)),
                          Value(QString::fromLatin1(t.cnat))});
    }

    // A transformation of the code valid for 2026.
    void tipo(const QString &codigo, int aptr)
    {
        // The end date is exclusive: a calculation dated 01/01/2027 no longer finds this row.
        db().Execute(QStringLiteral("INSERT INTO MDES (CMDESCOD, DMDESINI, DMDESFIN, CMDESTIP) "
                                    "VALUES (?, '2026-01-01', '2027-01-01', ?)"),
                     {Value(codigo), Value(aptr)});
    }

    // Item marks of the code: one item per value, numbered from 0001; nullopt stores Null.
    void marcas(const QString &codigo, const QList<std::optional<QString>> &valores,
                const QString &iddt = IddtT)
    {
        // Numbering restarts on each call, so different codes share the items 0001, 0002 and so
        // on, while a second call for the same code and declaration would repeat its item numbers.
        int n = 0;
        for (const auto &v : valores)
            db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) "
                                        "VALUES (?, ?, 'R1', ?, ?)"),
                         {Value(iddt), Value(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'))),
                          Value(codigo), v ? Value(*v) : Value::null()});
    }

    // Returns a marker for a missing code, since an empty string is a legitimate result that
    // several tests expect.
    static QString valorDe(CMarcarDesp &m, const QString &codigo)
    {
        QuelobItemRef item;
        m.Marcas()->ItemPorIndice(codigo, item);
        return item ? item->Valor() : QStringLiteral("<none>");
    }
};
ZEL_DB_TEST_SUITE(CMarcarDespTransfTest);

// Wraps the text in an optional so that values and std::nullopt can stand in the same braced list.
std::optional<QString> v(const char *s) { return QString::fromLatin1(s); }

TEST_P(CMarcarDespTransfTest, EveryTransformationTypeGivesItsStatistic)
{
    using Vals = QList<std::optional<QString>>;
    // Null is skipped by the average (1, 2, 4 give 7/3) but counts as zero in the median (0, 3, 4
    // give 3) and in the mode, and the item count includes it. Deviation and variance divide by n
    // - 1: 1, 2, 3, 4 have squared deviations adding up to 5, and 5/3 is 1,666...; a single value
    // gives 0. A mode where no value repeats is empty, and with 5 and 7 tied either one is
    // accepted.
    const struct
    {
        int tipo;
        Vals valores;
        // Any of these; a repeating or irrational result is matched on its leading digits.
        QStringList esperado;
    } casos[] = {
        {1, {v("1.5"), v("2"), v("-4")}, {"-0,5"}},
        {1, {std::nullopt, std::nullopt}, {"0"}},
        {2, {v("3"), v("-1.25"), std::nullopt}, {"-1,25"}},
        {3, {v("3"), v("7.5"), std::nullopt}, {"7,5"}},
        {4, {v("1"), v("2"), v("4"), std::nullopt}, {"2,333333333333"}},
        {5, {v("5"), v("5"), v("7"), v("7"), v("9")}, {"5", "7"}},
        {5, {v("1"), v("2"), v("3")}, {""}},
        {5, {v("4"), std::nullopt, std::nullopt}, {"0"}},
        {6, {v("8")}, {"0"}},
        {6, {v("2"), v("4"), v("4"), v("4"), v("5"), v("5"), v("7"), v("9")}, {"2,138089935299"}},
        {7, {v("8")}, {"0"}},
        {7, {v("1"), v("2"), v("3"), v("4")}, {"1,666666666666"}},
        {8, {v("3"), v("1"), v("2")}, {"2"}},
        {8, {v("4"), v("1"), v("3"), v("2")}, {"2,5"}},
        {8, {v("4"), std::nullopt, v("3")}, {"3"}},
        {9, {v("1"), std::nullopt, v("3")}, {"3"}},
        {10, {v("1"), v("2")}, {""}},
        {11, {v("1"), v("2")}, {""}},
        {99, {v("1"), v("2")}, {""}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "type " << c.tipo << " expecting "
                                        << c.esperado.join(u" or ").toStdString());
        // The cases share one database, and marcas() would otherwise reuse item numbers already
        // stored for PESO.
        db().Execute(QStringLiteral("DELETE FROM MRK"));
        db().Execute(QStringLiteral("DELETE FROM MDES"));
        tipo(QStringLiteral("PESO"), c.tipo);
        marcas(QStringLiteral("PESO"), c.valores);
        CMarcarDesp m;
        // Types without a statistic (10, 11 and 99) succeed too: the code is listed with an empty
        // value and the flag stays true.
        ASSERT_TRUE(m.TransfMarcas(IddtT, QStringLiteral("15/06/2026")));
        ASSERT_EQ(m.Marcas()->Cantidad(), 1);
        const QString got = valorDe(m, QStringLiteral("PESO"));
        // Prefix matching is kept to expectations of 12 characters or more. Without that limit an
        // empty expectation would match any result, and "0" would accept "0,5".
        const bool coincide = std::any_of(c.esperado.begin(), c.esperado.end(), [&](const QString &e) {
            return got == e || (e.size() >= 12 && got.startsWith(e));
        });
        EXPECT_TRUE(coincide) << got.toStdString();
        EXPECT_TRUE(Constantes::gMarcasOk);
    }
}

// PESO must give 2 + 3 = 5: neither the 100 of the other declaration nor the 50 of item "0000" may
// enter the sum. SOLO has only an "0000" row, so it gets no entry, and the earlier VIEJA entry is
// replaced.
TEST_P(CMarcarDespTransfTest, DeclarationRowsAndOtherDeclarationsNeverCount)
{
    tipo(QStringLiteral("PESO"), 1);
    tipo(QStringLiteral("SOLO"), 1);
    marcas(QStringLiteral("PESO"), {v("2"), v("3")});
    marcas(QStringLiteral("PESO"), {v("100")}, QStringLiteral("04001IC04000008D"));
    // Item "0000" carries the declaration's own marks, among them a code no item has.
    for (const char *codigo : {"PESO", "SOLO"})
        db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) "
                                    "VALUES (?, '0000', 'R1', ?, 50)"),
                     {Value(IddtT), Value(QString::fromLatin1(codigo))});
    CMarcarDesp m;
    m.Marcas()->Agrega(QStringLiteral("VIEJA"), QStringLiteral("1"), QString());
    ASSERT_TRUE(m.TransfMarcas(IddtT, QString()));
    ASSERT_EQ(m.Marcas()->Cantidad(), 1);
    EXPECT_EQ(valorDe(m, QStringLiteral("PESO")), u"5");
    EXPECT_EQ(m.Marcas()->begin()->get()->Texto(), u"");
}

TEST_P(CMarcarDespTransfTest, WithoutItemMarksTheListAndFlagStayAsTheyWere)
{
    const auto dialogs = ScriptedDialogs::install();
    // Starts as false so that a run that wrongly set it to true would show.
    Constantes::gMarcasOk = false;
    CMarcarDesp m;
    m.Marcas()->Agrega(QStringLiteral("VIEJA"), QStringLiteral("1"), QString());
    EXPECT_TRUE(m.TransfMarcas(IddtT, QStringLiteral("15/06/2026")));
    EXPECT_EQ(valorDe(m, QStringLiteral("VIEJA")), u"1");
    EXPECT_FALSE(Constantes::gMarcasOk);
    EXPECT_TRUE(dialogs->shown().isEmpty());
}

TEST_P(CMarcarDespTransfTest, ACodeWithoutValidTypeRefusesTheCalculation)
{
    // Valid from 2026-01-01 to 2027-01-01 (exclusive); codes sort A..Z, so the code without
    // a type comes first and the valid one after it must not clear the refusal.
    tipo(QStringLiteral("ZETA"), 1);
    // ALFA gets marks but no MDES row, so it is refused on every date; ZETA is refused only on the
    // two dates outside its validity.
    marcas(QStringLiteral("ZETA"), {v("1")});
    marcas(QStringLiteral("ALFA"), {v("1")});
    for (const QString &fecha : {QStringLiteral("01/01/2027"), QStringLiteral("31/12/2025"),
                                 QStringLiteral("15/06/2026")}) {
        SCOPED_TRACE(fecha.toStdString());
        const auto dialogs = ScriptedDialogs::install();
        Constantes::gMarcasOk = true;
        CMarcarDesp m;
        EXPECT_FALSE(m.TransfMarcas(IddtT, fecha));
        EXPECT_FALSE(Constantes::gMarcasOk);
        // One message per call, even on the dates when both codes lack a valid type.
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages()[0].text, u"TransformarMarca - CMarcarDesp.TransformarMarca");
        EXPECT_EQ(dialogs->messages()[0].title, u"MARCAS");
        EXPECT_EQ(dialogs->messages()[0].icon, Dialogs::Icon::Critical);
        // ZETA is listed with an empty value rather than missing, even on 15/06/2026, when its own
        // type is valid.
        EXPECT_EQ(valorDe(m, QStringLiteral("ZETA")), u"");
    }
}

TEST_P(CMarcarDespTransfTest, AFailureNamesTheMembersItPassedThrough)
{
    tipo(QStringLiteral("PESO"), 1);
    // A mark is needed here: without item marks TransfMarcas returns early and the date is never
    // converted.
    marcas(QStringLiteral("PESO"), {v("1")});
    CMarcarDesp m;
    try {
        m.TransfMarcas(IddtT, QStringLiteral("31/02/2026"));
        FAIL() << "a bad date must raise";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 241);
        // Each procedure appends its name as the error passes through, so the innermost one stands
        // first.
        EXPECT_TRUE(e.source().endsWith(
            u" - CMarcarDesp.TransformarMarca - CMarcarDesp.TransfMarcas"))
            << e.source().toStdString();
    }
}

} // namespace
