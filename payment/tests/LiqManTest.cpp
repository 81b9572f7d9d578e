/*
 * Checks how pending settlements are requested from the central system, stored in LIQ and LIT, and
 * deleted again. Replies come either from the simulator, through the sd_liq service, or from the
 * helpers here, which build one in memory so that a single cell can be varied. In both, row 0 is
 * the status, row 1 the settlement header and later rows its concept lines, except that a list
 * request returns one settlement per row. Results are judged by the stored rows, the boxes shown
 * and the global holding the open declaration.
 */
#include "LiqMan.h"

#include "MensajeSrv.h"
#include "PendientesFixture.h"
#include "Recordset.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

class LiqManTest : public PendientesFixture
{
protected:
    // A reply as the central system would send it, without asking it.
    static MensajeSrv respuesta(const QList<QStringList> &filas)
    {
        MensajeSrv msg;
        // Row 0 is taken by the status, so filas[0] lands in row 1 as the header and filas[1] in
        // row 2 as the first line.
        msg.PoneCelda(0, 0, QStringLiteral("OK"));
        for (int f = 0; f < filas.size(); ++f)
            for (int c = 0; c < filas[f].size(); ++c)
                msg.PoneCelda(f + 1, c, filas[f][c]);
        return msg;
    }

    // A header row: the given cells over a settlement of this broker.
    static QStringList cabecera(const QString &iliq, const QMap<int, QString> &cambios = {})
    {
        // The 23 cells, 0 to 22, stand in the order of the LIQ columns selected in the storing
        // test: cell 6 is ILIQ, 15 DLIQVTO, 20 DLIQFAL, 21 MLIQ and 22 MLIQGAR. Inserting a cell
        // would shift the indexes that the tests override.
        QStringList c{"24001IC04000101S", "24", "001", "LM01", "000009", "X", iliq,
                      "30701234568", "20314567898", "DDT", "24001IC04000101S", "", "I", "N",
                      "18/03/2024", "", "18/03/2024", "PEN", "18/03/2024", "PES", "",
                      "1234.50", ""};
        // Keys are cell indexes and must lie between 0 and 22, since operator[] does not extend
        // the list. For example, {15, "31/12/2024"} fills the due date that is empty by default.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            c[it.key()] = it.value();
        return c;
    }

    QStringList liq() { return filas(QStringLiteral("SELECT ILIQ FROM LIQ ORDER BY ILIQ")); }
    QStringList lit()
    {
        return filas(
            QStringLiteral("SELECT ILIQ, CLITTAX, CLITTYP FROM LIT ORDER BY ILIQ, CLITTAX, CLITTYP"));
    }
};
ZEL_DB_TEST_SUITE(LiqManTest);

TEST_P(LiqManTest, AsksForTheListAndForOneSettlement)
{
    auto msg = std::make_unique<MensajeSrv>();
    // Mode "1" takes a declaration and asks for its list of settlements; mode "0" takes a
    // settlement number and asks for that one in full.
    ASSERT_TRUE(LiqMan::SrvSdLiq(msg, QStringLiteral("24001IC04000101S"), QStringLiteral("1")));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_liq")).value(0),
              (QStringList{"24001IC04000101S", "1"}));
    // One status row plus the declaration's three settlements.
    ASSERT_EQ(msg->Filas(), 4);
    EXPECT_EQ(msg->Celda(1, 0), u"24001LM01000007K");

    msg = std::make_unique<MensajeSrv>();
    ASSERT_TRUE(LiqMan::SrvSdLiq(msg, QStringLiteral("24001LM01000007K"), QStringLiteral("0")));
    // The status row, the header and three concept lines make five.
    EXPECT_EQ(msg->Filas(), 5);
    EXPECT_EQ(LiqMan::IdentificadorLiq(*msg), u"24001LM01000007K");
    EXPECT_TRUE(cajas().isEmpty());
}

// Nothing to show, or a refusal: False, with the box of each case.
TEST_P(LiqManTest, ARequestWithoutDataSaysWhy)
{
    // Each caja is "text|title" as cajas() builds it. In the first two cases the text is a
    // numbered ERR message; in the third the central system's own wording is the text and message
    // 2100 becomes the title.
    const struct
    {
        const char *why;
        const char *clave;
        const char *modo;
        QString caja;
    } casos[] = {
        {"a declaration with nothing pending", "23073EC01000517H", "1",
         "7030 - La declaración no tiene liquidaciones pendientes en esta aduana."
         "|Liquidación Manual"},
        {"an unknown settlement", "24001LM01000099X", "0",
         "7027 - No se encontró la liquidación pendiente.|Liquidación Manual"},
        {"a declaration the central system does not know", "24001IC04000999X", "1",
         "La declaración 24001IC04000999X no está registrada|2100 - Consulta al sistema central"},
    };
    for (const auto &c : casos) {
        // Boxes accumulate in the shared dialogs, so without this the exact comparison below would
        // also see those of earlier cases.
        m_dialogs->clear();
        auto msg = std::make_unique<MensajeSrv>();
        EXPECT_FALSE(LiqMan::SrvSdLiq(msg, QString::fromLatin1(c.clave),
                                      QString::fromLatin1(c.modo)))
            << c.why;
        EXPECT_EQ(cajas(), QStringList{c.caja}) << c.why;
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical) << c.why;
    }

    // Stopping the simulator comes last because the cases above need its answers.
    m_sim.stop();
    m_dialogs->clear();
    auto msg = std::make_unique<MensajeSrv>();
    EXPECT_FALSE(LiqMan::SrvSdLiq(msg, QStringLiteral("24001IC04000101S"), QStringLiteral("1")))
        << "the central system does not answer";
    // This has to be fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(cajas().isEmpty());
    EXPECT_TRUE(cajas().last().endsWith(u"sd_liq|2100 - Consulta al sistema central"))
        << "the service client's own box";
}

TEST_P(LiqManTest, StoresTheHeaderAndItsLinesAndOpensTheDeclaration)
{
    auto msg = std::make_unique<MensajeSrv>();
    ASSERT_TRUE(LiqMan::SrvSdLiq(msg, QStringLiteral("24001LM01000007K"), QStringLiteral("0")));
    // Emptied first so that the value checked afterwards can only have come from the load.
    Constantes::gIddtActual.clear();
    EXPECT_TRUE(LiqMan::CargaLIT_LIQ(*msg));
    EXPECT_EQ(Constantes::gIddtActual, u"24001IC04000101S");

    // MLIQ is 1520,5, the sum of the two P lines (1400,5 + 120), while the G line of 300 appears
    // apart in MLIQGAR. The empty DLIQFAL cell is stored as null.
    EXPECT_EQ(filas(QStringLiteral(
                  "SELECT ILIQEXT, CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQ, "
                  "CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, CLIQAUT, "
                  "DLIQEMI, DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, DLIQFAL, MLIQ, MLIQGAR "
                  "FROM LIQ")),
              QStringList{"24001IC04000101S|24|001|LM01|000007|K|24001LM01000007K|30701234568|"
                          "20314567898|DDT|24001IC04000101S||I|N|18/03/2024|17/04/2024|"
                          "18/03/2024|PEN|18/03/2024|PES|NULL|1520,5|300"});
    // Concept 010 occurs once as P and once as G, so a line is told apart by concept and type
    // together. Descending type order lists the P lines before the G line.
    EXPECT_EQ(filas(QStringLiteral("SELECT ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, MLITSAL, "
                                   "CLITMOT, DLITVEN FROM LIT ORDER BY CLITTYP DESC, CLITTAX")),
              (QStringList{"24001LM01000007K|010|P|1400,5|0|1400,5||17/04/2024",
                           "24001LM01000007K|011|P|120|0|120||17/04/2024",
                           "24001LM01000007K|010|G|300|0|300|01|NULL"}));
}

// What each reply cell becomes in its column.
TEST_P(LiqManTest, ReplyCellsBecomeTextsDatesAndAmountsOrNull)
{
    // Amounts arrive with a decimal point and are read back with a comma: "1234.50" becomes
    // 1234,5, whereas an incoming "12,5" is not a number and ends as null. Unusable dates and
    // amounts do not reject the reply; only their own column is null.
    const struct
    {
        const char *why;
        int celda;
        const char *texto;
        const char *columna;
        const char *guardado;
    } casos[] = {
        {"an empty text cell is an empty text", 11, "", "CLIQNUMEXP", ""},
        {"a date", 15, "31/12/2024", "DLIQVTO", "31/12/2024"},
        {"an empty date is null", 15, "", "DLIQVTO", "NULL"},
        {"a date that is none is null", 15, "31/02/2024", "DLIQVTO", "NULL"},
        {"a text that is no date is null", 20, "mañana", "DLIQFAL", "NULL"},
        {"an amount with a point", 21, "1234.50", "MLIQ", "1234,5"},
        {"an empty amount is null", 22, "", "MLIQGAR", "NULL"},
        {"an amount that is no number is null", 22, "12,5", "MLIQGAR", "NULL"},
    };
    for (const auto &c : casos) {
        const QString iliq = QStringLiteral("24001LM01000009X");
        ASSERT_TRUE(LiqMan::CargaLIT_LIQ(
            respuesta({cabecera(iliq, {{c.celda, QString::fromUtf8(c.texto)}})})))
            << c.why;
        // The column name is placed into the SQL because a bound parameter can stand only for a
        // value. There is no WHERE clause, so the check relies on LIQ holding just this one row.
        EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM LIQ").arg(QString::fromLatin1(c.columna))),
                  QStringList{QString::fromUtf8(c.guardado)})
            << c.why;
        EXPECT_TRUE(lit().isEmpty()) << "a reply of two rows has no lines";
        // All cases reuse the same number, so the row has to go before the next one is stored and
        // queried.
        LiqMan::BorraLiquidacion(iliq);
    }
}

// A reply that cannot be stored whole stores nothing and leaves the open declaration.
TEST_P(LiqManTest, AReplyThatCannotBeStoredStoresNothing)
{
    const QString iliq = QStringLiteral("24001LM01000009X");
    const QStringList linea{iliq, "010", "P", "10.00", "0.00", "10.00", "", ""};
    // Differs from linea only in its settlement number, so the mismatch with the header is the
    // sole reason for the refusal.
    QStringList ajena = linea;
    ajena[0] = QStringLiteral("24001LM01000007K");
    const struct
    {
        const char *why;
        QList<QStringList> filas;
    } casos[] = {
        {"a header without its number", {cabecera(QString()), linea}},
        {"a line of another settlement", {cabecera(iliq), linea, ajena}},
        {"the same concept and type twice", {cabecera(iliq), linea, linea}},
    };
    for (const auto &c : casos) {
        // Set again for each case, as a marker that a failed load must leave untouched.
        Constantes::gIddtActual = QStringLiteral("ABIERTA");
        // A refusal is expected as a ZelError, not as a false return, and its source must end with
        // the name of the loading method.
        try {
            LiqMan::CargaLIT_LIQ(respuesta(c.filas));
            ADD_FAILURE() << c.why << ": stored";
        } catch (const ZelError &e) {
            EXPECT_TRUE(e.source().endsWith(u" - LiqMan.CargaLIT_LIQ")) << c.why;
        }
        // In the last two cases the header and the first line are valid by themselves, so empty
        // tables show that no part of a reply remains when a later line fails.
        EXPECT_TRUE(liq().isEmpty()) << c.why;
        EXPECT_TRUE(lit().isEmpty()) << c.why;
        EXPECT_EQ(Constantes::gIddtActual, u"ABIERTA") << c.why;
    }
}

TEST_P(LiqManTest, DeletesOneSettlementAndIsHarmlessTwice)
{
    const QString una = QStringLiteral("24001LM01000009X");
    const QString otra = QStringLiteral("24001LM01000010Y");
    // Both settlements get a header and a line with the same concept and type, so a deletion not
    // limited by ILIQ would show up in LIQ or LIT.
    for (const QString &iliq : {una, otra})
        ASSERT_TRUE(LiqMan::CargaLIT_LIQ(respuesta(
            {cabecera(iliq), {iliq, "010", "P", "10.00", "0.00", "10.00", "", ""}})));
    EXPECT_TRUE(LiqMan::BorraLiquidacion(una));
    // The second call finds no rows and still returns true: an absent settlement counts as
    // deleted.
    EXPECT_TRUE(LiqMan::BorraLiquidacion(una));
    EXPECT_EQ(liq(), QStringList{otra});
    EXPECT_EQ(lit(), QStringList{otra + QStringLiteral("|010|P")});
}

} // namespace
