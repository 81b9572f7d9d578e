/*
 * Checks the ordered list that the print sheets fill with name, value and position, using memory
 * alone and no database. The helpers turn a list into comparable text, build a five-element sample
 * and reduce a raised ZelError to its number. With them the tests cover order and repeats, removal
 * by index and by key, optional keys, and errors that must leave the list as it was. Indexes count
 * from 1 throughout.
 */
#include "CColImp.h"

#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

// The texts of the list in order, as "position:value".
QStringList contenido(const CColImp &col)
{
    QStringList out;
    for (const auto &campo : col)
        out << campo->Posicion() + u':' + campo->Valor();
    return out;
}

// Values are ten times the position ("3:30" for the third), so after a removal the value tells
// which element moved into a place.
CColImp cinco()
{
    CColImp col;
    for (int i = 1; i <= 5; ++i)
        col.Add(QStringLiteral("Linea"), QString::number(i * 10), QString::number(i));
    return col;
}

// Returns 0 when nothing is raised. An exception other than ZelError is not caught and fails the
// calling test.
int errorDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ZelError &e) {
        return e.number();
    }
    return 0;
}

TEST(CColImp, KeepsOrderRepeatsAndTextsAsAppended)
{
    CColImp col;
    const auto primero =
        col.Add(QStringLiteral("Sufijos"), QStringLiteral("  A "), QStringLiteral("38"));
    col.Add(QStringLiteral("Sufijos"), QStringLiteral("   "), QStringLiteral("38"));
    col.Add(QStringLiteral("Otro"), QString(), QStringLiteral("5"));

    EXPECT_EQ(contenido(col), (QStringList{"38:  A ", "38:   ", "5:"}));
    EXPECT_EQ(col.Count(), 3);
    EXPECT_EQ(primero->Nombre(), QStringLiteral("Sufijos"));
    // Add hands back the element itself, not a copy.
    primero->setValor(QStringLiteral("B"));
    EXPECT_EQ(col.Item(1)->Valor(), QStringLiteral("B"));
    EXPECT_EQ(col.ColItems().first(), primero);
}

TEST(CColImp, RemoveMovesLaterElementsUp)
{
    CColImp col = cinco();
    col.Remove(2);
    EXPECT_EQ(col.Count(), 4);
    // The element with 30 was third; removing the second brings it to index 2.
    EXPECT_EQ(col.Item(2)->Valor(), QStringLiteral("30"));

    // Dropping the last lines one by one, as the loaders do.
    col = cinco();
    // Count is read again on each turn and, with indexes from 1, is also the last index: this
    // removes 5, 4 and 3.
    for (int i = 0; i < 3; ++i)
        col.Remove(col.Count());
    EXPECT_EQ(contenido(col), (QStringList{"1:10", "2:20"}));

    col.Clear();
    EXPECT_EQ(col.Count(), 0);
    // Clearing a list that is already empty must raise nothing.
    col.Clear();
    EXPECT_EQ(col.Count(), 0);
}

TEST(CColImp, KeysAreOptionalUniqueAndCaseBlind)
{
    CColImp col;
    // A null key means no key, so three of them do not clash with each other.
    for (int i = 0; i < 3; ++i)
        col.Add(QStringLiteral("n"), QStringLiteral("v"), QStringLiteral("1"), QString());
    col.Add(QStringLiteral("n"), QStringLiteral("clave"), QStringLiteral("2"),
            QStringLiteral("Total"));
    EXPECT_EQ(col.Item(QStringLiteral("TOTAL"))->Valor(), QStringLiteral("clave"));

    // "total" clashes with the stored "Total". The count of 4 afterwards shows that the refused
    // element was not appended.
    EXPECT_EQ(errorDe([&] {
                  col.Add(QStringLiteral("n"), QStringLiteral("x"), QStringLiteral("3"),
                          QStringLiteral("total"));
              }),
              457);
    EXPECT_EQ(col.Count(), 4);

    col.Remove(QStringLiteral("total"));
    EXPECT_EQ(col.Count(), 3);
    // The key is free again.
    col.Add(QStringLiteral("n"), QStringLiteral("y"), QStringLiteral("3"), QStringLiteral("Total"));
    // Three elements were left, so the new one is the fourth.
    EXPECT_EQ(col.Item(4)->Valor(), QStringLiteral("y"));
}

TEST(CColImp, BadIndexOrKeyRaisesAndChangesNothing)
{
    CColImp col = cinco();
    const std::vector<std::pair<const char *, std::function<void()>>> casos = {
        {"item 0", [&] { col.Item(0); }},
        {"item past the end", [&] { col.Item(6); }},
        {"remove 0", [&] { col.Remove(0); }},
        {"remove past the end", [&] { col.Remove(6); }},
        {"unknown key", [&] { col.Item(QStringLiteral("nada")); }},
        {"remove unknown key", [&] { col.Remove(QStringLiteral("nada")); }},
        {"empty key", [&] { col.Item(QString()); }},
    };
    // The cases share one list, so the count after each shows that none of the failed calls
    // removed anything.
    for (const auto &[nombre, f] : casos) {
        EXPECT_EQ(errorDe(f), 5) << nombre;
        EXPECT_EQ(col.Count(), 5) << nombre;
    }
}

} // namespace
