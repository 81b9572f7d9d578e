#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The wire form of a request or reply grid: a JSON array of rows, each an array of text cells.
namespace ZelSock {

using Grid = QList<QStringList>;

// Rows and cells of a row are counted in 16 bits by the grid's readers.
inline constexpr int MaxRows = 32767;
inline constexpr int MaxColumns = 32767;
// Neither side sends or accepts a body beyond this size.
inline constexpr qint64 MaxBodyBytes = 64 * 1024 * 1024;

// The JSON text of a grid; nullopt, with the reason, when it cannot be sent.
std::optional<QByteArray> renderGrid(const Grid &grid, QString *why);

// A reply grid read from its JSON text; nullopt, with the reason, when the text is not an
// array of rows of text cells within the limits. An empty array is a reply of no rows, not even
// the status row: what it means is the caller's to say, as for any reply too short for it.
std::optional<Grid> parseReply(const QByteArray &json, QString *why);

} // namespace ZelSock
