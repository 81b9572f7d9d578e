/*
 * Tests the declarant's messages in two layers: CMsgs by itself, without database or server, and
 * then the download, reading and acknowledgement of messages, mostly through frmMsgs, against a
 * simulated central system. The fixture prepares the session globals, error texts, service routes
 * and scripted dialogs. Modal windows are driven by WhenModal callbacks, which must exist before
 * the call that opens the window. Results are read from three places: the widgets while the list
 * is open, the recorded message boxes, and the last request that the simulator received.
 */
#include "CMsgs.h"
#include "frmMsgs.h"

#include "DbTest.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TextoLegible.h"
#include "WhenModal.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// CR is what counts as a break: each CR becomes CR LF and each LF received is removed. In the
// first case the CR LF after "a" comes out unchanged, the lone LF vanishes so that "b" and "c"
// join, and the final CR gains its LF.
TEST(CMsgsText, LineBreaksBecomeCarriageReturnAndLineFeed)
{
    const struct
    {
        const char *caso;
        QString recibido;
        QString guardado;
    } casos[] = {
        {"CR LF and LF and a final CR", QStringLiteral("a\r\nb\nc\r"), QStringLiteral("a\r\nbc\r\n")},
        {"LF alone is dropped", QStringLiteral("x\ny\n"), QStringLiteral("xy")},
        {"CR alone", QStringLiteral("\r"), QStringLiteral("\r\n")},
        {"no break", QStringLiteral("texto"), QStringLiteral("texto")},
        {"empty", QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CMsgs::NormalizaTexto(c.recibido), c.guardado);
        // Add has to store the text already normalised, so each case is checked a second time
        // through a stored message. Item counts from 1.
        CMsgs mensajes;
        mensajes.Add(QStringLiteral("De"), QStringLiteral("Asunto"), c.recibido,
                     QStringLiteral("01/01/2024"), QStringLiteral("7"));
        EXPECT_EQ(mensajes.Item(1).MessageText, c.guardado);
    }
}

// Identifiers 5, 6 and 5 show that ReadMessages marks each message with the identifier, not just
// the first it meets: reading 5 marks items 1 and 3, and ReadCount goes from 0 to 2.
TEST(CMsgsText, ReadMarksByIdentifier)
{
    CMsgs mensajes;
    for (const char *id : {"5", "6", "5"})
        mensajes.Add(QStringLiteral("De"), QStringLiteral("A"), QStringLiteral("t"),
                     QStringLiteral("d"), QLatin1String(id));
    EXPECT_EQ(mensajes.ReadCount(), 0);
    // An identifier that matches nothing still returns true, so the result does not tell whether a
    // message was marked; ReadCount does.
    EXPECT_TRUE(mensajes.ReadMessages(QStringLiteral("9")));
    EXPECT_EQ(mensajes.ReadCount(), 0) << "no message has that identifier";
    EXPECT_TRUE(mensajes.ReadMessages(QStringLiteral("5")));
    EXPECT_EQ(mensajes.ReadCount(), 2) << "both messages of the identifier";
    EXPECT_TRUE(mensajes.Item(1).IsRead && !mensajes.Item(2).IsRead && mensajes.Item(3).IsRead);
    try {
        // 1.5 is a number but not a whole one. Add must raise error 13 and store nothing, which is
        // why the count below is still 3.
        mensajes.Add(QStringLiteral("De"), QStringLiteral("A"), QString(), QString(),
                     QStringLiteral("1.5"));
        ADD_FAILURE() << "an identifier that is no whole number";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(mensajes.Count(), 3);
    mensajes.Clear();
    EXPECT_EQ(mensajes.Count(), 0);
}

// The installation the receipts name.
class InstalacionMensajes : public ZelInfo::Control
{
public:
    // Comes back as the second cell of the header row in the receipts expected below.
    QString IdInstalacion() override { return QStringLiteral("ZEL-7"); }
    QString TipoUsuario() override { return QString(); }
};

// The messages against velna-sim (sim/data/mensajes_declarante.txt) and the list form.
class MensajesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp can skip or fail the test, but its return does not end this method, so
        // the remaining steps have to be left out here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed values, because they reach the checks: the user, the CUIT and the operation date
        // are cells of the receipt, and card type "T" makes an opened message count as read.
        db().setOperDate(QStringLiteral("20/03/2024"));
        Inicio::gCuit = QStringLiteral("20314567898");
        Inicio::gIdUsuario = QStringLiteral("RED0001");
        Inicio::gTipoTarjeta = QStringLiteral("T");
        Constantes::gMainHost = QStringLiteral("NODOT");
        const SimTable err = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
        // Copies only errors 15 and 16, with the texts of the simulator's own data. A number
        // without rows in that table would insert nothing.
        for (const char *n : {"15", "16"})
            for (const SimTable::Row &r : err.where(QStringLiteral("NUMERO"), QLatin1String(n)))
                db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                             {QString::fromLatin1(n).toInt(), r[QStringLiteral("MENSAJE")]});
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_dialogs = ScriptedDialogs::install();
        // Hands over the address of a fixture member, so TearDown has to withdraw it before the
        // fixture is destroyed.
        ZelInfo::setControl(&m_instalacion);
    }

    void TearDown() override
    {
        // GoogleTest also calls TearDown when SetUp returned early, so this line can run without a
        // control having been set.
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // Replaces the simulator's answer to one service with a fixed one, whatever the request
    // contains. The lambda keeps its own copy of the grid, so callers may pass a temporary.
    void responde(const QString &servicio, const Grid &respuesta)
    {
        m_sim.server().setHandler(servicio,
                                  [respuesta](const QString &, const Grid &) { return respuesta; });
    }

    // The list of messages: each opened with Enter and its reader closed with Enter, then the
    // list left with Escape.
    static void leeTodos(QWidget *w)
    {
        // ASSERT_TRUE returns from this function only, so a window of another type ends the
        // callback before its widgets are used. It also forces the void return type.
        auto *f = qobject_cast<frmMsgs *>(w);
        ASSERT_TRUE(f);
        for (int i = 0; i < f->lvwMsgs->topLevelItemCount(); ++i) {
            f->lvwMsgs->setCurrentItem(f->lvwMsgs->topLevelItem(i));
            // Made anew for each row and before the key press: Enter opens the reader as a modal
            // window, and the loop goes on once the callback has closed it.
            WhenModal enLector([](QWidget *r) { QTest::keyClick(r, Qt::Key_Return); });
            QTest::keyClick(f->lvwMsgs, Qt::Key_Return);
        }
        QTest::keyClick(f->lvwMsgs, Qt::Key_Escape);
    }

    // Texts of the recorded boxes, in order. They pile up until m_dialogs->clear(), so a test that
    // goes through several forms clears them in between.
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // Identifiers in stored order, so that one comparison covers number, content and order of the
    // messages.
    static QStringList ids(const CMsgs &m)
    {
        QStringList t;
        for (const auto &msg : m)
            t << QString::number(msg->MessageID);
        return t;
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
    InstalacionMensajes m_instalacion;
};
ZEL_DB_TEST_SUITE(MensajesTest);

// Runs good, failing and empty downloads on the same CMsgs, because the point is what each one
// leaves behind: a failure keeps the previous list, while a valid reply without messages empties
// it.
TEST_P(MensajesTest, DownloadReplacesTheMessagesOnlyWhenTheReplyIsReadWhole)
{
    CMsgs m;
    ASSERT_TRUE(m.GetMessages(Inicio::gCuit));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_gmsg")), (Grid{{"20314567898"}}));
    EXPECT_EQ(ids(m), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(m.Item(2).From, u"Aduana 001");
    EXPECT_EQ(m.Item(2).MessageText,
              u"Tiene 2 garantías que vencen este mes.\r\nRevise la consulta de garantías.");
    EXPECT_EQ(m.Item(2).MessageDate, u"11/03/2024");
    // Gives the list a read mark to lose; without it, the count of 0 after the next download would
    // prove nothing.
    m.ReadMessages(QStringLiteral("101"));
    ASSERT_TRUE(m.GetMessages(Inicio::gCuit));
    EXPECT_EQ(m.ReadCount(), 0) << "a new download starts unread";

    // The second reply has a good row, 9, ahead of the bad one. If rows went straight into the
    // list, 9 would appear in ids(m) or 101 to 103 would be gone. Both failures leave GetMessages
    // as error 16, with the service name before the text, although Add alone reports a bad
    // identifier as 13.
    const struct
    {
        const char *caso;
        Grid respuesta;
        QString descripcion;
    } fallas[] = {
        {"refused", {{"!OK"}}, "sd_gmsg: El servicio no devolvió datos."},
        {"an identifier that is no number",
         {{"OK"}, {"De", "A", "t", "d", "9"}, {"De", "B", "t", "d", "nueve"}},
         "sd_gmsg: No coinciden los tipos"},
    };
    for (const auto &f : fallas) {
        SCOPED_TRACE(f.caso);
        responde(QStringLiteral("sd_gmsg"), f.respuesta);
        try {
            m.GetMessages(Inicio::gCuit);
            ADD_FAILURE() << "the download failed";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), 16);
            EXPECT_EQ(e.description(), f.descripcion);
            EXPECT_TRUE(e.source().endsWith(u"CMsgs.GetMessages")) << e.source().toStdString();
        }
        EXPECT_EQ(ids(m), (QStringList{"101", "102", "103"})) << "nothing replaced";
    }
    // A bare OK is a valid answer with no messages: the result is false, not an error, and the old
    // list goes.
    responde(QStringLiteral("sd_gmsg"), {{"OK"}});
    EXPECT_FALSE(m.GetMessages(Inicio::gCuit));
    EXPECT_EQ(m.Count(), 0);
}

// Card type "T": a message opened with Enter turns read once its reader closes; closing the
// list warns of the unread ones and acknowledges the one read.
TEST_P(MensajesTest, OpenedMessagesAreAcknowledgedWhenTheListCloses)
{
    frmMsgs lista;
    QString cabecera;
    QString texto;
    bool leido = false;
    // InitForm returns only after the list has closed, so what happens inside is set up
    // beforehand. The callback copies the reader's contents into locals captured by reference,
    // which are checked afterwards.
    WhenModal enLista([&](QWidget *w) {
        auto *f = qobject_cast<frmMsgs *>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->lblCount->text(), u"Mensajes: 3");
        // Bold marks an unread row.
        EXPECT_EQ(f->lvwMsgs->topLevelItem(0)->font(0).bold(), true);
        f->lvwMsgs->setCurrentItem(f->lvwMsgs->topLevelItem(1));
        {
            WhenModal enLector([&](QWidget *r) {
                auto *lector = qobject_cast<frmReadMsg *>(r);
                ASSERT_TRUE(lector);
                cabecera = lector->lblHead->text();
                texto = lector->txtMessage->toPlainText();
                // Takes the bold state of the row while its reader is still open, so true means
                // not yet read, in spite of the variable's name.
                leido = f->lvwMsgs->topLevelItem(1)->font(0).bold();
                QTest::keyClick(lector, Qt::Key_Return);
            });
            QTest::keyClick(f->lvwMsgs, Qt::Key_Return);
        }
        EXPECT_FALSE(f->lvwMsgs->topLevelItem(1)->font(0).bold());
        EXPECT_TRUE(f->lvwMsgs->topLevelItem(0)->font(0).bold());
        EXPECT_EQ(f->lblCountRead->text(), u"1");
        QTest::keyClick(f->lvwMsgs, Qt::Key_Escape);
    });
    lista.InitForm(nullptr, false);
    EXPECT_EQ(cabecera, u"De: Aduana 001\r\nFecha: 11/03/2024");
    EXPECT_TRUE(texto.startsWith(u"Tiene 2 garantías"));
    EXPECT_TRUE(leido) << "unread while its reader is open";
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No ha leído todos sus mensajes.")});
    // A header row with user, installation, CUIT and date, then the messages read. Only 102 was
    // opened, so 101 and 103 cause the warning and stay out of the receipt.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_sdmsg")),
              (Grid{{"RED0001", "ZEL-7", "20314567898", "20/03/2024"}, {"102"}}));
}

// Two rows carrying one identifier: opening either turns both read and "Leídos:" counts both;
// the other message stays unread and the receipt names the identifier once per message.
TEST_P(MensajesTest, OneIdentifierOnTwoRowsIsReadOnBoth)
{
    // Set before InitForm, which does the download. The pattern 5, 6, 5 is that of
    // ReadMarksByIdentifier, followed here through the form as far as the receipt.
    responde(QStringLiteral("sd_gmsg"),
             {{"OK"},
              {"Aduana 001", "Primero", "uno", "01/03/2024", "5"},
              {"Aduana 001", "Otro", "dos", "02/03/2024", "6"},
              {"Aduana 001", "Repetido", "tres", "03/03/2024", "5"}});
    // velna-sim holds none of these messages; the receipt is looked at as sent.
    responde(QStringLiteral("sd_sdmsg"), {{"OK"}});
    frmMsgs lista;
    WhenModal enLista([&](QWidget *w) {
        auto *f = qobject_cast<frmMsgs *>(w);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->lvwMsgs->topLevelItemCount(), 3);
        f->lvwMsgs->setCurrentItem(f->lvwMsgs->topLevelItem(2));
        {
            WhenModal enLector([](QWidget *r) { QTest::keyClick(r, Qt::Key_Return); });
            QTest::keyClick(f->lvwMsgs, Qt::Key_Return);
        }
        // Counting rows from 0, only row 2 was opened. Row 0 loses its bold through the shared
        // identifier 5, and row 1, with identifier 6, keeps it.
        for (const auto &[fila, negrita] : {std::pair{0, false}, {1, true}, {2, false}})
            EXPECT_EQ(f->lvwMsgs->topLevelItem(fila)->font(0).bold(), negrita) << fila;
        EXPECT_EQ(f->lblCountRead->text(), u"2");
        QTest::keyClick(f->lvwMsgs, Qt::Key_Escape);
    });
    lista.InitForm(nullptr, false);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No ha leído todos sus mensajes.")});
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_sdmsg")),
              (Grid{{"RED0001", "ZEL-7", "20314567898", "20/03/2024"}, {"5"}, {"5"}}));
}

// Card type "E" reads without marks: no warning, no receipt.
TEST_P(MensajesTest, AnAuthorisedUserReadsWithoutReceipts)
{
    // Replaces the "T" of SetUp before the form is built. SetUp writes "T" again for the next
    // test, so the change does not carry over.
    Inicio::gTipoTarjeta = QStringLiteral("E");
    frmMsgs lista;
    WhenModal enLista([&](QWidget *w) {
        auto *f = qobject_cast<frmMsgs *>(w);
        ASSERT_TRUE(f);
        f->lvwMsgs->setCurrentItem(f->lvwMsgs->topLevelItem(0));
        {
            WhenModal enLector([](QWidget *r) { QTest::keyClick(r, Qt::Key_Return); });
            QTest::keyClick(f->lvwMsgs, Qt::Key_Return);
        }
        // The reader was opened and closed just as with card type "T", yet the row keeps its bold
        // and the counter stays at 0.
        EXPECT_TRUE(f->lvwMsgs->topLevelItem(0)->font(0).bold());
        EXPECT_EQ(f->lblCountRead->text(), u"0");
        QTest::keyClick(f->lvwMsgs, Qt::Key_Escape);
    });
    lista.InitForm(nullptr, false);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_sdmsg")), 0);
}

// The receipt taken by the central system, its answer lost or unreadable: the box says that
// its outcome is unknown and that the next reading acknowledges again, not that it was refused;
// the list closes all the same.
TEST_P(MensajesTest, AReceiptWhoseAnswerIsLostSaysTheOutcomeIsUnknown)
{
    // In all three failures the server has already done its work, but the client gets no usable
    // answer, so they must lead to the same message.
    for (const SimServer::Failure falla :
         {SimServer::Failure::DropAfterWork, SimServer::Failure::CutAfterWork,
          SimServer::Failure::BadGatewayAfterWork}) {
        SCOPED_TRACE(int(falla));
        m_sim.server().injectFailure(QStringLiteral("sd_sdmsg"), falla);
        // The comparison is relative because earlier rounds also count. One more request means a
        // single attempt, with no automatic resend.
        const int antes = m_sim.server().requestCount(QStringLiteral("sd_sdmsg"));
        m_dialogs->clear();
        frmMsgs lista;
        // Reading every message rules out the unread warning and leaves the receipt error as the
        // only box.
        WhenModal enLista(leeTodos);
        lista.InitForm(nullptr, false);
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_sdmsg")), antes + 1);
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral(
                      "Error: 16 (sd_sdmsg: no se sabe si el sistema central recibió el aviso de "
                      "lectura; la próxima vez que se lean los mensajes se avisa otra vez su "
                      "lectura.)")});
        EXPECT_FALSE(lista.isVisible());
    }
}

// No message, a refused download, a refused receipt.
TEST_P(MensajesTest, NoMessagesAndRefusals)
{
    // Kept because responde overwrites it, and the last part of the test needs the simulator's own
    // messages again.
    const SimServer::Handler descarga = m_sim.server().handler(QStringLiteral("sd_gmsg"));
    responde(QStringLiteral("sd_gmsg"), {{"OK"}});
    frmMsgs().InitForm(nullptr, false);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay mensajes para el declarante")});
    m_dialogs->clear();
    // The second argument silences the notice that there are no messages, but not errors: the
    // refused download below also passes true and still shows its box.
    frmMsgs().InitForm(nullptr, true);
    EXPECT_EQ(mensajes(), QStringList()) << "silent";

    responde(QStringLiteral("sd_gmsg"), {{"!OK"}});
    frmMsgs().InitForm(nullptr, true);
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("Error: [16] sd_gmsg: El servicio no devolvió datos.")});

    m_dialogs->clear();
    m_sim.server().setHandler(QStringLiteral("sd_gmsg"), descarga);
    responde(QStringLiteral("sd_sdmsg"), {{"!OK"}});
    frmMsgs lista;
    WhenModal enLista(leeTodos);
    lista.InitForm(nullptr, false);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Error: 16 (sd_sdmsg: El servicio no devolvió datos.)")})
        << "every message read: no warning, only the refusal";
    EXPECT_FALSE(lista.isVisible());
}

} // namespace
