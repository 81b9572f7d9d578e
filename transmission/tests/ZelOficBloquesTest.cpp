// The block protocol shared by every serializer: header row, skip-empty flag, end row.
#include "OficTest.h"

#include "Globals.h"
#include "MensajeSrv.h"
#include "ZelError.h"
#include "ZelOfic.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Llamada = std::function<bool(qint32 &, MensajeSrv &, const QString &, bool)>;

// Puts serializers with different signatures behind one call, so that the tests can loop over them
// all with the same checks. An entry pairs the call with what its header row must show.
struct Serializador
{
    const char *tabla;
    const char *item; // header cell 3
    // True for a block that falls back to the declaration it is given when Constantes::gIddtActual
    // is empty; false for one that then leaves header cell 0 empty.
    bool abiertaODada;
    Llamada llama;
};

// The token T gives both the table name and the function name, so the two cannot drift apart.
// These serializers take no item, and their header is expected to show "0000".
#define DECL(T, forma)                                                                          \
    Serializador{#T, "0000", forma,                                                             \
                 [](qint32 &f, MensajeSrv &g, const QString &id, bool o) {                     \
                     return ZelOfic::Agrega##T(f, g, id, QStringLiteral("usuario1"), o);       \
                 }}
// The item passed here must equal the one expected in header cell 3, hence "0001" in both places.
#define ITEM(T, forma)                                                                          \
    Serializador{#T, "0001", forma,                                                             \
                 [](qint32 &f, MensajeSrv &g, const QString &id, bool o) {                     \
                     return ZelOfic::Agrega##T(f, g, id, QStringLiteral("0001"),               \
                                               QStringLiteral("usuario1"), o);                 \
                 }}

const std::vector<Serializador> &serializadores()
{
    static const std::vector<Serializador> s = {
        DECL(TRC, true),  DECL(APL, false), DECL(APT, false), DECL(DEP, false),
        DECL(BUL, false), DECL(LIT, false), DECL(LPP, false), DECL(LGP, false),
        DECL(LCF, false), DECL(CIB, false), DECL(DIB, false), ITEM(CID, false),
        ITEM(AFI, false), ITEM(BNF, false), ITEM(CDB, false), ITEM(CPL, true),
        ITEM(DBK, false), ITEM(DCN, false), ITEM(DVD, true),  ITEM(ICT, true),
        ITEM(LQA, false), ITEM(SBT, false), ITEM(SRG, false), ITEM(TDB, false),
        ITEM(LMSG, true), ITEM(MRK, true),  ITEM(RGD, true),  ITEM(MAPL, true),
        ITEM(DSN, true),  ITEM(RTL, true),  ITEM(DCM, true),  ITEM(MMC, true),
        ITEM(CCM, true),
        Serializador{"LIQ", "0000", false,
                     [](qint32 &f, MensajeSrv &g, const QString &id, bool o) {
                         // The liquidation flag is fixed to true, so that a skipped block in the
                         // loops is due to the empty table and not to that flag.
                         return ZelOfic::AgregaLIQ(f, g, id, QStringLiteral("usuario1"), o, true);
                     }},
    };
    return s;
}

class Bloques : public OficTest
{
protected:
    // Googletest builds a new fixture for each test, so a test starts with an empty grid; loops
    // inside a test must clear it themselves.
    MensajeSrv grid;
};
ZEL_DB_TEST_SUITE(Bloques);

// An empty table: with the flag set nothing at all, with it clear the header row alone.
TEST_P(Bloques, EmptyTableSkippedOrHeaderAlone)
{
    for (const Serializador &s : serializadores()) {
        // Without this, the header that the previous serializer left at row 3 would break the
        // count of 0 rows below.
        grid.Limpia();
        // Starting away from 0 shows that the block is written at the caller's row: the skipped
        // call leaves 3, the next one writes row 3 and moves on to 4.
        qint32 fila = 3;
        EXPECT_FALSE(s.llama(fila, grid, D, true)) << s.tabla;
        EXPECT_EQ(fila, 3) << s.tabla;
        EXPECT_EQ(grid.Filas(), 0) << s.tabla;

        EXPECT_TRUE(s.llama(fila, grid, D, false)) << s.tabla;
        EXPECT_EQ(fila, 4) << s.tabla;
        EXPECT_EQ(grid.Columnas(3), 5) << s.tabla;
        EXPECT_EQ(grid.Celda(3, 2), QString::fromUtf8(s.tabla));
        EXPECT_EQ(grid.Celda(3, 3), QString::fromUtf8(s.item)) << s.tabla;
        EXPECT_EQ(grid.Celda(3, 4), u"usuario1");
    }
}

// Header cell 0 names the open declaration; with none open, the open-or-given blocks name the
// declaration they carry and the others stay empty.
TEST_P(Bloques, HeaderNamesTheOpenDeclaration)
{
    const QString otra = QStringLiteral("24001IC04000999@");
    for (const QString &abierta : {QString(), otra}) {
        Constantes::gIddtActual = abierta;
        for (const Serializador &s : serializadores()) {
            grid.Limpia();
            qint32 fila = 0;
            s.llama(fila, grid, D, false);
            // With none open, TRC expects D and APL an empty cell; with otra open, both expect
            // otra.
            const QString esperada = abierta.isEmpty() && s.abiertaODada ? D : abierta;
            EXPECT_EQ(grid.Celda(0, 0), esperada) << s.tabla << " open: " << abierta.size();
            EXPECT_EQ(grid.Celda(0, 1), ZelId);
        }
        // These two take neither row counter nor skip-empty flag, so they cannot be table entries.
        // DDT falls back to the given declaration, ART does not.
        for (const bool ddt : {true, false}) {
            grid.Limpia();
            ddt ? ZelOfic::AgregaDDT(grid, D, "usuario1")
                : ZelOfic::AgregaART(grid, D, "usuario1", "0001");
            EXPECT_EQ(grid.Celda(0, 0), abierta.isEmpty() && ddt ? D : abierta);
            EXPECT_EQ(grid.Celda(0, 3), ddt ? u"0000" : u"0001");
        }
    }
    // With no installation identifier the header carries the five blanks alone.
    m_installation.id.clear();
    grid.Limpia();
    qint32 fila = 0;
    ZelOfic::AgregaTRC(fila, grid, D, "usuario1", false);
    EXPECT_EQ(grid.Celda(0, 1), u"     ");
}

TEST_P(Bloques, EndRowIsOneControlCharacter)
{
    qint32 fila = 7;
    ZelOfic::AgregaFinBloque(grid, fila);
    EXPECT_EQ(fila, 8);
    EXPECT_EQ(grid.Columnas(7), 1);
    EXPECT_EQ(grid.Celda(7, 0), QString(QChar(8)));
}

// The settlement block under the skip-empty flag also needs the liquidation flag.
TEST_P(Bloques, SettlementGate)
{
    inserta("LIQ", {{"ILIQ", D}, {"MLIQ", dec("1234.56")}});
    struct
    {
        bool omite, liquidacion, escrito;
    } casos[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    for (const auto &c : casos) {
        grid.Limpia();
        qint32 fila = 0;
        EXPECT_EQ(ZelOfic::AgregaLIQ(fila, grid, D, "u", c.omite, c.liquidacion), c.escrito);
        // A written block takes the header row and the one LIQ row, 0 to 2; a skipped one leaves
        // the counter alone.
        EXPECT_EQ(fila, c.escrito ? 2 : 0);
        if (c.escrito) {
            EXPECT_EQ(grid.Celda(1, 21), u"1234.56");
        }
    }
}

TEST_P(Bloques, HeaderAndItemWithoutRecord)
{
    EXPECT_FALSE(ZelOfic::AgregaDDT(grid, D, "u"));
    EXPECT_FALSE(ZelOfic::AgregaART(grid, D, "u", "0001"));
    // Both calls return false yet write their header at row 0, so the second replaces the first
    // and one row remains.
    EXPECT_EQ(grid.Filas(), 1);
    EXPECT_EQ(grid.Celda(0, 2), u"ART");
}

// A destination document's item number travels with four digits.
TEST_P(Bloques, DestinationItemPadded)
{
    inserta("DCM", {{"IDDT", D}, {"NART", "12"}, {"CIDCM", "C1"}});
    qint32 fila = 0;
    ASSERT_TRUE(ZelOfic::AgregaDCM(fila, grid, D, "12", "u", true));
    // The header repeats the item as the caller gave it; only the data row below is padded.
    EXPECT_EQ(grid.Celda(0, 3), u"12");
    EXPECT_EQ(grid.Celda(1, 1), u"0012");
}

// The grid numbers rows with 16 bits: a block past row 32767 fails and writes nothing there.
TEST_P(Bloques, RowBeyondSixteenBitsOverflows)
{
    qint32 fila = 32768;
    try {
        ZelOfic::AgregaTRC(fila, grid, D, "u", false);
        FAIL() << "no overflow";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    // The failed block must not advance the caller's counter.
    EXPECT_EQ(fila, 32768);
}

// A value its wire kind cannot take stops the block with the conversion's error.
TEST_P(Bloques, UnconvertibleValueReachesTheCaller)
{
    // A2 does not convert, so the call throws, unlike a missing record, which returns false.
    inserta("DDT", {{"IDDT", D}, {"CDDTCRPZN2", "A2"}});
    EXPECT_THROW(ZelOfic::AgregaDDT(grid, D, "u"), ZelError);
}

} // namespace
