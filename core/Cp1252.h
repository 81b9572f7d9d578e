#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Windows code page 1252, the "ANSI" code page of the workstations the data comes from.
// Signed texts and check letters work on these bytes, so the table is shared and carries
// no Qt: the signing library uses it too.
namespace Cp1252 {

// What Windows writes for a character the code page has no byte for.
inline constexpr unsigned char DefaultChar = '?';

namespace detail {
// Bytes 0x80 to 0x9F; the rest of the page equals Latin-1. The five bytes that the code
// page leaves undefined map to the C1 control of the same value, as Windows converts them.
// clang-format off
inline constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on
} // namespace detail

constexpr char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return detail::High[byte - 0x80];
    return byte;
}

// The byte of a code point, or nothing when the code page cannot represent it.
constexpr std::optional<unsigned char> fromUnicode(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < detail::High.size(); ++i) {
        if (detail::High[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

constexpr unsigned char toByte(char32_t codePoint)
{
    return fromUnicode(codePoint).value_or(DefaultChar);
}

// One byte per character: a surrogate pair is one character, and a character outside the
// code page (a lone surrogate too) becomes DefaultChar. NULs are kept.
inline std::string fromUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair) {
            bytes.push_back(static_cast<char>(DefaultChar));
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(toByte(unit)));
    }
    return bytes;
}

inline std::u16string toUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.push_back(toUnicode(static_cast<unsigned char>(byte)));
    return text;
}

} // namespace Cp1252
