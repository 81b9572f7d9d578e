/*
 * Checks two static helpers of BCompartido without a database: the translation of an item's state
 * letter into a numeric code, and the preparation of a recordset for lines. The second test hands
 * over a set already in use, then compares the layout field by field and stores a row in memory.
 */
#include "BCompartido.h"

#include "Recordset.h"

#include <gtest/gtest.h>

// The match is exact: lower case, an empty text, a leading space or a doubled letter gives -10000,
// the same as an unknown letter.
TEST(BCompartido, PesoEstadoItemGivesTheStateCodeOfALetter)
{
    const struct
    {
        const char *letter;
        qint32 code;
    } cases[] = {
        {"O", 0},      {"P", -100},   {"F", 1},       {"V", -10},     {"S", -11},
        {"D", -12},    {"C", -5},     {"1", 2},       {"2", 3},       {"3", 4},
        {"4", 5},      {"5", 6},      {"o", -10000},  {"f", -10000},  {"", -10000},
        {"6", -10000}, {"0", -10000}, {"OO", -10000}, {" O", -10000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BCompartido::PesoEstadoItem(QString::fromUtf8(c.letter)), c.code)
            << "letter \"" << c.letter << "\"";
}

TEST(BCompartido, CreaRsLineasGivesAnEmptyOpenSetOfTheLinesLayout)
{
    // The set starts open with a foreign field and one row, so leftovers would show as a
    // fourteenth field or a record count of 1.
    Recordset rs;
    rs.appendField(QStringLiteral("antes"), AdType::Integer);
    rs.open();
    rs.addNew();
    rs.setValue(0, 1);
    rs.updateBatch();

    BCompartido::CreaRsLineas(rs);
    const struct
    {
        const char *name;
        int type;
        int size;
    } fields[] = {
        {"cldsnatemb", AdType::BSTR, 2},   {"nldsnbrpar", AdType::BigInt, 0},
        {"nldsnbrcls", AdType::BigInt, 0}, {"nldsmsrbrt", AdType::Double, 0},
        {"tldsuntmsr", AdType::BSTR, 2},   {"lldsnumcls", AdType::BSTR, 100},
        {"nldsdspded", AdType::BigInt, 0}, {"tldsext", AdType::BSTR, 1},
        {"nldsnumlin", AdType::BigInt, 0}, {"nldsfalsob", AdType::BigInt, 0},
        {"cant_total", AdType::Double, 0}, {"peso_total", AdType::Double, 0},
        {"sob_total", AdType::Double, 0},
    };
    // Must stop the test on a mismatch, because the loop indexes the expected array by the set's
    // own field count.
    ASSERT_EQ(rs.fieldCount(), int(std::size(fields)));
    for (int i = 0; i < rs.fieldCount(); ++i) {
        EXPECT_EQ(rs.fieldInfo(i).name, QString::fromUtf8(fields[i].name));
        EXPECT_EQ(rs.fieldInfo(i).type, fields[i].type) << fields[i].name;
        EXPECT_EQ(rs.fieldInfo(i).definedSize, fields[i].size) << fields[i].name;
    }
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof() && rs.bof());

    // Rows are kept in memory: there is no connection to write them to.
    rs.addNew();
    // The upper-case name finds a field created in lower case.
    rs.setValue(QStringLiteral("NLDSNUMLIN"), qint64(1));
    rs.updateBatch();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs.hasPendingChanges());
}
