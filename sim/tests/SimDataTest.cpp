#include "SimData.h"
#include "SimServer.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QTemporaryDir &dir, const char *name, const char *text)
{
    QFile f(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(SimTable, ReadsCommentsHeaderAndTrimmedCells)
{
    QTemporaryDir dir;
    write(dir, "t.txt", "# comment | with bars\n\n a | b |c\n1 | dos palabras |\n# x\n3|4|5\n");
    const SimTable t = SimTable::load(dir.filePath(QStringLiteral("t.txt")));
    EXPECT_EQ(t.columns(), (QStringList{"a", "b", "c"}));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.row(0)[QStringLiteral("b")], u"dos palabras");
    EXPECT_EQ(t.row(0)[QStringLiteral("c")], u"");
    EXPECT_EQ(t.where(QStringLiteral("a"), QStringLiteral("3")).size(), 1);
    EXPECT_THROW(t.row(0)[QStringLiteral("z")], SimDataError);
}

TEST(SimTable, LineEndsAndTextOfEveryKindRead)
{
    QTemporaryDir dir;
    write(dir, "crlf.txt", "a | b\r\n1 | uno\r\n\r\n2 | dos");
    write(dir, "utf8.txt",
          "# primera\nc | d\n\xc3\xb1"
          "and\xc3\xba | \xe2\x82\xac a\n");
    const SimTable crlf = SimTable::load(dir.filePath(QStringLiteral("crlf.txt")));
    ASSERT_EQ(crlf.size(), 2);
    EXPECT_EQ(crlf.row(1)[QStringLiteral("a")], u"2");
    EXPECT_EQ(crlf.row(1)[QStringLiteral("b")], u"dos");
    const SimTable utf8 = SimTable::load(dir.filePath(QStringLiteral("utf8.txt")));
    EXPECT_EQ(utf8.columns(), (QStringList{"c", "d"}));
    ASSERT_EQ(utf8.size(), 1);
    EXPECT_EQ(utf8.row(0)[QStringLiteral("c")], QStringLiteral("ñandú"));
    EXPECT_EQ(utf8.row(0)[QStringLiteral("d")], QStringLiteral("€ a"));
}

TEST(SimTable, RefusesFilesThatDoNotFit)
{
    QTemporaryDir dir;
    write(dir, "short.txt", "a | b\n1\n");
    write(dir, "empty.txt", "# nothing\n");
    for (const char *name : {"short.txt", "empty.txt", "missing.txt"})
        EXPECT_THROW(SimTable::load(dir.filePath(QString::fromUtf8(name))), SimDataError) << name;

    // The line told is the file's own, comments and blank lines counted.
    write(dir, "long.txt", "# c\na | b\n\n1 | 2\n# d\n3 | 4 | 5\n");
    try {
        SimTable::load(dir.filePath(QStringLiteral("long.txt")));
        ADD_FAILURE() << "a row of three cells under two columns was read";
    } catch (const SimDataError &e) {
        EXPECT_NE(QString::fromStdString(e.what()).indexOf(QStringLiteral("línea 6")), -1)
            << e.what();
    }
}

// Every data file the simulator ships reads, so an edit that breaks one shows here.
TEST(SimTable, TheSimulatorsOwnDataReads)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const QStringList files = data.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        EXPECT_NO_THROW(SimTable::load(data.filePath(file))) << file.toStdString();
    SimData sim(data.path());
    EXPECT_TRUE(sim.operationDate().isValid());
}

// The shipped reference rows say what the program reads them for: the documents the tariff
// engine asks for are codes of table DOC (so the header's transport document is recognised),
// the complementary-data kinds are the letters the import's check compares (N, X, D) at the
// options the forms read, the state a registration writes (option 2) is the one velna-sim
// gives a registered declaration.
TEST(SimTable, TheShippedCodesAreTheOnesTheProgramReads)
{
    const QDir data(QStringLiteral(VELNA_SIM_DATA));
    const auto tabla = [&](const char *nombre) {
        return SimTable::load(data.filePath(QString::fromLatin1(nombre)));
    };
    const SimTable ptr = tabla("telecarga/PTR.txt");
    const auto opcion = [&](const QString &tipo, const QString &codigo) {
        for (const SimTable::Row &r : ptr.where(QStringLiteral("CTPT"), tipo))
            if (r[QStringLiteral("CPTRNAT")] == codigo)
                return r[QStringLiteral("APTR")];
        return QString();
    };

    const SimTable doc = tabla("telecarga/DOC.txt");
    const SimTable resultados = tabla("arancel_resultados.txt");
    for (const SimTable::Row &r : resultados.where(QStringLiteral("lista"), QStringLiteral("DOC"))) {
        const QString codigo = r[QStringLiteral("clave")];
        EXPECT_FALSE(doc.where(QStringLiteral("CDOC"), codigo).isEmpty())
            << r[QStringLiteral("posicion")].toStdString() << " asks for " << codigo.toStdString()
            << ", no code of table DOC";
    }

    const QMap<QString, QString> opcionDeLetra{{"N", "1"}, {"X", "2"}, {"D", "4"}};
    const SimTable zcp = tabla("telecarga/ZCP.txt");
    ASSERT_GT(zcp.size(), 0);
    for (int i = 0; i < zcp.size(); ++i) {
        const QString letra = zcp.row(i)[QStringLiteral("CZCPTYP")];
        const std::string codigo = zcp.row(i)[QStringLiteral("CZCP")].toStdString();
        EXPECT_TRUE(opcionDeLetra.contains(letra)) << codigo << ": kind " << letra.toStdString();
        EXPECT_EQ(opcion(QStringLiteral("TIPO"), letra), opcionDeLetra.value(letra)) << codigo;
    }

    EXPECT_EQ(opcion(QStringLiteral("ETADDT"), QStringLiteral("OFIC")), u"2");

    // The goods-description form's label field takes a code of exactly four characters: a
    // longer one could be picked from the list but never left.
    const SimTable rsr = tabla("telecarga/RSR.txt");
    ASSERT_GT(rsr.size(), 0);
    for (int i = 0; i < rsr.size(); ++i)
        EXPECT_EQ(rsr.row(i)[QStringLiteral("CRSRROT")].size(), 4)
            << rsr.row(i)[QStringLiteral("ISTA")].toStdString() << " "
            << rsr.row(i)[QStringLiteral("CRSRROT")].toStdString();

}

TEST(SimText, CuitsDatesAndPositions)
{
    EXPECT_TRUE(SimText::isCuit(QStringLiteral("20314567898")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("20314567890")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("2031456789")));
    EXPECT_FALSE(SimText::isCuit(QStringLiteral("2031456789X")));
    EXPECT_EQ(SimText::parseDate(QStringLiteral("05032006")), QDate(2006, 3, 5));
    EXPECT_EQ(SimText::parseDate(QStringLiteral("05/03/2006")), QDate(2006, 3, 5));
    EXPECT_FALSE(SimText::parseDate(QStringLiteral("31/02/2006")).isValid());
    EXPECT_TRUE(SimText::validAt(QStringLiteral("01/01/2000"), QString(), QDate(2024, 1, 1)));
    EXPECT_FALSE(SimText::validAt(QStringLiteral("01/01/2000"), QStringLiteral("01/01/2024"),
                                  QDate(2024, 1, 1)));
    EXPECT_EQ(SimText::position(QStringLiteral("1234.56.78.9001X")), u"1234.56.78.9001");
    EXPECT_EQ(SimText::position(QStringLiteral(" 1234.56.78.9001 ")), u"1234.56.78.9001");
}

} // namespace
