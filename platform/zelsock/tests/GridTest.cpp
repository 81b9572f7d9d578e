/*
 * Checks the message grid both as an object and as JSON text. The first tests drive MensajeSrv
 * through its own calls: cells are set, the grid is rendered with Texto, and a reply is loaded
 * with setTexto. The later ones call ZelSock::renderGrid and ZelSock::parseReply directly and hold
 * their results against Qt's JSON classes as the reference. Every test builds its own grids, so no
 * state passes between tests and their order does not matter.
 */
#include "GridJson.h"
#include "MensajeSrv.h"

#include "ZelError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(MensajeSrvGrid, SettingACellMakesItsRowAndColumnExist)
{
    // Indexes count from 0, so setting cell (2, 3) makes 3 rows and gives row 2 four cells. Only
    // the row written to is widened: row 0 exists afterwards but has 0 columns.
    MensajeSrv grid;
    EXPECT_EQ(grid.Filas(), 0);
    grid.PoneCelda(2, 3, QStringLiteral("x"));
    EXPECT_EQ(grid.Filas(), 3);
    EXPECT_EQ(grid.Columnas(0), 0);
    EXPECT_EQ(grid.Columnas(2), 4);
    EXPECT_EQ(grid.Celda(2, 3), u"x");
    EXPECT_EQ(grid.Celda(2, 0), u"");
    // Writing to a lower column of an existing row fills that cell and must not cut the row back
    // to 2 cells.
    grid.PoneCelda(2, 1, QStringLiteral("y"));
    EXPECT_EQ(grid.Columnas(2), 4);
    EXPECT_EQ(grid.Celda(2, 1), u"y");

    // Cells the grid does not have read as empty, never out of range.
    EXPECT_EQ(grid.Celda(7, 0), u"");
    EXPECT_EQ(grid.Celda(-1, 0), u"");
    EXPECT_EQ(grid.Celda(0, -1), u"");
    EXPECT_EQ(grid.Columnas(9), 0);

    grid.Limpia();
    EXPECT_EQ(grid.Filas(), 0);
    EXPECT_EQ(grid.Celda(2, 3), u"");
}

TEST(MensajeSrvGrid, RefusesCellsOutsideItsLimits)
{
    MensajeSrv grid;
    // MaxRows and MaxColumns are counts, so the index equal to them is already one past the last
    // cell allowed. The first entry spells out std::pair so that the list's element type can be
    // deduced for the bare braces after it.
    for (auto [row, column] :
         {std::pair{-1, 0}, {0, -1}, {ZelSock::MaxRows, 0}, {0, ZelSock::MaxColumns}}) {
        EXPECT_THROW(grid.PoneCelda(row, column, QStringLiteral("x")), ZelError)
            << row << "," << column;
    }
    // A refused cell must leave nothing behind. In the last case row 0 itself is allowed and only
    // the column is refused, so the limits have to be checked before any row is added.
    EXPECT_EQ(grid.Filas(), 0);
}

TEST(MensajeSrvGrid, TextoRendersTheRequestAndLoadsAReply)
{
    MensajeSrv request;
    request.PoneCelda(0, 0, QStringLiteral("1234.56.78.9001"));
    request.PoneCelda(0, 1, QStringLiteral("comillas \" y barra \\"));
    request.PoneCelda(1, 0, QStringLiteral("ñandú"));
    const QString text = request.Texto();
    // Quotes and backslashes are escaped, letters such as ñ stay as they are, and the shorter
    // second row is not padded to the width of the first.
    EXPECT_EQ(text, QStringLiteral(R"([["1234.56.78.9001","comillas \" y barra \\"],["ñandú"]])"));
    EXPECT_TRUE(request.MsgError().isEmpty());

    MensajeSrv reply;
    reply.setTexto(text);
    EXPECT_EQ(reply.grid(), request.grid());
}

TEST(MensajeSrvGrid, AnEmptyRequestCannotBeRenderedAndSaysWhy)
{
    // A grid without rows gives an empty text plus a message. A single cell holding one blank is
    // enough to render, and after that the earlier message must be gone.
    MensajeSrv grid;
    EXPECT_EQ(grid.Texto(), u"");
    EXPECT_FALSE(grid.MsgError().isEmpty());
    grid.PoneCelda(0, 0, QStringLiteral(" "));
    EXPECT_EQ(grid.Texto(), u"[[\" \"]]");
    EXPECT_TRUE(grid.MsgError().isEmpty());
}

TEST(MensajeSrvGrid, AHostileReplyTextLeavesTheGridAsItWas)
{
    // MaxRows repetitions plus the closing "[]" make MaxRows + 1 rows, one more than allowed. The
    // cell text below is built the same way, with MaxColumns + 1 cells in one row.
    const QByteArray tooManyRows = "[" + QByteArray("[],").repeated(ZelSock::MaxRows) + "[]]";
    const QByteArray tooManyCells =
        "[[" + QByteArray("\"\",").repeated(ZelSock::MaxColumns) + "\"\"]]";
    // The brackets balance, so this text is refused for its nesting and not for being unclosed.
    const QByteArray deep = QByteArray("[").repeated(5000) + QByteArray("]").repeated(5000);
    const struct
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"empty text", ""},
        {"not JSON", "OK"},
        {"unclosed", "[[\"OK\""},
        {"an object", "{\"estado\":\"OK\"}"},
        {"a row that is no list", "[[\"OK\"],\"fila\"]"},
        {"a number cell", "[[\"OK\",1]]"},
        {"a null cell", "[[\"OK\",null]]"},
        {"a nested list", "[[\"OK\",[\"x\"]]]"},
        {"too many rows", tooManyRows},
        {"too many cells", tooManyCells},
        {"nested too deep", deep},
    };
    for (const auto &c : cases) {
        // Each case starts from a grid with one known cell, which must survive the refusal.
        // Several texts begin with valid content, such as the row ["OK"] before "fila", so a
        // reader that stored rows while parsing would fail here.
        MensajeSrv grid;
        grid.PoneCelda(0, 0, QStringLiteral("pedido"));
        EXPECT_THROW(grid.setTexto(QString::fromUtf8(c.text)), ZelError) << c.name;
        EXPECT_EQ(grid.Filas(), 1) << c.name;
        EXPECT_EQ(grid.Celda(0, 0), u"pedido") << c.name;
    }
}

TEST(MensajeSrvGrid, AReplyMayHaveRowsOfDifferentLengths)
{
    MensajeSrv grid;
    grid.setTexto(QStringLiteral(R"([["OK"],["a","b","c"],[]])"));
    EXPECT_EQ(grid.Filas(), 3);
    EXPECT_EQ(grid.Columnas(0), 1);
    EXPECT_EQ(grid.Columnas(1), 3);
    EXPECT_EQ(grid.Columnas(2), 0);
    EXPECT_EQ(grid.Celda(1, 2), u"c");
    // Or no rows at all, not even the status row: the caller reads an empty status.
    grid.setTexto(QStringLiteral("[]"));
    EXPECT_EQ(grid.Filas(), 0);
    EXPECT_EQ(grid.Celda(0, 0), QString());
}

// The request text is written by hand: it must stay, byte for byte, what QJsonDocument's
// compact form gives, for every UTF-16 unit alone (control characters, lone surrogates), for
// valid and broken pairs, and for rows of any length.
TEST(MensajeSrvGrid, TheRequestTextIsTheCompactJsonOfTheGrid)
{
    // The reference rendering, built through QJsonArray so that it shares no code with renderGrid.
    auto expected = [](const ZelSock::Grid &grid) {
        QJsonArray rows;
        for (const QStringList &row : grid)
            rows.append(QJsonArray::fromStringList(row));
        return QJsonDocument(rows).toJson(QJsonDocument::Compact);
    };
    QStringList units;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xffff to 0 and the
    // loop would never end.
    for (char32_t u = 0; u <= 0xffff; ++u)
        units.append(QString(QChar(char16_t(u))));
    // In the order high, low the two units form one valid character. The second grid also uses
    // them reversed, alone, next to a letter and after another high one.
    const QChar high(char16_t(0xd83d)), low(char16_t(0xde00));
    const ZelSock::Grid grids[] = {
        {units},
        {{QString(high) + low, QString(low) + high, QString(high) + u'x',
          QStringLiteral("x") + high, QString(high) + high + low, QString(low)}},
        {{QStringLiteral("OK")}, {}, {QString(), QStringLiteral("a\"b\\c/d\r\n\t\b\f\x01\x1f\x7f")},
         {QStringLiteral("añoÑ€ 24001IC04000101@"), QString(QChar(8))}},
    };
    for (const ZelSock::Grid &grid : grids) {
        QString why;
        const auto json = ZelSock::renderGrid(grid, &why);
        // ASSERT and not EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(json) << why.toStdString();
        EXPECT_EQ(*json, expected(grid));
    }
}

// What the general JSON reader makes of a reply: the grid, or nothing when it is no grid.
std::optional<ZelSock::Grid> readByQJson(const QByteArray &json)
{
    // Knows nothing of MaxRows and MaxColumns, so it can stand as the reference only for grids
    // within those limits.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    ZelSock::Grid grid;
    for (const QJsonValue &row : doc.array()) {
        if (!row.isArray())
            return std::nullopt;
        QStringList cells;
        for (const QJsonValue &cell : row.toArray()) {
            if (!cell.isString())
                return std::nullopt;
            cells.append(cell.toString());
        }
        grid.append(cells);
    }
    return grid;
}

// Replies of plain texts are read by a shortcut; whatever a reply holds, it reads as the
// general JSON reader reads it.
TEST(MensajeSrvGrid, EveryReplyReadsAsTheGeneralJsonReaderReadsIt)
{
    const struct
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"plain rows", R"([["OK"],["CAGE@LAGE@"],["A1@uno@",""],[]])"},
        {"two-, three- and four-byte UTF-8", "[[\"OK\"],[\"\xc3\xb1"
                                             "and\xc3\xba \xe2\x82\xac \xf0\x9f\x98\x80\"]]"},
        {"noncharacters", "[[\"\xef\xbf\xbf\xef\xbf\xbe\"]]"},
        {"delete", "[[\"a\x7f\"]]"},
        {"escapes", R"([["OK"],["di \"s\u00ed\" \\ \/ \n\t \ud83d\ude00"]])"},
        {"a lone surrogate escaped", R"([["\ud83d x"]])"},
        {"a bad escape", R"([["\x"]])"},
        {"a raw tab", "[[\"a\tb\"]]"},
        {"a raw line break", "[[\"a\nb\"]]"},
        {"blanks between tokens", " [ [\"OK\" , \"x\"] ,[ ] ] \n"},
        {"a trailing blank", "[[\"OK\"]]\n"},
        {"trailing text", R"([["OK"]]x)"},
        {"a second document", R"([["OK"]][])"},
        {"a trailing comma in a row", R"([["OK",]])"},
        {"a trailing comma after a row", R"([["OK"],])"},
        {"cells without a comma", R"([["OK""x"]])"},
        {"rows without a comma", R"([["OK"]["x"]])"},
        {"an unclosed text", R"([["OK)"},
        {"an unclosed row", R"([["OK")"},
        {"an unclosed grid", R"([["OK"])"},
        {"a number cell", R"([["OK",1]])"},
        {"a row that is no list", R"([["OK"],"x"])"},
        {"no rows", "[]"},
        {"invalid UTF-8", "[[\"\xff\"]]"},
        {"overlong UTF-8", "[[\"\xc0\xaf\"]]"},
        {"an encoded surrogate", "[[\"\xed\xa0\x80\"]]"},
        {"a cut sequence", "[[\"\xc3\"]]"},
        {"a cut sequence before the quote", "[[\"\xe2\x82\"]]"},
    };
    for (const auto &c : cases) {
        // Both sides are optionals, so two refusals compare equal, and a text accepted by only one
        // reader fails under its case name. The null pointer means that no reason is asked for.
        EXPECT_EQ(ZelSock::parseReply(c.text, nullptr), readByQJson(c.text)) << c.name;
    }
    // At the limits the shortcut steps aside and the general reader says why.
    const QByteArray rows = "[" + QByteArray("[],").repeated(ZelSock::MaxRows - 1) + "[]]";
    EXPECT_EQ(ZelSock::parseReply(rows, nullptr).value_or(ZelSock::Grid()).size(),
              ZelSock::MaxRows);
    QString why;
    // mid(1) drops the opening bracket, and the new start puts one more row in front, which makes
    // MaxRows + 1. The reason given must speak of rows.
    EXPECT_FALSE(ZelSock::parseReply("[[]," + rows.mid(1), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("filas"))) << why.toStdString();
}

} // namespace
