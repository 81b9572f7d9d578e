/*
 * Checks the Catalogo functions that need no database: building and checking identifiers,
 * validating a CUIT, laying out a text line, comparing amounts and listing tables. Most tests run
 * a table of inputs with the expected result and, often, a reason that is printed on failure.
 * Where a function must raise, errorOf turns the ZelError into its number so that it can be
 * compared like a result. ListaTablas writes into lists owned by the caller, so its tests also
 * check what earlier contents survive a call.
 */
#include "CatalogoIdentificadores.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The parse result is dereferenced without a check, so pass only literals that are valid numbers
// with a dot as the decimal separator.
Decimal dec(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Returns 0 when nothing is raised, so a test expecting an error number also fails if the call
// succeeds. Exceptions of other types pass through and fail the test by themselves.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ZelError &e) {
        return e.number();
    }
    return 0;
}

// The parts have 2 + 3 + 4 characters, the counter 6 and the ending 1, which makes 16. The width
// is a minimum: 1000000 and -5 both give 17 characters, a length that EsIddtextNumerico rejects,
// so only counters from 0 to 999999 keep the normal form.
TEST(ArmaIddtext, PadsTheCounterToSixDigits)
{
    const struct
    {
        qint32 counter;
        const char *expected;
    } cases[] = {
        {123, "06001IC04000123@"},    {0, "06001IC04000000@"},
        {999999, "06001IC04999999@"}, {1000000, "06001IC041000000@"}, // more digits are kept
        {-5, "06001IC04-000005@"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::ArmaIddtext(QStringLiteral("06"), QStringLiteral("001"),
                                        QStringLiteral("IC04"), c.counter, QStringLiteral("@")),
                  QString::fromLatin1(c.expected))
            << c.counter;
}

// The remainder counts from A, so 18 gives S. Remainders run from 0 to 22, which reaches W and
// leaves X, Y and Z free to replace I, O and Q. For M the code is 77, and 77 - 69 = 8 would be I,
// so the letter is X.
TEST(CalculaLetraControl, SumsTheWindowsCodesModulo23)
{
    const struct
    {
        QString text;
        const char *letter;
        const char *why;
    } cases[] = {
        {QStringLiteral("abc"), "S", "97 + 98 + 99 = 294, remainder 18"},
        {QString(), "A", "sum 0"},
        {QStringLiteral("M"), "X", "remainder 8 would be I"},
        {QStringLiteral("S"), "Y", "remainder 14 would be O"},
        {QStringLiteral("U"), "Z", "remainder 16 would be Q"},
        {QStringLiteral("06001IC04000123"), "W", "an identifier's first 15 characters"},
        {QStringLiteral("ñ"), "L", "241 in the code page"},
        {QStringLiteral("€"), "N", "the euro sign is byte 128 of the code page"},
        {QStringLiteral("Ñandú"), "H", "accented letters by their byte"},
        {QStringLiteral("漢"), "R", "outside the code page: \"?\", 63"},
        {QString(128, QChar(0xFF)), "D", "128 characters of the highest code still fit"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::CalculaLetraControl(c.text), QString::fromLatin1(c.letter)) << c.why;
}

// The sum is held to the signed 16-bit limit of 32767. 128 characters of code 255 add up to 32640
// and still fit; one more gives 32895 and raises error 6 instead of wrapping round.
TEST(CalculaLetraControl, OverflowsPastSixteenBits)
{
    EXPECT_EQ(errorOf([] { Catalogo::CalculaLetraControl(QString(129, QChar(0xFF))); }), 6);
}

TEST(EsIddtextNumerico, WantsSixteenCharactersEndingInADigit)
{
    EXPECT_TRUE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC040001230")));
    EXPECT_TRUE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC040001239")));
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC04000123A")));
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC04000123@")));
    // These two have 14 and 17 characters and both end in a digit, so it is the length that
    // rejects them.
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC0400012")));
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC0400012345")));
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QString()));
    // A digit of another script is no digit of an identifier.
    EXPECT_FALSE(Catalogo::EsIddtextNumerico(QStringLiteral("06001IC04000123") + QChar(0x0663)));
}

// The first ten digits are weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 and summed modulo 11. For
// 20123456786 the sum is 148, the remainder 5 and the check digit 11 - 5 = 6. Remainder 0 gives 0,
// and remainder 1, where the subtraction would give 10, gives 1.
TEST(ValidaCuit, ChecksTheCheckDigit)
{
    const struct
    {
        const char *cuit;
        bool valid;
        const char *why;
    } cases[] = {
        {"20123456786", true, "remainder 5: check digit 6"},
        {"20123456785", false, "wrong check digit"},
        {"23000000000", true, "remainder 0: check digit 0"},
        {"20000000011", true, "remainder 1: check digit 1"},
        {"20000000010", false, "remainder 1 with check digit 0"},
        {"20000000001", true, "remainder 10: check digit 1"},
        {"2012345678", false, "10 digits"},
        {"201234567860", false, "12 digits"},
        {"2012345678 ", false, "a blank"},
        {" 2012345678", false, "a leading blank"},
        {"20-12345678-6", false, "the screen form with hyphens"},
        {"2O123456786", false, "a letter O"},
        {"", false, "empty"},
    };
    // The texts with a blank or a letter O have eleven characters, so length alone would let them
    // through. Nothing is trimmed or stripped: callers must remove blanks and hyphens first.
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::ValidaCuit(QString::fromLatin1(c.cuit)), c.valid) << c.why;
}

// The first two texts stand at the left, the third at the right, and blanks fill the gap. Here 3 +
// 8 + 16 = 27 characters leave 12 blanks.
TEST(JustificaLinea, FillsThirtyNineCharacters)
{
    const QString manifest = QStringLiteral("06001MANI000123X");
    const QString line =
        Catalogo::JustificaLinea(QStringLiteral("ABC"), QStringLiteral("12345678"), manifest);
    EXPECT_EQ(line, QStringLiteral("ABC12345678") + QString(12, u' ') + manifest);
    EXPECT_EQ(Catalogo::JustificaLinea(QString(), QString(), QString()), QString(39, u' '));
    // 20 + 3 + 16 is exactly 39, the longest input that fits, with no blank between the parts.
    EXPECT_EQ(Catalogo::JustificaLinea(QString(20, u'A'), QString(3, u'B'), manifest).size(), 39);
}

// One character more than the exact fit, 40 in all, raises error 5; the line is neither cut nor
// allowed to grow.
TEST(JustificaLinea, RefusesTextsLongerThanTheLine)
{
    EXPECT_EQ(errorOf([] {
                  Catalogo::JustificaLinea(QString(20, u'A'), QString(4, u'B'), QString(16, u'C'));
              }),
              5);
}

TEST(ComparaImportes, CutsInsteadOfRounding)
{
    const struct
    {
        const char *what;
        Value a;
        Value b;
        qint16 decimals;
        bool equal;
    } cases[] = {
        {"cut at 2", Value(dec("12.349")), Value(dec("12.34")), 2, true},
        {"equal at 1", Value(dec("12.35")), Value(dec("12.349")), 1, true},
        {"differ at 2", Value(dec("12.35")), Value(dec("12.349")), 2, false},
        {"0 decimals keep the integer part", Value(dec("12.9")), Value(dec("12.1")), 0, true},
        {"whole amounts compare exactly", Value(12), Value(13), 2, false},
        {"whole and decimal", Value(12), Value(dec("12.001")), 2, true},
        {"negative amounts cut too", Value(dec("-1.239")), Value(dec("-1.23")), 2, true},
        {"a double's noise is cut away", Value(0.1 + 0.2), Value(dec("0.3")), 2, true},
        {"regional text", Value(u"1.234,5"), Value(dec("1234.5")), 2, true},
        {"more decimals than either has", Value(dec("1.5")), Value(dec("1.50")), 6, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::ComparaImportes(c.a, c.b, c.decimals), c.equal) << c.what;
}

// Neither input counts as merely different: the call raises, so callers must deal with nulls and
// non-numeric texts before comparing.
TEST(ComparaImportes, RaisesOnNullAndOnTexts)
{
    EXPECT_EQ(errorOf([] { Catalogo::ComparaImportes(Value::null(), Value(1), 2); }), 94);
    EXPECT_EQ(errorOf([] { Catalogo::ComparaImportes(Value(1), Value(u"abc"), 2); }), 13);
}

// GoogleTest builds a new fixture object for each test, so both lists start empty. That matters
// because ListaTablas can leave old entries in place.
class ListaTablas : public ::testing::Test
{
protected:
    QStringList tables;
    QStringList keys;
};

TEST_F(ListaTablas, DeclarationKindsListTheTwentySevenTables)
{
    for (int kind : {0, 1}) {
        // Cleared so that the second round cannot pass on entries left by the first.
        tables.clear();
        keys.clear();
        Catalogo::ListaTablas(tables, keys, kind);
        // The sizes are asserted before the indexed checks below, which would otherwise read past
        // the end of a short list.
        ASSERT_EQ(tables.size(), 27) << kind;
        ASSERT_EQ(keys.size(), 27) << kind;
        EXPECT_EQ(tables.first(), u"ART");
        EXPECT_EQ(keys.first(), u"IDDT");
        EXPECT_EQ(tables[4], u"CPL");
        EXPECT_EQ(keys[4], u"ICPL");
        EXPECT_EQ(tables[20], u"ARL");
        EXPECT_EQ(keys[20], u"IRVI");
        EXPECT_EQ(tables[25], u"TDB");
        EXPECT_EQ(keys[25], u"ITDBIDDTE");
        EXPECT_EQ(tables.last(), u"CDB");
        EXPECT_EQ(keys.last(), u"ICDB");
    }
}

// Twelve tables are listed but only the first seven keys are written. The last five stay empty
// here because the lists were new.
TEST_F(ListaTablas, ModelKindWritesSevenKeys)
{
    Catalogo::ListaTablas(tables, keys, 2);
    EXPECT_EQ(tables, (QStringList{"DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD", "DDT",
                                   "ART", "CPL", "SRG", "SBT", "CIB", "DIB"}));
    EXPECT_EQ(keys, (QStringList{"IDDT", "IDDT", "ICPL", "ISRG", "IDDT", "IDDT", "IDDT", "", "", "",
                                 "", ""}));
}

TEST_F(ListaTablas, ResizingKeepsWhatTheListsHeld)
{
    Catalogo::ListaTablas(tables, keys, 3);
    // The order of the calls is the point: shrinking from 38 entries to 12 keeps the old start of
    // the list. SRG at index 8 is then paired with IDDT left from LPP, so a caller that reuses its
    // lists must clear them before asking for kind 2.
    Catalogo::ListaTablas(tables, keys, 2);
    ASSERT_EQ(keys.size(), 12);
    // Key entries 7 to 11 are not written by the model kind: those of the backup kind stay.
    EXPECT_EQ(keys.mid(7), (QStringList{"IDDT", "IDDT", "ILIQ", "ILIQ", "ILIQ"}));
}

TEST_F(ListaTablas, BackupKindAddsTheModelAndLocalTables)
{
    Catalogo::ListaTablas(tables, keys, 3);
    ASSERT_EQ(tables.size(), 38);
    ASSERT_EQ(keys.size(), 38);
    QStringList declaration;
    QStringList declarationKeys;
    // The first 27 entries are compared with the result of kind 0 instead of a second copy of the
    // names, so both kinds must change together. The other 11 bring the total to 38 and include
    // DDT, which kind 0 leaves out.
    Catalogo::ListaTablas(declaration, declarationKeys, 0);
    EXPECT_EQ(tables.mid(0, 27), declaration);
    EXPECT_EQ(keys.mid(0, 27), declarationKeys);
    EXPECT_EQ(tables.mid(27), (QStringList{"DDT_MOD", "ART_MOD", "CPL_MOD", "SRG_MOD", "SBT_MOD",
                                           "DDT", "PRM", "CID", "AFI", "KETI", "KIIM"}));
    EXPECT_EQ(keys.mid(27), (QStringList{"IDDT", "IDDT", "ICPL", "ISRG", "IDDT", "IDDT", "", "IDDT",
                                         "IDDT", "", ""}));
}

// Valid kinds run from 0 to 3, and -1 and 4 lie just outside. The lists start with different
// lengths, 1 and 2, so even a resize without new contents would be noticed.
TEST_F(ListaTablas, OtherKindsChangeNothing)
{
    for (int kind : {-1, 4, 100}) {
        tables = QStringList{"X"};
        keys = QStringList{"Y", "Z"};
        Catalogo::ListaTablas(tables, keys, kind);
        EXPECT_EQ(tables, QStringList{"X"}) << kind;
        EXPECT_EQ(keys, (QStringList{"Y", "Z"})) << kind;
    }
}

} // namespace
