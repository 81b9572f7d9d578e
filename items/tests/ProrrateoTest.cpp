/*
 * Checks how BatchFnc::ProrrateaMontosItem works out an item's insurance, freight, adjustments and
 * unit price from the declaration totals in a CAraCall and the items already stored in ART. The
 * fixture makes one declaration current and stores its rows under that same id; the call then
 * updates the amounts passed to it, which the tests compare with exact decimals. One test runs a
 * table of insurance and freight cases, emptying ART before each; the other makes two calls in a
 * row on the same variables.
 */
#include "BatchFncProrrateo.h"

#include "CAraCall.h"
#include "Globals.h"
#include "ValidaFixture.h"

#include <gtest/gtest.h>

namespace {

const QString IddtProrrateo = QStringLiteral("26001IC04000003A");

// The parse result is dereferenced unchecked, so texto must be a valid number with a dot as its
// decimal separator.
Decimal dp(const char *texto) {
  return *Decimal::parseDot(QString::fromLatin1(texto));
}

class ProrrateoTest : public ValidaFixture {
protected:
  void SetUp() override {
    ValidaFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested again here.
    if (IsSkipped() || HasFatalFailure())
      return;
    // The proration call takes no declaration id; this global holds the one under which guardado
    // stores its rows.
    Constantes::gIddtActual = IddtProrrateo;
  }

  // A stored item: external number, type, FOB, insurance, freight.
  void guardado(int nartext, const char *tipo, const char *fob,
                const char *seguro, const char *flete) {
    // Both number columns get the item number padded to four digits, 2 as "0002", the form in
    // which the tests pass nartext to the call.
    exec(QStringLiteral(
             "INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, MARTFOB, MARTASS, "
             "MARTFLE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {IddtProrrateo,
          QStringLiteral("%1").arg(nartext, 4, 10, QLatin1Char('0')),
          QStringLiteral("%1").arg(nartext, 4, 10, QLatin1Char('0')),
          QString::fromLatin1(tipo), dp(fob), dp(seguro), dp(flete)});
  }
};
ZEL_DB_TEST_SUITE(ProrrateoTest);

// An item that is not the last gets total * FOB / declaration FOB to two decimals: 100 * 1 / 3 =
// 33.33. The last one, when all FOBs add up to the declaration's, gets what the others left, 50 -
// 20 = 30, or 0 when they took more than the total.
TEST_P(ProrrateoTest, InsuranceAndFreightBySharesOrTheLastItemsRemainder) {
  // A row of tipo "G" stays out of the sums, yet one with a higher number still keeps the item
  // from being the last.
  struct Guardado {
    int nartext;
    const char *tipo, *fob, *seguro, *flete;
  };
  // Sums agree when they are equal once cut to one decimal: 600 + 400.04 matches 1000.09, but 600
  // + 399.99 does not match 1000.00, so that case expects the share 33 * 399.99 / 1000 = 13.2.
  // Neither rounding nor a tolerance would satisfy both rows.
  const struct {
    const char *nombre;
    QList<Guardado> guardados;
    const char *fobDdt, *seguroDdt, *fleteDdt;
    const char *nartext, *fob;
    // Values the item brings in; they survive only where they complete the totals, as 3 * 1.02 + 1
    // = 4.06 does for 4.09.
    const char *seguroDado, *fleteDado;
    const char *seguro, *flete;
  } casos[] = {
      {"the only item, FOB of the declaration: its totals",
       {},
       "1000",
       "50",
       "100",
       "0001",
       "1000",
       "0",
       "0",
       "50",
       "100"},
      {"the only item whose values agree to one decimal keeps them",
       {},
       "1000",
       "50",
       "100",
       "0001",
       "1000",
       "50.04",
       "100.05",
       "50.04",
       "100.05"},
      {"last item, FOB agreeing to one decimal: the remainder",
       {{1, "N", "600", "20", "40"}},
       "1000.09",
       "50",
       "100",
       "0002",
       "400.04",
       "0",
       "0",
       "30",
       "60"},
      {"last item, FOB not agreeing: the share",
       {{1, "N", "600", "20", "40"}},
       "1000.00",
       "33",
       "100",
       "0002",
       "399.99",
       "0",
       "0",
       "13.2",
       "40"},
      {"last item after items that took too much insurance: 0",
       {{1, "N", "600", "60", "40"}},
       "1000",
       "50",
       "100",
       "0002",
       "400",
       "9",
       "9",
       "0",
       "60"},
      {"not the last item: the share rounded",
       {{1, "N", "1", "0", "0"}, {3, "N", "1", "0", "0"}},
       "3",
       "100",
       "10",
       "0002",
       "1",
       "0",
       "0",
       "33.33",
       "3.33"},
      {"a later final product makes the item not the last",
       {{1, "N", "600", "20", "40"}, {3, "G", "5000", "0", "0"}},
       "1000",
       "50",
       "100",
       "0002",
       "400",
       "0",
       "0",
       "20",
       "40"},
      {"final products are not summed",
       {{1, "N", "600", "20", "40"}, {3, "G", "5000", "7", "7"}},
       "1000",
       "50",
       "100",
       "0004",
       "400",
       "0",
       "0",
       "30",
       "60"},
      {"the last of four equal items keeps a freight that completes the total to a tenth",
       {{1, "N", "300", "0", "1.02"}, {2, "N", "300", "0", "1.02"},
        {3, "N", "300", "0", "1.02"}},
       "1200",
       "0",
       "4.09",
       "0004",
       "300",
       "0",
       "1",
       "0",
       "1"},
      {"the remainder is exact over amounts a binary sum would blur",
       {{1, "N", "100", "0.1", "0.1"}, {2, "N", "100", "0.2", "0.2"}},
       "300",
       "0.9",
       "0.9",
       "0003",
       "100",
       "0",
       "0",
       "0.6",
       "0.6"},
      {"a declaration FOB of 0 gives shares of 0",
       {},
       "0",
       "50",
       "100",
       "0001",
       "100",
       "9",
       "9",
       "0",
       "0"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Rows left by the previous case would enter this one's sums and could change which item is
    // the last.
    exec(QStringLiteral("DELETE FROM ART"));
    for (const Guardado &g : c.guardados)
      guardado(g.nartext, g.tipo, g.fob, g.seguro, g.flete);
    CAraCall ara;
    ara.MDDTFOB = dp(c.fobDdt);
    ara.MDdtAss = dp(c.seguroDdt);
    ara.MDDTFLE = dp(c.fleteDdt);
    Decimal seguro = dp(c.seguroDado), flete = dp(c.fleteDado);
    Decimal ajuInc = Decimal(5), ajuDed = Decimal(6), precio = Decimal(7);
    BatchFnc::ProrrateaMontosItem(ara, dp(c.fob), seguro, flete, ajuInc, ajuDed,
                                  precio, Decimal(0),
                                  QString::fromLatin1(c.nartext));
    EXPECT_EQ(seguro, dp(c.seguro));
    EXPECT_EQ(flete, dp(c.flete));
    // Without adjustment ratios nor quantity the given values stay.
    EXPECT_EQ(ajuInc, Decimal(5));
    EXPECT_EQ(ajuDed, Decimal(6));
    EXPECT_EQ(precio, Decimal(7));
  }
}

TEST_P(ProrrateoTest, AdjustmentsFromTheRatiosAndTheUnitPrice) {
  guardado(1, "N", "100", "0", "0");
  CAraCall ara;
  ara.MDDTFOB = Decimal(300);
  ara.PorcAJUINC = dp("0.05");
  ara.PorcAJUDED = Decimal(0);
  Decimal seguro, flete, ajuInc = Decimal(1), ajuDed = Decimal(2),
                         precio = Decimal(3);
  BatchFnc::ProrrateaMontosItem(ara, Decimal(100), seguro, flete, ajuInc,
                                ajuDed, precio, Decimal(3),
                                QStringLiteral("0001"));
  // 100 * 0.05.
  EXPECT_EQ(ajuInc, Decimal(5));
  EXPECT_EQ(ajuDed, Decimal(2)) << "a ratio of 0 keeps the value given";
  // 100 / 3 kept to five decimals.
  EXPECT_EQ(precio, dp("33.33333"));

  // The second call starts from the results of the first, so precio enters it as 33.33333.
  ara.PorcAJUDED = dp("0.125");
  BatchFnc::ProrrateaMontosItem(ara, dp("100.01"), seguro, flete, ajuInc,
                                ajuDed, precio, Decimal(0),
                                QStringLiteral("0001"));
  EXPECT_EQ(ajuInc, dp("5.0005")) << "not rounded";
  EXPECT_EQ(ajuDed, dp("12.50125"));
  EXPECT_EQ(precio, dp("33.33333")) << "quantity 0 keeps the price";
}

} // namespace
