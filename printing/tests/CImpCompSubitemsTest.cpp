// Sub-items, descriptions and third parties on the complementary sheets.
#include "CImpCompFixture.h"

#include <gtest/gtest.h>

namespace {

// The line break belongs to the stored value, so comparisons have to include it.
const QString Sep = QString(98, u'-') + QStringLiteral("\r\n");

} // namespace

class CImpCompSubitemsTest : public CImpCompTest
{
protected:
    // The mark is taken as a Value and not as text, so that a test can also store null.
    void item(const char *nart, const Value &sbitem)
    {
        inserta(QStringLiteral("ART"), {{"IDDT", Iddt},
                                        {"NART", nart},
                                        {"NARTEXT", nart},
                                        {"IESPNCE", "8471.30.12.000X"},
                                        {"CARTSBITEM", sbitem}});
    }
    // Columns that are not passed in are left out of the insert, which lets a test cover missing
    // amounts, brands and codes.
    void subitem(const char *nart, const char *isbt,
                 const QList<std::pair<const char *, Value>> &otras)
    {
        QList<std::pair<const char *, Value>> c = {{"IDDT", Iddt}, {"NART", nart}, {"ISBT", isbt}};
        c.append(otras);
        inserta(QStringLiteral("SBT"), c);
    }
    void descripcion(const char *nart, const char *isbt, const QString &texto)
    {
        inserta(QStringLiteral("DSN"), {{"IDDT", Iddt}, {"NART", nart}, {"ISBT", isbt},
                                        {"NDSNBLQ", 1}, {"CDSNDSC", texto}});
    }
    void rotulo(const char *nart, const char *isbt)
    {
        inserta(QStringLiteral("RTL"), {{"IDDT", Iddt}, {"NART", nart}, {"ISBT", isbt},
                                        {"CRTLROT", "MARCA"}, {"CRTLVALOR", "ACME"}});
    }
};

// Sub-item 0000 has every field, 0001 only some and 0002 none. Amounts print with two decimals and
// the unit price with five, so 0.123456 becomes 0,12346. A null amount leaves its place blank, a
// QSBTDE of zero or null drops its whole part, and a missing brand or product code drops its line.
TEST_P(CImpCompSubitemsTest, SubItemBlocksWithAmountsAndValueSuffixes)
{
    item("0001", "S");
    // The line break inside this description is removed in print, giving "Colorrojo".
    inserta(QStringLiteral("SVL"), {{"IDDT", Iddt}, {"NART", "0001"}, {"CSVLSVL", "CD12"},
                                    {"LSVLSVL", "Color\nrojo"}});
    // Stored as AB99 but expected for suffix AB01: the two share just their first two letters, and
    // that is enough for the description to be found.
    inserta(QStringLiteral("SVL"), {{"IDDT", Iddt}, {"NART", "0001"}, {"CSVLSVL", "AB99"},
                                    {"LSVLSVL", "Marca A"}});
    // The suffix string splits into four-character codes divided by hyphens. XX00 has no
    // description and prints as "Ninguno".
    subitem("0001", "0000",
            {{"MSBTFOB", dec(1234.5)}, {"QSBTUNTDCL", dec(10)}, {"MSBTUNITAR", dec(0.123456)},
             {"QSBTDE", dec(2.5)}, {"LSBTMARCA", "ACME X1"}, {"CSBTCODEAN", "7790001"},
             {"CSBTSVL", "CD12-XX00-AB01-"}});
    // QQ11 also lacks a description but does not end in 00, so it prints "Sin descripción". The
    // incomplete ZZ at the end prints nothing.
    subitem("0001", "0001", {{"MSBTFOB", dec(5)}, {"QSBTDE", dec(0)}, {"CSBTSVL", "QQ11-ZZ"}});
    subitem("0001", "0002", {{"CSBTSVL", Value::null()}});

    EXPECT_TRUE(comp().CargarSubItems(Iddt, QStringLiteral("0001")));
    const QString cabecera = QStringLiteral("Nro. ítem:  0001     Posición ZUR:  8471.30.12.000X     "
                                            "Subitem Nro.:  ");
    EXPECT_EQ(lineas(CImpComp::Subitems),
              (QStringList{
                  Sep,
                  cabecera + QStringLiteral("0000"),
                  QStringLiteral("Monto FOB: 1.234,50     Cantidad:  10,00     Precio unitario:  "
                                 "0,12346     Cant. unid. especif2,50"),
                  QStringLiteral("Marca modelo y versión:  ACME X1"),
                  QStringLiteral("Código de Producto:  7790001"),
                  QStringLiteral("Sufijos de valor:"),
                  QStringLiteral("CD12 = Colorrojo"),
                  QStringLiteral("XX00 = Ninguno"),
                  QStringLiteral("AB01 = Marca A"),
                  Sep,
                  cabecera + QStringLiteral("0001"),
                  QStringLiteral("Monto FOB: 5,00     Cantidad:       Precio unitario:  "),
                  QStringLiteral("Sufijos de valor:"),
                  QStringLiteral("QQ11 = Sin descripción"),
                  Sep,
                  cabecera + QStringLiteral("0002"),
                  QStringLiteral("Monto FOB:      Cantidad:       Precio unitario:  "),
                  QStringLiteral("No hay sufijos de valor"),
              }));
}

// A mark of "N" or null yields false, and the null case has a stored sub-item to show that the
// mark decides. An item marked "S" without any sub-items gives the same result. All calls share
// one object, so the final check covers the three of them.
TEST_P(CImpCompSubitemsTest, ItemNotMarkedWithSubItemsAddsNothing)
{
    for (const Value &marca : {Value("N"), Value::null()}) {
        db().Execute(QStringLiteral("DELETE FROM ART"));
        item("0001", marca);
        if (marca.isNull())
            subitem("0001", "0001", {});
        EXPECT_FALSE(comp().CargarSubItems(Iddt, QStringLiteral("0001")));
    }
    item("0002", "S");
    EXPECT_FALSE(comp().CargarSubItems(Iddt, QStringLiteral("0002")));
    EXPECT_TRUE(lineas(CImpComp::Subitems).isEmpty());
}

// The result tells whether the item has sub-items, not whether lines were added: item 0001 returns
// false and still prints its label under sub-item 0000. Item 0002 has neither description nor
// label, so it gets no heading.
TEST_P(CImpCompSubitemsTest, DescriptionOfAnItemWithoutSubItems)
{
    item("0001", "N");
    rotulo("0001", "0000");
    item("0002", Value::null());
    EXPECT_FALSE(comp().CargarDescripciones(Iddt, QStringLiteral("0001")));
    EXPECT_FALSE(comp().CargarDescripciones(Iddt, QStringLiteral("0002")));
    EXPECT_EQ(lineas(CImpComp::DSN),
              (QStringList{Sep, QStringLiteral("Nro. ítem:  0001     Subitem Nro.:  0000"),
                           QStringLiteral("Rotulo:  MARCA"), QStringLiteral("Valor:  ACME")}));
}

// Text of 121 characters gives a piece of 120 and one of a single letter, while exactly 120 gives
// one piece with no empty line after it. Sub-item 0002 has nothing to describe and is passed over,
// separator included.
TEST_P(CImpCompSubitemsTest, DescriptionsOfSubItemsInPiecesOf120)
{
    item("0001", "S");
    subitem("0001", "0001", {});
    subitem("0001", "0002", {});
    subitem("0001", "0003", {});
    // The item's own description does not print when it has sub-items.
    descripcion("0001", "0000", QStringLiteral("propia del ítem"));
    const QString larga = QString(120, u'a') + QStringLiteral("b");
    descripcion("0001", "0001", larga);
    descripcion("0001", "0003", QString(120, u'c'));
    rotulo("0001", "0003");

    EXPECT_TRUE(comp().CargarDescripciones(Iddt, QStringLiteral("0001")));
    EXPECT_EQ(lineas(CImpComp::DSN),
              (QStringList{Sep, QStringLiteral("Nro. ítem:  0001     Subitem Nro.:  0001"),
                           QStringLiteral("Descripción:  "), QString(120, u'a'),
                           QStringLiteral("b"), Sep,
                           QStringLiteral("Nro. ítem:  0001     Subitem Nro.:  0003"),
                           QStringLiteral("Descripción:  "), QString(120, u'c'),
                           QStringLiteral("Rotulo:  MARCA"), QStringLiteral("Valor:  ACME")}));
}

// Without third parties not even the oath is added. With one there are ten lines: five for the
// oath and its rules, three for the data, a closing rule and the end mark. A null address keeps
// its label with nothing after it.
TEST_P(CImpCompSubitemsTest, ThirdPartiesUnderTheOath)
{
    EXPECT_FALSE(comp().CargarTerceros(Iddt));
    EXPECT_TRUE(lineas(CImpComp::Terceros).isEmpty());

    inserta(QStringLiteral("TRC"), {{"IDDT", Iddt}, {"CTRCTIPDOC", "80"},
                                    {"CTRCNUMDOC", "20123456786"}, {"LTRCNOMBRE", "Pérez SA"},
                                    {"LTRCDOMIC", Value::null()}});
    EXPECT_TRUE(comp().CargarTerceros(Iddt));
    const QStringList l = lineas(CImpComp::Terceros);
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[0], QString(180, u'-'));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("Declaramos bajo juramento")));
    EXPECT_EQ(l[3], QStringLiteral("fraccional de esta operación."));
    EXPECT_EQ(l[4], QString(180, u'-'));
    EXPECT_EQ(l.mid(5), (QStringList{QStringLiteral("Documento:  80  20123456786"),
                                     QStringLiteral("Nombre:  Pérez SA"),
                                     QStringLiteral("Domicilio:  "), QString(58, u'-'),
                                     QStringLiteral("*********** FIN IMPRESION TERCEROS "
                                                    "**************")}));
}

ZEL_DB_TEST_SUITE(CImpCompSubitemsTest);
