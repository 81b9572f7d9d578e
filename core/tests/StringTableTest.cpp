#include "StringTable.h"

#include <gtest/gtest.h>

namespace {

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

TEST(StringTable, MissingNumbersAreEmpty)
{
    EXPECT_FALSE(StringTable::contains(99999));
    EXPECT_TRUE(StringTable::text(99999).isEmpty());
    EXPECT_TRUE(StringTable::contains(946));
}

} // namespace
