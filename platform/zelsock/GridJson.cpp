#include "GridJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ZelSock {
namespace {

// A JSON string as QJsonDocument writes it: the quote, the backslash and the control
// characters escaped (the short forms where JSON has them, else \u00xx), everything else in
// UTF-8, and a UTF-16 unit that is not part of a valid pair as \uxxxx.
void appendJsonString(QByteArray &json, const QString &text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    auto escaped = [&json](char16_t u) {
        json += "\\u";
        json += Hex[(u >> 12) & 0xf];
        json += Hex[(u >> 8) & 0xf];
        json += Hex[(u >> 4) & 0xf];
        json += Hex[u & 0xf];
    };
    json += '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            switch (u) {
            case u'"': json += "\\\""; break;
            case u'\\': json += "\\\\"; break;
            case u'\b': json += "\\b"; break;
            case u'\f': json += "\\f"; break;
            case u'\n': json += "\\n"; break;
            case u'\r': json += "\\r"; break;
            case u'\t': json += "\\t"; break;
            default:
                if (u < 0x20)
                    escaped(u);
                else
                    json += char(u);
            }
        } else if (u < 0x800) {
            json += char(0xc0 | (u >> 6));
            json += char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            json += char(0xe0 | (u >> 12));
            json += char(0x80 | ((u >> 6) & 0x3f));
            json += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t cp = QChar::surrogateToUcs4(u, *p++);
            json += char(0xf0 | (cp >> 18));
            json += char(0x80 | ((cp >> 12) & 0x3f));
            json += char(0x80 | ((cp >> 6) & 0x3f));
            json += char(0x80 | (cp & 0x3f));
        } else {
            escaped(u);
        }
    }
    json += '"';
}

// The usual reply read without building a JSON document first: a downloaded table is a reply
// of thousands of rows. Only rows of plain texts (no escapes, no control characters, valid
// UTF-8) without blanks between them, within the limits; anything else is left to the general
// reader (nullopt), errors and their texts included.
std::optional<Grid> parsePlainGrid(const QByteArray &json)
{
    const char *p = json.constData();
    const char *const end = p + json.size();
    auto take = [&](char c) {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    };
    if (!take('[') || (p != end && *p == ']'))
        return std::nullopt;
    Grid grid;
    do {
        if (!take('[') || grid.size() >= MaxRows)
            return std::nullopt;
        QStringList row;
        if (!take(']')) {
            do {
                if (!take('"') || row.size() >= MaxColumns)
                    return std::nullopt;
                const char *const start = p;
                bool ascii = true;
                for (; p != end && *p != '"'; ++p) {
                    const uchar c = uchar(*p);
                    if (c < 0x20 || c == '\\')
                        return std::nullopt;
                    ascii = ascii && c < 0x80;
                }
                const QByteArrayView text(start, p - start);
                if (!take('"') || (!ascii && !text.isValidUtf8()))
                    return std::nullopt;
                row.append(ascii ? QString::fromLatin1(text) : QString::fromUtf8(text));
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        grid.append(std::move(row));
    } while (take(','));
    if (!take(']') || p != end)
        return std::nullopt;
    return grid;
}

} // namespace

std::optional<QByteArray> renderGrid(const Grid &grid, QString *why)
{
    auto fail = [why](const QString &reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (grid.isEmpty())
        return fail(QStringLiteral("El pedido no tiene celdas."));
    if (grid.size() > MaxRows)
        return fail(QStringLiteral("El pedido tiene %1 filas; el máximo es %2.")
                        .arg(grid.size())
                        .arg(MaxRows));
    // Written directly rather than through QJsonArray, which copies every cell into its own
    // storage first; the text is the one QJsonDocument's compact form gives.
    QByteArray json;
    json.reserve(256);
    json += '[';
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (r > 0)
            json += ',';
        json += '[';
        const QStringList &row = grid[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                json += ',';
            appendJsonString(json, row[c]);
        }
        json += ']';
    }
    json += ']';
    if (json.size() > MaxBodyBytes)
        return fail(QStringLiteral("El pedido ocupa %1 bytes; el máximo es %2.")
                        .arg(json.size())
                        .arg(MaxBodyBytes));
    return json;
}

std::optional<Grid> parseReply(const QByteArray &json, QString *why)
{
    auto fail = [why](const QString &reason) -> std::optional<Grid> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (json.size() > MaxBodyBytes)
        return fail(QStringLiteral("ocupa %1 bytes, más que los %2 admitidos")
                        .arg(json.size())
                        .arg(MaxBodyBytes));
    if (auto grid = parsePlainGrid(json))
        return grid;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("no es JSON válido (%1, posición %2)")
                        .arg(error.errorString())
                        .arg(error.offset));
    if (!doc.isArray())
        return fail(QStringLiteral("no es una lista de filas"));
    const QJsonArray rows = doc.array();
    if (rows.isEmpty())
        return fail(QStringLiteral("no tiene la fila de estado"));
    if (rows.size() > MaxRows)
        return fail(QStringLiteral("tiene %1 filas, más que las %2 admitidas")
                        .arg(rows.size())
                        .arg(MaxRows));
    Grid grid;
    grid.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).isArray())
            return fail(QStringLiteral("la fila %1 no es una lista de celdas").arg(r));
        const QJsonArray cells = rows.at(r).toArray();
        if (cells.size() > MaxColumns)
            return fail(QStringLiteral("la fila %1 tiene %2 celdas, más que las %3 admitidas")
                            .arg(r)
                            .arg(cells.size())
                            .arg(MaxColumns));
        QStringList row;
        row.reserve(cells.size());
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (!cells.at(c).isString())
                return fail(QStringLiteral("la celda (%1,%2) no es un texto").arg(r).arg(c));
            row.append(cells.at(c).toString());
        }
        grid.append(std::move(row));
    }
    return grid;
}

} // namespace ZelSock
