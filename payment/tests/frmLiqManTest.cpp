/*
 * Drives the manual-settlement picker with simulated keys and clicks and checks what it leaves for
 * the main window: its result fields, the global declaration number, the rows in LIQ and LIT, the
 * message boxes and the requests sent to the simulated central system. A test hands its steps to
 * abre, which arms a modal callback, opens the form with InitForm and returns once the form has
 * closed. Steps inside the callback therefore see the open form, while checks after abre see its
 * final state. The form object outlives its closing, so its fields stay readable until Descarga
 * unloads it.
 */
#include "frmLiqMan.h"

#include "Entrel.h"
#include "FMain.h"
#include "PendientesFixture.h"
#include "Telecarga.h"
#include "TecleaCampo.h"
#include "WhenModal.h"
#include "frmDecOfic.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The picker as the main window opens it: InitForm, the broker types and chooses, the main
// window reads what it left.
class FrmLiqManTest : public PendientesFixture
{
protected:
    void SetUp() override
    {
        PendientesFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        FMain::Carga().show();
    }

    void TearDown() override
    {
        // The picker goes before the main window, and the fixture underneath them last, the
        // reverse of SetUp. googletest calls TearDown also after a skipped or failed SetUp.
        frmLiqMan::Descarga();
        delete FMain::instance();
        PendientesFixture::TearDown();
    }

    // Opens the picker and runs `act` on it; the picker is left with Cancelar when `act`
    // leaves it open.
    static frmLiqMan &abre(const std::function<void(frmLiqMan &)> &act)
    {
        frmLiqMan &p = frmLiqMan::Carga();
        // Armed before InitForm, which does not return while the form is open; a callback set up
        // afterwards would come too late.
        const WhenModal modal([&](QWidget *w) {
            EXPECT_EQ(w, &p);
            act(p);
            // Covers steps that leave the form open, and also a failed ASSERT inside them, which
            // returns only from the steps. Without this click InitForm would keep waiting. Such a
            // run ends as a cancelled one, with gCancel true.
            if (p.isVisible())
                p.cmdCancel->click();
        });
        p.InitForm();
        return p;
    }

    static QStringList lista(const frmLiqMan &p)
    {
        // Texts are kept in row order, so comparing with a list also checks the order of the
        // settlements.
        QStringList out;
        for (int i = 0; i < p.lstLiq->count(); ++i)
            out << p.lstLiq->item(i)->text();
        return out;
    }

    // Sorted, so that comparing does not depend on the order the database returns rows in. The LIT
    // query below has no order, and the tests look just at its size.
    QStringList liq() { return filas(QStringLiteral("SELECT ILIQ FROM LIQ ORDER BY ILIQ")); }
    QStringList lit() { return filas(QStringLiteral("SELECT ILIQ FROM LIT")); }
};
ZEL_DB_TEST_SUITE(FrmLiqManTest);

TEST_P(FrmLiqManTest, TheBrokerTypesTheDeclarationAndTakesItsFirstSettlement)
{
    // Emptied first, so that the number found at the end was put there by this run.
    Constantes::gIddtActual.clear();
    frmLiqMan &p = abre([this](frmLiqMan &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Liquidación Manual"));
        EXPECT_EQ(f.lblIDDT->text(), QStringLiteral("Identificación de la Declaración"));
        EXPECT_EQ(f.lblLiqAPag->text(), QStringLiteral("Liquidaciones a Pagar"));
        EXPECT_EQ(f.cmdOk->text(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("&Cancelar"));
        // Typed in lower case on purpose: the field has to show it in capitals.
        tecleaCampo(f.adcIddt, QStringLiteral("24001ic04000101s"));
        EXPECT_EQ(f.adcIddt->text(), QStringLiteral("24001IC04000101S"));
        EXPECT_EQ(lista(f), (QStringList{"24001LM01000007K", "24001LM01000008L"}))
            << "the settlement of office 033 is not listed";
        // The first line is already current when the list fills, which is why Return alone takes
        // 24001LM01000007K.
        EXPECT_EQ(f.lstLiq->currentRow(), 0);
        EXPECT_EQ(QApplication::focusWidget(), f.lstLiq) << "Tab goes on to the list";
        QTest::keyClick(f.lstLiq, Qt::Key_Return);
    });
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.gCancel);
    EXPECT_EQ(p.gCuitImpExp, u"30701234568");
    EXPECT_EQ(p.gIliq, u"24001LM01000007K");
    EXPECT_EQ(Constantes::gImpExp, u"I");
    EXPECT_EQ(Constantes::gIddtActual, u"24001IC04000101S");
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_liq")).value(0),
              (QStringList{"24001LM01000007K", "0"}));
    EXPECT_EQ(liq(), QStringList{"24001LM01000007K"});
    // One settlement in LIQ brings three rows into LIT.
    EXPECT_EQ(lit().size(), 3);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// A number that does not pass is refused with its message, before or after the central
// system is asked, and the list stays empty.
TEST_P(FrmLiqManTest, ANumberWithoutSettlementsHereIsRefused)
{
    // pedidos is the number of requests a case may cost: 0 when the number is refused before
    // asking, 1 when the answer itself is the reason. The first case differs from the valid
    // 24001IC04000101S in its last letter alone; the second carries 033 where the valid ones carry
    // 001.
    const struct
    {
        const char *why;
        const char *numero;
        int pedidos;
        QString caja;
    } casos[] = {
        {"a wrong check letter", "24001IC04000101A", 0,
         "402 - La letra de control no es correcta.|Sistema Informático VELNA - Error"},
        {"another office's declaration", "24033IC05000210C", 0,
         "9106 - La declaración pertenece a otra aduana.|Reimpresión de Declaraciones"},
        {"settlements of other offices only", "24001IC04000102T", 1,
         "7030 - La declaración no tiene liquidaciones pendientes en esta aduana."
         "|Liquidación Manual"},
    };
    for (const auto &c : casos) {
        m_dialogs->clear();
        // The counter runs on through the cases, so each one is measured by the difference.
        const int antes = pedidos();
        frmLiqMan &p = abre([&](frmLiqMan &f) {
            tecleaCampo(f.adcIddt, QString::fromLatin1(c.numero));
            EXPECT_EQ(QApplication::focusWidget(), f.adcIddt->lineEdit())
                << c.why << ": the focus stays in the field";
            EXPECT_EQ(f.lstLiq->count(), 0) << c.why;
        });
        EXPECT_EQ(pedidos() - antes, c.pedidos) << c.why;
        // Must stop here when no box came up, because first() on an empty list is undefined.
        ASSERT_FALSE(cajas().isEmpty()) << c.why;
        EXPECT_EQ(cajas().first(), c.caja) << c.why;
        // The refused form was still open, so this flag comes from the Cancelar click in abre.
        EXPECT_TRUE(p.gCancel);
        // Unloads the form so that the next case starts with a new one, not with the number typed
        // in this round.
        frmLiqMan::Descarga();
    }
    EXPECT_TRUE(liq().isEmpty());
}

TEST_P(FrmLiqManTest, AnotherBrokersSettlementIsDeletedAgainAndTheFormStaysOpen)
{
    Constantes::gIddtActual.clear();
    abre([this](frmLiqMan &f) {
        tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
        // The second line, 24001LM01000008L, is the one that belongs to another broker. The
        // refusal must leave neither table with a row, nor the globals with a value.
        f.lstLiq->setCurrentRow(1);
        QTest::keyClick(f.lstLiq, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(cajas(), QStringList{"7028 - La liquidación pertenece a otro despachante."
                                       "|Sistema Informático VELNA - Error"});
        EXPECT_TRUE(liq().isEmpty());
        EXPECT_TRUE(lit().isEmpty());
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty()) << "no declaration was opened";
        EXPECT_TRUE(f.gIliq.isEmpty());

        // The broker then takes the first one.
        f.lstLiq->setCurrentRow(0);
        f.cmdOk->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(liq(), QStringList{"24001LM01000007K"});
}

// A failure nobody foresaw, here while the reply is stored, is shown under the application's
// title and the form stays open.
TEST_P(FrmLiqManTest, AnUnexpectedFailureIsShownUnderTheApplicationTitle)
{
    abre([this](frmLiqMan &f) {
        tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
        // Dropped after the list has been filled, so the failure comes from taking the line and
        // not from listing.
        db().Execute(QStringLiteral("DROP TABLE LIT"));
        QTest::keyClick(f.lstLiq, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(cajas().size(), 1) << cajas().join(u'\n').toStdString();
        EXPECT_TRUE(cajas().first().startsWith(u"Error: ")) << cajas().first().toStdString();
        // Only the start and the title are compared; the text between them is left open.
        EXPECT_TRUE(cajas().first().endsWith(u"|ZUR - Error")) << cajas().first().toStdString();
    });
}

// OK and the double click do nothing without a chosen line.
TEST_P(FrmLiqManTest, WithoutAChosenLineNothingHappens)
{
    abre([this](frmLiqMan &f) {
        tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
        // Counted after typing, since filling the list costs a request of its own.
        const int antes = pedidos();
        // clearSelection leaves the current row where it was, so this passes only if the button
        // goes by the selection.
        f.lstLiq->clearSelection();
        f.cmdOk->click();
        QWidget *debajo = f.lstLiq->viewport();
        // Three pixels above the bottom edge of the viewport, meant to fall in the empty area
        // under the two lines.
        QTest::mouseDClick(debajo, Qt::LeftButton, {}, QPoint(5, debajo->height() - 3));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(pedidos(), antes);
        f.lstLiq->addItem(QStringLiteral("   "));
        f.lstLiq->setCurrentRow(f.lstLiq->count() - 1);
        f.cmdOk->click();
        EXPECT_EQ(pedidos(), antes) << "a blank line is no settlement";
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_TRUE(liq().isEmpty());
}

TEST_P(FrmLiqManTest, ADoubleClickTakesTheLine)
{
    frmLiqMan &p = abre([](frmLiqMan &f) {
        tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
        // visualItemRect gives viewport coordinates, so the mouse events are sent to the viewport
        // and not to the list.
        const QPoint punto = f.lstLiq->visualItemRect(f.lstLiq->item(0)).center();
        QTest::mouseClick(f.lstLiq->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(f.lstLiq->viewport(), Qt::LeftButton, {}, punto);
    });
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.gIliq, u"24001LM01000007K");
}

TEST_P(FrmLiqManTest, CancelLeavesTheNumberAndNothingStored)
{
    for (const bool escape : {false, true}) {
        frmLiqMan &p = abre([escape](frmLiqMan &f) {
            tecleaCampo(f.adcIddt, QStringLiteral("24001IC04000101S"));
            if (escape)
                QTest::keyClick(f.lstLiq, Qt::Key_Escape);
            else
                QTest::keyClick(f.cmdCancel, Qt::Key_Space);
            // Checked before abre could click Cancelar itself, which proves that the key closed
            // the form.
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_TRUE(p.gCancel) << escape;
        EXPECT_EQ(p.adcIddt->text(), u"24001IC04000101S") << escape;
        EXPECT_TRUE(p.gIliq.isEmpty());
        EXPECT_TRUE(liq().isEmpty());
    }
}

// Through the picker as the broker uses it: the end date stays at the operation date, the
// query lists the declarant's declarations of the office, Enter picks one and "&Salir" brings
// it into the field, where it is checked.
TEST_P(FrmLiqManTest, TheBrokerPicksTheDeclarationFromTheQuery)
{
    Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
    abre([this](frmLiqMan &f) {
        {
            // A second callback inside the first, for the query window that F4 opens on top of the
            // form. The braces end its life before the steps on the form go on.
            const WhenModal picker([&](QWidget *w) {
                auto *dec = qobject_cast<frmDecOfic *>(w);
                ASSERT_TRUE(dec);
                tecleaCampo(dec->adcDde, QStringLiteral("01/03/2024"));
                QTest::keyClick(dec, Qt::Key_C, Qt::AltModifier);
                // The access key holds the button down for a moment before the click lands; this
                // waits up to 200 times 5 ms, about a second.
                for (int i = 0; i < 200 && dec->cmdCons->isDown(); ++i)
                    QTest::qWait(5);
                // Only the start date was typed; the end date, the declarant and the office were
                // filled in by the form.
                EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consddt")),
                          (SimServer::Grid{{"01/03/2024", "30/12/3000", "", "20314567898", "001"}}));
                ASSERT_EQ(dec->lstDec->topLevelItemCount(), 2);
                dec->lstDec->setFocus();
                QTest::keyClick(dec->lstDec, Qt::Key_Return);
                EXPECT_EQ(cajas().size(), 1) << "the details of the row picked";
                // Drops the details box just checked, so that the later check for no boxes covers
                // only what follows.
                m_dialogs->clear();
                // Moves to the other row after Enter has picked the first. Leaving must still
                // bring back the picked one.
                dec->lstDec->setCurrentItem(dec->lstDec->topLevelItem(1));
                QTest::keyClick(dec, Qt::Key_S, Qt::AltModifier);
            });
            f.adcIddt->SetFocus();
            QTest::keyClick(f.adcIddt->lineEdit(), Qt::Key_F4);
        }
        EXPECT_EQ(frmDecOfic::instance(), nullptr) << "the picker is unloaded";
        EXPECT_EQ(f.adcIddt->text(), u"24001IC04000101S") << "the row picked, not the selected";
        f.cmdOk->click();
        EXPECT_EQ(lista(f), (QStringList{"24001LM01000007K", "24001LM01000008L"}));
        EXPECT_TRUE(cajas().isEmpty());
    });
    EXPECT_EQ(liq(), QStringList{"24001LM01000007K"});
}

// The search button opens the officialized-declarations picker with its end date fixed, and
// the number chosen there comes back into the field, to be checked on leaving it.
TEST_P(FrmLiqManTest, TheSearchButtonBringsTheNumberFromThePicker)
{
    abre([this](frmLiqMan &f) {
        {
            const WhenModal picker([&](QWidget *w) {
                auto *dec = qobject_cast<frmDecOfic *>(w);
                ASSERT_TRUE(dec);
                EXPECT_EQ(dec->adcHta->typeUse(), Entrel::UseShown);
                // Puts a row straight into the list without a query; its first column holds the
                // number. The list owns the item.
                auto *fila =
                    new QTreeWidgetItem(dec->lstDec, QStringList{"24001IC04000101S"});
                // No Enter here: being the current row is enough for the exit button to bring its
                // number back.
                dec->lstDec->setCurrentItem(fila);
                dec->cmdExit->click();
            });
            f.adcIddt->SetFocus();
            QTest::keyClick(f.adcIddt->lineEdit(), Qt::Key_F4);
        }
        EXPECT_EQ(frmDecOfic::instance(), nullptr) << "the picker is unloaded";
        EXPECT_EQ(f.adcIddt->text(), u"24001IC04000101S");
        // Aceptar checks the number, lists its settlements and takes the first.
        f.cmdOk->click();
        EXPECT_EQ(lista(f), (QStringList{"24001LM01000007K", "24001LM01000008L"}));
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(liq(), QStringList{"24001LM01000007K"});
}

} // namespace
