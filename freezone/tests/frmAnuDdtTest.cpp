/*
 * Drives the declaration annulment window by keyboard against a simulated central system and
 * checks its labels, buttons, messages and requests. The steps of a test go as a callback to
 * enVentana, which sets a watch on the window, opens it through its menu procedure and leaves it
 * with Escape. The simulator and the message log belong to the fixture and outlive a window, so an
 * annulment made in one step is seen by a later query. The log has to be cleared before a step
 * whose messages are compared alone.
 */
#include "ZonaFrancaFixture.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "ModalWatch.h"
#include "TecleaCampo.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"
#include "frmAnuDdt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

class AnulacionTest : public ZonaFrancaTest
{
protected:
    // The watch has to exist before MuestraAnuDdt runs, because the steps are executed from its
    // callback once the window is up. Matching on the object name is what justifies the
    // static_cast. An ASSERT that fails inside `pasos` returns from that lambda alone, so Escape
    // is still sent and the window does not stay open.
    void enVentana(const std::function<void(frmAnuDdt &)> &pasos)
    {
        const ModalWatch watch([](QWidget *w) { return w->objectName() == u"frmAnuDdt"; },
                               [&](QWidget *w) {
                                   pasos(*static_cast<frmAnuDdt *>(w));
                                   QTest::keyClick(w, Qt::Key_Escape);
                               },
                               ModalWatch::Options{});
        ZonaFranca::MuestraAnuDdt();
    }

    static void tecla(frmAnuDdt &f, Qt::Key k) { pulsaAcceso(&f, k); }

    // The reason typed into the field, which the annulment then validates.
    static void escribeMotivo(frmAnuDdt &f, const QString &motivo)
    {
        // Selecting everything and pressing Delete empties the field first, so a second call
        // replaces the earlier reason instead of adding to it. The text goes in key by key,
        // through the key handling of the widget, which setText would bypass.
        QLineEdit *edit = f.adECmotivo->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, motivo);
    }
};
ZEL_DB_TEST_SUITE(AnulacionTest);

// The data of the declaration fill the labels; the reason, typed in lower case, goes in capitals
// whole at 40 characters; the annulment shows 9138, locks the reason and shows the annulled
// state; asked again, velna-sim holds it annulled and refuses a second annulment with its text.
TEST_P(AnulacionTest, AnnulsADeclarationWithAReason)
{
    // One character over the 40 expected in the request: the final "i" is the one that must be
    // lost. The 40th character is the blank before it, so the expected value ends in a blank and a
    // trimmed reason of 39 characters would fail the comparison.
    const QString motivo = QStringLiteral("error en la mercaderia declarada por el i");
    ASSERT_EQ(motivo.size(), 41);
    enVentana([&](frmAnuDdt &f) {
        EXPECT_EQ(f.windowTitle(), u"Zona Franca (Anulación)");
        EXPECT_FALSE(f.BAnuZFAnular->isEnabled());
        tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000004S"));
        tecla(f, Qt::Key_A);
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_TRUE(f.SFdespacho->isVisible());
        EXPECT_EQ(f.LAestadodesc->text(), u"DECLARADA");
        EXPECT_EQ(f.LAitemdesc->text(), u"1");
        EXPECT_EQ(f.LAprocdesc->text(), u"1");
        EXPECT_EQ(f.LAdepdesc->text(), u"ZF01");
        EXPECT_EQ(f.LAdepddesc->text(), u"Zona Franca Ficticia Norte");
        EXPECT_EQ(f.LAautdesc->text(), u"120") << "the term without its blanks";
        EXPECT_EQ(f.LAciedesc->text(), u"01/12/2026");
        EXPECT_EQ(f.LAmonfobdesc->text(), u"4200.00");
        EXPECT_EQ(f.LAdevsegdesc->text(), u"DOL");
        EXPECT_EQ(f.LAvendesc->text(), u"EXW");
        EXPECT_EQ(f.LAvenddesc->text(), u"En fábrica");
        EXPECT_EQ(f.LApagdesc->text(), u"N");
        EXPECT_EQ(f.LAdestinaciondesc->text(), u"Ingreso a zona franca");
        EXPECT_TRUE(f.adECmotivo->lineEdit()->hasFocus());

        escribeMotivo(f, motivo);
        tecla(f, Qt::Key_N);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                          mensaje(9138)});
        // Read straight after the annulment, as a later request of the same name would take its
        // place. The ASSERT on the size protects the indexing of row 0, where column 1 carries the
        // reference and column 4 the reason.
        const Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_actanu"));
        ASSERT_EQ(pedido.size(), 1) << "one row, no closing row";
        EXPECT_EQ(pedido[0].value(4), motivo.left(40).toUpper());
        EXPECT_EQ(pedido[0].value(1), ZonaFranca::gRefDeclaracion);
        // The spelling tells where the state comes from: "Anulada" is set by the window after its
        // own annulment, while "ANULADA", further down, arrives with a new query.
        EXPECT_EQ(f.LAestadodesc->text(), u"Anulada") << "the annulled state of the download";
        EXPECT_FALSE(f.BAnuZFAnular->isEnabled());
        EXPECT_FALSE(f.SFdespacho->isEnabled());

        // Removes message 9138 from the log, so that the refusal of the second annulment is the
        // one entry counted below.
        m_dialogs->clear();
        tecla(f, Qt::Key_R);
        EXPECT_TRUE(f.adECdec->text().isEmpty());
        EXPECT_TRUE(f.adECmotivo->text().isEmpty());
        EXPECT_FALSE(f.BAnuzfRecomenzar->isEnabled());
        // The number is typed again because the restart emptied it. The query has to succeed on an
        // annulled declaration too, or there would be nothing on which to try the second
        // annulment.
        tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000004S"));
        tecla(f, Qt::Key_A);
        EXPECT_EQ(f.LAestadodesc->text(), u"ANULADA") << "velna-sim holds it annulled";
        escribeMotivo(f, QStringLiteral("otra vez"));
        tecla(f, Qt::Key_N);
        const QStringList vistos = mensajes();
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_TRUE(vistos[0].contains(u"ya está anulada")) << vistos[0].toStdString();
        EXPECT_EQ(f.LAestadodesc->text(), u"ANULADA") << "the state shown stays";
        // After a refusal the annul button stays enabled, unlike after the successful annulment
        // above, which disabled it.
        EXPECT_TRUE(f.BAnuZFAnular->isEnabled());
        EXPECT_TRUE(f.BAnuzfRecomenzar->isEnabled());
    });
}

// Without a reason nothing is sent; a data reply of the status row alone, or of no row at all,
// gives 9134 with the focus back in the number.
TEST_P(AnulacionTest, NoReasonNoRequestAndAnEmptyReply)
{
    enVentana([&](frmAnuDdt &f) {
        tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000001P"));
        tecla(f, Qt::Key_A);
        ASSERT_TRUE(f.BAnuZFAnular->isEnabled());
        m_dialogs->clear();
        tecla(f, Qt::Key_N);
        EXPECT_FALSE(mensajes().isEmpty());
        // The count is compared with zero, not with an earlier reading, so nothing before this
        // point may have asked for an annulment in the same simulator.
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_actanu")), 0);
        EXPECT_TRUE(f.BAnuZFAnular->isEnabled());
        EXPECT_EQ(f.LAestadodesc->text(), u"DECLARADA");
    });
    // The body clears no messages itself although the refusal above left at least one, so the
    // exact comparison with 9134 depends on sinDatos handing over an empty log. The window is
    // opened inside the body, which gives it a fresh entry state for the reply under test.
    sinDatos(QStringLiteral("sd_infanu"), [&] {
        enVentana([&](frmAnuDdt &f) {
            tecleaCampo(f.adECdec, QStringLiteral("26001ZFI1000001P"));
            tecla(f, Qt::Key_A);
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                              mensaje(9134)});
            EXPECT_TRUE(f.adECdec->lineEdit()->hasFocus());
            EXPECT_TRUE(f.fraSFgeneral->isEnabled());
            EXPECT_TRUE(f.BAnuzfAceptar->isEnabled());
            EXPECT_FALSE(f.SFdespacho->isVisible());
        });
    });
}

} // namespace
