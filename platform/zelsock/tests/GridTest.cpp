#include "GridJson.h"
#include "MensajeSrv.h"

#include "ZelError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(MensajeSrvGrid, SettingACellMakesItsRowAndColumnExist)
{
    MensajeSrv grid;
    EXPECT_EQ(grid.Filas(), 0);
    grid.PoneCelda(2, 3, QStringLiteral("x"));
    EXPECT_EQ(grid.Filas(), 3);
    EXPECT_EQ(grid.Columnas(0), 0);
    EXPECT_EQ(grid.Columnas(2), 4);
    EXPECT_EQ(grid.Celda(2, 3), u"x");
    EXPECT_EQ(grid.Celda(2, 0), u"");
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
    for (auto [row, column] :
         {std::pair{-1, 0}, {0, -1}, {ZelSock::MaxRows, 0}, {0, ZelSock::MaxColumns}}) {
        EXPECT_THROW(grid.PoneCelda(row, column, QStringLiteral("x")), ZelError)
            << row << "," << column;
    }
    EXPECT_EQ(grid.Filas(), 0);
}

TEST(MensajeSrvGrid, TextoRendersTheRequestAndLoadsAReply)
{
    MensajeSrv request;
    request.PoneCelda(0, 0, QStringLiteral("1234.56.78.9001"));
    request.PoneCelda(0, 1, QStringLiteral("comillas \" y barra \\"));
    request.PoneCelda(1, 0, QStringLiteral("ñandú"));
    const QString text = request.Texto();
    EXPECT_EQ(text, QStringLiteral(R"([["1234.56.78.9001","comillas \" y barra \\"],["ñandú"]])"));
    EXPECT_TRUE(request.MsgError().isEmpty());

    MensajeSrv reply;
    reply.setTexto(text);
    EXPECT_EQ(reply.grid(), request.grid());
}

TEST(MensajeSrvGrid, AnEmptyRequestCannotBeRenderedAndSaysWhy)
{
    MensajeSrv grid;
    EXPECT_EQ(grid.Texto(), u"");
    EXPECT_FALSE(grid.MsgError().isEmpty());
    grid.PoneCelda(0, 0, QStringLiteral(" "));
    EXPECT_EQ(grid.Texto(), u"[[\" \"]]");
    EXPECT_TRUE(grid.MsgError().isEmpty());
}

TEST(MensajeSrvGrid, AHostileReplyTextLeavesTheGridAsItWas)
{
    const QByteArray tooManyRows = "[" + QByteArray("[],").repeated(ZelSock::MaxRows) + "[]]";
    const QByteArray tooManyCells =
        "[[" + QByteArray("\"\",").repeated(ZelSock::MaxColumns) + "\"\"]]";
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
        {"no status row", "[]"},
        {"a row that is no list", "[[\"OK\"],\"fila\"]"},
        {"a number cell", "[[\"OK\",1]]"},
        {"a null cell", "[[\"OK\",null]]"},
        {"a nested list", "[[\"OK\",[\"x\"]]]"},
        {"too many rows", tooManyRows},
        {"too many cells", tooManyCells},
        {"nested too deep", deep},
    };
    for (const auto &c : cases) {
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
}

// The request text is written by hand: it must stay, byte for byte, what QJsonDocument's
// compact form gives, for every UTF-16 unit alone (control characters, lone surrogates), for
// valid and broken pairs, and for rows of any length.
TEST(MensajeSrvGrid, TheRequestTextIsTheCompactJsonOfTheGrid)
{
    auto expected = [](const ZelSock::Grid &grid) {
        QJsonArray rows;
        for (const QStringList &row : grid)
            rows.append(QJsonArray::fromStringList(row));
        return QJsonDocument(rows).toJson(QJsonDocument::Compact);
    };
    QStringList units;
    for (char32_t u = 0; u <= 0xffff; ++u)
        units.append(QString(QChar(char16_t(u))));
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
        ASSERT_TRUE(json) << why.toStdString();
        EXPECT_EQ(*json, expected(grid));
    }
}

} // namespace
