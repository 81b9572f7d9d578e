// The items' freight and insurance against the declaration's at the end of a run.
#include "BatchFncTotal.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ValidacionFixture.h"

namespace {

class ValidaTotalesTest : public ValidacionFixture
{
protected:
    void item(const char *nart, const char *tipo, const char *fob, const char *flete,
              const char *seguro)
    {
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB, "
                                    "MARTFLE, MARTASS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {Id, QString::fromLatin1(nart), QString::fromLatin1(nart),
                      QString::fromLatin1(tipo), monto(fob), monto(flete), monto(seguro)});
    }
    static Value monto(const char *texto)
    {
        return Decimal::parseDot(QString::fromLatin1(texto)).value();
    }
};
ZEL_DB_TEST_SUITE(ValidaTotalesTest);

TEST_P(ValidaTotalesTest, PutsSmallRemaindersOnTheFirstItemOnlyWhenTheFobAgrees)
{
    const struct
    {
        const char *caso;
        const char *fobDeclarado; // the FOB the run hands over
        const char *flete;        // declaration's freight and insurance
        const char *seguro;
        bool corrige;
        QStringList items; // NART|MARTFLE|MARTASS afterwards
    } casos[] = {
        {"a cent short on each goes to the first item",
         "300",
         "100",
         "10",
         true,
         {"0001|33.34|3.34", "0002|66.66|6.66", "0003|50|50"}},
        {"nothing short still rewrites the first item",
         "300",
         "99.99",
         "9.99",
         true,
         {"0001|33.33|3.33", "0002|66.66|6.66", "0003|50|50"}},
        {"a remainder above the tolerance changes nothing",
         "300",
         "100.10",
         "10",
         false,
         {"0001|33.33|3.33", "0002|66.66|6.66", "0003|50|50"}},
        {"items above the declaration by more than the tolerance change nothing",
         "300",
         "99.49",
         "9.99",
         false,
         {"0001|33.33|3.33", "0002|66.66|6.66", "0003|50|50"}},
        {"an excess within the tolerance comes off the first item",
         "300",
         "99.98",
         "9.99",
         true,
         {"0001|33.32|3.33", "0002|66.66|6.66", "0003|50|50"}},
        {"an FOB that does not add up changes nothing",
         "299.99",
         "100",
         "10",
         false,
         {"0001|33.33|3.33", "0002|66.66|6.66", "0003|50|50"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        DeclaracionesDatos::insertaDdt(db(), Id,
                                       {{"MDDTFLE", monto(c.flete)}, {"MDDTASS", monto(c.seguro)}});
        // Inserted out of number order: the first item is the lowest number.
        item("0002", "N", "200", "66.66", "6.66");
        item("0001", "N", "100", "33.33", "3.33");
        item("0003", "G", "900", "50", "50"); // a type "G" item takes no part
        EXPECT_EQ(
            BatchFnc::ValidaTotalesFleteSeguro(monto(c.fobDeclarado), Value(), Value(),
                                               Decimal::parseDot(QStringLiteral("0.09")).value()),
            c.corrige);
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, MARTFLE, MARTASS FROM ART")),
                  c.items);
    }
}

// The remainder is the declaration's amount less the items' amounts added up exactly: the
// first item's freight reads back as the cents it should hold.
TEST_P(ValidaTotalesTest, TheRemainderIsExactWhateverTheItemsAddUpTo)
{
    const struct
    {
        const char *caso;
        const char *flete; // the declaration's freight; insurance 0
        QList<const char *> fletes; // of items 0001.., FOB 300 each
        const char *primero;        // item 0001's freight afterwards
    } casos[] = {
        {"four items of equal FOB, 4,09 of freight after the spread", "4.09",
         {"1.02", "1.02", "1.02", "1"}, "1.05"},
        {"tenths whose binary sum is not exact", "0.61", {"0.1", "0.2", "0.3"}, "0.11"},
        {"an excess of a cent", "3.29", {"1.1", "1.1", "1.1"}, "1.09"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        DeclaracionesDatos::insertaDdt(db(), Id,
                                       {{"MDDTFLE", monto(c.flete)}, {"MDDTASS", monto("0")}});
        int n = 0;
        for (const char *flete : c.fletes)
            item(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')).toLatin1().constData(),
                 "N", "300", flete, "0");
        ASSERT_TRUE(BatchFnc::ValidaTotalesFleteSeguro(
            Value(Decimal(300 * n)), Value(), Value(),
            Decimal::parseDot(QStringLiteral("0.09")).value()));
        Recordset rs;
        ASSERT_TRUE(db().GetRs(QStringLiteral("SELECT MARTFLE FROM ART WHERE NART = '0001'"), rs));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)), monto(c.primero).toDecimal())
            << UtilFnc::LeeCampoDecimal(rs.value(0)).toDotString().toStdString();
    }
}

TEST_P(ValidaTotalesTest, ChangesNothingWithoutItemsToCorrectOrWithoutTheDeclaration)
{
    // Only "G" items: their sums are empty and there is no item to take the remainder.
    db().Execute(QStringLiteral("UPDATE DDT SET MDDTFLE = 10, MDDTASS = 1"));
    item("0001", "G", "100", "10", "1");
    const Decimal tolerancia = Decimal::parseDot(QStringLiteral("0.09")).value();
    EXPECT_FALSE(BatchFnc::ValidaTotalesFleteSeguro(monto("0"), Value(), Value(), tolerancia));
    // The items add up, but the declaration's row is gone.
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    item("0002", "N", "100", "10", "1");
    EXPECT_FALSE(BatchFnc::ValidaTotalesFleteSeguro(monto("100"), Value(), Value(), tolerancia));
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, MARTFLE, MARTASS FROM ART")),
              (QStringList{QStringLiteral("0001|10|1"), QStringLiteral("0002|10|1")}));
}

} // namespace
