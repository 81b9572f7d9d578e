#include "StringTable.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> pedidos;

void anota(int number)
{
    pedidos.push_back(number);
}

TEST(StringTable, TextsByNumber)
{
    EXPECT_EQ(StringTable::text(100), u"Sistema Informático VELNA");
    EXPECT_EQ(StringTable::text(109), u"No existe mensaje de error");
    // Trailing blanks are part of the texts that detail lines start with.
    EXPECT_EQ(StringTable::text(3), u"Número: ");
    EXPECT_EQ(StringTable::text(2), u"Origen:");
    EXPECT_EQ(StringTable::text(7), u"Parametro Nº: ");
    EXPECT_EQ(StringTable::text(804), u"Separador decimal: \",\" (coma)");
    // Line ends written out in the table are the two characters CR LF.
    EXPECT_EQ(StringTable::text(170), u" Estado de los bultos :     VALIDO\r\n");
}

// The program shows the empty text for a number the table lacks and tells the handler of
// missing numbers, once per lookup; asking whether the table has a number tells nobody.
TEST(StringTable, MissingNumbersAreEmptyAndReported)
{
    pedidos.clear();
    const StringTable::Falta anterior = StringTable::alFaltar(anota);
    EXPECT_FALSE(StringTable::contains(99999));
    const QString vacio = StringTable::text(99999);
    const QString hallado = StringTable::text(946);
    StringTable::text(-1);
    StringTable::alFaltar(anterior);
    EXPECT_TRUE(vacio.isEmpty());
    EXPECT_FALSE(hallado.isEmpty());
    EXPECT_TRUE(StringTable::contains(946));
    EXPECT_EQ(pedidos, (std::vector<int>{99999, -1}));
}

// Every test program installs the handler: a test that asks for a missing number fails,
// naming it.
TEST(StringTable, MissingNumberFailsTheTestThatAsked)
{
    EXPECT_NONFATAL_FAILURE(StringTable::text(99998), "no text number 99998");
}

// A number written twice would leave one of its texts unseen, whichever the loader keeps.
TEST(StringTable, EveryLineIsOneNumberOnce)
{
    QFile file(QStringLiteral(":/zel/strings.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<int> vistos;
    int linea = 0;
    while (!file.atEnd()) {
        QString texto = QString::fromUtf8(file.readLine());
        if (texto.endsWith(u'\n'))
            texto.chop(1);
        ++linea;
        if (texto.isEmpty() || texto.startsWith(u'#'))
            continue;
        const int tab = texto.indexOf(u'\t');
        bool ok = false;
        const int number = texto.left(tab).toInt(&ok);
        EXPECT_TRUE(ok && tab > 0) << "line " << linea << ": " << texto.toStdString();
        EXPECT_FALSE(vistos.contains(number)) << "line " << linea << ": " << number << " again";
        vistos.insert(number);
    }
}

} // namespace
