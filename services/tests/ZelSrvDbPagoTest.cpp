/*
 * Checks how a settlement in the local tables becomes one payment request, and how the reply is
 * turned into a result and a box. The fixture's helpers insert rows into LIQ, LIT, LCF, LGP and
 * LPP; EnviaPago reads them and sends sd_pago; the cases compare what the server received through
 * sent() and what the user saw through expectBox. Further cases call two of the request builders
 * directly and send malformed grids past EnviaPago, to check that the simulator is strict enough
 * to be a useful judge. Simulator and tables keep their state within a case, so the order of
 * payments matters.
 */
#include "ZelSrvDb.h"

#include "ServiceTest.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include "Globals.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "UnPedidoLento.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// A settlement in the local tables, paid through velna-sim (sim/data/liquidaciones.txt: the
// external number 24001IC04000101S is pending).
class PagoTest : public ServiceTest
{
protected:
    // The local identifier ends in "@" and the external one in "S". They are not interchangeable:
    // the header carries both, in cells 5 and 6, and the detail rows repeat the local one.
    static constexpr auto Iliq = u"24001IC04000101@";

    void SetUp() override
    {
        ServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (50, ?)"),
                     {QStringLiteral("Pago de liquidaciones")});
    }

    void liq(const QString &externo = QStringLiteral("24001IC04000101S"))
    {
        // The values are picked to show the conversions that header() expects: sequence '000007'
        // goes out as "7", 1234.5 as "1234.50", the date 2024-03-18 as "18032024", a null amount
        // as "0" and a null date or text as an empty cell.
        db().Execute(
            QStringLiteral(
                "INSERT INTO LIQ (ILIQ, CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, "
                "ILIQEXT, CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, "
                "CLIQAUT, DLIQEMI, DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, DLIQFAL, MLIQ, "
                "MLIQGAR, CLIQMOTLIQ, CLIQTRAPEN) VALUES (?, '2024', '001', 'IC04', '000007', 'S', ?, "
                "'I', '20314567898', 'DDT', '24001IC04000101S', '', '30701234568', NULL, ?, ?, "
                "NULL, 'PEN', ?, 'DOL', NULL, ?, NULL, 'M1', NULL)"),
            {iliq(), externo, QDate(2024, 3, 18), QDate(2024, 4, 2), QDate(2024, 3, 19),
             importe("1234.5")});
    }
    void lit(const char *tax, const char *amount, const Value &due = Value::null())
    {
        // The amount fills both MLIT and MLITSAL, so it appears twice in the request row, with the
        // stored zero of MLITBOC between them.
        db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, "
                                    "MLITSAL, CLITMOT, DLITVEN) VALUES (?, ?, 'PAG', ?, 0, ?, "
                                    "'', ?)"),
                     {iliq(), QString::fromUtf8(tax), importe(amount), importe(amount), due});
    }
    void lcf(const char *line, const char *amount)
    {
        db().Execute(QStringLiteral("INSERT INTO LCF (IDDT, ILCF, CLCFDGI, CLCFTAX, MLCFIMPPAG) "
                                    "VALUES (?, ?, 'DGI01', '010', ?)"),
                     {iliq(), QString::fromUtf8(line), importe(amount)});
    }
    void lgp(const char *guarantee, const Value &amount)
    {
        db().Execute(QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) "
                                    "VALUES (?, ?, 'GAR', ?)"),
                     {iliq(), QString::fromUtf8(guarantee), amount});
    }
    void lpp(const char *slip, const char *amount)
    {
        // CLPPEXE is the second column here but the last cell of the request row. The null
        // MLPPIMPCON goes out as "0".
        db().Execute(QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, "
                                    "CLPPBOL, MLPPIMPPAG, MLPPIMPCON) VALUES (?, '2024', 'CTA', "
                                    "'EF', ?, ?, NULL)"),
                     {iliq(), QString::fromUtf8(slip), importe(amount)});
    }

    static QString iliq() { return QString::fromUtf16(Iliq); }
    static Value importe(const char *text) { return *Decimal::parseDot(QString::fromUtf8(text)); }

    Grid sent() const
    {
        // Holds only the latest request, so it has to be read before the case pays again.
        return const_cast<SimFixture &>(m_sim).server().lastRequest(QStringLiteral("sd_pago"));
    }
    static QStringList header()
    {
        // The 25 cells that liq() must produce, in the order the service expects; cases also
        // change or read single cells by position.
        return {"2024",
                "001",
                "IC04",
                "7",
                "S",
                "24001IC04000101@",
                "24001IC04000101S",
                "I",
                "20314567898",
                "DDT",
                "24001IC04000101S",
                "",
                "30701234568",
                "",
                "18032024",
                "02042024",
                "",
                "PEN",
                "19032024",
                "DOL",
                "",
                "1234.50",
                "0",
                "M1",
                ""};
    }
    void expectBox(const QString &text, const QString &title)
    {
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].title, title);
        EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
        // Exactly one box is asked for above, so the list is emptied for the next payment of the
        // same case.
        m_dialogs->clear();
    }
};
ZEL_DB_TEST_SUITE(PagoTest);

TEST_P(PagoTest, RequestRowsFollowTheSettlementInOrder)
{
    liq();
    lit("010", "1000", QDate(2024, 4, 2));
    lit("020", "234.5");
    lgp("G-77", importe("500"));
    lpp("BOL001", "734.5");

    EXPECT_TRUE(ZelSrvDb::EnviaPago(iliq()));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    // The header goes first, without a label. After it come four blocks, each between two equal
    // labels, and an empty block keeps both, as LCF does here. The tax rows from LIT travel under
    // the label LIQ.
    EXPECT_EQ(sent(),
              (Grid{
                  header(),
                  {"LIQ"},
                  {"24001IC04000101@", "010", "PAG", "1000.00", "0.00", "1000.00", "", "02042024"},
                  {"24001IC04000101@", "020", "PAG", "234.50", "0.00", "234.50", "", ""},
                  {"LIQ"},
                  {"LCF"},
                  {"LCF"},
                  {"LGP"},
                  {"24001IC04000101@", "G-77", "GAR", "500.00"},
                  {"LGP"},
                  {"LPP"},
                  {"24001IC04000101@", "CTA", "EF", "BOL001", "734.50", "0", "2024"},
                  {"LPP"},
              }));
}

TEST_P(PagoTest, EachKindOfRowPresentOrMissing)
{
    // Which tables hold rows, and the request's labels and row sizes: 0 for a label row.
    const struct
    {
        const char *name;
        bool header, tax, credit, guarantee, payment;
        QList<int> rows;
    } cases[] = {
        {"nothing at all", false, false, false, false, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"header only", true, false, false, false, false, {25, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no header", false, true, true, true, true, {0, 8, 0, 0, 5, 0, 0, 4, 0, 0, 7, 0}},
        {"every kind", true, true, true, true, true, {25, 0, 8, 0, 0, 5, 0, 0, 4, 0, 0, 7, 0}},
        {"fiscal credits only", false, false, true, false, false, {0, 0, 0, 5, 5, 0, 0, 0, 0, 0}},
    };
    const QStringList labels = {"LIQ", "LCF", "LGP", "LPP"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the previous one have to go first.
        for (const char *table : {"LIQ", "LIT", "LCF", "LGP", "LPP"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        if (c.header)
            liq();
        if (c.tax)
            lit("010", "10");
        if (c.credit) {
            lcf("1", "1");
            // Only a case without taxes gets a second credit, which gives one block with two rows:
            // the 5, 5 in the last entry.
            if (!c.tax)
                lcf("2", "2");
        }
        if (c.guarantee)
            lgp("G1", importe("3"));
        if (c.payment)
            lpp("B1", "4");

        // The result is left unchecked because only the layout matters here: a request without a
        // header, for one, is refused. The boxes this brings are thrown away for the same reason.
        ZelSrvDb::EnviaPago(iliq());
        m_dialogs->clear();
        const Grid request = sent();
        ASSERT_EQ(request.size(), c.rows.size());
        int label = 0;
        bool open = false;
        for (int r = 0; r < request.size(); ++r) {
            // Labels come in pairs: the first opens a block, and the second closes it and moves on
            // to the next name. For "header only" the row of 25 cells is skipped, then eight
            // labels run LIQ, LIQ, LCF, LCF and so on.
            if (c.rows[r] == 0) {
                EXPECT_EQ(request[r], QStringList{labels[label]}) << "row " << r;
                if (open)
                    ++label;
                open = !open;
            } else {
                EXPECT_EQ(request[r].size(), c.rows[r]) << "row " << r;
            }
        }
        // Four blocks closed; a missing closing label would leave this at 3.
        EXPECT_EQ(label, 4);
    }
}

TEST_P(PagoTest, NullsGoOutAsZeroOrEmpty)
{
    liq();
    // Inserted by hand because lit() fills in the amounts, which have to be null here.
    db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP) VALUES (?, '010', 'X')"),
                 {iliq()});
    lgp("G1", Value::null());
    ZelSrvDb::EnviaPago(iliq());
    const Grid request = sent();
    ASSERT_GE(request.size(), 9);
    // A null amount goes out as "0", while a stored zero goes out with its decimals as "0.00", as
    // the first case shows. The null text and the null date become empty cells.
    EXPECT_EQ(request[2], (QStringList{"24001IC04000101@", "010", "X", "0", "0", "0", "", ""}));
    EXPECT_EQ(request[7], (QStringList{"24001IC04000101@", "G1", "GAR", "0"}));
    EXPECT_EQ(request[0][22], u"0"); // MLIQGAR
    EXPECT_EQ(request[0][16], u"");  // DLIQMIM
    EXPECT_EQ(request[0][13], u"");  // CLIQAUT
}

TEST_P(PagoTest, ARefusalShowsTheCentralSystemsText)
{
    liq();
    lpp("B1", "1234.5");
    // This payment has to succeed: it puts the simulator in the state that makes the next one a
    // repetition.
    ASSERT_TRUE(ZelSrvDb::EnviaPago(iliq()));
    // Paid once: the simulator refuses the second payment.
    EXPECT_FALSE(ZelSrvDb::EnviaPago(iliq()));
    expectBox(QStringLiteral("La liquidación 24001IC04000101S ya fue pagada"),
              QStringLiteral("50 - Pago de liquidaciones"));

    // The simulator finds the settlement by its external number, so this turns the same local row
    // into one that its data hold as annulled.
    db().Execute(QStringLiteral("UPDATE LIQ SET ILIQEXT = '24033IC05000210C'"));
    EXPECT_FALSE(ZelSrvDb::EnviaPago(iliq()));
    expectBox(QStringLiteral("La liquidación fue anulada"),
              QStringLiteral("50 - Pago de liquidaciones"));

    // Without a header the central system cannot tell what is paid.
    db().Execute(QStringLiteral("DELETE FROM LIQ"));
    EXPECT_FALSE(ZelSrvDb::EnviaPago(iliq()));
    expectBox(QStringLiteral("Falta la cabecera de la liquidación"),
              QStringLiteral("50 - Pago de liquidaciones"));
}

TEST_P(PagoTest, APaymentWithoutAnswerHasAnUnknownOutcome)
{
    liq();
    const UnPedidoLento lento(m_sim.server(), QStringLiteral("sd_pago"));
    // False does not mean unpaid here. The request may have been carried out with its answer lost,
    // so the box sends the user to look the settlement up before paying again.
    EXPECT_FALSE(ZelSrvDb::EnviaPago(iliq()));
    const auto shown = m_dialogs->messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("No se sabe si"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(
        QStringLiteral("Pagar/Garantizar una liquidación pendiente, si la liquidación %1 sigue "
                       "pendiente")
            .arg(iliq())))
        << shown[0].text.toStdString();
}

TEST_P(PagoTest, TheReplyStatusDecides)
{
    liq();
    const QString refusal = QStringLiteral("50 - Pago de liquidaciones");
    const QString client = ServiceTest::mensaje(2100);
    // What the box adds to what is missing: the payment may have gone through.
    const QString incierto =
        QStringLiteral(" No se sabe si el sistema central hizo lo pedido: consulte en "
                       "Recaudación, Pagar/Garantizar una liquidación pendiente, si la "
                       "liquidación %1 sigue pendiente antes de pagarla de nuevo; esta ventana "
                       "ya no la paga.")
            .arg(iliq());
    // QString::arg replaces the lowest marker left: this call fills %1 with the identifier and
    // leaves %2 for the status, which the cases add.
    const QString desconocido =
        QStringLiteral("El sistema central respondió al pago de la liquidación %1 con un estado "
                       "que este programa no conoce («%2»).")
            .arg(iliq());
    const QString sinMotivo =
        QStringLiteral("El sistema central rechazó el pedido sin decir el motivo.");
    const struct
    {
        const char *name;
        Grid reply;
        // True takes both the exact text "OK" and at least one more row, even an empty one. "OK"
        // alone is a refusal, whose second cell gives the reason if it is not blank.
        bool result;
        QString box;
        // Message 50 heads a refusal or an unknown status, message 2100 the replies "!OK" and
        // "ERR".
        QString title;
        bool unknown; // the window is told that the payment may have been made
    } cases[] = {
        {"OK with rows", {{"OK"}, {"a"}, {"b"}}, true, {}, {}, false},
        {"OK with one more row", {{"OK"}, {}}, true, {}, {}, false},
        // "OK" with the status row alone is the central system's refusal.
        {"OK alone", {{"OK", "Saldo insuficiente"}}, false, "Saldo insuficiente", refusal, false},
        {"OK alone without a reason", {{"OK", "  "}}, false, sinMotivo, refusal, false},
        {"OK alone, one cell", {{"OK"}}, false, sinMotivo, refusal, false},
        // A status the program does not know may hide a payment done: never a silent refusal.
        {"another status",
         {{"PEND"}, {"a"}},
         false,
         desconocido.arg(QStringLiteral("PEND")) + incierto,
         refusal,
         true},
        {"ok in lower case",
         {{"ok"}, {"a"}},
         false,
         desconocido.arg(QStringLiteral("ok")) + incierto,
         refusal,
         true},
        {"another status alone",
         {{"PEND", "x"}},
         false,
         desconocido.arg(QStringLiteral("PEND")) + incierto,
         refusal,
         true},
        {"!OK", {{"!OK", "x"}}, false, ServiceTest::mensaje(15), client, false},
        {"ERR", {{"ERR", "Servicio suspendido"}}, false, "Servicio suspendido", client, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps its own copy of the reply, so it does not depend on the loop variable.
        const Grid reply = c.reply;
        m_sim.server().setHandler(QStringLiteral("sd_pago"),
                                  [reply](const QString &, const Grid &) { return reply; });
        // Made anew for each case, before the call, so that an unknown outcome seen in one does
        // not count in the next.
        const MensajeSrv::UnknownOutcomeWatch watch;
        EXPECT_EQ(ZelSrvDb::EnviaPago(iliq()), c.result);
        EXPECT_EQ(watch.seen(), c.unknown);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
            m_dialogs->clear();
        } else {
            expectBox(c.box, c.title);
        }
    }
}

TEST_P(PagoTest, TheIdentifierIsABoundValue)
{
    // Spliced into the SQL, the quote would break the statement, and OR 1=1 is a condition that
    // holds for any row. Bound as a value, it is compared as plain text and matches nothing.
    const QString odd = QStringLiteral("24'001 OR 1=1 --");
    liq();
    ZelSrvDb::EnviaPago(odd);
    // The LIQ row inserted above does not appear: only the eight labels of the empty blocks go
    // out.
    EXPECT_EQ(sent(),
              (Grid{{"LIQ"}, {"LIQ"}, {"LCF"}, {"LCF"}, {"LGP"}, {"LGP"}, {"LPP"}, {"LPP"}}));
}

TEST_P(PagoTest, BuildersAdvanceTheRowFromWhereTheyStart)
{
    lit("010", "1");
    lit("020", "2");
    MensajeSrv msg;
    qint32 fila = 5;
    ZelSrvDb::AgregaLIT(msg, iliq(), fila);
    // From row 5: the opening label at 5, two taxes at 6 and 7, the closing label at 8, so the
    // next free row is 9.
    EXPECT_EQ(fila, 9);
    EXPECT_EQ(msg.Celda(5, 0), u"LIQ");
    EXPECT_EQ(msg.Celda(6, 1), u"010");
    EXPECT_EQ(msg.Celda(8, 0), u"LIQ");
    ZelSrvDb::AgregaLIQ(msg, iliq(), fila);
    // LIQ has no row for this identifier, so no header is written and the row does not advance.
    EXPECT_EQ(fila, 9);

    // The grid counts rows in 16 bits.
    fila = 32766;
    // The opening label fits at 32766 and the first tax at 32767, the largest signed 16-bit
    // number; the second tax would need 32768, so the builder throws instead of wrapping round.
    EXPECT_THROW(ZelSrvDb::AgregaLIT(msg, iliq(), fila), ZelError);
}

// velna-sim checks the layout of what it is asked to pay.
TEST_P(PagoTest, TheSimulatorRefusesAMalformedRequest)
{
    const QStringList lit = {"24001IC04000101@", "010", "PAG", "1.00", "0", "1.00", "", ""};
    // A well-formed request of ten rows, 0 to 9. The cases spoil it in one place each, and the row
    // numbers they expect in the reply count from here.
    const Grid good = {header(), {"LIQ"}, lit,     {"LIQ"}, {"LCF"},
                       {"LCF"},  {"LGP"}, {"LGP"}, {"LPP"}, {"LPP"}};
    auto with = [&](int row, const QStringList &cells) {
        Grid g = good;
        g[row] = cells;
        return g;
    };
    // Removing two rows from row 4 takes out the whole LCF block, and the LGP label moves up to
    // where LCF was expected.
    auto without = [&](int row, int count) {
        Grid g = good;
        g.remove(row, count);
        return g;
    };
    QStringList badAmount = lit;
    badAmount[3] = QStringLiteral("1,00");
    QStringList badDate = lit;
    // Eight digits, as a date should have, but February has no day 31: the simulator has to check
    // the calendar, not only the length.
    badDate[7] = QStringLiteral("31022024");
    QStringList shortRow = lit.mid(0, 7);
    QStringList otherSettlement = lit;
    otherSettlement[0] = QStringLiteral("24001IC04000999@");
    QStringList badSequence = header();
    badSequence[3] = QStringLiteral("7.0");

    const struct
    {
        const char *name;
        Grid request;
        const char *why;
    } cases[] = {
        {"amount with a comma", with(2, badAmount), "fila 2: celda 3"},
        {"date that does not exist", with(2, badDate), "fila 2: celda 7"},
        {"row a cell short", with(2, shortRow), "fila 2: 7 celdas"},
        {"rows of another settlement", with(2, otherSettlement), "fila 2: la liquidación"},
        {"sequence that is no whole number", with(0, badSequence), "fila 0: celda 3"},
        {"closing label missing", without(9, 1), "fila 9: falta la etiqueta que cierra LPP"},
        {"block missing", without(4, 2), "fila 4: se esperaba la etiqueta LCF"},
        {"label with a second cell", with(4, {"LCF", ""}), "fila 4: se esperaba la etiqueta LCF"},
        {"rows after the last block", good + Grid{{"X"}}, "fila 10: filas de más"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new message each time, since the reply takes the place of the request in it.
        auto msg = std::make_unique<MensajeSrv>();
        for (int r = 0; r < c.request.size(); ++r)
            for (int k = 0; k < c.request[r].size(); ++k)
                msg->PoneCelda(r, k, c.request[r][k]);
        QString err = QStringLiteral("0");
        // A refusal by the simulator is still an answer, so the call returns true and the reason
        // is read from the cells.
        ASSERT_TRUE(ZelSrv::LlamaServicio(QStringLiteral("sd_pago"), msg, err));
        EXPECT_EQ(msg->Celda(0, 0), u"ERR");
        EXPECT_TRUE(msg->Celda(0, 1).contains(QString::fromUtf8(c.why)))
            << msg->Celda(0, 1).toStdString();
    }
    // One request per case: the malformed grids did reach the server, and nothing on the client
    // stopped them earlier.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_pago")), int(std::size(cases)));
}

} // namespace
