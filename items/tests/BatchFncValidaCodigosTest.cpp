/*
 * Runs the coded-field checks of BatchFnc against a small set of reference rows and compares the
 * message number each case leads to with the one expected. SetUp writes rows in force next to rows
 * that have ended, so that one table of cases can reach both an acceptance and a refusal. Most
 * tests loop over such a table and give enTresModos a lambda that takes the error text by
 * reference; other outputs are captured outside the lambda and examined once it has run. The
 * declaration's direction, the yes code and the office are shared values in Constantes, so a test
 * that depends on one sets it before the check is called. Boxes are read from m_dialogs, which has
 * to be cleared before a new count.
 */
#include "BatchFncValida.h"

#include "Globals.h"
#include "ValidaFixture.h"

namespace {

// The rows start at kDesde and end either at kHasta, still in force, or at kVencido. No row starts
// in the future, so in these tests it is the end date alone that separates a valid code from an
// ended one.
const QString kDesde = QStringLiteral("2000-01-01 00:00:00");
const QString kHasta = QStringLiteral("2100-01-01 00:00:00");
const QString kVencido = QStringLiteral("2020-01-01 00:00:00"); // before the operation date

// The reference rows of the coded fields: valid ones and ones whose validity has ended.
class ValidaCodigos : public ValidaFixture
{
protected:
    // Everything is inserted anew for each test, after the base class has done its own
    // preparation. The codes are chosen so that a case can name a code in force, an ended one or
    // one that no table holds.
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves only that function. Without this
        // return the inserts below would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each message number a test of this class expects is in this list, and a shown box is
        // compared with mensaje(number). A case with a new number therefore belongs here as well
        // as in its table.
        mensajes({19, 402, 410, 2000, 2020, 2021, 2022, 2048, 2055, 2080, 2090, 2091, 2092,
                  2093, 2094, 2095, 2101, 2140, 2141, 2150});
        // A row is a list, an option number and a code. The option number matters: on an export in
        // state 4, country 200, option 1 of PAYVELNA, gives 2093, while 212, option 2 of the same
        // list, passes.
        ptr("TYPART", 1, "D");
        ptr("TYPART", 2, "G");
        ptr("TYPART", 3, "P");
        ptr("PAYVELNA", 1, "200");
        ptr("PAYVELNA", 2, "212");
        ptr("PAYLOC", 1, "200");
        // The ZCP row OTR1 has the type ZZZ, which is deliberately not among these four options,
        // so that it reaches the fallback of ValidaCzcp: kind T with length 1.
        ptr("TIPO", 1, "NUM");
        ptr("TIPO", 2, "TXT");
        ptr("TIPO", 3, "BOO");
        ptr("TIPO", 4, "FEC");

        // 200 the local country, 203 and 212 others (212 outside the regional nomenclature),
        // 299 no longer valid.
        const struct
        {
            const char *code;
            // S puts the country inside the regional nomenclature and N outside it. A null pointer
            // stands for a null column, which the origin check treats like N: 213 is refused with
            // 2091 just as 212 is.
            const char *ala;
            QString fin;
        } paises[] = {{"200", "S", kHasta}, {"203", "S", kHasta}, {"212", "N", kHasta},
                      {"213", nullptr, kHasta}, {"299", "S", kVencido}};
        // The missing flag is bound as Value::null(), so that the column itself is null and does
        // not hold a text.
        for (const auto &p : paises)
            exec(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, CPAYALA) "
                                "VALUES (?, ?, ?, ?)"),
                 {QString::fromUtf8(p.code), kDesde, p.fin,
                  p.ala ? Value(QString::fromUtf8(p.ala)) : Value::null()});
        // Province codes never coincide with the country codes above, so a case's code alone tells
        // which of the two tables could accept it. 902 has ended and must be refused like the
        // unknown 777.
        exec(QStringLiteral("INSERT INTO PRV (CPRV, DPRVEFF, DPRVFIN) VALUES "
                            "('901', ?, ?), ('902', ?, ?)"),
             {kDesde, kHasta, kDesde, kVencido});
        // The rows give ValidaCarttyp its different outcomes: in IC04 type D is allowed, G
        // prohibited and P ended, and in EC01 only D exists. The null flag of EC01 counts as not
        // prohibited, since D in EC01 is expected to pass.
        exec(QStringLiteral("INSERT INTO STR (ISTA, CSTRTYPART, DSTREFF, DSTRFIN, CSTRPROHIB) "
                            "VALUES ('IC04', 'D', ?, ?, 'N'), ('IC04', 'G', ?, ?, 'S'), "
                            "('IC04', 'P', ?, ?, NULL), ('EC01', 'D', ?, ?, NULL)"),
             {kDesde, kHasta, kDesde, kHasta, kDesde, kVencido, kDesde, kHasta});
        exec(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN) VALUES "
                            "('01', ?, ?), ('07', ?, ?), ('99', ?, ?)"),
             {kDesde, kHasta, kDesde, kHasta, kDesde, kVencido});
        exec(QStringLiteral("INSERT INTO DEV (CDEV, DDEVEFF, DDEVFIN) VALUES "
                            "('DOL', ?, ?), ('FRF', ?, ?)"),
             {kDesde, kHasta, kDesde, kVencido});
        // V002 and V003 differ in having a null and an empty label, two ways of having no text
        // that must end in the same default. V009 does have a label, so a refusal that still
        // copied it would show.
        exec(QStringLiteral("INSERT INTO VEN (CVEN, DVENEFF, DVENFIN, LVENLBL) VALUES "
                            "('V001', ?, ?, 'Ventaja uno'), ('V002', ?, ?, NULL), "
                            "('V003', ?, ?, ''), ('V009', ?, ?, 'Vencida')"),
             {kDesde, kHasta, kDesde, kHasta, kDesde, kHasta, kDesde, kVencido});
        // EST and LST are written without validity dates, so for these two tables it is the
        // presence of a row that decides.
        exec(QStringLiteral("INSERT INTO EST (CESTCOD, LDESCRI) VALUES ('N', 'Nuevo'), "
                            "('U', 'Usado')"));
        // N marks a list for Naladisa positions and G one for GATT positions. L3 has a row of each
        // kind, so it must pass whichever of the two is asked for.
        exec(QStringLiteral("INSERT INTO LST (CODLISTA, INDNALGAT) VALUES ('L1', 'N'), "
                            "('L2', 'G'), ('L3', 'N'), ('L3', 'G')"));
        const struct
        {
            const char *code;
            const char *level;
            const char *type;
            // Both a null column (TXT1) and an empty text (BOO1) must come back from ValidaCzcp as
            // an empty mask.
            const char *mask;
            QString fin;
        } zcp[] = {
            {"NUM1", "I", "NUM", "9999.99", kHasta}, {"TXT1", "I", "TXT", nullptr, kHasta},
            {"BOO1", "I", "BOO", "", kHasta},        {"FEC1", "I", "FEC", "99/99/9999", kHasta},
            {"OTR1", "I", "ZZZ", nullptr, kHasta},   {"SOLOG", "G", "TXT", nullptr, kHasta},
            {"VIEJO", "I", "TXT", nullptr, kVencido},
        };
        for (const auto &z : zcp)
            exec(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, CZCPTYP, "
                                "CZCPMASCAR) VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::fromUtf8(z.code), QString::fromUtf8(z.level), kDesde, z.fin,
                  QString::fromUtf8(z.type),
                  z.mask ? Value(QString::fromUtf8(z.mask)) : Value::null()});
        // Office 001 and subregime IC04 are the ones the declaration numbers need.
        // 05001IC04000123V holds 001 in places 3 to 5 and IC04 in places 6 to 9; with 999 or ZZ99
        // there, the look-up finds no row.
        exec(QStringLiteral("INSERT INTO BUR (CBUR, DBUREFF, DBURFIN) VALUES ('001', ?, ?)"),
             {kDesde, kHasta});
        exec(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN) VALUES ('IC04', ?, ?)"),
             {kDesde, kHasta});
    }

    // The direction stays in Constantes until something changes it, so a test has to call one of
    // these two before each check that reads it.
    void importacion() { Constantes::gImpExp = QStringLiteral("I"); }
    void exportacion() { Constantes::gImpExp = QStringLiteral("E"); }
};
ZEL_DB_TEST_SUITE(ValidaCodigos);

// The three checks share one table because they agree on all five values. The text with a quote
// and two dashes must be taken as plain data and refused like X.
TEST_P(ValidaCodigos, YesNoCodes)
{
    const struct
    {
        const char *value;
        // In this table and the later ones 0 stands for an acceptance, and another value is the
        // number of the message for the refusal.
        int expected;
    } cases[] = {{"S", 0}, {"N", 0}, {"X", 2150}, {"", 2150}, {"s'--", 2150}};
    for (const auto &c : cases) {
        const QString v = QString::fromUtf8(c.value);
        enTresModos([&](QString &e) { return BatchFnc::ValidaCartCalDst(v, e); }, c.expected,
                    std::string("CartCalDst ") + c.value);
        enTresModos([&](QString &e) { return BatchFnc::ValidaCartPagReg(v, e); }, c.expected,
                    std::string("CartPagReg ") + c.value);
        enTresModos([&](QString &e) { return BatchFnc::ValidaPresencia(v, e); }, c.expected,
                    std::string("Presencia ") + c.value);
    }
    // Without its error text the calculated-distribution check shows the refusal.
    EXPECT_TRUE(BatchFnc::ValidaCartCalDst(QStringLiteral("S")));
    // The accepted S must not have opened a box; this also makes sure that the single box counted
    // below comes from X.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_FALSE(BatchFnc::ValidaCartCalDst(QStringLiteral("X")));
    // A fatal assertion, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, mensaje(2150));
}

// With gSi changed to SI, the value SI passes and S gets 2150, although YesNoCodes has S accepted
// by the same check. A look-up in PTR would give the opposite pair of results.
TEST_P(ValidaCodigos, PresenceComparesTheSignedInCodesExactly)
{
    // The presence is compared with the yes/no codes as loaded, not looked up in PTR.
    Constantes::gSi = QStringLiteral("SI");
    enTresModos([](QString &e) { return BatchFnc::ValidaPresencia(QStringLiteral("SI"), e); }, 0,
                "the loaded yes code");
    enTresModos([](QString &e) { return BatchFnc::ValidaPresencia(QStringLiteral("S"), e); },
                2150, "a PTR code that is not the loaded one");
}

TEST_P(ValidaCodigos, Origin)
{
    // state, code, Naladisa/GATT position, import declaration, message.
    const struct
    {
        qint16 state;
        const char *code;
        const char *position;
        bool import;
        int expected;
    } cases[] = {
        // States 0, 1 and 3: a country; the Naladisa rule on imports.
        {0, "203", "", true, 0},
        {0, "299", "", true, 2090},          // no longer valid
        {0, "901", "", true, 2090},          // a province is no origin here
        {1, "901", "", false, 2090},
        {0, "212", "8471.30.12", true, 2091}, // Naladisa position, country outside it
        {0, "213", "8471.30.12", true, 2091}, // its flag null
        {3, "212", "8471.30.12", true, 2091},
        {0, "212", "", true, 0},             // no position
        {0, "212", "84.71.30.12", true, 0},  // a GATT position
        {0, "212", "8471.30.12", false, 0},  // an export declaration
        {1, "203", "8471.30.12", true, 0},
        {0, "212", "8471.30.1X", true, 0},   // not the Naladisa form
        // State 2: a country or a province; any 10-character position on imports.
        {2, "203", "8471.30.12", true, 0},
        {2, "212", "8471.30.12", true, 2091},
        {2, "212", "8471.30.1X", true, 2091}, // ten characters are enough here
        {2, "212", "84.71.30.12", true, 0},
        {2, "901", "8471.30.12", true, 2091}, // the province is never looked up
        {2, "901", "", true, 0},
        {2, "901", "8471.30.12", false, 0},
        {2, "902", "", true, 2092},           // province no longer valid
        {2, "777", "", true, 2092},
        // State 4: on exports a country of option 1 of PAYVELNA is refused; provinces pass.
        {4, "200", "", false, 2093},
        {4, "200", "", true, 0},
        {4, "212", "", false, 0},
        {4, "212", "8471.30.12", true, 0},    // no Naladisa rule in state 4
        {4, "901", "", false, 0},
        {4, "777", "", false, 2094},
        // Other states accept anything without a look-up.
        {5, "777", "", true, 0},
        {6, "777", "", true, 0},
        {-5, "777", "", true, 0},
        {-100, "777", "", true, 0},
        {-10000, "", "8471.30.12", true, 0},
        // Codes are bound, never part of the statement.
        {0, "203' OR '1'='1", "", true, 2090},
    };
    for (const auto &c : cases) {
        // Set for each case, since the direction of the previous case would otherwise still be in
        // force. Origin rules depend on it both ways: 2091 belongs to imports and 2093 to exports.
        c.import ? importacion() : exportacion();
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaCartpayori(c.state, QString::fromUtf8(c.code),
                                                  QString::fromUtf8(c.position), e);
            },
            c.expected,
            "state " + std::to_string(c.state) + " code " + c.code + " position " + c.position +
                (c.import ? " import" : " export"));
    }
}

// The country is looked up first whatever the state, so 777 in state 5 gets 2090 here while
// ValidaCartpayori accepts it. The local country is refused only when state 2 and an import meet:
// 200 gives 2095 on an import and 0 on an export.
TEST_P(ValidaCodigos, Provenance)
{
    const struct
    {
        qint16 state;
        const char *code;
        bool import;
        int expected;
    } cases[] = {
        {0, "203", true, 0},     {0, "299", true, 2090}, {0, "901", true, 2090},
        {5, "777", true, 2090},  // the country is checked in every state
        {0, "200", true, 0},     // the local country only matters in state 2
        {2, "200", true, 2095},  {2, "200", false, 0},   {2, "212", true, 0},
    };
    for (const auto &c : cases) {
        c.import ? importacion() : exportacion();
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaCartpayprc(c.state, QString::fromUtf8(c.code), e);
            },
            c.expected, "state " + std::to_string(c.state) + " code " + c.code);
    }
}

// The steps run in a fixed order and the first that fails gives the number. X has no row in STR
// either, yet it expects 2020 and not 2021, so the TYPART list comes before the subregime. The
// prohibition flag is reached only through a row in force: G gives 2022 in IC04, but 2021 in EC01,
// where it has no row.
TEST_P(ValidaCodigos, ItemType)
{
    const struct
    {
        const char *type;
        const char *subregime;
        int expected;
    } cases[] = {
        {"D", "IC04", 0},    {"D", "EC01", 0},
        {"X", "IC04", 2020}, // not a TYPART code
        {"G", "EC01", 2021}, // not allowed for the subregime
        {"P", "IC04", 2021}, // allowed no longer
        {"G", "IC04", 2022}, // prohibited there
    };
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaCarttyp(QString::fromUtf8(c.type),
                                               QString::fromUtf8(c.subregime), e);
            },
            c.expected, std::string(c.type) + " in " + c.subregime);
}

// Both checks have the same signature, so a function pointer lets them share one table. An ended
// code and an unknown one lead to the same number: FRF and XXX both give 2140. The unit 01
// followed by a quote must be compared as a whole and not match 01.
TEST_P(ValidaCodigos, ValidReferenceCodes)
{
    using Check = bool (*)(const QString &, QString &);
    const struct
    {
        const char *name;
        Check check;
        const char *code;
        int expected;
    } cases[] = {
        {"unit", BatchFnc::ValidaUnidadMedida, "01", 0},
        {"unit", BatchFnc::ValidaUnidadMedida, "99", 2101},
        {"unit", BatchFnc::ValidaUnidadMedida, "", 2101},
        {"unit", BatchFnc::ValidaUnidadMedida, "01' --", 2101},
        {"currency", BatchFnc::ValidaCartuntofi, "DOL", 0},
        {"currency", BatchFnc::ValidaCartuntofi, "dol", 0}, // codes compare without case
        {"currency", BatchFnc::ValidaCartuntofi, "FRF", 2140},
        {"currency", BatchFnc::ValidaCartuntofi, "XXX", 2140},
    };
    for (const auto &c : cases)
        enTresModos([&](QString &e) { return c.check(QString::fromUtf8(c.code), e); },
                    c.expected, std::string(c.name) + " " + c.code);
}

// The code is looked up in states 0 and 2 alone. The unknown Z shows it: 2080 in those two and
// accepted in 1 and 3, and state -100 accepts even an empty code.
TEST_P(ValidaCodigos, StateOfGoods)
{
    const struct
    {
        qint16 state;
        const char *code;
        int expected;
    } cases[] = {{0, "N", 0},    {2, "U", 0},  {0, "Z", 2080}, {2, "Z", 2080},
                 {1, "Z", 0},    {3, "Z", 0},  {-100, "", 0}};
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaCartuso(c.state, QString::fromUtf8(c.code), e);
            },
            c.expected, "state " + std::to_string(c.state) + " code " + c.code);
}

TEST_P(ValidaCodigos, AdvantageAndItsLabel)
{
    const struct
    {
        const char *code;
        int expected;
        // A null pointer marks a refusal, after which the caller's label has to be the one it
        // passed in.
        const char *label; // after an acceptance
    } cases[] = {
        {"V001", 0, "Ventaja uno"},
        {"V002", 0, "Sin Descripción"}, // null label
        {"V003", 0, "Sin Descripción"}, // empty label
        {"V009", 2141, nullptr},
        {"V404", 2141, nullptr},
    };
    for (const auto &c : cases) {
        // The label starts with a text that no row holds. If it is still there after a refusal,
        // the check left it alone; after an acceptance it must have been replaced, by the stored
        // label or by the default.
        QString label = QStringLiteral("antes");
        enTresModos(
            [&](QString &e) { return BatchFnc::ValidaCVen(QString::fromUtf8(c.code), label, e); },
            c.expected, c.code);
        EXPECT_EQ(label, c.label ? QString::fromUtf8(c.label) : QStringLiteral("antes")) << c.code;
    }
}

// An acceptance fills four outputs from the code's row, and a refusal must leave all four as they
// came. The input value is not simply the length of the mask: it is 7 for the seven characters of
// 9999.99, but 5 for the ten of 99/99/9999.
TEST_P(ValidaCodigos, ComplementaryDataCode)
{
    const struct
    {
        const char *code;
        int expected;
        const char *kind;
        qint32 input;
        // 77 is the value the lambda puts in beforehand. It is expected after refusals and also
        // for FEC1, where the check succeeds without setting a length.
        qint16 length;
        const char *mask;
    } cases[] = {
        {"NUM1", 0, "N", 7, 13, "9999.99"},
        {"TXT1", 0, "T", 0, 40, ""},
        {"BOO1", 0, "B", 0, 1, ""},
        {"FEC1", 0, "D", 5, 77, "99/99/9999"}, // a date keeps the length it came with
        {"OTR1", 0, "T", 0, 1, ""},            // a type that is no option of TIPO
        {"SOLOG", 0, "T", 0, 40, ""},          // the general check takes any level
        {"VIEJO", 2000, "?", -1, 77, "?"},
        {"NADA", 2000, "?", -1, 77, "?"},
    };
    for (const auto &c : cases) {
        QString kind, mask;
        qint32 input = 0;
        qint16 length = 0;
        enTresModos(
            [&](QString &e) {
                // The markers are set inside the lambda, so each call starts from them. Set once
                // outside, a second call would begin with the results of the first, and an output
                // left untouched could not be told from one that was written.
                kind = QStringLiteral("?");
                input = -1;
                length = 77;
                mask = QStringLiteral("?");
                return BatchFnc::ValidaCzcp(QString::fromUtf8(c.code), kind, input, length, mask,
                                            e);
            },
            c.expected, c.code);
        EXPECT_EQ(kind, QString::fromUtf8(c.kind)) << c.code;
        EXPECT_EQ(input, c.input) << c.code;
        EXPECT_EQ(length, c.length) << c.code;
        EXPECT_EQ(mask, QString::fromUtf8(c.mask)) << c.code;
    }
}

// This check takes no error text, so a refusal can reach the user only through a box. SOLOG,
// accepted by ValidaCzcp, is refused here with the same number as an ended or unknown code.
TEST_P(ValidaCodigos, ItemLevelComplementaryCodeAlwaysShows)
{
    EXPECT_TRUE(BatchFnc::ValidaCzcpItem(QStringLiteral("TXT1")));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    for (const char *code : {"SOLOG", "VIEJO", "NADA"}) {
        // Without this the boxes of earlier codes would add up, and the count of one would fail
        // from the second code on.
        m_dialogs->clear();
        EXPECT_FALSE(BatchFnc::ValidaCzcpItem(QString::fromUtf8(code))) << code;
        ASSERT_EQ(m_dialogs->messages().size(), 1) << code;
        EXPECT_EQ(m_dialogs->messages()[0].text, mensaje(2000));
    }
}

// Besides the message, the caller gets a code that tells the cases apart: 0 for a national number,
// 1 for one accepted from outside, and -1 to -4 for the refusals. Three different inputs share -1
// with 2055, among them the empty number and one of fourteen characters.
TEST_P(ValidaCodigos, CancelledDeclarationHandsBackItsCode)
{
    Constantes::gAduana = QStringLiteral("001");
    const struct
    {
        const char *id;
        qint16 code;
        int expected;
    } cases[] = {
        {"05001IC04000123V", 0, 0},     // national number, right check letter
        {"A12345678901", 1, 0},         // twelve characters
        {"05001IC04000123A", -2, 402},  // wrong check letter
        {"05999IC04000123V", -3, 19},   // office not in BUR
        {"05001ZZ99000123V", -4, 410},  // subregime not in STA
        {"05001IC040001239", -1, 2055}, // a number from outside with a wrong check digit
        {"05001IC0400012", -1, 2055},   // another length
        {"", -1, 2055},
    };
    for (const auto &c : cases) {
        qint16 code = 99;
        enTresModos(
            [&](QString &e) {
                // 99 is none of the expected codes, which run from -4 to 1, so a call that failed
                // to set the code would show. It is put back on each call for that reason.
                code = 99;
                return BatchFnc::ValidaIddtApu(QString::fromUtf8(c.id), e, code);
            },
            c.expected, c.id);
        EXPECT_EQ(code, c.code) << c.id;
    }
}

// The final character decides how sixteen characters are read: 05001IC04000123V ends in a letter
// and is national, 05001IC040001230 ends in a digit and is not. This acceptance opens a box even
// when the error text came as 0, so the test loops over the modes itself.
TEST_P(ValidaCodigos, CancelledDeclarationFromOutsideTheNationalSystem)
{
    // A right check digit is accepted with an information box, in both modes.
    for (const QString &modo : {QString(), QStringLiteral("0")}) {
        m_dialogs->clear();
        QString errText = modo;
        qint16 code = 99;
        EXPECT_TRUE(BatchFnc::ValidaIddtApu(QStringLiteral("05001IC040001230"), errText, code));
        EXPECT_EQ(code, 1);
        // The box is only information: the error text must come back as it was passed, or the
        // caller would take the acceptance for a refusal.
        EXPECT_EQ(errText, modo);
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Usted está cancelando la destinacion NO VELNA: 05001IC040001230"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("SISTEMA VELNA"));
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Information);
    }
}

TEST_P(ValidaCodigos, AgreementList)
{
    const struct
    {
        qint16 state;
        const char *list;
        const char *position;
        int expected;
    } cases[] = {
        {0, "L1", "8471.30.12", 0},
        {1, "L2", "84.71.30.12", 0},
        {0, "L2", "8471.30.12", 2048},  // a GATT list for a Naladisa position
        {0, "L1", "84.71.30.12", 2048},
        {0, "L2", "", 2048},            // any length but 11 asks for Naladisa
        {0, "L1", "", 0},
        {0, "L3", "84.71.30.12", 0},    // a code with lists of both kinds
        {0, "L3", "8471.30.12", 0},
        {0, "L9", "8471.30.12", 2048},
        {2, "L9", "8471.30.12", 0},     // other states accept any list
        {-10, "L9", "", 0},
    };
    for (const auto &c : cases)
        enTresModos(
            [&](QString &e) {
                return BatchFnc::ValidaLista(c.state, QString::fromUtf8(c.list),
                                             QString::fromUtf8(c.position), e);
            },
            c.expected,
            "state " + std::to_string(c.state) + " list " + c.list + " position " + c.position);
}

// The samples are an empty text, thirteen digits, letters, a single digit and twenty-three digits.
// All expect 0, so a rule on length or digits added to ValidaCodEAN would fail this test.
TEST_P(ValidaCodigos, EanCodesAreNeverRefused)
{
    for (const char *code : {"", "7791234567898", "ABC", "1", "77912345678981234567890"})
        enTresModos([&](QString &e) { return BatchFnc::ValidaCodEAN(QString::fromUtf8(code), e); },
                    0, code);
}

} // namespace
