/*
 * Turns a grid into JSON text and a reply's JSON text back into a grid, within the row and byte
 * limits. parseReply tries a quick reader for the usual form and falls back on Qt's JSON reader,
 * which alone words the errors of form, so whatever the quick one accepts has to give the same
 * grid as the general one. Failures return nullopt and put the reason in why, which may be null.
 * The reasons of renderGrid are whole sentences, while those of parseReply are meant to follow a
 * subject given by the caller.
 */
#include "GridJson.h"

#include "JsonTexto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ZelSock {
namespace {

// The usual reply read without building a JSON document first: a downloaded table is a reply
// of thousands of rows. Only rows of plain texts (no escapes, no control characters, valid
// UTF-8) without blanks between them, within the limits; anything else is left to the general
// reader (nullopt), errors and their texts included.
std::optional<Grid> parsePlainGrid(const QByteArray &json)
{
    const char *p = json.constData();
    const char *const end = p + json.size();
    // Moves on only when the character matches, and is false at the end of the text, so a reply
    // cut short ends in nullopt without further checks.
    auto take = [&](char c) {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    };
    // An empty array goes to the general reader too; past this point at least one row is expected.
    if (!take('[') || (p != end && *p == ']'))
        return std::nullopt;
    Grid grid;
    do {
        // Tested before the row is added: 32767 rows still fit, and one more hands the text to the
        // general reader, which gives the reason.
        if (!take('[') || grid.size() >= MaxRows)
            return std::nullopt;
        QStringList row;
        // A row written [] is kept as a row without cells. After a comma a cell must follow, so
        // ["A",] is not accepted.
        if (!take(']')) {
            do {
                if (!take('"') || row.size() >= MaxColumns)
                    return std::nullopt;
                const char *const start = p;
                bool ascii = true;
                // Bytes of a multibyte UTF-8 character are all 0x80 or above, so a quote byte
                // found here is always the closing quote.
                for (; p != end && *p != '"'; ++p) {
                    const uchar c = uchar(*p);
                    if (c < 0x20 || c == '\\')
                        return std::nullopt;
                    ascii = ascii && c < 0x80;
                }
                const QByteArrayView text(start, p - start);
                // Pure ASCII needs no UTF-8 check and reads the same as Latin-1, which spares most
                // cells the slower conversion.
                if (!take('"') || (!ascii && !text.isValidUtf8()))
                    return std::nullopt;
                row.append(ascii ? QString::fromLatin1(text) : QString::fromUtf8(text));
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        grid.append(std::move(row));
    } while (take(','));
    // Even a line end after the last bracket is left to the general reader, which accepts it.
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
            JsonTexto::agregaCadena(json, row[c]);
        }
        json += ']';
    }
    json += ']';
    // Measured on the finished text, because escapes and UTF-8 make its length differ from that of
    // the cells. Exactly MaxBodyBytes is still allowed.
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
    // Comes before both readers, so neither works through a text beyond the limit.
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
            // Numbers, booleans and nulls are refused, since toString would silently turn them
            // into empty cells. Rows and cells count from zero in the message: the first cell of
            // the second row is (1,0).
            if (!cells.at(c).isString())
                return fail(QStringLiteral("la celda (%1,%2) no es un texto").arg(r).arg(c));
            row.append(cells.at(c).toString());
        }
        grid.append(std::move(row));
    }
    return grid;
}

} // namespace ZelSock
