/*
 * Checks the item rules of ItemDb: when a document is obligatory, how numbers and positions are
 * formatted, what deleting a settlement removes, how item numbers are assigned, and which
 * destination type may cancel which. The two formatting tests need no database. The others insert
 * their own rows, call the static function and compare its result or what is left in the tables.
 * Most work through a table of cases whose first failing entry is named in the message. The
 * cancellation tests have a fixture of their own, whose rows are arranged so that each case
 * reaches a chosen rule.
 */
#include "ItemDb.h"

#include "Globals.h"
#include "Quelob.h"
#include "ValidaFixture.h"

#include <QDate>

namespace {

using ItemDbReglas = ValidaFixture;
// The alias gives these tests a suite name of their own while they run on ValidaFixture unchanged.
ZEL_DB_TEST_SUITE(ItemDbReglas);

TEST_P(ItemDbReglas, DocumentThatMayNotBeAbsent)
{
    ptr("DOCMOM", 1, "M", "Madre");
    ptr("DOCMOM", 2, "P", "Posterior");
    // Three documents share moment M and differ only in the guarantee flag (N, S, X). POST differs
    // from MADRE only in its moment.
    const struct
    {
        const char *codigo, *momento, *garantia;
    } docs[] = {{"MADRE", "M", "N"}, {"MADREGAR", "M", "S"}, {"POST", "P", "N"},
                {"MADREX", "M", "X"}};
    for (const auto &d : docs)
        exec(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCMOM, CDOCGAR) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {QString::fromLatin1(d.codigo), Value(QDate(2000, 1, 1)), Value(QDate(3000, 1, 1)),
              QString::fromLatin1(d.momento), QString::fromLatin1(d.garantia)});
    // Same moment and flag as MADRE but ended in 2010, so its validity alone decides the result.
    exec(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCMOM, CDOCGAR) "
                        "VALUES ('VIEJO', ?, ?, 'M', 'N')"),
         {Value(QDate(2000, 1, 1)), Value(QDate(2010, 1, 1))});
    // A "SI" from the control is enough by itself, even for a code with no DOC row. A "NO" changes
    // nothing: MADRE stays obligatory and MADREGAR stays exempt. Without an answer the document
    // must be valid, of moment M and not guaranteed. Only the flag S exempts, so MADREX with X is
    // obligatory like MADRE.
    const struct
    {
        const char *caso, *codigo, *respuesta;
        bool obligatorio;
    } cases[] = {
        {"the control asks for it", "NINGUNO", "SI", true},
        {"mother document", "MADRE", "", true},
        {"mother document the control refuses", "MADRE", "NO", true},
        {"guaranteed mother document", "MADREGAR", "", false},
        {"guaranteed mother document the control refuses", "MADREGAR", "NO", false},
        {"later moment", "POST", "", false},
        {"mother document with another guarantee flag", "MADREX", "", true},
        {"unknown document", "NINGUNO", "", false},
        {"document no longer valid", "VIEJO", "", false},
    };
    for (const auto &c : cases) {
        const QuelobItem doc(QString::fromLatin1(c.codigo), QString::fromLatin1(c.respuesta),
                             QString());
        EXPECT_EQ(ItemDb::DocObligatorio(doc), c.obligatorio) << c.caso;
    }
}

// Halves round away from zero on both sides: 0.125 gives 0.13 and -0.125 gives -0.13. The result
// has exactly the requested decimals, padded with zeros (12 with 4 gives 12.0000), a zero before
// the point (.5 gives 0.500000) and no thousands separator.
TEST(ItemDbFormato, FormateaNumero)
{
    const struct
    {
        const char *valor;
        int decimales;
        const char *texto;
    } cases[] = {
        {"1234.567", 2, "1234.57"}, {"-0.5", 2, "-0.50"},       {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"},     {"1234567.1", 3, "1234567.100"}, {".5", 6, "0.500000"},
        {"12", 4, "12.0000"},       {"0.00004", 4, "0.0000"},
    };
    // The parsed value is dereferenced directly, so each text in the table has to be a valid
    // number with a decimal point.
    for (const auto &c : cases)
        EXPECT_EQ(ItemDb::FormateaNumero(*Decimal::parseDot(QLatin1String(c.valor)),
                                         qint16(c.decimales)),
                  QLatin1String(c.texto))
            << c.valor;
}

TEST(ItemDbFormato, FormatoPosicion)
{
    const struct
    {
        const char *texto;
        int formato;
    } cases[] = {
        {"1234.56.78", 1}, {"12.34.56.78", 2}, {"1234.56.7A", 0}, {"12345678901", 0},
        {"1234567890", 0}, {"1234.56.789", 0}, {"", 0},           {"12.34.56.7", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemDb::FormatoPosicion(QLatin1String(c.texto)), c.formato) << c.texto;
}

TEST_P(ItemDbReglas, BorraDatosLiqDropsOnlyThatDeclarationsSettlement)
{
    // Per declaration: its settlement, the header rows of its general budget, and rows that
    // must survive (an item's own results, typed header data, documents).
    const struct
    {
        // The condition and the values each hold one placeholder, bound to the declaration, so one
        // entry serves both to insert the row and to look for it.
        const char *tabla, *donde, *valores;
        bool borrada;
    } filas[] = {
        {"LIQ", "ILIQ = ?", "(ILIQ, MLIQ) VALUES (?, 10)", true},
        {"LIT", "ILIQ = ?", "(ILIQ, CLITTAX, CLITTYP, MLIT) VALUES (?, 'DI', '1', 5)", true},
        {"BNF", "IBNF = ? AND NART = '0000'",
         "(IBNF, NART, CBNFTAX, MBNF) VALUES (?, '0000', '070', 1)", true},
        {"MRK", "IDDT = ? AND NART = '0000'",
         "(IDDT, NART, KRGLID, MARCA) VALUES (?, '0000', 'R', 'M')", true},
        {"RGD", "IDDT = ? AND NART = '0000'", "(IDDT, NART, KRGLID) VALUES (?, '0000', 'R')",
         true},
        {"LMSG", "IDDT = ? AND NART = '0000'",
         "(IDDT, NART, CLMSGTPL, CLMSGRID) VALUES (?, '0000', 'M', 'R')", true},
        {"BNF", "IBNF = ? AND NART = '0001'",
         "(IBNF, NART, CBNFTAX, MBNF) VALUES (?, '0001', '070', 1)", false},
        {"MRK", "IDDT = ? AND NART = '0001'",
         "(IDDT, NART, KRGLID, MARCA) VALUES (?, '0001', 'R', 'M')", false},
        {"RGD", "IDDT = ? AND NART = '0001'", "(IDDT, NART, KRGLID) VALUES (?, '0001', 'R')",
         false},
        {"LMSG", "IDDT = ? AND NART = '0001'",
         "(IDDT, NART, CLMSGTPL, CLMSGRID) VALUES (?, '0001', 'M', 'R')", false},
        {"CPL", "ICPL = ? AND NART = '0000'",
         "(ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES (?, '0000', 'C', 'D', 'x')", false},
        {"DVD", "IDVD = ? AND NART = '0001'",
         "(IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES (?, '0001', 'D', 'r')", false},
        {"DVD", "IDVD = ? AND NART = '0000'",
         "(IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES (?, '0000', 'D', 'r')", false},
    };
    // Both declarations receive the same set of rows and differ in one digit. A deletion that
    // ignored the identifier would also empty the second.
    const QString borrada = QStringLiteral("26001IC04000001@");
    const QString otra = QStringLiteral("26001IC04000002@");
    for (const QString &iddt : {borrada, otra})
        for (const auto &f : filas)
            exec(QStringLiteral("INSERT INTO %1 %2")
                     .arg(QLatin1String(f.tabla), QLatin1String(f.valores)),
                 {iddt});

    ItemDb::BorraDatosLiq(borrada);

    // For the deleted declaration eof must match the flag of the entry. BNF, MRK, RGD and LMSG
    // lose their '0000' rows and keep those of '0001', while CPL and DVD keep even the '0000'
    // ones.
    for (const auto &f : filas) {
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(f.tabla), QLatin1String(f.donde));
        Recordset rs;
        db().GetRs(sql, {borrada}, rs);
        EXPECT_EQ(rs.eof(), f.borrada) << sql.toStdString();
        // The recordset is reused, so the first result has to be checked before this query
        // replaces it.
        db().GetRs(sql, {otra}, rs);
        EXPECT_FALSE(rs.eof()) << "another declaration keeps it: " << sql.toStdString();
    }
}

// NART and NARTEXT each continue from their own highest number, so the two may drift apart.
// UltimoItem reads NARTEXT when its second argument is 0 and NART when it is 1. ProximoItem
// returns both next numbers through its reference arguments, as four digits.
TEST_P(ItemDbReglas, ItemNumbersCountEachColumnApart)
{
    const QString iddt = QStringLiteral("26001IC04000001@");
    QString nart;
    QString nartext;
    ItemDb::ProximoItem(iddt, nart, nartext);
    EXPECT_EQ(nart, QStringLiteral("0001"));
    EXPECT_EQ(nartext, QStringLiteral("0001"));
    // A declaration without items gives 0, which agrees with 0001 being the first number handed
    // out.
    EXPECT_EQ(ItemDb::UltimoItem(iddt, 0), 0);

    // The higher pair goes in first, so the answer cannot come from the last row inserted. The
    // maxima are 7 and 5, and the next numbers 0008 and 0006. Counting the two rows would give
    // 0003.
    for (const auto &[n, ext] : {std::pair{"0007", "0005"}, std::pair{"0003", "0004"}})
        exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES (?, ?, ?)"),
             {iddt, QString::fromLatin1(n), QString::fromLatin1(ext)});
    // Item 0020 of another declaration must not raise the numbers of this one.
    exec(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES ('26001IC04000002@', "
                        "'0020', '0020')"));
    EXPECT_EQ(ItemDb::UltimoItem(iddt, 0), 5);
    EXPECT_EQ(ItemDb::UltimoItem(iddt, 1), 7);
    ItemDb::ProximoItem(iddt, nart, nartext);
    EXPECT_EQ(nart, QStringLiteral("0008"));
    EXPECT_EQ(nartext, QStringLiteral("0006"));

    // An item without a shown number counts for neither.
    exec(QStringLiteral("INSERT INTO ART (IDDT, NART) VALUES (?, '0002')"), {iddt});
    EXPECT_EQ(ItemDb::UltimoItem(iddt, 0), 5);
    EXPECT_EQ(ItemDb::UltimoItem(iddt, 1), 7);
}

// The search goes by IDDTEXT, the form ending in a letter, and not by IDDT, which ends in @. A
// declaration whose number is null and one that does not exist both give an empty text, so the
// caller cannot tell them apart.
TEST_P(ItemDbReglas, CuitOfAnotherDeclaration)
{
    exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, NDDTIMMIOE) VALUES "
                        "('26001IC04000001@', '26001IC04000001K', '20123456789')"));
    exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES "
                        "('26001IC04000002@', '26001IC04000002L')"));
    EXPECT_EQ(ItemDb::ObtieneCuitImpExp(QStringLiteral("26001IC04000001K")),
              QStringLiteral("20123456789"));
    EXPECT_EQ(ItemDb::ObtieneCuitImpExp(QStringLiteral("26001IC04000002L")), QString());
    EXPECT_EQ(ItemDb::ObtieneCuitImpExp(QStringLiteral("26001IC04000009X")), QString());
}

// The cancellation rules between destination types, over their STA flags and the PTR lists.
class CancelacionDestinacion : public ValidaFixture
{
protected:
    // Stores the types in STA, then the lists and groups in PTR. The cases below depend on single
    // flags here, so changing one row can move a case to a different rule.
    void SetUp() override
    {
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ptr("ESN", 1, "E1");
        ptr("ESN", 2, "E2");
        ptr("ESN", 3, "E3");
        ptr("TIPEMS", 1, "T1");
        ptr("TIPEMS", 2, "T2");
        ptr("TIPEMS", 3, "T3");
        // E2 marks the cancelled side and E3 the cancelling side, and a pair matches when both
        // stand in the same column. CS01 has E3 in sustrs and matches EC01 with E2 there. CS03 has
        // E3 in suspen and matches EP01. CS01 against EP01 does not match. In the free zone,
        // flagged by regzf S, the pair is T2 cancelling T1.
        const struct
        {
            const char *ista, *sustrs, *suspen, *dbk, *regzf, *tipzf;
            bool vigente;
        } destinaciones[] = {
            // Cancelling types.
            {"CN01", "E1", "E1", "", "N", "", true},  // CANBI "N"
            {"CX01", "E1", "E1", "", "N", "", true},  // CANBI of another object
            {"TR01", "E1", "E1", "", "N", "", true},  // TRCANBI
            {"TR02", "E1", "E1", "", "N", "", true},  // TRCANBI
            {"XX01", "E1", "E1", "", "N", "", true},  // in no list
            {"CS01", "E3", "E1", "", "N", "", true},  // CANBI "S", in group GRP1
            {"CS02", "E3", "E1", "", "N", "", true},  // CANBI "S", in no group
            {"CS03", "E1", "E3", "", "N", "", true},  // CANBI "S", in the empty group GRP0
            {"CD01", "E3", "E1", "E3", "N", "", true}, // CANBI "S", drawback
            {"CT01", "E1", "E1", "", "N", "", true},  // CANBI "S", not of the cancelling nature
            {"CZ02", "", "", "", "S", "T2", true},    // CANBI "S", free zone
            {"CZ01", "", "", "", "S", "T1", true},    // CANBI "S", free zone of the wrong kind
            // Cancelled types.
            {"EC01", "E2", "E1", "", "N", "", true},
            {"EC02", "E2", "E1", "", "N", "", true}, // in group GRP1
            {"EP01", "E1", "E2", "", "N", "", true}, // suspended, not transferred
            {"XX02", "E1", "E1", "", "N", "", true},
            {"ZF01", "", "", "", "S", "T1", true},
            {"ZF03", "", "", "", "S", "T3", true},
            {"VJ01", "E2", "E1", "", "N", "", false}, // no longer valid
        };
        // A type that is not vigente ends in 2020, before the date used in the test. The rest run
        // to the year 3000.
        for (const auto &d : destinaciones)
            exec(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTASUSTRS, CSTASUSPEN, "
                                "CSTADBK, CSTAREGZF, CSTATIPZF) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(d.ista), Value(QDate(2000, 1, 1)),
                  Value(d.vigente ? QDate(3000, 1, 1) : QDate(2020, 1, 1)),
                  QString::fromLatin1(d.sustrs), QString::fromLatin1(d.suspen),
                  QString::fromLatin1(d.dbk), QString::fromLatin1(d.regzf),
                  QString::fromLatin1(d.tipzf)});
        // For CANBI the third value decides the treatment: N and S follow different rules, and X
        // counts as not being in the list. The other two lists leave it empty.
        const struct
        {
            const char *lista, *ista, *objeto;
        } listas[] = {
            {"CANBI", "CN01", "N"},  {"CANBI", "CX01", "X"},  {"CANBI", "CS01", "S"},
            {"CANBI", "CS02", "S"},  {"CANBI", "CS03", "S"},  {"CANBI", "CD01", "S"},
            {"CANBI", "CT01", "S"},  {"CANBI", "CZ01", "S"},  {"CANBI", "CZ02", "S"},
            {"TRCANBI", "TR01", ""}, {"TRCANBI", "TR02", ""}, {"ECANBI", "EC01", ""},
            {"ECANBI", "EC02", ""},
        };
        for (const auto &l : listas)
            exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT, LPTRNATOBJ) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(l.lista), QString::fromLatin1(l.ista),
                  QString::fromLatin1(l.objeto)});
        // Groups: ISTADEF names each member's group; the group's own rows list its members.
        for (const auto &[miembro, grupo] :
             {std::pair{"CS01", "GRP1"}, std::pair{"EC02", "GRP1"}, std::pair{"CS03", "GRP0"}})
            exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT, LPTRNAT) VALUES ('ISTADEF', ?, ?)"),
                 {QString::fromLatin1(miembro), QString::fromLatin1(grupo)});
        // Only GRP1 gets member rows. GRP0 is named as the group of CS03 but lists nobody, which
        // makes it the empty group.
        for (const char *miembro : {"CS01", "EC02"})
            exec(QStringLiteral("INSERT INTO PTR (CTPT, CPTRNAT) VALUES ('GRP1', ?)"),
                 {QString::fromLatin1(miembro)});
    }
};
ZEL_DB_TEST_SUITE(CancelacionDestinacion);

// The order of the rules matters because several can apply at once. Unknown or expired types come
// first with 491. CANBI N, TRCANBI and types outside the lists are then settled by list membership
// alone, so CN01 cancels EC01 although its flags are E1. Only CANBI S goes on to the free zone,
// nature and group checks.
TEST_P(CancelacionDestinacion, EveryRuleInItsOrder)
{
    // Free zone codes tell the sides apart. CZ02 against EC01 gives 9085 because the target is
    // outside the zone. CZ01 against ZF01 gives 9086 because its own kind is T1 and not T2. CZ02
    // against ZF03 gives 9087 because the target is T3. For groups, CS01 reaches EC02 in GRP1 but
    // not EC01, and CS02, having no group, reaches EC01 but not EC02. Drawback on CD01 turns 2075
    // into 9152.
    const struct
    {
        const char *caso, *propio, *cancelado;
        int resultado;
    } cases[] = {
        {"cancelled type unknown", "CN01", "NO01", 491},
        {"cancelled type no longer valid", "CN01", "VJ01", 491},
        {"own type unknown", "NO01", "EC01", 491},
        {"CANBI N cancels ECANBI", "CN01", "EC01", 0},
        {"CANBI N cancels TRCANBI", "CN01", "TR01", 0},
        {"CANBI N not another", "CN01", "XX02", 2077},
        {"CANBI N never reaches the free zone", "CN01", "ZF01", 2077},
        {"TRCANBI cancels ECANBI", "TR01", "EC01", 0},
        {"TRCANBI not TRCANBI", "TR01", "TR02", 2077},
        {"outside the lists not ECANBI", "XX01", "EC01", 2077},
        {"outside the lists not TRCANBI", "XX01", "TR01", 2077},
        {"outside the lists another", "XX01", "XX02", 0},
        {"CANBI of another object as outside", "CX01", "EC01", 2077},
        {"free zone cancels outside the free zone", "CZ02", "EC01", 9085},
        {"free zone of the wrong kind", "CZ01", "ZF01", 9086},
        {"free zone cancels the wrong kind", "CZ02", "ZF03", 9087},
        {"free zone cancels free zone", "CZ02", "ZF01", 0},
        {"cancelled neither transferred nor suspended", "CS02", "XX02", 2075},
        {"same with drawback", "CD01", "XX02", 9152},
        {"own not of the cancelling nature", "CT01", "EC01", 2076},
        {"natures do not pair", "CS01", "EP01", 2077},
        {"group member cancels its group", "CS01", "EC02", 0},
        {"group member cancels outside its group", "CS01", "EC01", 2077},
        {"outside every group cancels a member", "CS02", "EC02", 2077},
        {"outside every group cancels outside", "CS02", "EC01", 0},
        {"empty group accepts anything", "CS03", "EP01", 0},
    };
    for (const auto &c : cases) {
        // The global current type is kept equal to the first argument, so both name the same own
        // type during the call.
        Constantes::gIstaActual = QLatin1String(c.propio);
        EXPECT_EQ(ItemDb::ValidaCancelacionDestinacion(QLatin1String(c.propio),
                                                       QLatin1String(c.cancelado),
                                                       QStringLiteral("15/03/2026")),
                  c.resultado)
            << c.caso;
    }
}

} // namespace
