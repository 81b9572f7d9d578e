/*
 * Pins down how the two list types treat their entries: which operations share them, which copy
 * them, and how look-ups by key, position and concept fields behave. Small builders make a fresh
 * list with repeated keys, so that first-match rules and sort order show. Changing an entry
 * through one reference and reading it by another route tells sharing from copying.
 */
#include "Quelob.h"

#include "ZelError.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList keys(const QuelobLista &list)
{
    QStringList out;
    for (const QuelobItemRef &item : list)
        out.append(item->Clave());
    return out;
}

// Three entries, key A at positions 0 and 2 with values 1 and 3, so a test can tell which A it
// got.
QuelobListaRef abc()
{
    auto list = QuelobLista::nueva();
    list->Agrega(QStringLiteral("A"), QStringLiteral("1"), QString());
    list->Agrega(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("t"));
    list->Agrega(QStringLiteral("A"), QStringLiteral("3"), QString());
    return list;
}

TEST(QuelobLista, EntriesAreSharedWithTheList)
{
    auto list = abc();
    // The callers change an input in place through the entry a look-up gave them.
    list->Item(QStringLiteral("B"))->setValor(QStringLiteral("nuevo"));
    QuelobItemRef item;
    list->ItemPorIndice(1, item);
    EXPECT_EQ(item->Valor(), u"nuevo");

    // AgregaLista passes on the entries, not copies of them, so a change made through other shows
    // in list.
    auto other = QuelobLista::nueva();
    other->AgregaLista(*list);
    other->Item(QStringLiteral("A"))->setValor(QStringLiteral("visto"));
    EXPECT_EQ(list->Item(QStringLiteral("A"))->Valor(), u"visto");
}

TEST(QuelobLista, CopiaIsIndependent)
{
    auto list = abc();
    list->setOpcion12(true);
    // Copia duplicates the entries and carries Opcion12 over; the changed value and the extra C
    // stay in the copy.
    auto copy = list->Copia();
    copy->Item(QStringLiteral("A"))->setValor(QStringLiteral("cambiado"));
    copy->Agrega(QStringLiteral("C"), QString(), QString());
    EXPECT_EQ(list->Item(QStringLiteral("A"))->Valor(), u"1");
    EXPECT_EQ(list->Cantidad(), 3);
    EXPECT_EQ(keys(*copy), QStringList({"A", "B", "A", "C"}));
    EXPECT_TRUE(copy->Opcion12());
}

TEST(QuelobLista, LookUpsByKeyTakeTheFirstEntry)
{
    auto list = abc();
    EXPECT_EQ(list->Existe(QStringLiteral("A")), 0);
    EXPECT_EQ(list->Existe(QStringLiteral("B")), 1);
    EXPECT_EQ(list->Existe(QStringLiteral("Z")), -1);
    EXPECT_EQ(list->Existe(QStringLiteral("a")), -1) << "keys compare exactly";
    EXPECT_EQ(list->Item(QStringLiteral("Z")), nullptr);

    // Removes position 0 alone; the A with value 3 moves up to position 1 and becomes the first
    // match.
    list->Quita(QStringLiteral("A"));
    EXPECT_EQ(keys(*list), QStringList({"B", "A"}));
    EXPECT_EQ(list->Item(QStringLiteral("A"))->Valor(), u"3");
    list->Quita(list->Existe(QStringLiteral("B")));
    EXPECT_EQ(keys(*list), QStringList({"A"}));
}

TEST(QuelobLista, MissingKeysAndPositionsRaiseOutOfRange)
{
    auto list = abc();
    QuelobItemRef item;
    // Positions run from 0 to 2 here, so -1 and 3 are the nearest ones outside. ItemPorIndice and
    // Quita take a key or a position, and both forms must raise number 9.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"ItemPorIndice key", [&] { list->ItemPorIndice(QStringLiteral("Z"), item); }},
        {"ItemPorIndice -1", [&] { list->ItemPorIndice(-1, item); }},
        {"ItemPorIndice count", [&] { list->ItemPorIndice(3, item); }},
        {"Quita key", [&] { list->Quita(QStringLiteral("Z")); }},
        {"Quita count", [&] { list->Quita(3); }},
    };
    for (const auto &[name, call] : cases) {
        try {
            call();
            ADD_FAILURE() << name << " did not raise";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 9) << name;
        }
    }
    EXPECT_EQ(list->Cantidad(), 3);
}

TEST(QuelobLista, AppendingAListToItselfDoublesItOnce)
{
    auto list = abc();
    // The entries to add have to be fixed before the first is appended; a walk that followed the
    // growing list would not stop at 6.
    list->AgregaLista(*list);
    EXPECT_EQ(keys(*list), QStringList({"A", "B", "A", "A", "B", "A"}));
    list->Limpia();
    EXPECT_EQ(list->Cantidad(), 0);
}

// Unsorted, with three 010 entries; the two of type P have no motive and differ in amount, 12
// before 7.
QuelobConceptosRef sample()
{
    auto list = QuelobConceptos::nueva();
    list->Agrega(QStringLiteral("030"), Decimal(10), Decimal(100), QStringLiteral("G"),
                 Decimal(10), QStringLiteral("01"), Decimal(0));
    list->Agrega(QStringLiteral("010"), Decimal(12), Decimal(100), QStringLiteral("P"),
                 Decimal(12), QString(), Decimal(12));
    list->Agrega(QStringLiteral("010"), Decimal(5), Decimal(50), QStringLiteral("G"),
                 Decimal(10), QStringLiteral("02"), Decimal(0));
    list->Agrega(QStringLiteral("010"), Decimal(7), Decimal(70), QStringLiteral("P"),
                 Decimal(10), QString(), Decimal(0));
    return list;
}

TEST(QuelobConceptos, AgregaKeepsEachArgumentInItsField)
{
    auto list = QuelobConceptos::nueva();
    // The three texts differ, and so do the four numbers, so two arguments swapped inside Agrega
    // would show up here.
    list->Agrega(QStringLiteral("011"), *Decimal::parseDot(QStringLiteral("1.5")),
                 Decimal(2), QStringLiteral("P"), Decimal(3), QStringLiteral("04"), Decimal(5));
    QuelobConceptoRef c;
    list->ItemPorIndice(0, c);
    EXPECT_EQ(c->Codigo(), u"011");
    EXPECT_EQ(c->Monto().toDotString(), u"1.5");
    EXPECT_EQ(c->Base(), Decimal(2));
    EXPECT_EQ(c->Tipo(), u"P");
    EXPECT_EQ(c->Coeficiente(), Decimal(3));
    EXPECT_EQ(c->MotivoGarantia(), u"04");
    EXPECT_EQ(c->MontoBoc(), Decimal(5));
}

TEST(QuelobConceptos, OrdenaSortsByCodeTypeAndMotiveAndKeepsTies)
{
    auto list = sample();
    list->Ordena();
    QStringList order;
    for (const QuelobConceptoRef &c : *list)
        order.append(c->Codigo() + c->Tipo() + c->MotivoGarantia() + c->Monto().toDotString());
    // Code, type, motive and amount run together: 010G025 is 010, G, 02 with 5. The two P entries
    // tie on all three sort keys and keep 12 before 7, which sorting by amount would reverse.
    EXPECT_EQ(order, QStringList({"010G025", "010P12", "010P7", "030G0110"}));
}

TEST(QuelobConceptos, BuscaGivesTheEntriesThemselves)
{
    auto list = sample();
    struct Case
    {
        const char *codigo, *tipo, *motivo;
        int found;
    };
    // An empty argument matches anything: with only G given, both 030 G 01 and 010 G 02 are found.
    // Motive 01 belongs to 030, so 010 with G and 01 gives an empty list, not null.
    const Case cases[] = {
        {"010", "P", "", 2}, {"010", "G", "02", 1}, {"010", "G", "01", 0},
        {"", "G", "", 2},    {"999", "", "", 0},
    };
    for (const Case &c : cases) {
        const auto found = list->Busca(QString::fromUtf8(c.codigo), QString::fromUtf8(c.tipo),
                                       QString::fromUtf8(c.motivo));
        EXPECT_EQ(found->Cantidad(), c.found) << c.codigo << c.tipo << c.motivo;
    }
    QuelobConceptoRef first;
    list->Busca(QStringLiteral("010"), QStringLiteral("G"), QStringLiteral("02"))
        ->ItemPorIndice(0, first);
    first->setMonto(Decimal(99));
    QuelobConceptoRef same;
    list->ItemPorIndice(2, same);
    EXPECT_EQ(same->Monto(), Decimal(99));

    auto copy = list->Copia();
    // By key this is the first 010, amount 12 at position 1, and first now refers to the copy's
    // entry.
    copy->ItemPorIndice(QStringLiteral("010"), first);
    first->setMonto(Decimal(1));
    list->ItemPorIndice(QStringLiteral("010"), same);
    EXPECT_EQ(same->Monto(), Decimal(12)) << "a copy has entries of its own";
    EXPECT_THROW(list->ItemPorIndice(QStringLiteral("999"), same), ZelError);
}

} // namespace
