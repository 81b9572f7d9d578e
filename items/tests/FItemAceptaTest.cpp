// The item form's "Ac&eptar", "&Almacenar" and deletion driven with the keyboard against a
// velna-sim of the test's own: what reaches its store, what stays stored here and how the
// item is marked.
#include "BMainFields.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FItemAceptaFixture.h"
#include "MensajeSrv.h"
#include "OficStore.h"
#include "Recordset.h"
#include "Registry.h"
#include "UnPedidoLento.h"
#include "WhenModal.h"
#include "ZelOfic.h"
#include "frmPresup.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

class FItemAceptaTest : public FItemAceptaFixture
{
};
ZEL_DB_TEST_SUITE(FItemAceptaTest);

// A new item budgeted and accepted: stored, its budget written, sent, marked valid, closed.
// Opened again, changed and accepted, the central system holds the changed item.
TEST_P(FItemAceptaTest, AcceptStoresSendsAndMarksTheItemValid)
{
    if (IsSkipped())
        return;
    itemAceptado();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(estadoGuardado(), u"V/V");
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ?")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DVD WHERE IDVD = ?")), 1);
    const QStringList art = enviado().value(0);
    EXPECT_EQ(art.value(5), posicionConLetra()) << art.join(u'|').toStdString();
    EXPECT_TRUE(art.contains(QStringLiteral("1000.00"))) << art.join(u'|').toStdString();
    // The item message carries every table of the item, the budget's among them.
    const QStringList bloques = OficStore::of(m_sim->server()).bloques(Id);
    EXPECT_TRUE(bloques.contains(QStringLiteral("LQA/0001"))) << bloques.join(u' ').toStdString();

    // Opened in modify mode the item is valid and unchanged: the accept closes the form and
    // sends nothing.
    FItem &sinCambios = abre(1);
    EXPECT_TRUE(sinCambios.gNoUpdate) << mostrados();
    const int envios = m_sim->server().requestCount(QStringLiteral("so_art_c"));
    Constantes::gPacOri = QStringLiteral("S");
    pulsa(sinCambios, Qt::Key_E);
    EXPECT_EQ(FItem::Cargada(), nullptr);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), envios);
    EXPECT_EQ(Constantes::gPacOri, u"S");

    // Changed in modify mode, budgeted and accepted again: one row here, and the central
    // system keeps the new FOB.
    FItem &f = itemModificado();
    presupuesta(f);
    if (HasFatalFailure())
        return;
    pulsa(f, Qt::Key_E);
    EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
    EXPECT_EQ(estadoGuardado(), u"V/V");
    EXPECT_TRUE(enviado().value(0).contains(QStringLiteral("800.00")))
        << enviado().value(0).join(u'|').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?")), 1);
}

// The central system refuses the item: a new item is taken out again, a changed one stays
// stored as not validated while the form shows it valid; either way the form stays open with
// "Ac&eptar" enabled, and the next accept sends it.
TEST_P(FItemAceptaTest, RefusedSendKeepsTheFormOpen)
{
    if (IsSkipped())
        return;
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo == 0 ? "new item" : "changed item");
        FItem *form = nullptr;
        if (modo == 0) {
            form = &itemNuevo();
        } else {
            itemAceptado();
            if (HasFatalFailure())
                return;
            form = &itemModificado();
        }
        FItem &f = *form;
        presupuesta(f);
        if (HasFatalFailure())
            return;
        m_sim->server().injectFailure(QStringLiteral("so_art_c"), SimServer::Failure::Err,
                                      QStringLiteral("Posición rechazada"));
        m_dialogs->clear();

        pulsa(f, Qt::Key_E);

        ASSERT_EQ(FItem::Cargada(), &f);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_TRUE(f.BOk->isEnabled());
        ASSERT_FALSE(m_dialogs->messages().isEmpty());
        EXPECT_TRUE(m_dialogs->messages().last().title.endsWith(u"Mensaje 2100")) << mostrados();
        EXPECT_EQ(m_dialogs->messages().last().text, u"Posición rechazada") << mostrados();
        if (modo == 0) {
            EXPECT_EQ(estadoGuardado(), QString());
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ?")), 0);
            EXPECT_TRUE(enviado().isEmpty());
        } else {
            EXPECT_EQ(estadoGuardado(), u"X/X");
            EXPECT_EQ(f.LaCartetaDesc->text(), u"Válido");
            EXPECT_EQ(f.gAraCall->CArtStuDev, Constantes::gValido);
            EXPECT_FALSE(enviado().value(0).contains(QStringLiteral("800.00")));
        }

        m_sim->server().clearFailures();
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_TRUE(enviado().value(0).contains(modo == 0 ? QStringLiteral("1000.00")
                                                          : QStringLiteral("800.00")));
        m_form = nullptr;
        db().Execute(QStringLiteral("DELETE FROM ART"));
        OficStore::of(m_sim->server()).borraItem(Id, QStringLiteral("0001"));
    }
}

// "&Almacenar" keeps the typed item as not validated, without a budget, and sends nothing.
TEST_P(FItemAceptaTest, StoreKeepsTheItemWithoutSendingIt)
{
    if (IsSkipped())
        return;
    FItem &f = itemNuevo();
    pulsa(f, Qt::Key_A);
    EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    EXPECT_EQ(estadoGuardado(), u"X/X");
    EXPECT_EQ(Constantes::gPacOri, u"N");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ?")), 0);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_art_c")), 0);
    EXPECT_TRUE(m_dialogs->messages().isEmpty()) << mostrados();

    // Opened again it needs a budget before it can be accepted.
    FItem &g = abre(1);
    EXPECT_TRUE(modificado(g));
    EXPECT_FALSE(g.BOk->isEnabled());
}

// An item only stored was never sent: its deletion still goes to the central system, which
// has nothing to forget, and the item goes here.
TEST_P(FItemAceptaTest, AnItemNeverSentCanBeDeleted)
{
    if (IsSkipped())
        return;
    pulsa(itemNuevo(), Qt::Key_A);
    ASSERT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    FItem &f = abre(2);
    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);

    pulsa(f, Qt::Key_E);

    EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
    m_form = nullptr;
    EXPECT_EQ(estadoGuardado(), QString());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?")), 0);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_delart")), 1);
    EXPECT_EQ(m_dialogs->messages().size(), 1) << mostrados();
}

// Deleting an accepted item: refused here while a final product is referred to (6003, the
// central system not told), refused by the central system (2210), and done: velna-sim forgets
// the item, its rows go here, the form closes.
TEST_P(FItemAceptaTest, DeletionReachesTheCentralSystemAfterTheLocalCheck)
{
    if (IsSkipped())
        return;
    itemAceptado();
    if (HasFatalFailure())
        return;
    db().Execute(QStringLiteral("UPDATE ART SET CARTTYP = 'G' WHERE IDDT = ? AND NART = '0001'"),
                 {Id});
    nox(QStringLiteral("G"), {});
    // Item 2 names item 1 as its final product, as the item form writes it (the field's text).
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, NARTPRDFIN) "
                                "VALUES (?, '0002', '0002', 'N', '0001')"),
                 {Id});
    const struct
    {
        const char *caso;
        bool referido;
        bool centralRechaza;
        int mensaje;
    } cases[] = {
        {"final product referred to", true, false, 6003},
        {"central system refuses", false, true, 2210},
        {"deleted", false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        if (!c.referido)
            db().Execute(QStringLiteral("UPDATE ART SET NARTPRDFIN = NULL WHERE NART = '0002'"));
        if (c.centralRechaza)
            m_sim->server().injectFailure(QStringLiteral("so_delart"), SimServer::Failure::Err,
                                          QStringLiteral("Item con intervención"));
        else
            m_sim->server().clearFailures();
        FItem &f = abre(2);
        ASSERT_EQ(f.AcCarttyp->value().toText(), u"G") << mostrados();
        const int borrados = m_sim->server().requestCount(QStringLiteral("so_delart"));
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);

        pulsa(f, Qt::Key_E);

        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        ASSERT_FALSE(cajas.isEmpty());
        EXPECT_EQ(cajas.first().buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(cajas.first().defaultAnswer, Dialogs::Answer::No) << "Enter keeps the item";
        if (c.mensaje) {
            ASSERT_EQ(FItem::Cargada(), &f) << mostrados();
            EXPECT_TRUE(f.isEnabled());
            EXPECT_TRUE(cajas.last().text.contains(QString::number(c.mensaje)) ||
                        cajas.last().text.contains(QStringLiteral("Mensaje %1").arg(c.mensaje)))
                << mostrados();
            EXPECT_EQ(estadoGuardado(), u"V/V");
            EXPECT_EQ(enviado().size(), 1);
            EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_delart")),
                      borrados + (c.referido ? 0 : 1));
        } else {
            EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
            m_form = nullptr;
            EXPECT_EQ(estadoGuardado(), QString());
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ?")), 0);
            EXPECT_TRUE(enviado().isEmpty());
            EXPECT_EQ(Constantes::gPacOri, u"N");
            const SimServer::Grid pedido = m_sim->server().lastRequest(QStringLiteral("so_delart"));
            EXPECT_EQ(pedido.value(0).value(0), Id);
            EXPECT_EQ(pedido.value(0).value(2), u"0001");
            EXPECT_EQ(pedido.value(0).value(3), u"usuario1");
        }
    }
}

// The drawback rows a stored item keeps travel with it: velna-sim takes the item message with
// the line's two DBK rows and its TDB row.
TEST_P(FItemAceptaTest, DrawbackRowsTravelWithTheItem)
{
    if (IsSkipped())
        return;
    ptr("ETADBK", 1, "PEN", "Pendiente");
    ptr("TIPECA", 1, "P", "Pendiente");
    FItem &f = itemNuevo();
    QStringList linea(21);
    linea[0] = QStringLiteral("03001IC04000009B");
    linea[1] = QStringLiteral("0003");
    linea[2] = QStringLiteral("0001");
    linea[3] = QStringLiteral("8471.30.12.000B");
    linea[4] = QStringLiteral("2,500000");
    linea[10] = Constantes::gSi;
    linea[11] = QStringLiteral("03001IC04000009");
    linea[12] = QStringLiteral("630");
    linea[13] = QStringLiteral("12,50");
    linea[14] = QStringLiteral("632");
    linea[15] = QStringLiteral("5,00");
    auto *fila = new QTreeWidgetItem(f.lstCancel);
    for (int i = 0; i < linea.size(); ++i)
        fila->setText(i, linea.at(i));
    ASSERT_TRUE(f.GuardaItem()) << mostrados();

    QString errText;
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(Id, QStringLiteral("0001"), ZelOfic::OficItem,
                                             errText, false, true))
        << mostrados();
    OficStore &store = OficStore::of(m_sim->server());
    const QList<QStringList> dbk = store.filas(Id, QStringLiteral("DBK"), QStringLiteral("0001"));
    ASSERT_EQ(dbk.size(), 2);
    EXPECT_TRUE(dbk[0].contains(QStringLiteral("630")) && dbk[0].contains(QStringLiteral("12.50")))
        << dbk[0].join(u'|').toStdString();
    EXPECT_TRUE(dbk[1].contains(QStringLiteral("632")) && dbk[1].contains(QStringLiteral("5.00")))
        << dbk[1].join(u'|').toStdString();
    const QList<QStringList> tdb = store.filas(Id, QStringLiteral("TDB"), QStringLiteral("0001"));
    ASSERT_EQ(tdb.size(), 1);
    EXPECT_TRUE(tdb[0].contains(QStringLiteral("03001IC04000009B")))
        << tdb[0].join(u'|').toStdString();
    EXPECT_EQ(store.filas(Id, QStringLiteral("DCN"), QStringLiteral("0001")).size(), 1);
}

// The central system takes the item but its answer never comes in time, or the broker stops
// waiting: the form showed that it waited, the box says that the outcome is unknown and what
// to check (no "could not send"), the new item stays stored and marked to be sent, and the
// next accept sends it again over the same row.
TEST_P(FItemAceptaTest, ASendWithoutAnswerShowsTheWaitAndAnUnknownOutcome)
{
    if (IsSkipped())
        return;
    const QString servicio = QStringLiteral("so_art_c");
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "the wait cancelled" : "no answer in time");
        FItem &f = itemNuevo();
        presupuesta(f);
        if (HasFatalFailure())
            return;
        m_dialogs->clear();
        std::optional<UnPedidoLento> lento;
        if (cancela) {
            // An answer that does not come while the form waits; the broker stops waiting once
            // velna-sim has the item.
            SimServer &sim = m_sim->server();
            const int antes = sim.requestCount(servicio);
            sim.injectFailureOnce(servicio, SimServer::Failure::Slow, 10 * 60 * 1000);
            m_dialogs->cancelNextWait(
                [&sim, servicio, antes] { return sim.requestCount(servicio) > antes; });
        } else {
            lento.emplace(m_sim->server(), servicio);
        }
        const qsizetype esperas = m_dialogs->waits().size();

        pulsa(f, Qt::Key_E);

        ASSERT_GT(m_dialogs->waits().size(), esperas) << "no wait shown";
        EXPECT_TRUE(m_dialogs->waits().last().text.contains(QStringLiteral("so_art_c")));
        EXPECT_FALSE(m_dialogs->waiting());
        ASSERT_EQ(FItem::Cargada(), &f);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_TRUE(f.BOk->isEnabled());
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        ASSERT_EQ(cajas.size(), 1) << mostrados();
        EXPECT_TRUE(cajas[0].text.contains(QStringLiteral("No se sabe si el sistema central")))
            << mostrados();
        EXPECT_TRUE(cajas[0].text.contains(QStringLiteral("ítem 0001 de la declaración ") + Id))
            << mostrados();
        EXPECT_TRUE(cajas[0].text.contains(QStringLiteral("marcado para enviar"))) << mostrados();
        EXPECT_EQ(estadoGuardado(), u"X/X") << "kept here, to be sent";
        EXPECT_EQ(enviado().size(), 1) << "velna-sim took it";

        m_sim->server().clearFailures();
        m_dialogs->clear();
        pulsa(f, Qt::Key_E);
        EXPECT_EQ(FItem::Cargada(), nullptr) << mostrados();
        m_form = nullptr;
        EXPECT_EQ(estadoGuardado(), u"V/V");
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?")), 1);
        db().Execute(QStringLiteral("DELETE FROM ART"));
        OficStore::of(m_sim->server()).borraItem(Id, QStringLiteral("0001"));
    }
}

} // namespace
