/*
 * Edits and searches text for callers that mostly expect their own variable to change. Character
 * removal and the cleaning of entered text both rest on ReemplazaCaracter, which builds a new
 * string and assigns it back at the end. The collection search works either on whole entries or on
 * a numeric prefix, and reports its hit through its reference parameters.
 */
#include "UtilFncText.h"

#include "Value.h"
#include "ZelError.h"

namespace UtilFnc {

void ReemplazaCaracter(QString &text, QChar character, const QString &replacement)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    // `from` marks the first character not yet copied. With "a'b" and a replacement of "-", the
    // loop adds "a" and "-", and the tail after it adds "b".
    for (qsizetype at = text.indexOf(character); at >= 0; at = text.indexOf(character, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + 1;
    }
    result += QStringView(text).mid(from);
    text = result;
}

void QuitaCaracter(QString &text, QChar character)
{
    ReemplazaCaracter(text, character, QString());
}

QString LimpiaTexto(QString &text)
{
    static const struct
    {
        char16_t from;
        const char16_t *to;
    } replacements[] = {
        {u'\'', u"\""},    {u'`', u"\""},     {u'\u00B0', u"."}, {u'\u00BA', u"."},
        {u'\u00B1', u"+"}, {u'\u00B2', u"2"}, {u'\u00C8', u"E"}, {u'\u00CB', u"E"},
        {u'\u00CA', u"E"}, {u'\u00C9', u"E"},
    };
    // Pass by pass over the whole text; no replacement yields a character that a later pass looks
    // for, so the order does not matter.
    for (const auto &r : replacements)
        ReemplazaCaracter(text, QChar(r.from), QString::fromUtf16(r.to));
    return text;
}

namespace {

// The platform's conversion of a text to a 16-bit whole number.
qint16 toInteger16(const QString &text)
{
    // The range is tested after rounding half to even: 32767.4 becomes 32767 and fits, 32767.5
    // becomes 32768 and overflows.
    const qint64 n = Value(text).toInt();
    if (n < -32768 || n > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

} // namespace

bool BuscaEnColeccion(QString &text, const QStringList &collection, qint32 length, qint32 &start)
{
    bool found = false;
    if (length == 0) {
        // No early exit: searching "a" in {"a", "b", "a"} from 1 leaves start at 3. A start below
        // 1 counts as 1.
        for (qint32 i = qMax(start, 1); i <= collection.size(); ++i) {
            if (collection.at(i - 1) == text) {
                found = true;
                start = i;
            }
        }
        return found;
    }
    // Converted before the loop, so a text that is no number raises even when the collection is
    // empty.
    const qint16 wanted = toInteger16(text);
    for (qint32 i = qMax(start, 1); i <= collection.size(); ++i) {
        const QString &entry = collection.at(i - 1);
        // Numbers are compared, not characters, so "07" finds "7". An unreadable prefix met before
        // the match raises instead of being skipped.
        if (toInteger16(entry.left(length)) == wanted) {
            text = entry;
            start = i;
            return true;
        }
    }
    return false;
}

QString TrimBlancos(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace UtilFnc
