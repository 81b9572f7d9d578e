/*
 * Exercises helpers that build a recordset of errors, read fields as text, decimals or dates,
 * write values into SQL text, and convert, round and check numbers and dates. Where a test runs
 * over a table of cases, a loop streams the input or a label into the failure message, so a
 * failing row can be found. Expected decimals are built by num(), expected dates are UTC values,
 * and raised errors are compared by number through errorNo(). Tests share no state: those that
 * need a Recordset create their own.
 */
#include "UtilFnc.h"
#include "CatalogoIdentificadores.h"
#include "Recordset.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The parse result is dereferenced without a check, so pass literals that surely parse, with a
// point as the decimal separator.
Decimal num(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

// Midnight is given in UTC because QDateTime equality compares instants: a local time would match
// on some machines and differ on others.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// Runs f and answers the number of the error it raised; 0 when it raised none.
int errorNo(const std::function<void()> &f)
{
    // Anything other than a ZelError escapes from here, and the test framework then reports the
    // running test as failed.
    try {
        f();
    } catch (const ZelError &e) {
        return e.number();
    }
    return 0;
}

TEST(ErrorRecordset, IsCreatedEmptyWithItsFiveFields)
{
    Recordset rs;
    UtilFnc::CreaRsErrores(rs);
    // A fatal check, since the rest of the test reads from the open recordset.
    ASSERT_TRUE(rs.isOpen());
    // In the ADO convention, both ends hold at once when there are no rows.
    EXPECT_TRUE(rs.eof() && rs.bof());
    struct Expected
    {
        const char *name;
        int type;
        int size;
    };
    // The row order is part of the check: the loop compares by position, so swapping two columns
    // fails even if their names and types stay right.
    const Expected fields[] = {{"ERRNRO", AdType::Integer, 0},
                               {"SOURCE", AdType::BSTR, 200},
                               {"DESC", AdType::BSTR, 100},
                               {"NART", AdType::BSTR, 4},
                               {"NARTEXT", AdType::BSTR, 4}};
    // This stops the test on a different count, before the loop asks for positions 0 to 4.
    ASSERT_EQ(rs.fieldCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rs.fieldInfo(i).name, QString::fromLatin1(fields[i].name));
        EXPECT_EQ(rs.fieldInfo(i).type, fields[i].type) << fields[i].name;
        EXPECT_EQ(rs.fieldInfo(i).definedSize, fields[i].size) << fields[i].name;
    }
}

TEST(ErrorRecordset, KeepsErrorsInOrderAndItemNumbersOnlyForItems)
{
    Recordset rs;
    UtilFnc::CreaRsErrores(rs);
    // The fifth argument is empty while the sixth is "0001". Both columns must still read back
    // empty, so an empty item number also discards the number meant for display.
    UtilFnc::AgregaError(rs, 402, QStringLiteral("Carátula"), QStringLiteral("Letra de control"),
                         QString(), QStringLiteral("0001"));
    // "0003" fills the four characters defined for NART and NARTEXT, and the error number must
    // keep its sign.
    UtilFnc::AgregaError(rs, -9999, QStringLiteral("Ítems"), QStringLiteral("Falta la posición"),
                         QStringLiteral("0003"), QStringLiteral("0003"));
    // AgregaError has to leave its rows posted, so a caller has no update of its own to make.
    EXPECT_FALSE(rs.hasPendingChanges());
    ASSERT_EQ(rs.recordCount(), 2);

    // Go to the start explicitly instead of relying on where the last insertion left the cursor.
    // From there the rows come in the order they were added.
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("ERRNRO")).toInt(), 402);
    EXPECT_EQ(rs.value(QStringLiteral("SOURCE")).toText(), u"Carátula");
    EXPECT_EQ(rs.value(QStringLiteral("DESC")).toText(), u"Letra de control");
    // A header error leaves both item fields unassigned, the shown number included.
    EXPECT_EQ(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART"))), QString());
    EXPECT_EQ(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NARTEXT"))), QString());

    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("ERRNRO")).toInt(), -9999);
    EXPECT_EQ(rs.value(QStringLiteral("NART")).toText(), u"0003");
    EXPECT_EQ(rs.value(QStringLiteral("NARTEXT")).toText(), u"0003");
}

// CreaRsErrores must accept a recordset that is already open and holds rows; the earlier error
// must not survive.
TEST(ErrorRecordset, CreatingAgainStartsAnEmptyList)
{
    Recordset rs;
    UtilFnc::CreaRsErrores(rs);
    UtilFnc::AgregaError(rs, 1, QStringLiteral("a"), QStringLiteral("b"), QString(), QString());
    UtilFnc::CreaRsErrores(rs);
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(FieldReaders, NullReadsAsEmptyZeroOrDateZero)
{
    // Value::null() and a default Value() are different states. The readers turn both into empty
    // text, but other helpers below raise on null and accept the empty value.
    const Value null = Value::null();
    // Qt treats a null and an empty QString as equal, so this comparison accepts either.
    EXPECT_EQ(UtilFnc::LeeCampoTexto(null), QString());
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(null), Decimal());
    // 30 December 1899 is day zero of OLE Automation dates.
    EXPECT_EQ(UtilFnc::LeeCampoFecha(null), day(1899, 12, 30));
}

// The convention is a decimal comma without group separators, and day/month/year with two-digit
// day and month. Text passes through with its blanks and quotes untouched.
TEST(FieldReaders, TextOfValuesUsesTheFixedConvention)
{
    const struct
    {
        const char *what;
        Value field;
        QString expected;
    } cases[] = {
        {"the number 0", Value(0), QStringLiteral("0")},
        {"a decimal", Value(num("1234.5")), QStringLiteral("1234,5")},
        {"a negative double", Value(-0.25), QStringLiteral("-0,25")},
        {"a date", Value(QDate(2024, 3, 5)), QStringLiteral("05/03/2024")},
        {"a text unchanged", Value(u" a'b "), QStringLiteral(" a'b ")},
        {"an empty value", Value(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilFnc::LeeCampoTexto(c.field), c.expected) << c.what;
}

TEST(FieldReaders, DecimalAndDateReadersConvertOrRaise)
{
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(Value(u"1.234,56")), num("1234.56"));
    // The double nearest to 0.1 is not exactly 0.1; the reader must give the short decimal, not
    // the long binary expansion.
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(Value(0.1)), num("0.1"));
    EXPECT_EQ(UtilFnc::LeeCampoDecimal(Value(qint64(-7))), Decimal(-7));
    // Unreadable text raises here, whereas Catalogo::ConvierteDecimal gives zero for the same
    // "abc".
    EXPECT_EQ(errorNo([] { UtilFnc::LeeCampoDecimal(Value(u"abc")); }), 13);

    EXPECT_EQ(UtilFnc::LeeCampoFecha(Value(u"15/03/2024")), day(2024, 3, 15));
    // The input has no time zone stated, so it is local time. The result keeps the same clock
    // reading, 10:30, labelled UTC, with no shift between zones.
    EXPECT_EQ(UtilFnc::LeeCampoFecha(Value(QDateTime(QDate(2024, 3, 15), QTime(10, 30)))),
              QDateTime(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC));
    // The check asks for some error and leaves its number open.
    EXPECT_NE(errorNo([] { UtilFnc::LeeCampoFecha(Value(u"no es fecha")); }), 0);
}

// ComillasSQL doubles inner quotes but adds none around the text; FormateaValorSQL is the one that
// encloses. Values that are not text are first written in the regional form, so 1.5 gives 1,5.
TEST(SqlTexts, ComillasDoublesEveryQuote)
{
    EXPECT_EQ(UtilFnc::ComillasSQL(Value(u"O'Brien")), u"O''Brien");
    EXPECT_EQ(UtilFnc::ComillasSQL(Value(u"''")), u"''''");
    EXPECT_EQ(UtilFnc::ComillasSQL(Value(u"sin comillas")), u"sin comillas");
    EXPECT_EQ(UtilFnc::ComillasSQL(Value::null()), QString());
    EXPECT_EQ(UtilFnc::ComillasSQL(Value()), QString());
    EXPECT_EQ(UtilFnc::ComillasSQL(Value(num("1.5"))), u"1,5");
}

// Group points are dropped and the decimal comma becomes a point: 1.234.567,89 gives 1234567.89.
// Text that is no number comes back as it was, without an error.
TEST(SqlTexts, NormalizaDecimalGivesTheWireForm)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {{"1.234.567,89", "1234567.89"},
                 {"1.234,56", "1234.56"},
                 {"-0,5", "-0.5"},
                 {"12", "12"},
                 {"", ""},
                 {"abc", "abc"}};
    for (const auto &c : cases)
        EXPECT_EQ(UtilFnc::NormalizaDecimal(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

// Empty text gives NULL for text, numeric and date types and even for the type 999. Otherwise the
// type decides: numbers stay bare, the short text types are quoted with inner quotes doubled, and
// the long text and DBDate rows come back as given.
TEST(SqlTexts, FormateaValorSqlByColumnType)
{
    const struct
    {
        const char *value;
        int type;
        const char *literal;
    } cases[] = {
        {"", AdType::VarChar, "NULL"},
        {"", AdType::Numeric, "NULL"},
        {"", AdType::DBTimeStamp, "NULL"},
        {"", 999, "NULL"},
        {"12.5", AdType::Numeric, "12.5"},
        {"7", AdType::SmallInt, "7"},
        {"7", 19, "7"}, // unsigned int
        {"D'Angelo", AdType::VarChar, "'D''Angelo'"},
        {"ABC", AdType::Char, "'ABC'"},
        {"ABC", AdType::WChar, "'ABC'"},
        {"ABC", AdType::BSTR, "'ABC'"},
        {"ABC", AdType::VarWChar, "'ABC'"},
        {"texto largo", AdType::LongVarChar, "texto largo"},
        {"texto largo", AdType::LongVarWChar, "texto largo"},
        {"01/02/2003", AdType::DBDate, "01/02/2003"},
    };
    for (const auto &c : cases) {
        QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(UtilFnc::FormateaValorSQL(value, c.type), QString::fromUtf8(c.literal))
            << c.value << " type " << c.type;
    }
}

// Text that cannot be read gives zero and no error, including a number too long for a Decimal.
// Callers therefore cannot tell "abc" from "0" by the result.
TEST(Conversions, ConvierteDecimalReadsTheRegionalFormat)
{
    const struct
    {
        const char *in;
        const char *expected;
    } cases[] = {
        {"1.234,56", "1234.56"},
        {" 12,5 ", "12.5"},
        {"-3", "-3"},
        {",5", "0.5"},
        {"7,", "7"},
        {"1.5", "15"}, // a point is a group separator wherever it stands
        {"", "0"},
        {"   ", "0"},
        {"abc", "0"},
        {"1,2,3", "0"},
        {"12-", "0"},
        {"-", "0"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogo::ConvierteDecimal(QString::fromLatin1(c.in)), num(c.expected)) << c.in;
}

// The counterpart for text with a decimal point: here "1234.56" keeps its fraction, while the
// regional reader above drops points, turning "1.5" into 15.
TEST(Conversions, ConvierteDecimalPuntoReadsADecimalPoint)
{
    EXPECT_EQ(UtilFnc::ConvierteDecimalPunto(QStringLiteral("1234.56")), num("1234.56"));
    EXPECT_EQ(UtilFnc::ConvierteDecimalPunto(QStringLiteral("-0.5")), num("-0.5"));
    EXPECT_EQ(UtilFnc::ConvierteDecimalPunto(QStringLiteral("15")), num("15"));
    // A comma in such a text is no group separator: the text is not a number.
    EXPECT_EQ(UtilFnc::ConvierteDecimalPunto(QStringLiteral("1,234.56")), Decimal());
    EXPECT_EQ(UtilFnc::ConvierteDecimalPunto(QString()), Decimal());
}

// Halves move away from zero, not to the even neighbour: 0.5 gives 1 and -2.345 gives -2.35.
// Negative places round left of the point: 1250 at -2 is 12.5 hundreds, which becomes 13 hundreds,
// or 1300.
TEST(Conversions, RedondeaRoundsHalfAwayFromZero)
{
    const struct
    {
        const char *what;
        Value value;
        qint16 decimals;
        const char *expected;
    } cases[] = {
        {"decimal half up", Value(num("2.345")), 2, "2.35"},
        {"negative decimal half away", Value(num("-2.345")), 2, "-2.35"},
        {"decimal 0.5 to 1", Value(num("0.5")), 0, "1"},
        {"decimal -0.5 to -1", Value(num("-0.5")), 0, "-1"},
        {"decimal below half", Value(num("0.0049")), 2, "0"},
        {"decimal already exact", Value(num("10.1")), 3, "10.1"},
        {"negative places", Value(num("1250")), -2, "1300"},
        {"long decimal", Value(num("123456789012.125")), 2, "123456789012.13"},
        {"double 1.5", Value(1.5), 0, "2"},
        {"double -1.5", Value(-1.5), 0, "-2"},
        // A binary double rounds in double precision: 1.005 is stored just below itself,
        // while the decimal 1.005 rounds up.
        {"binary double", Value(1.005), 2, "1"},
        {"the same as a decimal", Value(num("1.005")), 2, "1.01"},
        {"integer", Value(qint64(7)), 0, "7"},
        {"regional text", Value(u"2,5"), 0, "3"},
        {"empty value", Value(), 2, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilFnc::Redondea(c.value, c.decimals), num(c.expected)) << c.what;
}

// Null raises 94, although an empty value rounds to zero. The long number is 2^96 - 1, the largest
// a 96-bit decimal holds, and asking for two places raises 6 even though it has no fraction to
// round. The double 1e300 is far beyond that range.
TEST(Conversions, RedondeaRaisesOnNullAndOverflow)
{
    EXPECT_EQ(errorNo([] { UtilFnc::Redondea(Value::null(), 2); }), 94);
    EXPECT_EQ(errorNo([] { UtilFnc::Redondea(Value(num("79228162514264337593543950335")), 2); }),
              6);
    EXPECT_EQ(errorNo([] { UtilFnc::Redondea(Value(1e300), 10); }), 6);
}

// Parts out of range roll over instead of failing. February 2005 has 28 days, so day 31 lands on 3
// March; day 0 is the last day of the month before, and month 13 is January of the next year.
// Two-digit years go to either century: 07 is 2007 and 45 is 1945. Empty text gives 1 January
// 1980.
TEST(Conversions, ConvierteFechaBuildsDatesAsThePlatformDoes)
{
    const struct
    {
        const char *in;
        QDate expected;
    } cases[] = {
        {"", QDate(1980, 1, 1)},
        {"15/03/2024", QDate(2024, 3, 15)},
        {"31/02/2005", QDate(2005, 3, 3)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"00/01/2024", QDate(2023, 12, 31)},
        {"01/13/2024", QDate(2025, 1, 1)},
        {"01/00/2024", QDate(2023, 12, 1)},
        {"05/06/07", QDate(2007, 6, 5)},
        {"05/06/45", QDate(1945, 6, 5)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilFnc::ConvierteFecha(QString::fromLatin1(c.in)),
                  QDateTime(c.expected, QTime(0, 0), Qt::UTC))
            << c.in;
}

// Day and month need two digits, so "1/1/2024" raises 13 although a person would read it as a
// date. A missing year raises too; the 1980 default applies to wholly empty text.
TEST(Conversions, ConvierteFechaRaisesOnPartsThatAreNoNumbers)
{
    for (const char *bad : {"ab/01/2024", "1/1/2024", "01/01/", "dd/mm/yyyy"})
        EXPECT_EQ(errorNo([bad] { UtilFnc::ConvierteFecha(QString::fromLatin1(bad)); }), 13) << bad;
}

// Text counts as zero when it is exactly "0"; "0,0", "00" and a blank come back unchanged. A value
// that is already null is not passed through but raises 94.
TEST(Conversions, ConvierteNuloTurnsEmptyAndZeroIntoNull)
{
    const struct
    {
        const char *what;
        Value in;
        bool null;
    } cases[] = {
        {"empty value", Value(), true},        {"empty text", Value(u""), true},
        {"text 0", Value(u"0"), true},         {"number 0", Value(0), true},
        {"decimal 0", Value(Decimal()), true}, {"double 0", Value(0.0), true},
        {"text 0,0", Value(u"0,0"), false},    {"text 00", Value(u"00"), false},
        {"blank", Value(u" "), false},         {"number 5", Value(5), false},
    };
    for (const auto &c : cases) {
        const Value out = UtilFnc::ConvierteNulo(c.in);
        EXPECT_EQ(out.isNull(), c.null) << c.what;
        // Compare with the input just for rows that keep their value; the others have become null.
        if (!c.null) {
            EXPECT_EQ(out, c.in) << c.what;
        }
    }
    EXPECT_EQ(errorNo([] { UtilFnc::ConvierteNulo(Value::null()); }), 94);
}

// Holds no state; it lends its tests the heading shared by the form messages.
class FactorPonderacion : public ::testing::Test
{
protected:
    // Joins heading and detail with CR LF. The message for a missing value has no line break after
    // the heading, so the table below writes that one out in full.
    static QString formMessage(const char *tail)
    {
        return QStringLiteral("Verificación de datos de las cancelaciones.\r\n") +
               QString::fromUtf8(tail);
    }
};

// An empty result means the value is valid. Comma and point both work as decimal separator and
// outer blanks are ignored; the flag, true for the form and false for the import, must not change
// what is accepted.
TEST_F(FactorPonderacion, AcceptsValuesAboveZeroUpToOneHundredWithTwoDecimals)
{
    for (const char *valid : {"50", "1,5", "1.5", "0,01", "99,99", "100", "100,00", " 50 "}) {
        EXPECT_EQ(UtilFnc::ValidaFactorPonderacion(QString::fromLatin1(valid), true), QString())
            << valid;
        EXPECT_EQ(UtilFnc::ValidaFactorPonderacion(QString::fromLatin1(valid), false), QString())
            << valid;
    }
}

TEST_F(FactorPonderacion, NamesTheFieldFromAFormAndTheColumnFromTheImport)
{
    // Rows follow the kinds of failure: missing, not numeric, wrong format, out of range.
    // "1.234,5" is above 100 yet reports the format, so format is judged before range. The form
    // uses one text for both of these, while the import tells them apart.
    const struct
    {
        const char *value;
        QString fromForm;
        QString fromImport;
    } cases[] = {
        {"",
         QStringLiteral("Verificación de datos de las cancelaciones.Falta el campo 'Factor de "
                        "ponderación'. "),
         QStringLiteral("Falta el campo CDCNRESOL de la tabla DCN, campo = CDCNRESOL")},
        {"abc", formMessage("El valor del campo 'Factor de ponderación' debe ser numérico."),
         QStringLiteral("El valor del campo CDCNRESOL debe ser numérico.")},
        {"12a", formMessage("El valor del campo 'Factor de ponderación' debe ser numérico."),
         QStringLiteral("El valor del campo CDCNRESOL debe ser numérico.")},
        {"12,345", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El formato del campo CDCNRESOL es incorrecto.")},
        {"1.234,5", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El formato del campo CDCNRESOL es incorrecto.")},
        {"0", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
        {"0,00", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
        {"-5", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
        {"100,5", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
        {"100,01", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
        {"1000", formMessage("El valor del campo 'Factor de ponderación' es incorrecto."),
         QStringLiteral("El valor del campo CDCNRESOL es incorrecto.")},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromLatin1(c.value);
        EXPECT_EQ(UtilFnc::ValidaFactorPonderacion(value, true), c.fromForm) << c.value;
        EXPECT_EQ(UtilFnc::ValidaFactorPonderacion(value, false), c.fromImport) << c.value;
    }
}

} // namespace
