/*
 * Checks the conversion between Unicode and Windows-1252, for single characters, for all 256 byte
 * values and for whole texts. fromUnicode reports a character without a byte as nullopt, while
 * toByte and fromUtf16 put a question mark in its place.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Usable where a constant is needed, e.g. in tables built at compile time.
static_assert(Cp1252::toByte(U'\u20AC') == 0x80);

TEST(Cp1252, MapsCodePointsAsWindowsDoes)
{
    struct Case
    {
        const char *what;
        char32_t codePoint;
        std::optional<unsigned char> byte;
    };
    // A C1 control maps to its own byte only where Windows-1252 leaves that byte undefined: 0x81
    // stays 0x81, but 0x80 has none, since that byte is the euro sign.
    const Case cases[] = {
        {"NUL", 0x0000, 0x00},
        {"ASCII letter", U'A', 'A'},
        {"DEL", 0x007F, 0x7F},
        {"no-break space", 0x00A0, 0xA0},
        {"e acute", 0x00E9, 0xE9},
        {"n tilde", 0x00F1, 0xF1},
        {"y diaeresis", 0x00FF, 0xFF},
        {"euro sign", 0x20AC, 0x80},
        {"Y diaeresis, last of the high block", 0x0178, 0x9F},
        {"left double quote", 0x201C, 0x93},
        {"trade mark", 0x2122, 0x99},
        {"undefined byte passes as its C1 control", 0x0081, 0x81},
        {"undefined byte passes as its C1 control", 0x009D, 0x9D},
        {"C1 control whose byte holds the euro sign", 0x0080, std::nullopt},
        {"C1 control whose byte holds Y diaeresis", 0x009F, std::nullopt},
        {"A macron", 0x0100, std::nullopt},
        {"CJK ideograph", 0x4E2D, std::nullopt},
        {"replacement character", 0xFFFD, std::nullopt},
        {"emoji", 0x1F600, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cp1252::fromUnicode(c.codePoint), c.byte);
        // The same table serves both functions: U+0100 gives nullopt above and '?' here.
        EXPECT_EQ(Cp1252::toByte(c.codePoint), c.byte.value_or('?'));
    }
}

TEST(Cp1252, EveryByteRoundTrips)
{
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would never
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t unit = Cp1252::toUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(Cp1252::fromUnicode(unit), static_cast<unsigned char>(byte)) << byte;
    }
}

TEST(Cp1252, ConvertsTexts)
{
    struct Case
    {
        const char *what;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", u"", ""},
        {"Latin-1 and the euro", u"A\u00F1o \u20AC", "A\xF1o \x80"},
        {"unrepresentable character", u"a\u4E2Db", "a?b"},
        {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, "a?b"},
        {"lone high surrogate at the end", std::u16string{u'a', char16_t(0xD83D)}, "a?"},
        {"lone low surrogate", std::u16string{u'a', char16_t(0xDE00)}, "a?"},
        {"NUL kept", std::u16string{u'a', u'\0', u'b'}, std::string("a\0b", 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cp1252::fromUtf16(c.text), c.bytes);
    }
    // The way back: 0x80 becomes the euro sign and 0x9F becomes U+0178, not the controls with
    // those numbers.
    EXPECT_EQ(Cp1252::toUtf16("A\xF1o \x80\x9F"), u"A\u00F1o \u20AC\u0178");
}

} // namespace
