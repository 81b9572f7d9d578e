/*
 * Exercises text helpers that hand results back through their arguments: a character replacement,
 * a clean-up that also returns its text, and a list search that moves its start position to the
 * entry found. Text and start are in-out arguments of the search, so a miss must leave both as
 * they were, while a hit may rewrite the text as well. The search compares whole texts when the
 * length is 0 and numeric prefixes of that length otherwise.
 */
#include "UtilFncText.h"

#include "ZelError.h"

#include <gtest/gtest.h>

TEST(UtilFncText, ReemplazaCaracter)
{
    const struct
    {
        const char *name;
        QString text;
        QChar character;
        QString replacement;
        QString result;
    } cases[] = {
        {"every occurrence", "1.234.567", u'.', "", "1234567"},
        {"a replacement holding the character ends", "a,b", u',', ",,", "a,,b"},
        {"line feed to CR LF", "uno\ndos\n", u'\n', "\r\n", "uno\r\ndos\r\n"},
        {"case-sensitive", "aAa", u'a', "x", "xAx"},
        {"no occurrence", "abc", u'-', "/", "abc"},
        {"empty text", "", u'-', "/", ""},
        {"occurrences beyond 16-bit positions", QString(40000, u'x') + u'-', u'-', "/",
         QString(40000, u'x') + u'/'},
    };
    for (const auto &c : cases) {
        // The call edits its argument and c is const, so each case works on a copy.
        QString text = c.text;
        UtilFnc::ReemplazaCaracter(text, c.character, c.replacement);
        EXPECT_EQ(text, c.result) << c.name;
    }
    QString cuit = QStringLiteral("20-12345678-9");
    UtilFnc::QuitaCaracter(cuit, u'-');
    EXPECT_EQ(cuit, QStringLiteral("20123456789"));
}

TEST(UtilFncText, LimpiaTextoCleansAndStoresBack)
{
    // Apostrophe and backtick both become a double quote, the degree sign and º a point, ± a plus
    // and ² a 2. The accented capitals lose their accents, while the small é stays.
    QString text = QString::fromUtf8("'a` 5° 3º ±1 m² ÈËÊÉ é");
    const QString cleaned = UtilFnc::LimpiaTexto(text);
    EXPECT_EQ(cleaned, QString::fromUtf8("\"a\" 5. 3. +1 m2 EEEE é"));
    EXPECT_EQ(text, cleaned);
}

TEST(UtilFncText, BuscaEnColeccionWithoutLengthEndsAtTheLastEqualEntry)
{
    const QStringList fields = {"CDDTETA", "IDDT", "CDDTETA", "NART"};
    QString text = QStringLiteral("CDDTETA");
    // Positions count from 1. Entries 1 and 3 equal the text and the search runs on past the
    // first, so start ends at 3.
    qint32 start = 1;
    EXPECT_TRUE(UtilFnc::BuscaEnColeccion(text, fields, 0, start));
    EXPECT_EQ(start, 3);

    start = 4;
    EXPECT_FALSE(UtilFnc::BuscaEnColeccion(text, fields, 0, start));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(text, QStringLiteral("CDDTETA"));

    text = QStringLiteral("cddteta");
    start = 1;
    EXPECT_FALSE(UtilFnc::BuscaEnColeccion(text, fields, 0, start)) << "texts compare exactly";
}

TEST(UtilFncText, BuscaEnColeccionWithLengthComparesNumericPrefixes)
{
    const QStringList taxes = {"05 A", "07 B", "07 C"};
    // "7" and the two-character prefix "07" are equal as numbers, so entry 2 matches and the text
    // becomes that whole entry.
    QString text = QStringLiteral("7");
    qint32 start = 1;
    EXPECT_TRUE(UtilFnc::BuscaEnColeccion(text, taxes, 2, start));
    EXPECT_EQ(text, QStringLiteral("07 B"));
    EXPECT_EQ(start, 2) << "the scan stops at the first match";

    text = QStringLiteral("9");
    start = 1;
    EXPECT_FALSE(UtilFnc::BuscaEnColeccion(text, taxes, 2, start));
    EXPECT_EQ(text, QStringLiteral("9"));
    EXPECT_EQ(start, 1);

    text = QStringLiteral("X");
    try {
        UtilFnc::BuscaEnColeccion(text, taxes, 2, start);
        ADD_FAILURE() << "a text that is no number";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    text = QStringLiteral("5");
    try {
        UtilFnc::BuscaEnColeccion(text, {"AB C"}, 2, start);
        ADD_FAILURE() << "a prefix that is no number";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    // 40000 is numeric but above 32767, so it raises 6 rather than 13.
    text = QStringLiteral("40000");
    try {
        UtilFnc::BuscaEnColeccion(text, taxes, 2, start);
        ADD_FAILURE() << "beyond 16 bits";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 6);
    }
}
