/*
 * Checks the history query of a declaration item: the criteria go in by keyboard, a picker opens
 * when several items share the position, and the chosen item decides which history is requested
 * and listed. The main window is driven from the callback of one watch, and the picker, which
 * opens while those steps are still running, is answered by a second watch. That second watch has
 * to be alive before the query is accepted. The simulator counts requests and keeps injected
 * failures across queries, so the steps of a test depend on their order.
 */
#include "ZonaFrancaFixture.h"

#include "Entrel.h"
#include "ModalWatch.h"
#include "Recorrido.h"
#include "TecleaCampo.h"
#include "ZonaFrancaVentanas.h"
#include "frmHistorico.h"
#include "frmPosiCuit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

class HistoricoTest : public ZonaFrancaTest
{
protected:
    // The steps run inside the callback of this watch, so a picker opened by them is a dialog
    // nested in the first one and needs its own watch, created within `pasos`.
    void enVentana(const std::function<void(frmHistorico &)> &pasos)
    {
        const ModalWatch watch([](QWidget *w) { return w->objectName() == u"frmHistorico"; },
                               [&](QWidget *w) {
                                   pasos(*static_cast<frmHistorico *>(w));
                                   QTest::keyClick(w, Qt::Key_Escape);
                               },
                               ModalWatch::Options{});
        ZonaFranca::MuestraHistorico();
    }

    // The accept key is what can open the picker, so the caller must already hold a watch for it
    // when the position matches more than one item. The window stays open afterwards with its
    // result, ready for the checks or for another query.
    static void consulta(frmHistorico &f, const QString &declaracion, const QString &posicion)
    {
        tecleaCampo(f.adECdest, declaracion);
        tecleaCampo(f.adECpos, posicion);
        pulsaAcceso(&f, Qt::Key_A);
    }

    // The picker answered with keys: `abajo` rows down and Enter, or Escape when negative.
    ModalWatch picker(int abajo)
    {
        // The result must be kept in a named variable, since a discarded temporary would be
        // destroyed before the query opens the picker. `abajo` is captured by value because the
        // callback runs after this function has returned, when a reference to the parameter would
        // dangle.
        return ModalWatch([](QWidget *w) { return w->objectName() == u"frmPosiCuit"; },
                          [abajo](QWidget *w) {
                              auto *p = static_cast<frmPosiCuit *>(w);
                              if (abajo < 0) {
                                  QTest::keyClick(p, Qt::Key_Escape);
                                  return;
                              }
                              // The moves count from the row that is current when the picker
                              // opens: picker(0) presses Enter at once and takes the first item,
                              // picker(1) goes down once and takes the second.
                              for (int i = 0; i < abajo; ++i)
                                  QTest::keyClick(p->LVItem, Qt::Key_Down);
                              QTest::keyClick(p->LVItem, Qt::Key_Return);
                          },
                          ModalWatch::Options{});
    }
};
ZEL_DB_TEST_SUITE(HistoricoTest);

// Two items of the position: the picker offers both and the one chosen is the referenced item,
// whose history is asked with its number.
TEST_P(HistoricoTest, ThePickedItemAndItsHistory)
{
    enVentana([&](frmHistorico &f) {
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        const ModalWatch elige = picker(1);
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("8471.30.12.100G"));
        // Confirms that the picker really appeared; without this a window that took an item by
        // itself could pass unnoticed.
        EXPECT_TRUE(elige.fired());
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_TRUE(f.adSFgeneral->isVisible());
        EXPECT_FALSE(f.fraSFcri->isEnabled());
        // The second row of the picker is item 0003 and not 0002, because item 0002 of this
        // declaration has position 4501.10.00.000A. The label pads the number to four digits,
        // while the request below carries a plain "3".
        EXPECT_EQ(f.laitemdesc->text(), u"0003");
        EXPECT_EQ(f.LAcuitdesc->text(), u"30709998885");
        EXPECT_EQ(f.LAunidesc->text(), u"UN");
        EXPECT_EQ(f.LAcantdesc->text(), u"40");
        EXPECT_EQ(f.LAdepdesc->text(), u"ZF01");
        const Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_histo"));
        EXPECT_EQ(pedido, (Grid{{"26001ZFI1000001P", "3", "3", "30709998885"}}));
        EXPECT_EQ(f.LVPre->topLevelItemCount(), 1);
        EXPECT_EQ(f.LVDev->topLevelItemCount(), 0);
        EXPECT_EQ(f.STdest->currentIndex(), 0);

        // The restart must empty the lists as well as hide the result, otherwise the rows of the
        // next history would be added to the old ones.
        pulsaAcceso(&f, Qt::Key_R);
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        EXPECT_TRUE(f.adECdest->text().isEmpty());
        EXPECT_EQ(f.LVPre->topLevelItemCount(), 0);
        // The earlier watch `elige` is still in scope and matches the same object name; item 0001
        // in the label shows that the new watch is the one that answered.
        const ModalWatch primero = picker(0);
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("8471.30.12.100G"));
        EXPECT_EQ(f.laitemdesc->text(), u"0001");
        EXPECT_EQ(f.LVPre->topLevelItemCount(), 1);
        // An ASSERT, because topLevelItem returns null for a row that does not exist and the lines
        // below dereference it.
        ASSERT_EQ(f.LVDev->topLevelItemCount(), 2);
        EXPECT_EQ(f.LVDev->topLevelItem(0)->text(0), u"26001EC03000001Y");
        EXPECT_EQ(f.LVDev->topLevelItem(0)->text(5), u"UN");
    });
}

// Ctrl with Tab or the page keys turns the pages of the history back and forth.
TEST_P(HistoricoTest, ThePagesTurnFromTheKeyboard)
{
    enVentana([&](frmHistorico &f) {
        // This position matches two items, so without a watch the picker would wait for an answer
        // and the pages would never be reached.
        const ModalWatch elige = picker(1);
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("8471.30.12.100G"));
        // The helper gets a way to put the focus on the tab bar, and an empty list is the result
        // that passes.
        EXPECT_EQ(Recorrido::pasosDeSolapas(f.STdest, [&f] { f.STdest->tabBar()->setFocus(); }),
                  QStringList());
    });
}

// One item: no picker. The quantity shows with thousands.
TEST_P(HistoricoTest, OneItemIsTakenWithoutAsking)
{
    enVentana([&](frmHistorico &f) {
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("4501.10.00.000A"));
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(f.laitemdesc->text(), u"0002");
        // The dot separates thousands here, it is not a decimal point. The presentation window
        // lists this same item with 2500.500, which rounded to whole units is 2501 and shows as
        // "2.501".
        EXPECT_EQ(f.LAcantdesc->text(), u"2.501");
        EXPECT_EQ(f.LVPre->topLevelItemCount(), 1);
    });
}

// Leaving the picker asks no history; an "ERR" history reply shows the central system's text
// and lists nothing; no goods rows give 2201.
TEST_P(HistoricoTest, QueriesThatStop)
{
    enVentana([&](frmHistorico &f) {
        const ModalWatch sale = picker(-1);
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("8471.30.12.100G"));
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_histo")), 0);
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        EXPECT_TRUE(f.BConzfAceptar->isEnabled());

        // This position has a single item, so no picker stands between the query and the history
        // request that must fail. The failure stays in place until clearFailures.
        m_sim.server().injectFailure(QStringLiteral("sd_histo"), SimServer::Failure::Err,
                                     QStringLiteral("Historia no disponible"));
        consulta(f, QStringLiteral("26001ZFI1000001P"), QStringLiteral("4501.10.00.000A"));
        // Nothing cleared the log since the window opened, so the exact one-entry list also proves
        // that leaving the picker gave no message.
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|"
                                                         "Historia no disponible")});
        EXPECT_EQ(f.LVPre->topLevelItemCount(), 0);
        EXPECT_FALSE(f.adSFgeneral->isVisible());
        // The criteria must be enabled again after the failure, since the next query is typed in
        // the same window without a restart.
        EXPECT_TRUE(f.fraSFcri->isEnabled());
        m_sim.server().clearFailures();

        m_dialogs->clear();
        consulta(f, QStringLiteral("26001ZFE1000001L"), QStringLiteral("8471.30.12.100G"));
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                          mensaje(2201)});
    });
}

} // namespace
