// An item's cancellations and locally bought inputs on the complementary sheets.
#include "CImpCompFixture.h"

#include <gtest/gtest.h>

namespace {

const QString Nart = QStringLiteral("0001");
// Lines are compared whole, so the blanks at the end of these headings count as much as the words.
const QString Columnas = QStringLiteral(
    "  Declaración a canc.   Posición arancel.   Nº ítem   Nº subítem   Cantidad     "
    "Fact.Ponderación    Orden  Cert.Proc.Productivo           ");
const QString ColumnasAfi = QStringLiteral(
    "  Nº ítem   Posición arancel.   Documento a canc.   CUIT Vendedor   Cantidad     ");

} // namespace

class CImpCompCancelacionesTest : public CImpCompTest
{
protected:
    // Inserts one cancellation of the test item with usable defaults. Entries in otras replace the
    // default of the same column, or add a column that has none.
    void cancelacion(const char *apu, const char *art, const char *sbt,
                     const QList<std::pair<const char *, Value>> &otras = {})
    {
        QList<std::pair<const char *, Value>> c = {{"IDCN", Iddt},      {"NDCNART", Nart},
                                                   {"IDCNAPU", apu},    {"NDCNARTAPU", art},
                                                   {"NDCNSBTAPU", sbt}, {"IDCNESPNCE", "8471.30.12.000X"},
                                                   {"QDCNAPU", Value(Decimal::fromDouble(1234.5))}};
        for (const auto &otra : otras) {
            // The names are C strings, so their text is compared; == would compare addresses. The
            // default is removed before the new value is appended, because an INSERT must not name
            // a column twice.
            const auto igual = [&](const auto &col) { return qstrcmp(col.first, otra.first) == 0; };
            c.removeIf(igual);
            c.append(otra);
        }
        inserta(QStringLiteral("DCN"), c);
    }
    // Inserts one local input of the same item. Its quantity of 12.5 is printed as 12,5, without
    // the six decimals that cancellations get.
    void insumo(const char *doc, const Value &posicion)
    {
        inserta(QStringLiteral("AFI"), {{"IDDT", Iddt},
                                        {"NART", Nart},
                                        {"CAFIPARA", posicion},
                                        {"IAFIDOC", doc},
                                        {"CAFICVEN", "20123456786"},
                                        {"QAFICANC", Value(Decimal::fromDouble(12.5))}});
    }
};

TEST_P(CImpCompCancelacionesTest, AnItemWithNothingToCancelAddsNothing)
{
    EXPECT_FALSE(comp().CargarCancelaciones(Iddt, Nart, QStringLiteral("1")));
    EXPECT_TRUE(lineas(CImpComp::Cancelaciones).isEmpty());
}

TEST_P(CImpCompCancelacionesTest, CancellationsThenLocalInputsUnderOneHeading)
{
    // Sub-item decides before item: item 0002 sub-item 0001 comes first.
    cancelacion("04001EC01000123A", "0002", "0001",
                {{"CDCNRESOL", "1,5"}, {"NDCNORDEN", "1"}, {"CDCNEXPAPU", "EXP1"}});
    cancelacion("04001EC01000123A", "0001", "0002",
                {{"IDCNCTC", "CTC0000000000001"}, {"NDCNVER", "2"}});
    // A destination with an intervening organism prints nothing.
    cancelacion("04001IC04000077B", "0001", "0001");
    insumo("DOC123", "8471.30.12.000X");
    // Without a position it prints asterisks, and sorts first.
    insumo("DOC124", QStringLiteral(""));

    // The third argument is the item number as printed: it ends the title and stands right-aligned
    // in 8 characters before each local input.
    EXPECT_TRUE(comp().CargarCancelaciones(Iddt, Nart, QStringLiteral("1")));
    const QString g170(170, u'-');
    EXPECT_EQ(lineas(CImpComp::Cancelaciones),
              (QStringList{
                  g170,
                  QStringLiteral("  Destinaciones que se Cancelan, ítem: 1"),
                  g170,
                  Columnas,
                  QStringLiteral("  04001EC01000123A     8471.30.12.000X       0002         0001"
                                 "               1.234,500000         1,5                1        "
                                 "        EXP1"),
                  QStringLiteral("  04001EC01000123A     8471.30.12.000X       0001         0002"
                                 "               1.234,500000") +
                      QString(49, u' '),
                  QStringLiteral("          CTC: CTC0000000000001          Version: 2"),
                  QString(150, u'-'),
                  ColumnasAfi,
                  QStringLiteral("       1   ***************                    DOC124          "
                                 "    20123456786               12,5   "),
                  QStringLiteral("       1   8471.30.12.000X                    DOC123          "
                                 "    20123456786               12,5   "),
              }));
}

TEST_P(CImpCompCancelacionesTest, OnlyCancellationsWithAnOrganismKeepTheHeading)
{
    cancelacion("04001IC04000077B", "0001", "0001");
    // False does not mean that no lines were added: rule, title, rule and column names are already
    // there. Without any rows at all, the list stays empty.
    EXPECT_FALSE(comp().CargarCancelaciones(Iddt, Nart, QStringLiteral("1")));
    const QStringList l = lineas(CImpComp::Cancelaciones);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.last(), Columnas);
}

TEST_P(CImpCompCancelacionesTest, LocalInputsAloneOpenWithTheirOwnTitle)
{
    insumo("DOC123", "8471.30.12.000X");
    EXPECT_TRUE(comp().CargarCancelaciones(Iddt, Nart, QStringLiteral("12")));
    const QStringList l = lineas(CImpComp::Cancelaciones);
    ASSERT_EQ(l.size(), 4);
    // This title has no indent, no item number and no 170-dash rules, unlike the one that opens
    // the cancellations.
    EXPECT_EQ(l[0], QStringLiteral("Destinaciones que se Cancelan") + QString(50, u' '));
    EXPECT_EQ(l[1], QString(150, u'-'));
    EXPECT_EQ(l[2], ColumnasAfi);
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("      12   ")));
}

TEST_P(CImpCompCancelacionesTest, ValuesWiderThanTheirColumnPrintWhole)
{
    // The null quantity takes the place of the default 1234.5 and does not add a second QDCNAPU.
    cancelacion("04001EC01000123A", "0001", "0001",
                {{"NDCNORDEN", "100"}, {"CDCNEXPAPU", "EXP-1234567890123"}, {"QDCNAPU", Value::null()}});
    comp().CargarCancelaciones(Iddt, Nart, QStringLiteral("1"));
    // Indexes 0 to 3 are the heading, so 4 is the first cancellation.
    const QString linea = lineas(CImpComp::Cancelaciones).at(4);
    // The order number and the file number push the line on by one and three characters.
    EXPECT_EQ(linea.size(), 138 + 1 + 3);
    EXPECT_EQ(linea.mid(116, 3), QStringLiteral("100"));
    EXPECT_EQ(linea.right(17), QStringLiteral("EXP-1234567890123"));
    // No quantity: blanks of its width.
    EXPECT_EQ(linea.mid(64, 25), QString(25, u' '));
}

ZEL_DB_TEST_SUITE(CImpCompCancelacionesTest);
