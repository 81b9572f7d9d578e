// The tallies per agency of the quantities an item cancels.
#include "CItos.h"
#include "ZelError.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Joins the codes in iteration order, so one comparison checks both which entries are left and
// their sequence.
QStringList codigos(const CItos &itos)
{
    QStringList lista;
    for (const CIto &ito : itos)
        lista << ito.Ista;
    return lista;
}

TEST(CItosTest, EntriesByPositionOrCodeAndTheirErrors)
{
    CItos itos;
    itos.Clear(); // nothing to clear
    EXPECT_EQ(itos.Count(), 0);
    itos.Add(QStringLiteral("A"), Decimal(1));
    // Update with a code not yet present adds it, which is why B lands between A and C.
    itos.Update(QStringLiteral("B"), Decimal(2));
    itos.Add(QStringLiteral("C"), Decimal(3));
    EXPECT_EQ(codigos(itos), QStringLiteral("A|B|C").split(u'|'));
    EXPECT_EQ(itos.Item(2).Ista, QStringLiteral("B"));
    EXPECT_EQ(itos.Item(QStringLiteral("C")).Cantidad, Decimal(3));

    // Positions start at 1, so with three entries both 0 and 4 are out of range. The lookup of "b"
    // fails although "B" is there, since codes are case-sensitive.
    const struct
    {
        const char *caso;
        std::function<void()> llamada;
        int numero;
    } errores[] = {
        {"a code already present", [&] { itos.Add(QStringLiteral("B"), Decimal(9)); }, 457},
        {"position 0", [&] { itos.Item(0); }, 5},
        {"a position past the end", [&] { itos.Remove(4); }, 5},
        {"a code not present", [&] { itos.Item(QStringLiteral("b")); }, 5},
    };
    for (const auto &e : errores) {
        SCOPED_TRACE(e.caso);
        try {
            e.llamada();
            ADD_FAILURE() << "no error";
        } catch (const ZelError &error) {
            EXPECT_EQ(error.number(), e.numero);
        }
    }
    // The refused calls, the duplicate Add included, must leave the tally as it was.
    EXPECT_EQ(itos.Count(), 3);

    itos.Remove(QStringLiteral("B"));
    EXPECT_EQ(codigos(itos), QStringLiteral("A|C").split(u'|'));
    // Removing B closed the gap, leaving A at 1 and C at 2.
    itos.Remove(1);
    EXPECT_EQ(codigos(itos), QStringList{QStringLiteral("C")});
    // C still holds 3, so the check against 1 fails; on the emptied tally the same check passes.
    EXPECT_FALSE(itos.VerifCantidad(Decimal(1)));
    itos.Clear();
    EXPECT_EQ(itos.Count(), 0);
    EXPECT_TRUE(itos.VerifCantidad(Decimal(1)));
    EXPECT_EQ(itos.Find(QStringLiteral("C")), nullptr);
}

} // namespace
