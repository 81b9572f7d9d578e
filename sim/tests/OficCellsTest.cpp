// The number and date forms velna-sim accepts in the officialization blocks.
#include "OficCells.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Whole numbers take an optional minus and one to ten digits. Decimals need a dot followed by
// exactly the number of digits asked for, so 12.50 passes for two and fails for four. A bare 0
// passes in all four columns, while -0 is only a whole number.
TEST(OficCells, NumberForms)
{
    const struct
    {
        const char *celda;
        // Expected answers of esEntero, then of esDecimal with 2, 4 and 0 decimals. With 0
        // decimals the dot is still required: "12." passes and "12" does not.
        bool entero, dos, cuatro, cero;
    } cases[] = {
        {"", false, false, false, false},
        {"0", true, true, true, true},
        {"-0", true, false, false, false},
        {"12", true, false, false, false},
        {"1234567890", true, false, false, false},
        {"12345678901", false, false, false, false},
        {"-1234567890", true, false, false, false},
        {"12.5", false, false, false, false},
        {"12.50", false, true, false, false},
        {"-12.50", false, true, false, false},
        {"0.2500", false, false, true, false},
        {"12.", false, false, false, true},
        {".50", false, false, false, false},
        {"+12.50", false, false, false, false},
        {"--1", false, false, false, false},
        {"-", false, false, false, false},
        {"1,50", false, false, false, false},
        {"1.5.0", false, false, false, false},
        {" 12", false, false, false, false},
        {"12 ", false, false, false, false},
        {"12\n", true, false, false, false},
        {"12.50\n", false, true, false, false},
        {"12\n\n", false, false, false, false},
        {"\n", false, false, false, false},
        {"1e5", false, false, false, false},
        {"١٢", false, false, false, false},
        {"12.٥٠", false, false, false, false},
        {"１２.５０", false, false, false, false},
    };
    for (const auto &c : cases) {
        // The Arabic-Indic and full-width digits take several bytes in UTF-8. Read as Latin-1 they
        // would turn into other characters, and the rows would no longer show that digits outside
        // 0-9 are refused.
        const QString t = QString::fromUtf8(c.celda);
        EXPECT_EQ(OficCells::esEntero(t), c.entero) << c.celda;
        EXPECT_EQ(OficCells::esDecimal(t, 2), c.dos) << c.celda;
        EXPECT_EQ(OficCells::esDecimal(t, 4), c.cuatro) << c.celda;
        EXPECT_EQ(OficCells::esDecimal(t, 0), c.cero) << c.celda;
    }
}

// An empty cell passes as a date. Otherwise the cell needs eight plain digits, day, month and
// year, that name a real day: 29022024 passes, 29022023 fails because 2023 is not a leap year. A
// final newline is refused here, although the number checks let one through.
TEST(OficCells, Dates)
{
    const struct
    {
        const char *celda;
        bool fecha;
    } cases[] = {
        {"", true},          {"18032024", true},  {"29022024", true},   {"29022023", false},
        {"31022024", false}, {"1803202", false},  {"180320245", false}, {"18-03-24", false},
        {"18032024\n", false}, {"١٨٠٣٢٠٢٤", false}, {" 8032024", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OficCells::esFecha(QString::fromUtf8(c.celda)), c.fecha) << c.celda;
}

// Every short text over the characters that matter gets the answer the patterns that the
// checks replaced gave it.
TEST(OficCells, AgreeWithThePatternsTheyReplace)
{
    // In these patterns $ also matches just before one final newline, which is where the answers
    // for "12\n" and "12\n\n" come from. Without the Unicode properties option, \d covers 0-9
    // only.
    const QRegularExpression entero(QStringLiteral("^-?\\d{1,10}$"));
    const QRegularExpression fecha(QStringLiteral("^\\d{8}$"));
    std::map<int, QRegularExpression> decimal;
    for (const int n : {0, 1, 2, 3})
        decimal.emplace(n, QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{%1}$").arg(n)));
    // Eight characters in texts of up to five make 37449 cases, counting the empty one.
    const QString alfabeto = QStringLiteral("09-.\n a٣");
    // The lambda calls itself by name, which an auto variable could not do inside its own
    // initializer.
    std::function<void(const QString &)> prueba = [&](const QString &t) {
        EXPECT_EQ(OficCells::esEntero(t), entero.match(t).hasMatch()) << qPrintable(t);
        // The bare 0 is the one exception to the patterns, since they ask for a dot.
        for (const auto &[n, re] : decimal)
            EXPECT_EQ(OficCells::esDecimal(t, n), t == u"0" || re.match(t).hasMatch())
                << qPrintable(t) << " with " << n;
        // Texts of five characters are checked but not extended, so the ten-digit bound stays out
        // of reach here and has its own loop below.
        if (t.size() < 5)
            for (const QChar c : alfabeto)
                prueba(t + c);
    };
    prueba(QString());
    // Long whole numbers around the ten-digit bound, and dates.
    for (int n = 8; n <= 12; ++n)
        for (const QString &t : {QString(n, u'7'), u'-' + QString(n, u'7'), QString(n, u'7') + u'\n'})
            EXPECT_EQ(OficCells::esEntero(t), entero.match(t).hasMatch()) << qPrintable(t);
    // "01012024\n" gets past the pattern but not past QDate, and 00000000 has eight digits but
    // names no day. The empty text is left out because the pattern refuses it and esFecha accepts
    // it.
    for (const char *t : {"01012024", "01012024\n", "0101202", "31122024", "00000000"}) {
        const QString s = QString::fromLatin1(t);
        EXPECT_EQ(OficCells::esFecha(s),
                  fecha.match(s).hasMatch() &&
                      QDate::fromString(s, QStringLiteral("ddMMyyyy")).isValid())
            << t;
    }
}

} // namespace
