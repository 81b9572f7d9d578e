// The item form reached as the broker reaches it, against velna-sim's shipped permit with
// sub-items and a certified cancellation line: Ctrl+P, the permit's number, Alt+I, the walk.
#include "FPostItem.h"

#include "CCtc.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostCar.h"
#include "FPostPac.h"
#include "Globals.h"
#include "IngresoPost.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "UtilFnc.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

#include <optional>

namespace {

// Drives the post-shipment forms with real key presses against a simulated central system and the
// test database. Each test starts with arranca, which builds the simulator, fills the tables and
// globals and logs in. Then a callback is registered for each modal form before the key that opens
// it, and the checks run inside those callbacks while the form is up. Boxes shown on the way
// collect in m_dialogs, which is cleared before a step whose own boxes matter. TearDown takes down
// the forms and globals that would otherwise outlive the test.
const QString PermisoSim = QStringLiteral("23001EC01000702R"); // sub-items; item 0002 certified
const QString DeclaranteSim = QStringLiteral("20314567898");

class InstalacionItems : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

class FPostItemSimTest : public DbTest
{
protected:
    // The simulator over a copy of its data; `sinCertificado` takes the permit's certificate
    // out of it, so that the central system refuses it.
    void arranca(bool sinCertificado)
    {
        // The certificate is cut from this copy before the simulator is built on it, so the data
        // shared with other tests keeps its line.
        const QString datos = SimFixture::copyData(tempPath(QStringLiteral("sim")));
        if (sinCertificado) {
            QFile f(datos + QStringLiteral("/certificados.txt"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QString texto = QString::fromUtf8(f.readAll());
            f.close();
            QStringList lineas = texto.split(u'\n');
            lineas.removeIf([](const QString &l) { return l.startsWith(QLatin1String("CTC00000000010")); });
            // The file is opened again emptied, because the text written back is shorter than the
            // one read and an old tail would otherwise remain.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lineas.join(u'\n').toUtf8());
        }
        m_sim.emplace(datos);
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {9035, "El cumplido del permiso tiene más de dos días."},
                 {9036, "La cantidad embarcada supera la tolerancia."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // The PORTOL value of 10 is the tolerance: against a declared 100 a shipped 110 passes and
        // 110,01 does not.
        for (const auto &[ctpt, aptr, nat] :
             {std::tuple{"TABON", 1, "S"}, {"TABON", 2, "N"}, {"STADDT", 1, "V"},
              {"STADDT", 2, "I"}, {"PORTOL", 1, "10"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(nat), QString::fromLatin1(nat)});
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gMainHost = QStringLiteral("NODOF");
        // The routes are made for gMainHost, so that global has to be set first.
        m_sim->routeServices(db(), Constantes::gMainHost);
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = DeclaranteSim;
        ZelInfo::setControl(&m_instalacion);

        // The login comes after the rows, globals, routes and control it may need, and its boxes
        // are dropped so that a test sees just those of its own steps.
        ASSERT_TRUE(ingresaPost(m_vorn, db(), tempPath(QStringLiteral("orlek.ini")), DeclaranteSim));
        m_dialogs->clear();
    }

    void TearDown() override
    {
        // The steps are static and ThePermitsPacRomLineIsSettled installs some, so they are
        // emptied here or the next test would start with them.
        for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                                 FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                                 FPostCar::Paso::Oficializar})
            FPostCar::setPaso(p, nullptr);
        FPostCar::Descarga();
        Reimpresion::setComponente(nullptr);
        // The forms and the session go before the simulator, and DbTest closes down last, so
        // nothing is destroyed after what it was opened on.
        delete FMain::instance();
        m_vorn.reset();
        m_sim.reset();
        // The control set in arranca is a member of this fixture, so the global must not keep
        // pointing at it once the test object is gone.
        ZelInfo::setControl(nullptr);
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    static void espera()
    {
        // Handling one event can post another, so a few rounds are run instead of one.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The access key pressed where the focus is, the animated press waited for.
    static void alt(QPushButton *boton, Qt::Key tecla)
    {
        // A disabled button ignores its access key, so this fails with the button's name instead
        // of leaving a later check to fail unexplained. The ASSERT returns from alt alone; the
        // calling test goes on.
        ASSERT_TRUE(boton->isEnabled()) << boton->objectName().toStdString();
        // With no widget in focus the key goes to the button's window, where the shortcut is still
        // found.
        QWidget *aqui = QApplication::focusWidget() ? QApplication::focusWidget() : boton->window();
        QTest::keySequence(aqui, QKeySequence(Qt::AltModifier | tecla));
        // The wait ends as soon as the button is up and gives up after 200 turns of 5 ms, about
        // one second.
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
        espera();
    }

    // Ctrl+P, the permit typed, Alt+I; `act` drives the item form, Escape leaves both forms.
    void items(const std::function<void(FPostItem &)> &act)
    {
        // Set from inside the item form's callback. If the form never opened, none of the checks
        // in `act` would run, and this flag is what makes the test fail.
        bool abierto = false;
        WhenModalOf<FPostCar> car([&](FPostCar &c) {
            c.AcIddtext->SetFocus();
            QLineEdit *edit = c.AcIddtext->lineEdit();
            QTest::keyClicks(edit, PermisoSim);
            QTest::keyClick(edit, Qt::Key_Return);
            espera();
            ASSERT_EQ(c.gIddt.size(), 16) << "the permit loads";
            WhenModalOf<FPostItem> item([&](FPostItem &f) {
                abierto = true;
                act(f);
                // A step in `act` may already have closed the form. If not, Space on BCancelar
                // closes it, and Escape below is for the declaration form.
                if (f.isVisible())
                    QTest::keyClick(f.BCancelar, Qt::Key_Space);
            });
            alt(c.BItem, Qt::Key_I);
            EXPECT_TRUE(item.fired()) << cajas().join(u'|').toStdString() << " tip: " << c.BItem->toolTip().toStdString();
            if (c.isVisible())
                QTest::keyClick(&c, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
        EXPECT_TRUE(abierto);
    }

    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // Optional, so that arranca can build it after the data files are edited and TearDown can end
    // it at a chosen point.
    std::optional<SimFixture> m_sim;
    InstalacionItems m_instalacion;
    std::optional<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(FPostItemSimTest);

// The permit's items walked with the keyboard: the first with its sub-items, the second with
// the certificate of its cancellation line, accepted by the central system.
TEST_P(FPostItemSimTest, WalksThePermitsItems)
{
    arranca(false);
    // A failed ASSERT inside arranca leaves just that function, so the test has to stop itself
    // before driving forms on a half-built setup.
    if (HasFatalFailure())
        return;
    items([&](FPostItem &f) {
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
        EXPECT_TRUE(f.StItem->isTabEnabled(1)) << "the item has sub-items";
        EXPECT_EQ(f.LVSItem->topLevelItemCount(), 2);
        EXPECT_TRUE(f.laIctc->text().isEmpty());
        EXPECT_FALSE(f.BItmAnt->isEnabled());
        alt(f.BItemSig, Qt::Key_S);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0002"));
        EXPECT_EQ(f.laIctc->text(), QStringLiteral("CTC00000000010"));
        // An ASSERT because the next line reads through CtcItem.
        ASSERT_TRUE(f.CtcItem);
        EXPECT_EQ(f.CtcItem->ICTC, QStringLiteral("CTC00000000010"));
        EXPECT_FALSE(f.StItem->isTabEnabled(1));
        // Item 0002 is the permit's last, so there is no next item to move to.
        EXPECT_FALSE(f.BItemSig->isEnabled());
        alt(f.BItmAnt, Qt::Key_A);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
    });
    EXPECT_TRUE(cajas().contains(QStringLiteral("Recuerde ajustar las cancelaciones en caso de corresponder")));
}

// A certificate the central system refuses keeps the first item shown under its own number:
// what is typed afterwards is stored under the first item, never under the second.
TEST_P(FPostItemSimTest, RefusedCertificateKeepsThePreviousItem)
{
    arranca(true);
    if (HasFatalFailure())
        return;
    QString iddt;
    items([&](FPostItem &f) {
        iddt = f.gIddt;
        ASSERT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
        m_dialogs->clear();
        alt(f.BItemSig, Qt::Key_S);
        EXPECT_TRUE(cajas().join(u'|').contains(QStringLiteral("CTC00000000010"))) << cajas().join(u'|').toStdString();
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
        // The label and the key are checked apart: a form showing 0001 while gNart had moved on to
        // 0002 would pass the label check alone.
        EXPECT_EQ(f.gNart, QStringLiteral("0001"));
        EXPECT_TRUE(f.laIctc->text().isEmpty());
        EXPECT_TRUE(!f.CtcItem || f.CtcItem->ICTC.isEmpty());
        // The net kilos typed now are the first item's, stored under it by the next move.
        Recordset antes;
        // Item 0002's kilos are read before anything is typed, so the later comparison is with
        // what the permit loaded and not with a fixed number.
        db().GetRs(QStringLiteral("SELECT QARTKGRNET FROM ART WHERE IDDT = ? AND NART = '0002'"), {iddt}, antes);
        const Decimal kilos2 = UtilFnc::LeeCampoDecimal(antes.value(0));
        tecleaCampo(f.AcQartkgrnet, QStringLiteral("7"));
        // The certificate is refused again, yet the move stores the item shown before it stops:
        // row 0001 must hold 7 while the label stays at 0001.
        alt(f.BItemSig, Qt::Key_S);
        EXPECT_EQ(f.LaNartextDesc->text(), QStringLiteral("0001"));
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT NART, QARTKGRNET, CARTETA FROM ART WHERE IDDT = ? ORDER BY NART"),
                   {iddt}, rs);
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)), Decimal(7));
        // Rows come ordered by NART, so this one is item 0002: its kilos must be unchanged and its
        // state still invalid.
        rs.moveNext();
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)), kilos2) << "nothing reaches item 0002";
        EXPECT_EQ(UtilFnc::LeeCampoTexto(rs.value(2)), QStringLiteral("I"));
    });
}

// The permit's PAC/ROM line as velna-sim ships it reaches the certification step: item 0002's
// 80 of Brazil's item, its mark active, taken out, checked with sd_pac and stored; 251 is more
// than the item certifies, and a reply whose status is a failure ("!OK", "ERR", none) says
// nothing of the line, which stays out.
TEST_P(FPostItemSimTest, ThePermitsPacRomLineIsSettled)
{
    arranca(false);
    if (HasFatalFailure())
        return;
    FPostCar::InstalaPasosPresupuesto();
    bool certificado = false;
    WhenModalOf<FPostCar> car([&](FPostCar &c) {
        c.AcIddtext->SetFocus();
        QTest::keyClicks(c.AcIddtext->lineEdit(), PermisoSim);
        QTest::keyClick(c.AcIddtext->lineEdit(), Qt::Key_Return);
        espera();
        ASSERT_EQ(c.gIddt.size(), 16) << cajas().join(u'|').toStdString();
        const QString iddt = c.gIddt;
        // Joins each stored row into one text, so the same comparison before and after the step
        // covers all six columns and the number of rows.
        const auto lineas = [&] {
            Recordset rs;
            db().GetRs(QStringLiteral("SELECT NART, CIDCM, CDCMNART, CDCMPAYPAC, CDCMUNTEST, "
                                      "QDCMUNTEST FROM DCM WHERE IDDT = ?"),
                       {iddt}, rs);
            QStringList out;
            for (; !rs.eof(); rs.moveNext())
                out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                                UtilFnc::LeeCampoTexto(rs.value(2)), UtilFnc::LeeCampoTexto(rs.value(3)),
                                UtilFnc::LeeCampoTexto(rs.value(4)),
                                UtilFnc::LeeCampoDecimal(rs.value(5)).toDotString());
            return out;
        };
        EXPECT_EQ(lineas(), QStringList{QStringLiteral("0002 22400000122 3 203 07 80")});
        // The step as the item budget leaves it.
        c.BPacRom->setEnabled(true);
        // Registered before the Space on BPacRom further down, since the form is up while that key
        // press is still being handled.
        WhenModalOf<FPostPac> pac([&](FPostPac &p) {
            certificado = true;
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 1);
            // Every column shows, the statistical quantity the broker changes among them, and
            // no text is cut.
            const QStringList cortados = TextosCortados::de(&p);
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
            EXPECT_FALSE(p.LstPAC->horizontalScrollBar()->isVisible());
            p.LstPAC->setFocus();
            p.LstPAC->setCurrentItem(p.LstPAC->topLevelItem(0));
            // Return takes the line out of the list and into the fields for editing, so the list
            // is left empty.
            QTest::keyClick(p.LstPAC, Qt::Key_Return);
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 0);
            // The simulator's own handler is kept so that attempts without a forced status can put
            // it back.
            const SimServer::Handler pac = m_sim->server().handler(QStringLiteral("sd_pac"));
            const struct
            {
                // A null `estado` means the simulator answers itself, and an empty `refusal` means
                // the line is accepted. The accepted attempt has to be last, because it puts the
                // line back in the list and ends the editing the others rely on.
                const char *cantidad, *estado, *refusal;
            } intentos[] = {
                {"80", "!OK", "Servicio no disponible"},
                {"80", "ERR", "Servicio no disponible"},
                {"80", "", "Servicio no disponible"},
                {"251", nullptr,
                 "Las cantidades estadisticas superan lo disponible(Item:3 "
                 "Destinacion:22400000122)"},
                {"80", nullptr, ""},
            };
            for (const auto &[cantidad, estado, refusal] : intentos) {
                m_sim->server().setHandler(
                    QStringLiteral("sd_pac"),
                    estado ? SimServer::Handler([estado](const QString &, const SimServer::Grid &) {
                        return SimServer::Grid{{QString::fromLatin1(estado),
                                                QStringLiteral("Servicio no disponible")}};
                    })
                           : pac);
                m_dialogs->clear();
                QLineEdit *edit = p.AcCEst->lineEdit();
                edit->setFocus();
                // The old quantity is selected and deleted first; otherwise the typed digits would
                // join it.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(cantidad));
                QTest::keySequence(edit, QKeySequence(Qt::AltModifier | Qt::Key_I));
                for (int n = 0; n < 200 && p.aceptarPAC->isDown(); ++n)
                    QTest::qWait(5);
                espera();
                // The whole joined text is compared, so an extra box fails too, and the accepted
                // 80 must show none.
                EXPECT_EQ(cajas().join(u'|'), QString::fromUtf8(refusal))
                    << cantidad << " " << (estado ? estado : "(velna-sim)");
                // A refused attempt leaves the list empty, with the line still being edited and
                // ready for the next attempt; acceptance brings it back as one row.
                EXPECT_EQ(p.LstPAC->topLevelItemCount(), *refusal ? 0 : 1) << cantidad;
            }
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 1);
            p.AceptarForm->setFocus();
            QTest::keyClick(p.AceptarForm, Qt::Key_Space);
            EXPECT_TRUE(p.gOkPostPac) << cajas().join(u'|').toStdString();
        });
        m_dialogs->clear();
        c.BPacRom->setFocus();
        QTest::keyClick(c.BPacRom, Qt::Key_Space);
        espera();
        EXPECT_TRUE(pac.fired()) << cajas().join(u'|').toStdString();
        // The line was taken out and put back with the same 80, so the table must again hold
        // exactly the one row it started with.
        EXPECT_EQ(lineas(), QStringList{QStringLiteral("0002 22400000122 3 203 07 80")});
        // Settling the PAC/ROM line is what opens the next step on the declaration form.
        EXPECT_TRUE(c.BPresGral->isEnabled());
        if (c.isVisible())
            QTest::keyClick(&c, Qt::Key_Escape);
    });
    pulsaPostEmbarque();
    EXPECT_TRUE(certificado);
}

} // namespace
