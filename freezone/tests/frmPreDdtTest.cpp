/*
 * Checks the presentation window of a declaration: a number brings the data and documents from the
 * simulated central system, and presenting sends the documents back with the reference handed out
 * by the query. That reference lives in the global gRefDeclaracion, which links the two requests,
 * so a query has to come before a presentation. The simulator remembers what was presented, which
 * lets a later query and a second attempt be checked. The tests also cover refusals and replies
 * without data, where the state and the buttons must stay usable.
 */
#include "ZonaFrancaFixture.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "ModalWatch.h"
#include "Recorrido.h"
#include "TecleaCampo.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"
#include "frmPreDdt.h"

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

// Turns a list into one string per row with the cells joined by bars, so that a whole table is
// compared at once and a mismatch prints readable rows. An empty cell leaves two bars together, as
// in "0002|4501.10.00.000A|45011000||KG|2500.500". Rows nested under another one are not visited.
QStringList filas(const QTreeWidget *lista)
{
    QStringList t;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QStringList celdas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celdas << lista->topLevelItem(i)->text(c);
        t << celdas.join(u'|');
    }
    return t;
}

class PresentacionTest : public ZonaFrancaTest
{
protected:
    // Opens the window from its menu procedure and runs `pasos` on it, then leaves with Escape.
    void enVentana(const std::function<void(frmPreDdt &)> &pasos)
    {
        // Created before the window opens, since its callback is what runs the steps. A failed
        // ASSERT in `pasos` returns from the lambda and not from this function, so Escape still
        // closes the window.
        const ModalWatch watch([](QWidget *w) { return w->objectName() == u"frmPreDdt"; },
                               [&](QWidget *w) {
                                   pasos(*static_cast<frmPreDdt *>(w));
                                   QTest::keyClick(w, Qt::Key_Escape);
                               },
                               ModalWatch::Options{});
        ZonaFranca::MuestraPreDdt();
    }

    static void tecla(frmPreDdt &f, Qt::Key k) { pulsaAcceso(&f, k); }

    // Leaves the messages of the query in the log. A caller that then checks the messages of a
    // presentation has to clear them first, unless the query is known to give none.
    void pideDatos(frmPreDdt &f, const QString &numero)
    {
        tecleaCampo(f.adECdec, numero);
        tecla(f, Qt::Key_A);
    }
};
ZEL_DB_TEST_SUITE(PresentacionTest);

// Ctrl with Tab or the page keys turns the pages of the declaration shown back and forth.
TEST_P(PresentacionTest, ThePagesTurnFromTheKeyboard)
{
    enVentana([&](frmPreDdt &f) {
        pideDatos(f, QStringLiteral("26001ZFI1000001P"));
        QTabWidget *paginas = f.STpaginas;
        EXPECT_EQ(Recorrido::pasosDeSolapas(paginas, [paginas] { paginas->tabBar()->setFocus(); }),
                  QStringList());
    });
}

// Aceptar shows velna-sim's declaration; Presentar sends its documents and "FIN", and the
// central system holds it presented: asked again it says so, and a second presentation is
// refused with its text while the state shown stays.
TEST_P(PresentacionTest, PresentsADeclarationOnceAndTheSecondTimeIsRefused)
{
    enVentana([&](frmPreDdt &f) {
        EXPECT_EQ(f.windowTitle(), u"Zona Franca (Presentación)");
        EXPECT_FALSE(f.SFdespacho->isVisible());
        EXPECT_FALSE(f.BPrezfPresentar->isEnabled());
        // The focus may be reported by the field as a whole or by the line edit inside it, and
        // either one means that the user can start typing the number.
        EXPECT_TRUE(f.adECdec->hasFocus() || f.adECdec->lineEdit()->hasFocus());
        pideDatos(f, QStringLiteral("26001ZFI1000001P"));
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_TRUE(f.SFdespacho->isVisible());
        EXPECT_FALSE(f.SFgeneral->isEnabled());
        EXPECT_EQ(f.LAestadodesc->text(), u"DECLARADA");
        EXPECT_EQ(f.LAimpdesc->text(), u"30701234568");
        EXPECT_EQ(f.LAimpodesc->text(), u"Importadora Ficticia S.A.");
        EXPECT_EQ(f.LAdecdesc->text(), u"30709998885");
        EXPECT_EQ(f.LAdestdesc->text(), u"ZFI1");
        EXPECT_EQ(f.LAdestinaciondesc->text(), u"Ingreso a zona franca");
        EXPECT_EQ(filas(f.LVItem), (QStringList{"0001|8471.30.12.100G|84713012|L01|UN|120",
                                                "0002|4501.10.00.000A|45011000||KG|2500.500",
                                                "0003|8471.30.12.100G|84713012|L01|UN|40"}));
        EXPECT_EQ(
            filas(f.LVDoc),
            (QStringList{"0001|Factura comercial|FC-0001-00012345|S|UN|380|S|FC-0001-00012345",
                         "0001|Conocimiento de embarque|BL-MVD-7781|S|KG|705|S|BL-MVD-7781",
                         "0002|Certificado de origen|CO-2026-441|N||861|N|CO-2026-441"}))
            << "a unit code with no unit shows nothing";
        // A copy taken before presenting, so that the check of the request does not depend on what
        // the presentation does with the global.
        const QString referencia = ZonaFranca::gRefDeclaracion;
        EXPECT_FALSE(referencia.isEmpty());

        tecla(f, Qt::Key_P);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("ZUR|Declaración Presentada")});
        EXPECT_EQ(f.LAestadodesc->text(), u"Presentada") << "the presented state of the download";
        EXPECT_FALSE(f.BPrezfPresentar->isEnabled());
        const Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_actpre"));
        // Five rows: the header, one for each of the three documents listed above and the closing
        // "FIN". The ASSERT protects the fixed indexes that follow.
        ASSERT_EQ(pedido.size(), 5);
        EXPECT_EQ(pedido[0].mid(0, 3),
                  (QStringList{"26001ZFI1000001P", referencia, "30709998885"}));
        // The document row is rearranged from the list: "0001|Factura
        // comercial|FC-0001-00012345|S|UN|380|..." puts its code 380 first, followed by name,
        // number, mark and unit. The item number and the last two cells are not sent.
        EXPECT_EQ(pedido[1],
                  (QStringList{"380", "Factura comercial", "FC-0001-00012345", "S", "UN"}));
        // The document without a unit still sends five fields, the last one empty, so the columns
        // keep their meaning.
        EXPECT_EQ(pedido[3], (QStringList{"861", "Certificado de origen", "CO-2026-441", "N", ""}));
        EXPECT_EQ(pedido[4], QStringList{"FIN"});

        m_dialogs->clear();
        tecla(f, Qt::Key_R);
        EXPECT_FALSE(f.SFdespacho->isVisible());
        EXPECT_TRUE(f.adECdec->text().isEmpty());
        EXPECT_EQ(f.LVItem->topLevelItemCount(), 0);
        // The capitals tell the two sources apart: "Presentada" was written by the window after
        // its own request, and "PRESENTADA" comes with this new reply.
        pideDatos(f, QStringLiteral("26001ZFI1000001P"));
        EXPECT_EQ(f.LAestadodesc->text(), u"PRESENTADA") << "velna-sim holds it presented";
        tecla(f, Qt::Key_P);
        const QStringList vistos = mensajes();
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_TRUE(vistos[0].contains(u"no puede presentarse")) << vistos[0].toStdString();
        // The refusal must not be accompanied by the success text, which would tell the user that
        // the second presentation was accepted.
        EXPECT_FALSE(vistos[0].contains(u"Declaración Presentada"));
        EXPECT_EQ(f.LAestadodesc->text(), u"PRESENTADA") << "the state shown stays";
        EXPECT_TRUE(f.BPrezfPresentar->isEnabled());
    });
}

// A presentation whose reference is not the last one handed out is refused by the central
// system and the window says its text; an empty or "!OK" status is a refusal too.
TEST_P(PresentacionTest, RefusedPresentationsLeaveTheStateAsItWas)
{
    // An empty `texto` stands for a status that brings no text of its own. For that case the test
    // demands just one message and leaves its wording open.
    const struct
    {
        SimServer::Failure falla;
        const char *texto;
    } casos[] = {{SimServer::Failure::NotOk, "Presentación rechazada"},
                 {SimServer::Failure::EmptyStatus, ""},
                 {SimServer::Failure::Err, "La declaración está en revisión"}};
    for (const auto &c : casos) {
        m_dialogs->clear();
        enVentana([&](frmPreDdt &f) {
            // The same declaration serves all the cases, because a refused presentation leaves it
            // DECLARADA and it can be asked for again in the next window.
            pideDatos(f, QStringLiteral("26001ZFI1000004S"));
            m_sim.server().injectFailure(QStringLiteral("sd_actpre"), c.falla,
                                         QString::fromUtf8(c.texto));
            m_dialogs->clear();
            tecla(f, Qt::Key_P);
            // The failure is removed before the first ASSERT. A failing ASSERT would leave the
            // lambda at once, and the injected reply would then still be active in the following
            // cases.
            m_sim.server().clearFailures();
            const QStringList vistos = mensajes();
            ASSERT_EQ(vistos.size(), 1);
            if (*c.texto) {
                // The table holds narrow strings with accents, so they are read as UTF-8; as
                // Latin-1 the accented letters would not match.
                EXPECT_TRUE(vistos[0].endsWith(QString::fromUtf8(c.texto)))
                    << vistos[0].toStdString();
            }
            EXPECT_EQ(f.LAestadodesc->text(), u"DECLARADA");
            EXPECT_TRUE(f.BPrezfPresentar->isEnabled());
        });
    }
    enVentana([&](frmPreDdt &f) {
        pideDatos(f, QStringLiteral("26001ZFI1000004S"));
        // Written after the query, which puts its own reference in the global, and before the key
        // that presents, which sends it. In any other order the simulator would receive the good
        // reference and accept the declaration.
        ZonaFranca::gRefDeclaracion = QStringLiteral("R0004-999");
        m_dialogs->clear();
        tecla(f, Qt::Key_P);
        const QStringList vistos = mensajes();
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_TRUE(vistos[0].contains(u"referencia")) << vistos[0].toStdString();
        EXPECT_EQ(f.LAestadodesc->text(), u"DECLARADA");
    });
}

// The data reply: with the status row alone, or with no row at all, message 9134 and the entry
// state stays; a term run out warns with 9135 and the declaration can still be presented; a
// refused number never reaches the central system.
TEST_P(PresentacionTest, DataReplyEdgeCases)
{
    enVentana([&](frmPreDdt &f) {
        pideDatos(f, QStringLiteral("26001ZFI1000002Z"));
        // The title says "Advertencia" and not "Error": the expired term does not stop the query,
        // so the item is listed and the present button is enabled.
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral("Sistema Informático VELNA - Advertencia|") +
                              mensaje(9135)});
        EXPECT_TRUE(f.BPrezfPresentar->isEnabled());
        EXPECT_EQ(f.LVItem->topLevelItemCount(), 1);
    });
    // The steps do not clear the log, which still had the 9135 warning from the window above, so
    // the exact comparison needs sinDatos to start them with an empty one.
    sinDatos(QStringLiteral("sd_infpre"), [&] {
        enVentana([&](frmPreDdt &f) {
            pideDatos(f, QStringLiteral("26001ZFI1000001P"));
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Sistema Informático VELNA - Error|") +
                                              mensaje(9134)});
            EXPECT_TRUE(f.SFgeneral->isEnabled());
            EXPECT_TRUE(f.BPrezfAceptar->isEnabled());
            EXPECT_FALSE(f.BPrezfPresentar->isEnabled());
            EXPECT_FALSE(f.SFdespacho->isVisible());
        });
    });
    // Needed because the check below looks at the first entry of the log, which would otherwise be
    // an older message.
    m_dialogs->clear();
    // The earlier windows of this test have already asked for data, so the total is not zero and
    // has to be compared with this reading.
    const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_infpre"));
    enVentana([&](frmPreDdt &f) {
        pideDatos(f, QStringLiteral("26073ZFI1000001B"));
        EXPECT_FALSE(mensajes().isEmpty());
        EXPECT_TRUE(mensajes().first().endsWith(mensaje(610)));
        EXPECT_TRUE(f.SFgeneral->isEnabled());
    });
    // Checked after the window has closed, so a request sent at any moment between typing the
    // number and leaving would be counted.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_infpre")), pedidos);
}

} // namespace
