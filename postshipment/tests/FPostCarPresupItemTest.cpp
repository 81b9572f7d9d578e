// "&Presup.Items" and "Certificacion PAC/ROM" as the broker reaches them, against velna-sim's
// three-item permit: every item validated and calculated, the manual liquidation the third
// item asks for confirmed, the results stored, and the step that follows.
#include "FPostCar.h"

#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FPostPac.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "IngresoPost.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "UtilFnc.h"
#include "ValidaPost.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <optional>

namespace presupitem {

// The number typed and the key stored are different strings: conPermiso types Tres into the form
// and then requires gIddt to equal Iddt. Queries against the local tables must therefore use Iddt;
// with Tres they would find no rows and the counts would be zero.
const QString Tres = QStringLiteral("23001EC01000716W");
const QString Iddt = QStringLiteral("23001EC01900716@");
const QString Declarante = QStringLiteral("20314567898");

// Answers with a fixed installation and an empty user type, so the outcome does not depend on the
// machine the tests run on. ZelInfo is given a pointer to it, not a copy.
class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

class FPostCarPresupItemTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_instalacion);
        // These texts reach the message boxes the tests read: 58 is the one looked for after a
        // refused liquidation, and 2002 the one expected when a certification quantity is left
        // empty.
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {58, "No se confirmó la liquidación manual."},
                 {2002, "Debe ingresar un valor."},
                 {1001, "Hay una declaración abierta."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        for (const auto &[ctpt, aptr, nat] :
             std::initializer_list<std::tuple<const char *, int, const char *>>{
                 {"TABON", 1, "S"}, {"TABON", 2, "N"}, {"IMPEXP", 0, "I"}, {"IMPEXP", 1, "E"},
                 {"CODTAX", 1, "010"}, {"CODTAX", 15, "011"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                         {ctpt, aptr, nat});
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gMainHost = QStringLiteral("NODOF");
        // The host name is passed as an argument here, so gMainHost must be set first or the
        // routes would be registered under whatever value it held before.
        m_sim.routeServices(db(), Constantes::gMainHost);
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = Declarante;
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");

        // Entering fills m_vorn, which the rest of the test relies on; the ASSERT stops the test
        // before its body if that fails.
        ASSERT_TRUE(ingresaPost(m_vorn, db(), tempPath(QStringLiteral("orlek.ini")), Declarante));
        // Boxes shown while entering are dropped, because several tests compare the whole list of
        // messages and must see only those they caused.
        m_dialogs->clear();
        // The item form is another form's: here the items come back as the broker left them.
        FPostCar::setPaso(FPostCar::Paso::Items, [](FPostCar &) {});
    }

    // GoogleTest runs this even when SetUp stopped early, so each step must also work when nothing
    // was installed: resetting an empty optional and deleting a null pointer both do nothing.
    void TearDown() override
    {
        // The steps are registered statically and outlive the fixture. Clearing them keeps the
        // empty Items step, and those InstalaPasosPresupuesto adds, from leaking into the next
        // test.
        for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                                 FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                                 FPostCar::Paso::Oficializar})
            FPostCar::setPaso(p, nullptr);
        // The order matters: the forms go before m_vorn, the control pointer is cleared while
        // m_instalacion still exists, and the base TearDown comes last because m_vorn was opened
        // over its database.
        FPostCar::Descarga();
        Reimpresion::setComponente(nullptr);
        delete FMain::instance();
        m_vorn.reset();
        ZelInfo::setControl(nullptr);
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // The form from Ctrl+P with the permit typed and loaded; `act` runs on it.
    void conPermiso(const std::function<void(FPostCar &)> &act)
    {
        // The lambda runs only if the form really comes up. Without this flag a form that never
        // opened would skip every check in it and the test would pass.
        bool abierto = false;
        // The handler is armed before pulsaPostEmbarque, since a modal form holds the caller in
        // its own event loop until it closes and nothing after that call could drive it.
        WhenModalOf<FPostCar> modal([&](FPostCar &f) {
            abierto = true;
            f.AcIddtext->SetFocus();
            QTest::keyClicks(f.AcIddtext->lineEdit(), Tres);
            QTest::keyClick(f.AcIddtext->lineEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(f.gIddt, Iddt) << cajas().join(u'\n').toStdString();
            // The broker's corrections of the item form: the items valid, one quantity changed.
            db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ?"), {Iddt});
            db().Execute(QStringLiteral("UPDATE ART SET QARTUNTEST = 55 WHERE IDDT = ? AND "
                                        "NART = '0002'"),
                         {Iddt});
            alt(f.BItem, Qt::Key_I);
            act(f);
            // A failed ASSERT inside act returns from act alone, so control still arrives here and
            // closes the form; otherwise the modal loop would go on waiting. The check covers an
            // act that has already closed it.
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
        EXPECT_TRUE(abierto);
    }

    // A button's mnemonic, as typed where the focus is; the click follows the press animation.
    static void alt(QPushButton *boton, Qt::Key tecla)
    {
        // The shortcut is sent to the widget that has the focus, as a real keystroke would be;
        // with no focus anywhere the button's own window receives it.
        QWidget *aqui = QApplication::focusWidget() ? QApplication::focusWidget() : boton->window();
        QTest::keySequence(aqui, QKeySequence(Qt::AltModifier | tecla));
        // At most 200 waits of 5 ms, about one second, so a button stuck down cannot hang the
        // test. One that was never pressed, such as a disabled one, leaves the loop at once.
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
        QCoreApplication::processEvents();
    }

    // The manual liquidation window confirmed (or cancelled) as it comes up.
    static void liquidacion(FrmLMan &l, bool confirma)
    {
        // Space on a focused button clicks on key release with no animation, so no waiting loop is
        // needed here, unlike in alt.
        QPushButton *b = confirma ? l.cmdOK : l.cmdCancel;
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

    // Reads the first column of the first row without checking for an empty result, which holds
    // for SELECT COUNT(*) because it returns one row even when nothing matches.
    int cuenta(const QString &sql, const QList<Value> &params)
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return int(rs.value(0).toInt());
    }
    // Reads the state from the database, not from the form, so a step that only refreshed its
    // labels would not satisfy the tests.
    QString estadoGeneral()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), {Iddt}, rs);
        return UtilFnc::LeeCampoTexto(rs.value(0));
    }
    // Returns the texts of the boxes recorded since the last m_dialogs->clear(), in order. Reading
    // does not empty the list, so a test that checks twice has to clear it in between.
    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }
    // LQA and BNF rows per item: "0001:2/1 ...".
    QString resultados()
    {
        QStringList out;
        // The order is fixed, so section(u' ', 2, 2) is the third item. A permit with no results
        // reads "0001:0/0 0002:0/0 0003:0/0".
        for (const char *nart : {"0001", "0002", "0003"})
            out << QStringLiteral("%1:%2/%3")
                       .arg(QLatin1String(nart))
                       .arg(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND "
                                                  "NART = ?"),
                                   {Iddt, nart}))
                       .arg(cuenta(QStringLiteral("SELECT COUNT(*) FROM BNF WHERE IBNF = ? AND "
                                                  "NART = ?"),
                                   {Iddt, nart}));
        return out.join(u' ');
    }

    SimFixture m_sim;
    Instalacion m_instalacion;
    // Optional because it can be opened only once SetUp has a database, and because TearDown must
    // close it before that database goes.
    std::optional<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(FPostCarPresupItemTest);

TEST_P(FPostCarPresupItemTest, EveryItemBudgetedWithTheManualLiquidationConfirmed)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        ASSERT_TRUE(f.BPresItem->isEnabled()) << f.BPresItem->toolTip().toStdString();
        int manuales = 0;
        // Armed before the key press, as the window opens in the middle of the run and blocks it
        // until answered. The counter then shows that one window came up for the three items.
        WhenModalOf<FrmLMan> lman([&](FrmLMan &l) {
            ++manuales;
            EXPECT_EQ(l.gLlamado, QStringLiteral("POST"));
            liquidacion(l, true);
        });
        alt(f.BPresItem, Qt::Key_P);
        EXPECT_EQ(manuales, 1);
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(estadoGeneral(), QStringLiteral("V"));
        EXPECT_TRUE(f.BPacRom->isEnabled());
        // Once the run has succeeded, neither the item budget nor the item form can be entered
        // again; only the next step and Cancel remain.
        for (QPushButton *b : {f.BPresItem, f.BItem})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(f.BCancel->isEnabled());
        EXPECT_EQ(f.LaMensajeDesc->text(), QString());
        // Chapter 45 pays its duty and guarantees freight and takes benefit ZF1's code; the
        // third item's rows are what its manual liquidation left (none typed).
        const QString despues = resultados();
        // The first check makes sure the string has the expected shape, so that the inequality
        // after it speaks about item 0001 and not about an empty or misordered text.
        EXPECT_TRUE(despues.startsWith(QStringLiteral("0001:"))) << despues.toStdString();
        EXPECT_NE(despues.section(u' ', 0, 0), QStringLiteral("0001:0/0")) << despues.toStdString();
        EXPECT_EQ(despues.section(u' ', 2, 2), QStringLiteral("0003:0/0")) << despues.toStdString();
        // A channel stored as an empty string counts as missing just like NULL, so a count of 3
        // means each item received a real value.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND CARTCIRVIS "
                                        "IS NOT NULL AND CARTCIRVIS <> ''"),
                         {Iddt}),
                  3)
            << "every item's channel";

        // No permit without PAC/ROM lines needs the certification: the step says so and
        // offers the general budget.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = 'I' WHERE IDDT = ?"), {Iddt});
        m_dialogs->clear();
        f.BPacRom->setFocus();
        QTest::keyClick(f.BPacRom, Qt::Key_Space);
        EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                               "No es necesario acceder a la opción Certificación PAC/ROM")});
        EXPECT_EQ(estadoGeneral(), QStringLiteral("V"));
        EXPECT_FALSE(f.BPacRom->isEnabled());
        EXPECT_FALSE(f.BItem->isEnabled());
    });
}

// The window comes up for the third item, so two items are already done when it is cancelled. The
// run stops with a message and can be repeated, without undoing what the first item stored.
TEST_P(FPostCarPresupItemTest, ARefusedManualLiquidationStopsAtThatItem)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        WhenModalOf<FrmLMan> lman([&](FrmLMan &l) { liquidacion(l, false); });
        alt(f.BPresItem, Qt::Key_P);
        EXPECT_TRUE(cajas().join(u'\n').contains(QStringLiteral("No se confirmó")))
            << cajas().join(u'\n').toStdString();
        EXPECT_EQ(estadoGeneral(), QStringLiteral("I"));
        EXPECT_TRUE(f.BPresItem->isEnabled()) << "another attempt";
        EXPECT_FALSE(f.BPacRom->isEnabled());
        EXPECT_FALSE(f.BItem->isEnabled());
        const QString r = resultados();
        EXPECT_NE(r.section(u' ', 0, 0), QStringLiteral("0001:0/0")) << "the items before keep "
                                                                        "their new results";
    });
}

// Leaving after the item budget removes every row the run wrote with the local copy: the permit
// then loads again as velna-sim holds it, with none of the earlier results.
TEST_P(FPostCarPresupItemTest, ABudgetedPermitLoadsAgainAfterCancel)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        WhenModalOf<FrmLMan> lman([&](FrmLMan &l) { liquidacion(l, true); });
        alt(f.BPresItem, Qt::Key_P);
        // These two checks prove that there is something to remove. Without them the zero counts
        // after Cancel would also hold if the run had stored nothing.
        ASSERT_TRUE(f.BPacRom->isEnabled()) << cajas().join(u'\n').toStdString();
        ASSERT_NE(resultados(), QStringLiteral("0001:0/0 0002:0/0 0003:0/0"));
    });
    // This runs after conPermiso has returned, so its closing Escape has already taken the form,
    // and the local copy with it, away.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LQA WHERE ILIQ = ?"), {Iddt}), 0);
    conPermiso([&](FPostCar &f) {
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(f.gRsArt->recordCount(), 3);
        EXPECT_EQ(resultados(), QStringLiteral("0001:0/0 0002:0/0 0003:0/0"));
        // The permit's own LIQ row is back while the LQA and BNF counts are zero, which tells a
        // fresh load from a copy that was left empty.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LIQ WHERE ILIQ = ?"), {Iddt}), 1);
        EXPECT_EQ(estadoGeneral(), QStringLiteral("I"));
    });
}

// The validation component's progress yields to the message loop: an Escape typed meanwhile
// neither cancels the post-shipment nor starts anything.
TEST_P(FPostCarPresupItemTest, EscapeDuringTheRunRemovesNothing)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        // Counts the Escapes actually sent; the check that it is above zero keeps the test from
        // passing when no progress was signalled.
        int escapes = 0;
        const auto c = QObject::connect(f.VPost, &ValidaPost::Progreso, &f, [&] {
            ++escapes;
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        WhenModalOf<FrmLMan> lman([&](FrmLMan &l) { liquidacion(l, true); });
        alt(f.BPresItem, Qt::Key_P);
        // The slot captures the local counter by reference while the form outlives this lambda, so
        // the connection must end here. It also keeps later progress from sending more Escapes.
        QObject::disconnect(c);
        EXPECT_GT(escapes, 0);
        EXPECT_TRUE(f.isVisible());
        // Cancelling removes the permit's local rows, so three items still present means that none
        // of the Escapes was taken as a cancel.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ?"), {Iddt}), 3);
        EXPECT_EQ(estadoGeneral(), QStringLiteral("V"));
        EXPECT_TRUE(f.BPacRom->isEnabled());
    });
}

TEST_P(FPostCarPresupItemTest, AFobOfZeroBudgetsNothing)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        // Only the label is changed, with a decimal comma; the items keep their quantities in the
        // database. The refusal therefore follows from the FOB the form shows.
        f.LaMddtfobDesc->setText(QStringLiteral("0,00"));
        // No handler is armed for the manual liquidation window, because the run has to end before
        // it reaches any item.
        alt(f.BPresItem, Qt::Key_P);
        EXPECT_EQ(cajas(),
                  (QStringList{QStringLiteral("Al menos un item debe tener cantidades embarcadas "
                                              "mayores a cero"),
                               QStringLiteral("Deberá Cancelar y reintentar realizar el "
                                              "Postembarque con, al menos, un item con cantidades "
                                              "embarcadas superiores a cero.")}));
        // Unlike a refused liquidation, this leaves no second attempt: only Cancel stays enabled,
        // as the second message tells the broker.
        EXPECT_FALSE(f.BPresItem->isEnabled());
        EXPECT_FALSE(f.BItem->isEnabled());
        EXPECT_TRUE(f.BCancel->isEnabled());
        EXPECT_EQ(resultados(), QStringLiteral("0001:0/0 0002:0/0 0003:0/0"));
        EXPECT_EQ(estadoGeneral(), QStringLiteral("I"));
    });
}

// The certification lines of a budgeted permit: item 0001 has lines of 10 and 5 and a PAC
// mark, so its lines are checked with sd_pac; a line of no item stays as it is.
TEST_P(FPostCarPresupItemTest, PacRomLinesMustAddUpToTheItemsQuantity)
{
    FPostCar::InstalaPasosPresupuesto();
    conPermiso([&](FPostCar &f) {
        // Item 0001 gets 10 + 5 = 15 in two lines. The third line, of 3, belongs to item 0000,
        // which is not in the permit, and must survive untouched.
        for (const auto &[nart, destino, cantidad] :
             std::initializer_list<std::tuple<const char *, const char *, int>>{
                 {"0001", "24001IC04000101S", 10}, {"0001", "24001IC040005550", 5},
                 {"0000", "24001IC04000101S", 3}})
            db().Execute(QStringLiteral("INSERT INTO DCM (IDDT, NART, CIDCM, CDCMNART, "
                                        "CDCMPAYPAC, DESARROLLO, CDCMUNTEST, QDCMUNTEST) "
                                        "VALUES (?, ?, ?, '0001', '200', 1, '07', ?)"),
                         {Iddt, nart, destino, cantidad});
        db().Execute(QStringLiteral("INSERT INTO MMC (IDDT, NART, MARCA, VALOR) "
                                    "VALUES (?, '0001', 'CCPAC', 1)"),
                     {Iddt});
        db().Execute(QStringLiteral("UPDATE ART SET QARTUNTEST = 14 WHERE IDDT = ? AND "
                                    "NART = '0001'"),
                     {Iddt});
        // The item budget is not run in this test, so the button is enabled directly to get to the
        // certification window.
        f.BPacRom->setEnabled(true);
        // Each call arms its own handler for one opening of the window, and the check on fired()
        // catches a click that opened nothing, in which case act would not have run.
        const auto pacRom = [&](const std::function<void(FPostPac &)> &act) {
            WhenModalOf<FPostPac> pac(act);
            f.BPacRom->setFocus();
            QTest::keyClick(f.BPacRom, Qt::Key_Space);
            EXPECT_TRUE(pac.fired());
        };
        // One text per stored line, "item destination quantity flag", with the quantity passed
        // through the decimal reader so that it prints with a dot whatever the driver returns.
        const auto lineas = [&] {
            Recordset rs;
            db().GetRs(QStringLiteral("SELECT NART, CIDCM, QDCMUNTEST, DESARROLLO FROM DCM "
                                      "WHERE IDDT = ? ORDER BY NDCMID"),
                       {Iddt}, rs);
            QStringList out;
            for (; !rs.eof(); rs.moveNext())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(UtilFnc::LeeCampoTexto(rs.value(0)),
                                UtilFnc::LeeCampoTexto(rs.value(1)),
                                UtilFnc::LeeCampoDecimal(rs.value(2)).toDotString(),
                                UtilFnc::LeeCampoTexto(rs.value(3)));
            return out;
        };
        // Taken before the window opens for the first time, so the comparison after cancelling
        // covers the line of item 0000 as well.
        const QStringList antes = lineas();

        // 10 + 5 against 14: refused naming the item; Cancelar then leaves everything as it was.
        pacRom([&](FPostPac &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Certificacion PAC/ROM"));
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 2) << "the line of no item is not shown";
            // Column 5 holds the quantity. It reads "5" as loaded and "5,00" once the line has
            // been through the editor, which is how the second half recognises a line that was put
            // back.
            EXPECT_EQ(p.LstPAC->topLevelItem(1)->text(5), QStringLiteral("5"));
            p.AceptarForm->setFocus();
            QTest::keyClick(p.AceptarForm, Qt::Key_Space);
            EXPECT_EQ(cajas(), QStringList{QStringLiteral("Solapa 'Certificado PAC/ROM'. Error en "
                                                          "las cantidades estadisticas para el "
                                                          "Item:0001")});
            EXPECT_TRUE(p.isVisible());
            EXPECT_FALSE(p.gOkPostPac);
            QTest::keyClick(p.LstPAC, Qt::Key_Escape);
        });
        EXPECT_EQ(lineas(), antes);
        EXPECT_TRUE(f.BPacRom->isEnabled());
        EXPECT_FALSE(f.BPresGral->isEnabled());
        EXPECT_FALSE(f.BItem->isEnabled());
        EXPECT_EQ(estadoGeneral(), QStringLiteral("I"));

        // Against 15: the second line taken out, its quantity checked, put back and stored.
        db().Execute(QStringLiteral("UPDATE ART SET QARTUNTEST = 15 WHERE IDDT = ? AND "
                                    "NART = '0001'"),
                     {Iddt});
        // The refusal from the first attempt is still recorded and would otherwise be read as a
        // message of this one.
        m_dialogs->clear();
        pacRom([&](FPostPac &p) {
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 2) << "shown again, the list as it was";
            p.LstPAC->setFocus();
            // Starting from the first line, Down moves to the second and Return takes it out of
            // the list into the edit fields, so the count falls from 2 to 1.
            p.LstPAC->setCurrentItem(p.LstPAC->topLevelItem(0));
            QTest::keyClick(p.LstPAC, Qt::Key_Down);
            QTest::keyClick(p.LstPAC, Qt::Key_Return);
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 1);
            EXPECT_EQ(p.acDest->text(), QStringLiteral("24001IC040005550"));
            // A null caja means that the quantity is accepted. That case must stay last:
            // acceptance puts the line back and empties the editor, leaving nothing for a further
            // attempt to correct.
            const struct
            {
                const char *cantidad, *caja;
            } intentos[] = {
                {"", "2002"},
                {"-1", "La cantidad estadistica debe ser mayor a cero o igual a cero para los no "
                       "embarcados"},
                {"600", "Las cantidades estadisticas superan lo disponible(Item:0001 "
                        "Destinacion:24001IC040005550)"},
                {"5", nullptr},
            };
            for (const auto &i : intentos) {
                m_dialogs->clear();
                QLineEdit *edit = p.AcCEst->lineEdit();
                edit->setFocus();
                // The field is emptied before typing so that the digits do not join those of the
                // previous attempt; -1 followed by 600 would otherwise read -1600.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(i.cantidad));
                QTest::keySequence(edit, QKeySequence(Qt::AltModifier | Qt::Key_I));
                for (int n = 0; n < 200 && p.aceptarPAC->isDown(); ++n)
                    QTest::qWait(5);
                QCoreApplication::processEvents();
                // Only the beginning is compared, since the table gives just the number for
                // message 2002 while the box may carry its text too.
                if (i.caja)
                    EXPECT_TRUE(cajas().join(u'|').startsWith(QString::fromUtf8(i.caja)))
                        << i.cantidad << ": " << cajas().join(u'|').toStdString();
                else
                    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
            }
            ASSERT_EQ(p.LstPAC->topLevelItemCount(), 2);
            EXPECT_EQ(p.LstPAC->topLevelItem(1)->text(5), QStringLiteral("5,00"));
            EXPECT_EQ(p.AcCEst->text(), QString());
            p.AceptarForm->setFocus();
            QTest::keyClick(p.AceptarForm, Qt::Key_Space);
            EXPECT_TRUE(p.gOkPostPac);
        });
        // The line of item 0000 was inserted last but is now first in NDCMID order, which fits the
        // lines of 0001 being stored as new rows while that one stays in place.
        EXPECT_EQ(lineas(), (QStringList{QStringLiteral("0000 24001IC04000101S 3 1"),
                                         QStringLiteral("0001 24001IC04000101S 10 1"),
                                         QStringLiteral("0001 24001IC040005550 5 1")}));
        EXPECT_EQ(estadoGeneral(), QStringLiteral("V"));
        EXPECT_TRUE(f.BPresGral->isEnabled());
        EXPECT_FALSE(f.BPacRom->isEnabled());
    });
}

} // namespace presupitem
