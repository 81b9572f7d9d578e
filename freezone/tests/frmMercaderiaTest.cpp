/*
 * Checks the goods query, a single window that serves two kinds: CON1 asks by deposit and CON2 by
 * position. The kind given on opening decides the title, the criterion field shown and the kind
 * sent in the request. The tests type the criteria, accept, and compare the list and messages with
 * the request that reached the simulator. Request counts and messages accumulate across windows,
 * so the tests take a count beforehand or clear the log where a comparison needs it.
 */
#include "ZonaFrancaFixture.h"

#include "Entrel.h"
#include "ModalWatch.h"
#include "TecleaCampo.h"
#include "ZonaFrancaVentanas.h"
#include "frmMercaderia.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

class MercaderiaTest : public ZonaFrancaTest
{
protected:
    // `tipo` goes straight to the menu procedure, so one helper opens both kinds. As the steps run
    // from the callback of the watch, they have finished and Escape has been sent by the time the
    // helper returns, and messages can be checked after it.
    void enVentana(const QString &tipo, const std::function<void(frmMercaderia &)> &pasos)
    {
        const ModalWatch watch([](QWidget *w) { return w->objectName() == u"frmMercaderia"; },
                               [&](QWidget *w) {
                                   pasos(*static_cast<frmMercaderia *>(w));
                                   QTest::keyClick(w, Qt::Key_Escape);
                               },
                               ModalWatch::Options{});
        ZonaFranca::MuestraMercaderia(tipo);
    }

    static void acepta(frmMercaderia &f) { pulsaAcceso(&f, Qt::Key_A); }

    // The count is a running total of the simulator, so a caller that wants to prove that nothing
    // was sent has to compare it with a reading taken before.
    int pedidos() { return m_sim.server().requestCount(QStringLiteral("sd_zonfra")); }
};
ZEL_DB_TEST_SUITE(MercaderiaTest);

// The two kinds show their own criterion and send their kind.
TEST_P(MercaderiaTest, EachKindShowsItsCriterion)
{
    enVentana(QStringLiteral("CON1"), [&](frmMercaderia &f) {
        EXPECT_EQ(f.windowTitle(), u"Mercadería por depósito / CUIT");
        EXPECT_TRUE(f.adECDep->isVisible());
        EXPECT_FALSE(f.adECpos->isVisible());
        EXPECT_EQ(f.LATipoConsdesc->text(), u"CON1");
        EXPECT_FALSE(f.adSFgeneral->isVisible());
    });
    enVentana(QStringLiteral("CON2"), [&](frmMercaderia &f) {
        EXPECT_EQ(f.windowTitle(), u"Mercadería por CUIT/Posición");
        EXPECT_FALSE(f.adECDep->isVisible());
        EXPECT_TRUE(f.adECpos->isVisible());
        EXPECT_EQ(f.LATipoConsdesc->text(), u"CON2");
    });
}

// A taxpayer with more goods than a reply holds: 299 listed and message 9131; the request asks
// 250 rows, with the position and without dates or deposit.
TEST_P(MercaderiaTest, ALongReplyListsItsRowsAndSaysThereAreMore)
{
    enVentana(QStringLiteral("CON2"), [&](frmMercaderia &f) {
        tecleaCampo(f.adECcuit, QStringLiteral("30712345094"));
        tecleaCampo(f.adECpos, QStringLiteral("8471.30.12.000B"));
        acepta(f);
        // The title has no "Error" suffix: 9131 informs about a list that is shown, unlike the
        // refusals, which leave the result hidden.
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral("Sistema Informático VELNA|") + mensaje(9131)});
        // The list is not cut at the 250 rows named in the request; a window that stopped at that
        // number would fail here.
        EXPECT_EQ(f.LVMerc->topLevelItemCount(), 299);
        EXPECT_TRUE(f.adSFgeneral->isVisible());
        EXPECT_FALSE(f.adSFcri->isEnabled());
        EXPECT_EQ(f.LVMerc->topLevelItem(0)->text(3), u"UN");
        // The whole row is compared, so the empty fields count too: the two dates and the deposit
        // keep their places even when unused, and the position stays in the fifth column. "NO" is
        // the answer without detail, the value that the check box turns into "SI".
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_zonfra")),
                  (Grid{{"", "", "30712345094", "", "8471.30.12.000B", "CON2", "001", "NO",
                         "30709998885", "250"}}));
    });
}

// The criteria checks: each refusal with its message and no request.
TEST_P(MercaderiaTest, CriteriaRefusedBeforeAnyRequest)
{
    const struct
    {
        // The valid CUIT of the table is 30701234568. With weights 5 4 3 2 7 6 5 4 3 2 its first
        // ten digits add up to 113, which leaves 3 when divided by 11, and 11 - 3 gives the check
        // digit 8. The refused case ends in 7 instead. Apart from the fault under test, the rows
        // use values that pass, so that no other check answers first.
        const char *tipo, *desde, *hasta, *cuit, *criterio;
        int mensaje; // ERR number, or -818 for the string-table text
        const char *caso;
    } casos[] = {
        {"CON1", "01/03/2026", "", "30701234568", "ZF01", 8001, "a from-date without a to-date"},
        {"CON1", "10/03/2026", "01/03/2026", "30701234568", "ZF01", 8001, "dates reversed"},
        {"CON1", "", "", "30701234567", "ZF01", -818, "a CUIT with a wrong check digit"},
        {"CON1", "", "", "30701234568", "0101", 220, "a deposit not of the declarant"},
        {"CON2", "", "", "30701234568", "8471.30.12.100H", 2041, "a wrong check letter"},
        {"CON2", "", "", "30701234568", "8471.30.12.100", 2041, "a position without its letter"},
    };
    for (const auto &c : casos) {
        m_dialogs->clear();
        // Read again for each case, because the total would include any request made by the cases
        // before it.
        const int antes = pedidos();
        enVentana(QLatin1String(c.tipo), [&](frmMercaderia &f) {
            tecleaCampo(f.adECDesde, QLatin1String(c.desde));
            tecleaCampo(f.adECHasta, QLatin1String(c.hasta));
            tecleaCampo(f.adECcuit, QLatin1String(c.cuit));
            // The kind decides which criterion field is visible, so the text of the table has to
            // go to that one.
            tecleaCampo(QLatin1String(c.tipo) == u"CON1" ? f.adECDep : f.adECpos,
                        QLatin1String(c.criterio));
            acepta(f);
            EXPECT_FALSE(f.adSFgeneral->isVisible()) << c.caso;
            EXPECT_TRUE(f.BConzfAceptar->isEnabled()) << c.caso;
        });
        // Read once the window has closed, which works because the log belongs to the fixture. The
        // first entry is the one compared, so a later message does not affect the case.
        const QStringList vistos = mensajes();
        ASSERT_FALSE(vistos.isEmpty()) << c.caso;
        // The negative number marks the text that does not come from the numbered messages.
        // `c.mensaje` is the number in the table, while `mensaje` is the fixture function that
        // turns a number into its text.
        const QString esperado =
            c.mensaje < 0 ? QStringLiteral("Número de C.U.I.T. inválido.") : mensaje(c.mensaje);
        // An entry has the form "title|text", so comparing the end checks the text and leaves the
        // title out.
        EXPECT_TRUE(vistos.first().endsWith(esperado))
            << c.caso << ": " << vistos.first().toStdString();
        EXPECT_EQ(pedidos(), antes) << c.caso;
    }
}

// The deposit of the declarant with the detailed answer: a goods row without a unit shows its
// quantity in parentheses; an empty reply says 2201 and the criteria stay.
TEST_P(MercaderiaTest, DetailedAnswerAndAnEmptyReply)
{
    enVentana(QStringLiteral("CON1"), [&](frmMercaderia &f) {
        tecleaCampo(f.adECcuit, QStringLiteral("30701234568"));
        tecleaCampo(f.adECDep, QStringLiteral("ZF02"));
        // The name of the deposit must already be there before the query is accepted, so it comes
        // from the field and not from the reply.
        EXPECT_EQ(f.LAdepodesc->text(), u"Zona Franca Ficticia Sur");
        f.OPdetalle->setFocus();
        QTest::keyClick(f.OPdetalle, Qt::Key_Space);
        acepta(f);
        // Guards the access to rows 0 and 1 below, since topLevelItem gives null beyond the last
        // row.
        ASSERT_EQ(f.LVMerc->topLevelItemCount(), 2);
        EXPECT_EQ(f.LVMerc->topLevelItem(0)->text(4), u"15");
        EXPECT_EQ(f.LVMerc->topLevelItem(0)->text(3), u"UN");
        EXPECT_EQ(f.LVMerc->topLevelItem(1)->text(3), QString());
        EXPECT_EQ(f.LVMerc->topLevelItem(1)->text(4), u"(12)");
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_zonfra"))[0].value(7), u"SI");

        pulsaAcceso(&f, Qt::Key_R);
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        EXPECT_TRUE(f.adECcuit->text().isEmpty());
        // The restart must also clear the check box: the two key presses below start from the
        // unchecked state and would otherwise leave it checked.
        EXPECT_FALSE(f.OPdetalle->isChecked());
        EXPECT_EQ(f.LVMerc->topLevelItemCount(), 0);
        tecleaCampo(f.adECcuit, QStringLiteral("30701234568"));
        tecleaCampo(f.adECDep, QStringLiteral("ZF02"));
        // The first Space checks the box and the second clears it again, so this query proves that
        // the box's final state counts, not the fact that it was touched. The same row that showed
        // "(12)" now shows "12".
        QTest::keyClick(f.OPdetalle, Qt::Key_Space);
        QTest::keyClick(f.OPdetalle, Qt::Key_Space);
        acepta(f);
        EXPECT_EQ(f.LVMerc->topLevelItem(1)->text(4), u"12") << "not detailed: as received";
    });
    // The log outlives the first window, and the comparison with 2201 below accepts exactly one
    // entry.
    m_dialogs->clear();
    enVentana(QStringLiteral("CON1"), [&](frmMercaderia &f) {
        tecleaCampo(f.adECDesde, QStringLiteral("01/01/2020"));
        tecleaCampo(f.adECHasta, QStringLiteral("31/12/2020"));
        tecleaCampo(f.adECcuit, QStringLiteral("30701234568"));
        tecleaCampo(f.adECDep, QStringLiteral("ZF01"));
        acepta(f);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                          mensaje(2201)});
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        EXPECT_TRUE(f.adSFcri->isEnabled());
        // The dates travel without their slashes, so 01/01/2020 is sent as 01012020. Comparing the
        // first two columns shows that the range did reach the central system and the empty reply
        // is not a refusal of the criteria.
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_zonfra"))[0].mid(0, 2),
                  (QStringList{"01012020", "31122020"}));
    });
}

} // namespace
