/*
 * Turns a QString into a quoted JSON string of UTF-8 bytes, added to the end of the caller's
 * buffer. agregaCadena alternates between copying a stretch of plain ASCII in one go and encoding
 * the unit that stopped it. Units that need a numeric escape go through appendJsonEscape, which
 * takes its four digits from jsonHexDigit.
 */
#include "JsonTexto.h"

#include <QByteArray>
#include <QString>

namespace {

// The value must be 0 to 15; letters come out in lower case, so 11 gives 'b'.
char jsonHexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendJsonEscape(QByteArray &out, char16_t unit)
{
    const char escape[] = {'\\',
                           'u',
                           jsonHexDigit(unit >> 12),
                           jsonHexDigit((unit >> 8) & 0xf),
                           jsonHexDigit((unit >> 4) & 0xf),
                           jsonHexDigit(unit & 0xf)};
    out.append(escape, sizeof escape);
}

} // namespace

void JsonTexto::agregaCadena(QByteArray &out, const QString &text)
{
    out += '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    while (p != end) {
        const char16_t *run = p;
        while (p != end && *p >= 0x20 && *p < 0x80 && *p != u'"' && *p != u'\\')
            ++p;
        if (p != run) {
            // One resize for the whole stretch; dst is taken after it, since resizing may move the
            // buffer.
            const qsizetype from = out.size();
            out.resize(from + (p - run));
            char *dst = out.data() + from;
            for (; run != p; ++run)
                *dst++ = char(*run);
        }
        if (p == end)
            break;
        const char16_t u = *p++;
        if (u < 0x80) {
            const char shortEscape = u == u'"'    ? '"'
                                     : u == u'\\' ? '\\'
                                     : u == u'\b' ? 'b'
                                     : u == u'\f' ? 'f'
                                     : u == u'\n' ? 'n'
                                     : u == u'\r' ? 'r'
                                     : u == u'\t' ? 't'
                                                  : 0;
            if (shortEscape) {
                out += '\\';
                out += shortEscape;
            } else {
                appendJsonEscape(out, u);
            }
        } else if (u < 0x800) {
            // Two bytes: U+00F1 gives c3 b1.
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // The low half is consumed here too, so the pair gives one four-byte sequence: d83d
            // de00 becomes f0 9f 98 80.
            const char32_t code = QChar::surrogateToUcs4(u, *p++);
            out += char(0xf0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3f));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            appendJsonEscape(out, u);
        }
    }
    out += '"';
}
