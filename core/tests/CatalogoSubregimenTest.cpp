/*
 * Checks the yes/no questions and look-ups of Catalogo and TipoDest about a customs subregime,
 * against rows of STA, PTR, NOX and ORG written before each test. A question finds the STA row
 * valid on a day and compares its flags with the codes that PTR gives for a type and option. The
 * expected answers pin down the differences between the functions: some compare the text as
 * stored, others trim it or look at the first character. Most take the day as an argument, but the
 * suspension checks use the connection's operation date and the global gIstaActual.
 */
#include "CatalogoSubregimen.h"
#include "DbTest.h"
#include "Globals.h"
#include "ZelError.h"

#include <functional>

namespace {

// Day, month, year. Serves both as the date argument and as the operation date, so functions that
// take a date and those that don't see the same rows.
const QString Day = QStringLiteral("15/03/2024");

// Subregimes, each row valid from 2020 to 2030 unless said otherwise:
//   IC04  entry, type 1; suspension codes ESN 1 and 2; product certificate; invoice;
//         organism ORG1; free-zone type filled although it is no free-zone regime
//   ZFE1  free zone type 1, entry, CSTATD "12"; organism missing from ORG
//   ZFE2  free zone type 2, entry without organism
//   ZFE3  free zone type 3, stored padded with blanks
//   EC01  exit, type 2; CSTAECNC holds the empty text; flags padded with blanks
//   SUS3  suspension code (CSTASUSPEN) ESN 3, type 5
//   TRS3  transit suspension code (CSTASUSTRS) ESN 3
//   SUS13 suspension codes ESN 1 and 3
//   ENDS  its only row ends on the day asked
//   NULT  every flag Null
class Subregimen : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ComparaSuspension and EsSuspensionDestActual take no date, so they find a valid row only
        // through this one.
        db().setOperDate(Day);
        // The code that stands for each option of a type: option 2 of ESN is "E2". Gaps are used
        // by the tests: ELECAN and QITEMC have no option 9, so a comparison with it runs without a
        // code.
        const struct
        {
            const char *type;
            int option;
            const char *code;
        } ptr[] = {
            {"TABON", 1, "S"},    {"TABON", 2, "N"},   {"ESN", 1, "E1"},     {"ESN", 2, "E2"},
            {"ESN", 3, "E3"},     {"TIPEMS", 1, "Z1"}, {"TIPEMS", 2, "Z2"},  {"TIPEMS", 3, "Z3"},
            {"STATD", 1, "1"},    {"STATD", 2, "2"},   {"STATD", 3, "3"},    {"STATD", 5, "5"},
            {"ELECAN", 1, "EL1"}, {"QITEMC", 1, "Q1"}, {"TYPAGR", 7, "AG7"}, {"TYPAGR", 13, "AG13"},
        };
        for (const auto &p : ptr)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {QString::fromLatin1(p.type), p.option, QString::fromLatin1(p.code)});

        // The two suspension columns hold options 1 and 2, the pair that ComparaSuspension accepts
        // in a subregime's own row.
        addSta("IC04", {{"CSTATD", "1"},
                        {"CSTAENT", "S"},
                        {"CSTASAL", "N"},
                        {"CSTAREGZF", "N"},
                        {"CSTATIPZF", "Z2"},
                        {"CSTASUSTRS", "E1"},
                        {"CSTASUSPEN", "E2"},
                        {"CSTAGOPER", "S"},
                        {"CSTARCTC", "S"},
                        {"CSTAECNC", "EL1"},
                        {"CSTAQITEMC", "Q1"},
                        {"CSTADBK", "E2"},
                        {"CSTAFAC", "S"},
                        {"CSTATIT", "N"},
                        {"CSTAORG", "ORG1"}});
        // The second character of "12" is there to show that only the first one decides the
        // destination type: this is type 1, not 2.
        addSta("ZFE1", {{"CSTATD", "12"},
                        {"CSTAENT", "S"},
                        {"CSTASAL", "N"},
                        {"CSTAREGZF", "S"},
                        {"CSTATIPZF", "Z1"},
                        {"CSTAGOPER", "N"},
                        {"CSTAFAC", "N"},
                        {"CSTAORG", "MISSING"}});
        addSta("ZFE2", {{"CSTATD", "1"},
                        {"CSTAENT", "S"},
                        {"CSTASAL", "N"},
                        {"CSTAREGZF", "S"},
                        {"CSTATIPZF", "Z2"}});
        // The padding separates the functions: EsZonaFranca and EsTipoZF3 accept these values,
        // while EsDestSuspensiva, comparing as stored, does not take " S " for "S".
        addSta("ZFE3", {{"CSTATD", "2"},
                        {"CSTAENT", "N"},
                        {"CSTASAL", "S"},
                        {"CSTAREGZF", " S "},
                        {"CSTATIPZF", " Z3 "}});
        // " SX " is a yes for EsSubregimenSalida, which looks at the first character after the
        // blanks, and a no for EsDestSuspensiva, which compares the whole text.
        addSta("EC01", {{"CSTATD", "2"},
                        {"CSTAENT", "N"},
                        {"CSTASAL", " SX "},
                        {"CSTAREGZF", "N"},
                        {"CSTAECNC", ""},
                        {"CSTAFAC", " S "},
                        {"CSTATIT", "S"},
                        {"CSTAORG", "ORG1"}});
        addSta("SUS3", {{"CSTATD", "5"}, {"CSTAENT", "S"}, {"CSTASUSPEN", "E3"}});
        addSta("TRS3", {{"CSTATD", "3"}, {"CSTAENT", "S"}, {"CSTASUSTRS", "E3"}});
        addSta("SUS13",
               {{"CSTATD", "1"}, {"CSTAENT", "S"}, {"CSTASUSTRS", "E1"}, {"CSTASUSPEN", "E3"}});
        // Every flag the tests ask about is filled, so a no for this row comes from its dates and
        // not from an unset column.
        addSta("ENDS",
               {{"CSTATD", "1"},
                {"CSTAENT", "S"},
                {"CSTASAL", "S"},
                {"CSTAREGZF", "S"},
                {"CSTATIPZF", "Z1"},
                {"CSTASUSPEN", "E3"},
                {"CSTARCTC", "S"},
                {"CSTAECNC", "EL1"},
                {"CSTAQITEMC", "Q1"},
                {"CSTADBK", "E2"},
                {"CSTAFAC", "S"},
                {"CSTATIT", "S"},
                {"CSTAGOPER", "S"},
                {"CSTASUSTRS", "E1"},
                {"CSTAORG", "ORG1"}},
               QDate(2020, 1, 1), QDate(2024, 3, 15));
        // With no columns given, the row has just its key and dates, and everything else stays
        // unset.
        addSta("NULT", {});

        db().Execute(QStringLiteral("INSERT INTO ORG (CAGE, LAGE) VALUES (?, ?)"),
                     {QStringLiteral("ORG1"), QStringLiteral("Organismo Uno")});
        // T1 allows a description of 3 blocks; T2 has 5 blocks stored but no description allowed,
        // so the 5 must not come back.
        addNox("IC04", "T1", "S", 3, "N");
        addNox("IC04", "T2", "N", 5, "S");
        // A complete row for an exit subregime, so that the refusal can only come from the
        // subregime and not from a missing NOX row.
        addNox("EC01", "T1", "S", 3, "S");
    }

    // Inserts one STA row. Column names, placeholders and values grow together in the loop, so the
    // nth mark always belongs to the nth name. Names go into the statement's text and must be real
    // columns; values are bound. The default dates cover the day asked.
    void addSta(const char *ista, std::initializer_list<std::pair<const char *, const char *>> cols,
                QDate from = QDate(2020, 1, 1), QDate to = QDate(2030, 1, 1))
    {
        QString names = QStringLiteral("ISTA, DSTAEFF, DSTAFIN");
        QString marks = QStringLiteral("?, ?, ?");
        // Same order as the three names above: subregime, start, end.
        QList<Value> values{QString::fromLatin1(ista), from, to};
        for (const auto &[column, value] : cols) {
            names += QStringLiteral(", ") + QString::fromLatin1(column);
            marks += QStringLiteral(", ?");
            values.append(QString::fromLatin1(value));
        }
        db().Execute(QStringLiteral("INSERT INTO STA (%1) VALUES (%2)").arg(names, marks), values);
    }

    // Inserts one NOX row for a subregime and article type, with the same fixed period as the
    // default of addSta.
    void addNox(const char *ista, const char *type, const char *desc, int blocks, const char *label)
    {
        db().Execute(QStringLiteral("INSERT INTO NOX (ISTA, CARTTYP, DNOXEFF, DNOXFIN, CNOXDESC, "
                                    "CNOXQBLQ, CNOXROTU) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(ista), QString::fromLatin1(type), QDate(2020, 1, 1),
                      QDate(2030, 1, 1), QString::fromLatin1(desc), blocks,
                      QString::fromLatin1(label)});
    }

    // Static so that the lambdas without a capture in the tests below can call it; a member
    // needing an object would not compile there.
    static QString s(const char *text) { return QString::fromLatin1(text); }
};
ZEL_DB_TEST_SUITE(Subregimen);

TEST_P(Subregimen, SuspensiveByCodeOfTheSuspensionOrFreeZoneType)
{
    const struct
    {
        const char *ista;
        // When set, a yes in CSTASAL is enough as well: ZFE3 is a no without it and a yes with it.
        bool withExit;
        bool expected;
        const char *why;
    } cases[] = {
        {"IC04", false, false, "suspension codes 1 and 2 are not 3"},
        {"SUS3", false, true, "CSTASUSPEN is ESN 3"},
        {"TRS3", false, true, "CSTASUSTRS is ESN 3"},
        {"SUS13", false, true, "CSTASUSPEN is ESN 3"},
        {"ZFE2", false, true, "free zone of type 2"},
        {"ZFE1", false, false, "free zone of type 1"},
        {"ZFE3", false, false, "codes are compared as stored: blanks around them count"},
        {"EC01", false, false, "an exit alone is not suspensive"},
        {"ZFE3", true, true, "with exit: CSTASAL is the yes code"},
        {"EC01", true, false, "with exit: ' SX ' is not the yes code as stored"},
        {"ENDS", true, false, "no valid row"},
        {"NULT", true, false, "a Null never matches a code"},
        {"NONE", false, false, "no row at all"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::EsDestSuspensiva(Day, s(c.ista), c.withExit), c.expected) << c.why;
}

TEST_P(Subregimen, FlagsComparedByCode)
{
    // The functions in this test take the date first and the subregime second.
    EXPECT_TRUE(Catalogo::RequiereCtc(Day, s("IC04")));
    EXPECT_FALSE(Catalogo::RequiereCtc(Day, s("EC01")));
    EXPECT_FALSE(Catalogo::RequiereCtc(Day, s("NULT")));

    EXPECT_TRUE(Catalogo::ComparaCstaEcnc(Day, s("IC04"), 1));
    EXPECT_FALSE(Catalogo::ComparaCstaEcnc(Day, s("IC04"), 2));
    // An option without a code matches the empty text, never a Null.
    EXPECT_TRUE(Catalogo::ComparaCstaEcnc(Day, s("EC01"), 9));
    // Option 9 has no ELECAN code, which counts as an empty text: it equals the empty CSTAECNC of
    // EC01 but not the Null of NULT.
    EXPECT_FALSE(Catalogo::ComparaCstaEcnc(Day, s("NULT"), 9));

    EXPECT_TRUE(Catalogo::ComparaCstaQItemC(Day, s("IC04"), 1));
    EXPECT_FALSE(Catalogo::ComparaCstaQItemC(Day, s("EC01"), 1));
    // An option without a code answers False even where the column is empty.
    EXPECT_FALSE(Catalogo::ComparaCstaQItemC(Day, s("NULT"), 9));
}

TEST_P(Subregimen, FlagsComparedByOption)
{
    // Here the subregime comes first and the date second, the reverse of RequiereCtc and its
    // neighbours. Both are texts, so swapped arguments would still compile.
    EXPECT_TRUE(Catalogo::ComparaCstaDbk(s("IC04"), Day, 2));
    EXPECT_FALSE(Catalogo::ComparaCstaDbk(s("IC04"), Day, 3));

    EXPECT_TRUE(Catalogo::TieneCstaFac(s("IC04"), Day));
    EXPECT_TRUE(Catalogo::TieneCstaFac(s("EC01"), Day)) << "trimmed before the look-up";
    // "N" is the code of option 2 of TABON, so a filled flag that says no is told apart from an
    // unset one.
    EXPECT_FALSE(Catalogo::TieneCstaFac(s("ZFE1"), Day));
    EXPECT_FALSE(Catalogo::TieneCstaTit(s("IC04"), Day));
    EXPECT_TRUE(Catalogo::TieneCstaTit(s("EC01"), Day));

    EXPECT_TRUE(TipoDest::EsSubregimenEntrada(s("IC04"), Day));
    EXPECT_FALSE(TipoDest::EsSubregimenEntrada(s("EC01"), Day));
    EXPECT_TRUE(TipoDest::EsSubregimenSalida(s("EC01"), Day)) << "first character of ' SX '";
    EXPECT_FALSE(TipoDest::EsSubregimenSalida(s("IC04"), Day));
    EXPECT_TRUE(TipoDest::TieneCstaGoper(s("IC04"), Day));
    EXPECT_FALSE(TipoDest::TieneCstaGoper(s("ZFE1"), Day));
}

TEST_P(Subregimen, DestinationTypeTestsTheFirstCharacter)
{
    // The stored codes are "1", "12", "2", "3" and "5"; the type expected is the first character
    // of each.
    const struct
    {
        const char *ista;
        int type;
    } cases[] = {{"IC04", 1}, {"ZFE1", 1}, {"EC01", 2}, {"TRS3", 3}, {"SUS3", 5}};
    for (const auto &c : cases) {
        // Each subregime is asked about every type, so a function that answers yes too often fails
        // as surely as one that misses its own type.
        EXPECT_EQ(TipoDest::EsTipoDest1(s(c.ista), Day), c.type == 1) << c.ista;
        EXPECT_EQ(TipoDest::EsTipoDest2(s(c.ista), Day), c.type == 2) << c.ista;
        EXPECT_EQ(TipoDest::EsTipoDest3(s(c.ista), Day), c.type == 3) << c.ista;
        EXPECT_EQ(TipoDest::EsTipoDest5(s(c.ista), Day), c.type == 5) << c.ista;
        EXPECT_TRUE(TipoDest::EsTipoDestinacion(s(c.ista), Day, c.type)) << c.ista;
    }
}

TEST_P(Subregimen, FreeZoneTypeOnlyForFreeZoneRegimes)
{
    EXPECT_TRUE(TipoDest::EsZonaFranca(s("ZFE1"), Day));
    // Stored as " S ", which counts as yes here because the blanks are dropped.
    EXPECT_TRUE(TipoDest::EsZonaFranca(s("ZFE3"), Day));
    EXPECT_FALSE(TipoDest::EsZonaFranca(s("IC04"), Day));

    EXPECT_EQ(TipoDest::ObtieneTipoZF(s("ZFE1"), Day), u"Z1");
    EXPECT_EQ(TipoDest::ObtieneTipoZF(s("ZFE3"), Day), u"Z3");
    // A null QString equals an empty one, so this accepts either.
    EXPECT_EQ(TipoDest::ObtieneTipoZF(s("IC04"), Day), QString())
        << "CSTATIPZF filled, no free zone";

    // IC04 has "Z2" in CSTATIPZF but "N" in CSTAREGZF, so it must be no for all three types; a
    // type without the free-zone flag doesn't count.
    const struct
    {
        const char *ista;
        bool zf1, zf2, zf3;
    } cases[] = {{"ZFE1", true, false, false},
                 {"ZFE2", false, true, false},
                 {"ZFE3", false, false, true},
                 {"IC04", false, false, false},
                 {"NONE", false, false, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(TipoDest::EsTipoZF1(s(c.ista), Day), c.zf1) << c.ista;
        EXPECT_EQ(TipoDest::EsTipoZF2(s(c.ista), Day), c.zf2) << c.ista;
        EXPECT_EQ(TipoDest::EsTipoZF3(s(c.ista), Day), c.zf3) << c.ista;
    }
}

TEST_P(Subregimen, AgentTypeAgainstTheSubregime)
{
    // The two agent codes are mirror images: AG13, option 13 of TYPAGR, is allowed just in free
    // zones of type 1 and 2, and AG7, option 7, everywhere else, including type 3. A code that is
    // neither, or an empty one, is refused.
    const struct
    {
        const char *agent;
        const char *ista;
        bool allowed;
    } cases[] = {
        {"AG13", "ZFE1", true},  {"AG13", "ZFE2", true}, {"AG13", "ZFE3", false},
        {"AG13", "IC04", false}, {"AG7", "IC04", true},  {"AG7", "ZFE3", true},
        {"AG7", "ZFE1", false},  {"AG7", "ZFE2", false}, {"XX", "IC04", false},
        {"", "IC04", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TipoDest::ValidaTipoAgente(s(c.agent), s(c.ista), Day), c.allowed)
            << c.agent << " " << c.ista;
}

TEST_P(Subregimen, DescriptionBlocksOfNox)
{
    const struct
    {
        const char *ista;
        const char *type;
        // The number of blocks, or -1 when no description is allowed, when there is no NOX row, or
        // when the subregime is no entry.
        int blocks;
        bool desc, label;
        const char *why;
    } cases[] = {
        {"IC04", "T1", 3, true, false, "description allowed"},
        {"IC04", "T2", -1, false, true, "label without description"},
        {"IC04", "T3", -1, false, false, "no NOX row"},
        {"EC01", "T1", -1, false, false, "not an entry subregime"},
    };
    for (const auto &c : cases) {
        // Both out values start as the opposite of what is expected, so the check fails if the
        // function leaves either one unwritten, also in the cases that return -1.
        bool desc = !c.desc;
        bool label = !c.label;
        EXPECT_EQ(TipoDest::ObtieneBloqueoNox(s(c.ista), s(c.type), Day, desc, label), c.blocks)
            << c.why;
        EXPECT_EQ(desc, c.desc) << c.why;
        EXPECT_EQ(label, c.label) << c.why;
    }
}

TEST_P(Subregimen, InterveningOrganism)
{
    // The organism is passed in and out, and what goes in changes the answer. For IC04 a blank
    // comes back as "Organismo Uno", while an empty text stays empty; both return true. ZFE1 also
    // returns true, since it names an organism, though ORG has no name for it.
    const struct
    {
        const char *ista;
        const char *organism;
        bool result;
        const char *after;
        const char *why;
    } cases[] = {
        {"IC04", " ", true, "Organismo Uno", "the name is asked with a blank"},
        {"IC04", "", true, "", "an empty organism only asks whether there is one"},
        {"ZFE1", " ", true, "", "organism missing from ORG"},
        {"ZFE2", "x", false, "", "entry subregime without organism"},
        {"EC01", "x", false, "", "not an entry subregime"},
        {"NONE", "keep", false, "keep", "no valid row: left as it was"},
    };
    for (const auto &c : cases) {
        // A fresh copy for each case, because the call may overwrite it.
        QString organism = s(c.organism);
        EXPECT_EQ(TipoDest::ObtieneOrganismo(s(c.ista), Day, organism), c.result) << c.why;
        EXPECT_EQ(organism, s(c.after)) << c.why;
    }
}

TEST_P(Subregimen, SuspensionOfTheGivenOrTheOpenDeclaration)
{
    // The subregime's own row wants ESN options 1 and 2.
    EXPECT_TRUE(TipoDest::ComparaSuspension(s("IC04")));
    EXPECT_FALSE(TipoDest::ComparaSuspension(s("SUS13")));

    // Without a row of its own, the open declaration's row with options 1 and 3.
    Constantes::gIstaActual = s("SUS13");
    EXPECT_TRUE(TipoDest::ComparaSuspension(s("NONE")));
    EXPECT_TRUE(TipoDest::EsSuspensionDestActual());
    Constantes::gIstaActual = s("IC04");
    EXPECT_FALSE(TipoDest::ComparaSuspension(s("NONE")));
    EXPECT_FALSE(TipoDest::EsSuspensionDestActual());
    // Without an open declaration there is no second row to fall back on. It also leaves the
    // global empty for the check on the operation date below, which would otherwise use it.
    Constantes::gIstaActual.clear();
    EXPECT_FALSE(TipoDest::ComparaSuspension(s("NONE")));
    EXPECT_FALSE(TipoDest::EsSuspensionDestActual());

    // Both read the operation date, not a date argument.
    db().setOperDate(QStringLiteral("15/03/2031"));
    EXPECT_FALSE(TipoDest::ComparaSuspension(s("IC04")));
}

TEST_P(Subregimen, NoRowValidOnTheDayItEnds)
{
    // The end date is excluded: the row ends on 15/03/2024, and on that day it is already gone for
    // every function here. The last entry, ComparaSuspension, falls back on gIstaActual, so its no
    // also needs that global not to name a subregime with options 1 and 3.
    const std::function<bool()> predicates[] = {
        [] { return Catalogo::EsDestSuspensiva(Day, s("ENDS"), true); },
        [] { return Catalogo::RequiereCtc(Day, s("ENDS")); },
        [] { return Catalogo::ComparaCstaEcnc(Day, s("ENDS"), 1); },
        [] { return Catalogo::ComparaCstaQItemC(Day, s("ENDS"), 1); },
        [] { return Catalogo::ComparaCstaDbk(s("ENDS"), Day, 2); },
        [] { return Catalogo::TieneCstaFac(s("ENDS"), Day); },
        [] { return Catalogo::TieneCstaTit(s("ENDS"), Day); },
        [] { return TipoDest::EsTipoDest1(s("ENDS"), Day); },
        [] { return TipoDest::EsSubregimenEntrada(s("ENDS"), Day); },
        [] { return TipoDest::EsSubregimenSalida(s("ENDS"), Day); },
        [] { return TipoDest::TieneCstaGoper(s("ENDS"), Day); },
        [] { return TipoDest::EsZonaFranca(s("ENDS"), Day); },
        [] { return TipoDest::EsTipoZF1(s("ENDS"), Day); },
        [] { return TipoDest::ComparaSuspension(s("ENDS")); },
    };
    // The index in the message is the only clue to which lambda failed, counted from 0 in the list
    // above.
    for (std::size_t i = 0; i < std::size(predicates); ++i)
        EXPECT_FALSE(predicates[i]()) << "predicate " << i;
    EXPECT_EQ(TipoDest::ObtieneTipoZF(s("ENDS"), Day), QString());
    QString organism = s("x");
    EXPECT_FALSE(TipoDest::ObtieneOrganismo(s("ENDS"), Day, organism));

    // The day before, the same row answers.
    EXPECT_TRUE(Catalogo::RequiereCtc(QStringLiteral("14/03/2024"), s("ENDS")));
    EXPECT_TRUE(TipoDest::EsTipoZF1(s("ENDS"), QStringLiteral("14/03/2024")));
}

// A flag the subregime leaves unset answers no, never an error.
TEST_P(Subregimen, NullInAFlagReadAsTextIsNoMatch)
{
    // NULT has a valid row, so these calls get as far as reading the flag itself, unlike those for
    // a subregime without a row.
    const std::function<bool()> reads[] = {
        [] { return TipoDest::EsTipoDest1(s("NULT"), Day); },
        [] { return TipoDest::EsSubregimenEntrada(s("NULT"), Day); },
        [] { return TipoDest::EsSubregimenSalida(s("NULT"), Day); },
        [] { return TipoDest::EsZonaFranca(s("NULT"), Day); },
        [] { return TipoDest::EsTipoZF1(s("NULT"), Day); },
        [] { return Catalogo::TieneCstaFac(s("NULT"), Day); },
    };
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        // An error that got out would end the test at the first bad read; caught here, it is
        // reported with its index and the loop goes on to the others.
        try {
            EXPECT_FALSE(reads[i]()) << "read " << i;
        } catch (const ZelError &e) {
            ADD_FAILURE() << "read " << i << ": " << e.number() << " "
                          << e.description().toStdString();
        }
    }
    // The free-zone flag is Null, so the regime counts as no free zone and the type comes back
    // empty.
    EXPECT_EQ(TipoDest::ObtieneTipoZF(s("NULT"), Day), QString());
}

} // namespace
