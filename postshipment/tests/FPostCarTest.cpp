// The post-shipment form as the broker uses it, against velna-sim's shipped permits: Ctrl+P,
// the permit's number typed, the load's checks, the header and sums, the re-validation marks,
// the snapshots, the freight and insurance fields and the button rules.
#include "FPostCar.h"

#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "IngresoPost.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "SimServer.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

const QString Canal_R = QStringLiteral("23001EC01000701Z");  // two items, channel R
const QString Canal_V = QStringLiteral("23001EC01000702R");  // sub-items, fulfilled 10/06/2023
const QString Antiguo = QStringLiteral("95001EC01000703E");  // officialized 27/03/1995
const QString Primero = QStringLiteral("95001EC01000706H");  // officialized 28/03/1995
const QString SinItems = QStringLiteral("23001EC01000704T");
// Characters three to five are the office: 073 here, while SetUp works at 001.
const QString OtraAduana = QStringLiteral("23073EC01000705G");
// The same identifier logs in, is set as gCuit and is expected in the header's agent label.
const QString Declarante = QStringLiteral("20314567898");

// Fixed answers for the installation queries, so that the tests do not depend on the machine they
// run on.
class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Fixture for the form driven by keyboard and mouse. SetUp fills the message table, routes the
// simulated services and opens a session; postEmbarque then opens the form and runs the test's
// steps inside its modal loop, where teclea types a permit number. What the form says is read back
// through cajas, and what it stored through the database.
class FPostCarTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A pointer to a member is handed over, so TearDown has to take it back before the fixture
        // is destroyed.
        ZelInfo::setControl(&m_instalacion);
        // The tests compare whole message boxes, made of number, " - " and this text. A change of
        // wording here has to be repeated in the expected texts below.
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {402, "La letra de control no es correcta."},
                 {520, "El importe debe ser mayor que cero."},
                 {1001, "Hay una declaración abierta."},
                 {1068, "El permiso de embarque no tiene ítems."},
                 {9002, "El permiso fue oficializado antes del 28/03/1995."},
                 {9035, "El cumplido del permiso tiene más de dos días."},
                 {9079, "No se encontró la carátula del permiso."},
                 {9106, "La declaración pertenece a otra aduana."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        for (const auto &[aptr, nat] : {std::pair{1, "S"}, {2, "N"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) "
                                        "VALUES ('TABON', ?, ?)"),
                         {aptr, QString::fromLatin1(nat)});
        // The tests write these marks as plain 'V' and 'I' in their SQL, so the values must stay
        // the same.
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gMainHost = QStringLiteral("NODOF");
        m_sim.routeServices(db(), Constantes::gMainHost);
        // Matches characters three to five of the permit numbers above, except the one kept for
        // another office.
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = Declarante;
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");

        ASSERT_TRUE(ingresaPost(m_vorn, db(), tempPath(QStringLiteral("orlek.ini")), Declarante));
        // Drops whatever boxes the login raised, so that a test starts counting from none.
        m_dialogs->clear();
    }

    void TearDown() override
    {
        // Steps are set through a static function and outlast the form. Some tests install lambdas
        // that capture a local counter by reference, which would dangle if they stayed after the
        // test.
        for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                                 FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                                 FPostCar::Paso::Oficializar})
            FPostCar::setPaso(p, nullptr);
        FPostCar::Descarga();
        Reimpresion::setComponente(nullptr);
        // The main window goes before the session is reset; both are made anew for the next test.
        delete FMain::instance();
        m_vorn.reset();
        ZelInfo::setControl(nullptr);
        // A number left here would count as an open declaration, and the next test's Ctrl+P would
        // be refused with 1001.
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // The form from the main menu (Ctrl+P); `act` runs on it once it is up, and Escape leaves
    // it when `act` left it open.
    void postEmbarque(const std::function<void(FPostCar &)> &act)
    {
        bool abierto = false;
        // The hook has to be in place before the command is given: by the time the command
        // returns, the form is already unloaded, so the test's steps can run only from inside.
        WhenModal modal([&](QWidget *w) {
            abierto = true;
            auto *f = qobject_cast<FPostCar *>(w);
            // ASSERT returns from the lambda alone; the checks after the command still run.
            ASSERT_TRUE(f) << w->objectName().toStdString();
            act(*f);
            // A step may have closed or hidden the form itself. Escape acts as Cancelar and
            // removes the local copy, so it goes to a form that is still visible and to no other.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        pulsaPostEmbarque();
        // Without this check a form that never opened would let the test pass, since none of its
        // steps would have run.
        EXPECT_TRUE(abierto);
        EXPECT_FALSE(FPostCar::instance()) << "the command unloads the form";
    }

    // The number typed and Enter, as the broker does.
    static void teclea(FPostCar &f, const QString &numero)
    {
        f.AcIddtext->SetFocus();
        QLineEdit *edit = f.AcIddtext->lineEdit();
        // Clears what an earlier attempt left, so the number is not appended to old text.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, numero);
        QTest::keyClick(edit, Qt::Key_Return);
        // Lets events queued by Enter run before the caller looks at the form.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    int cuenta(const QString &sql, const QList<Value> &params)
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        return int(rs.value(0).toInt());
    }

    int locales(const QString &numero)
    {
        // Looks for the public number as typed, not for the internal key, so it also finds the
        // copies a test inserts under a made-up key.
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ?"), {numero});
    }

    // Gives the texts of the boxes recorded since the last clear(), in order. Tests clear before
    // the step they want to judge, and compare the whole list so that an extra box fails too.
    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // The server's count keeps growing, so a test takes it before and after and compares the
    // difference.
    int pedidos(const char *servicio)
    {
        return m_sim.server().requestCount(QString::fromLatin1(servicio));
    }

    // Builds the internal key of a loaded permit: the first nine characters, a 9 in place of the
    // tenth, the next five, and @ for the check letter. 23001EC01000701Z gives 23001EC01 + 9 +
    // 00701 + @, that is 23001EC01900701@.
    static QString iddtDe(const QString &numero)
    {
        return numero.left(9) + QStringLiteral("9") + numero.mid(10, 5) + QStringLiteral("@");
    }

    // Gives the five steps an empty action, so a click on a button opens no further window. A test
    // that wants to count openings replaces Items after this call, not before it.
    static void instalaPasos()
    {
        for (FPostCar::Paso p : {FPostCar::Paso::Items, FPostCar::Paso::PresItems,
                                 FPostCar::Paso::PacRom, FPostCar::Paso::PresGral,
                                 FPostCar::Paso::Oficializar})
            FPostCar::setPaso(p, [](FPostCar &) {});
    }

    SimFixture m_sim;
    Instalacion m_instalacion;
    // Optional so that the login can build it in SetUp and TearDown can end it at a chosen moment,
    // ahead of the other members.
    std::optional<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(FPostCarTest);

// The whole load: header, dates, the five sums, everything invalid, snapshots equal to the
// tables; Escape then removes the local copy and frees the command again.
TEST_P(FPostCarTest, CtrlPAndANumberLoadThePermit)
{
    const QString iddt = iddtDe(Canal_R);
    postEmbarque([&](FPostCar &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Post Embarque"));
        // Before any number is typed Items is already on, while the four later steps wait for a
        // permit.
        EXPECT_TRUE(f.BItem->isEnabled());
        for (QPushButton *b : {f.BPresItem, f.BPacRom, f.BPresGral, f.BOfic})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // Typed in lower case on purpose: the number kept below is in upper case.
        teclea(f, Canal_R.toLower());
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
        EXPECT_EQ(f.gIddt, iddt);
        // Two forms of the number live side by side: the form keeps the internal key ending in @,
        // and the global keeps the public number with its check letter.
        EXPECT_EQ(Constantes::gIddtActual, Canal_R);
        EXPECT_EQ(Constantes::gIstaActual, QStringLiteral("EC01"));
        EXPECT_EQ(Constantes::gPacOri, QStringLiteral("N"));

        // Expected texts as shown to the user: amounts with a decimal comma and a dot for
        // thousands, dates as day/month/year, and an empty message line after a load without
        // remarks.
        const std::pair<QLabel *, const char *> etiquetas[] = {
            {f.LaCddtagrDesc, "20314567898"},
            {f.LaLddtagrDesc, "Despachante de Prueba"},
            {f.LaNddtimmioeDesc, "30709998885"},
            {f.LaExpDesc, "Exportadora del Sur SA"},
            {f.LaDddtoficiaDesc, "15/05/2023"},
            {f.LaDddtvenembDesc, "15/06/2023"},
            {f.LaDddtembarqDesc, "20/05/2023"},
            {f.LaPagDesc, "50,00"},
            {f.LaGarDesc, "10,00"},
            {f.LaReintDesc, "12,50"},
            {f.LaMddtfobDesc, "1.000,00"},
            {f.LaBulDecDesc, "15"},
            {f.LaBulCumpDesc, "14"},
            {f.LaCtrlUnidDesc, "N"},
            {f.LaMensajeDesc, ""},
        };
        for (const auto &[etiqueta, texto] : etiquetas)
            EXPECT_EQ(etiqueta->text(), QString::fromUtf8(texto)) << etiqueta->objectName().toStdString();
        EXPECT_EQ(f.adcMddtFle->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f.adcMddtAss->text(), QStringLiteral("20,00"));
        // The amounts become mandatory once a permit is loaded, while the number field turns to
        // display only.
        EXPECT_EQ(f.adcMddtFle->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(f.AcIddtext->typeUse(), Entrel::UseShown) << "no second permit in this form";
        EXPECT_EQ(f.gCddtcirvis, QStringLiteral("R"));
        EXPECT_EQ(f.gNddtimmioe, QStringLiteral("30709998885"));
        EXPECT_EQ(f.gLddtimmioe, QStringLiteral("Exportadora del Sur SA"));

        // Marked for re-validation.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND CARTETA = 'I' "
                                        "AND CARTSTUDEV = 'I'"),
                         {iddt}),
                  2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDT = ? AND "
                                        "CDDTSTUSGG = 'I' AND CDDTSTUDEV = 'I'"),
                         {iddt}),
                  1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM CIB WHERE IDDT = ? AND CCIBSTUIB = 'I'"),
                         {iddt}),
                  1);
        // The snapshots hold the tables as they are now.
        ASSERT_TRUE(f.gRsArt && f.gRsSbt && f.gRsApt && f.grsDCN && f.grsAFI);
        Recordset art;
        // The query needs the snapshot's order, since the two sets are compared row by row and
        // column by column.
        db().GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT"), {iddt}, art);
        ASSERT_EQ(f.gRsArt->recordCount(), art.recordCount());
        ASSERT_EQ(f.gRsArt->recordCount(), 2);
        // Both cursors move together, and the loop ends on one of them alone; the equal counts
        // asserted above make that enough.
        for (f.gRsArt->moveFirst(), art.moveFirst(); !art.eof(); f.gRsArt->moveNext(), art.moveNext())
            for (int c = 0; c < art.fieldCount(); ++c)
                EXPECT_EQ(f.gRsArt->value(c), art.value(c)) << "column " << c;
        // This permit has no sub-items, but its snapshot still exists and is just empty.
        EXPECT_EQ(f.gRsSbt->recordCount(), 0);
        // The same object under two names: moving the cursor or changing a row through one shows
        // in the other.
        EXPECT_EQ(f.grsDCNORI.get(), f.grsDCN.get()) << "one record set, not a copy";
        // Right after the load every item is invalid: only Items is on.
        EXPECT_TRUE(f.BItem->isEnabled());
        for (QPushButton *b : {f.BPresItem, f.BPacRom, f.BPresGral, f.BOfic})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // Every step is installed by the command itself: no button says it is missing.
        for (QPushButton *b : {f.BItem, f.BPresItem, f.BPacRom, f.BPresGral, f.BOfic})
            EXPECT_TRUE(b->toolTip().isEmpty()) << b->objectName().toStdString();
        // Sent from inside the steps, so the form's closing can be checked here and the deletion
        // once the command has returned.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(locales(Canal_R), 0) << "Cancelar removes the local copy";
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
}

// A number the load refuses before anything is touched, and those refused after retrieval.
TEST_P(FPostCarTest, TheLoadChecksTheNumberBeforeAndThePermitAfterRetrieval)
{
    // The right number with its last character changed from Z to A, so nothing but the check
    // letter can be the reason for the refusal.
    const QString malaLetra = Canal_R.left(15) + QStringLiteral("A");
    const struct
    {
        const char *caso;
        QString numero;
        QString caja;
        bool pide;    // the central system is asked
        bool queda;   // a local copy stays afterwards
        bool aceptado;
    } casos[] = {
        {"wrong check letter", malaLetra, QStringLiteral("402 - La letra de control no es correcta."),
         false, true, false},
        {"another office", OtraAduana, QStringLiteral("9106 - La declaración pertenece a otra aduana."),
         false, true, false},
        {"officialized 27/03/1995", Antiguo,
         QStringLiteral("9002 - El permiso fue oficializado antes del 28/03/1995."), true, true, false},
        {"officialized 28/03/1995", Primero, QString(), true, true, true},
        {"without items", SinItems, QStringLiteral("1068 - El permiso de embarque no tiene ítems."),
         true, true, true},
    };
    for (const auto &c : casos) {
        // A local copy under the number: the early checks leave it, the load replaces it.
        if (c.numero == malaLetra || c.numero == OtraAduana)
            db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES (?, ?)"),
                         {QStringLiteral("LOCAL") + c.numero.left(10), c.numero});
        m_dialogs->clear();
        // Taken before the form opens; the difference shows whether this case reached the central
        // system, and that it did so once at most.
        const int antes = pedidos("or_declaracion");
        postEmbarque([&](FPostCar &f) {
            teclea(f, c.numero);
            EXPECT_EQ(cajas(), c.caja.isEmpty() ? QStringList() : QStringList{c.caja}) << c.caso;
            EXPECT_EQ(pedidos("or_declaracion") - antes, c.pide ? 1 : 0) << c.caso;
            EXPECT_EQ(locales(c.numero), c.queda ? 1 : 0) << c.caso;
            EXPECT_EQ(f.AcIddtext->isTextOk(), c.aceptado) << c.caso;
            // The global marks a declaration as open, so a refused number must leave it empty.
            EXPECT_EQ(Constantes::gIddtActual, c.aceptado ? c.numero : QString()) << c.caso;
            if (c.numero == SinItems) {
                EXPECT_FALSE(f.gRsArt) << "no snapshot of no items";
                EXPECT_NE(f.AcIddtext->typeUse(), Entrel::UseShown) << "the field stays open";
                m_dialogs->clear();
                // The Items button stays usable on a permit without items, but a click on it ends
                // in this message.
                QTest::mouseClick(f.BItem, Qt::LeftButton);
                EXPECT_EQ(cajas(), QStringList{QStringLiteral("Error: No hay ítems")});
                EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE IDDTEXT = ? AND "
                                                "CDDTSTUDEV = 'I'"),
                                 {c.numero}),
                          1)
                    << "marked invalid all the same";
            }
            if (c.numero == Antiguo) {
                EXPECT_TRUE(f.BItem->isEnabled());
            }
            // Leave without Cancelar's deletion: unloading alone deletes nothing.
            f.hide();
            // With the form hidden, postEmbarque finds it not visible and sends no Escape, so the
            // local copy survives for the final delete.
            f.done(QDialog::Rejected);
        });
        // Leaving this way keeps the copy, so it is removed by hand before the next case.
        db().Execute(QStringLiteral("DELETE FROM DDT WHERE IDDTEXT = ?"), {c.numero});
    }
}

// Fulfilment two days before the operation date passes quietly, three days warns and loads.
TEST_P(FPostCarTest, FulfilmentMoreThanTwoDaysBeforeWarnsAndLoads)
{
    // The permit was fulfilled on 10/06/2023. On 12/06 two days have passed and no box appears; on
    // 13/06 it is three, and 9035 is shown.
    for (const auto &[operacion, aviso] : {std::pair{"12/06/2023", false}, {"13/06/2023", true}}) {
        db().setOperDate(QString::fromLatin1(operacion));
        m_dialogs->clear();
        postEmbarque([&](FPostCar &f) {
            teclea(f, Canal_V);
            EXPECT_EQ(cajas(), aviso ? QStringList{QStringLiteral(
                                           "9035 - El cumplido del permiso tiene más de dos días.")}
                                     : QStringList())
                << operacion;
            // Checked on both dates: the box is a warning, and the permit is loaded behind it.
            EXPECT_EQ(f.gIddt, iddtDe(Canal_V)) << operacion;
            ASSERT_TRUE(f.gRsSbt);
            EXPECT_EQ(f.gRsSbt->recordCount(), 2) << "the sub-items' snapshot";
            EXPECT_EQ(f.grsDCN->recordCount(), 1) << "the cancellation line's snapshot";
            EXPECT_EQ(f.grsAFI->recordCount(), 1);
            EXPECT_EQ(UtilFnc::LeeCampoTexto(f.grsDCN->value(QStringLiteral("IDCNCTC"))),
                      QStringLiteral("CTC00000000010"));
        });
    }
}

// Freight and insurance: 0 is refused with 520 and the column; a positive value turns the
// later steps off and is spread by Items.
TEST_P(FPostCarTest, FreightAndInsuranceAreCheckedAndSpreadByItems)
{
    instalaPasos();
    int itemsAbiertos = 0;
    // Replaces the empty Items step with one that counts, so a click that was stopped can be told
    // from one that went through.
    FPostCar::setPaso(FPostCar::Paso::Items, [&](FPostCar &) { ++itemsAbiertos; });
    const QString iddt = iddtDe(Canal_R);
    postEmbarque([&](FPostCar &f) {
        teclea(f, Canal_R);
        // With every item valid the channel-R permit opens the item budget.
        db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ?"), {iddt});
        QTest::mouseClick(f.BItem, Qt::LeftButton);
        EXPECT_EQ(itemsAbiertos, 1);
        // The rules are worked out again after the Items step, which is how the change made
        // directly in ART reaches the buttons.
        EXPECT_TRUE(f.BPresItem->isEnabled());

        m_dialogs->clear();
        // The box names the column in brackets, which tells the freight's refusal from the
        // insurance's under the same number 520. A refused amount does not count as a change.
        tecleaCampo(f.adcMddtFle, QStringLiteral("0"));
        EXPECT_EQ(cajas(),
                  QStringList{QStringLiteral("520 - El importe debe ser mayor que cero. (DDT.MDDTFLE)")});
        EXPECT_FALSE(f.gMontosModif);
        m_dialogs->clear();
        tecleaCampo(f.adcMddtFle, QStringLiteral("200"));
        // The refused insurance does not undo the freight accepted just before: the change flag
        // stays set.
        tecleaCampo(f.adcMddtAss, QStringLiteral("0"));
        EXPECT_EQ(cajas(),
                  QStringList{QStringLiteral("520 - El importe debe ser mayor que cero. (DDT.MDDTASS)")});
        EXPECT_TRUE(f.gMontosModif);
        EXPECT_FALSE(f.BPresItem->isEnabled()) << "a new freight asks for a new budget";
        // Both amounts must be acceptable before the next click can spread them.
        tecleaCampo(f.adcMddtAss, QStringLiteral("40"));

        QTest::mouseClick(f.BItem, Qt::LeftButton);
        EXPECT_EQ(itemsAbiertos, 2);
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT MARTFLE, MARTASS FROM ART WHERE IDDT = ? ORDER BY NART"),
                   {iddt}, rs);
        // The items share both amounts 60 to 40: 200 gives 120 and 80, and 40 gives 24 and 16.
        // Rounding to four decimals keeps the tail of a division out of the comparison.
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)).rounded(4).toDotString(), QStringLiteral("120"));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)).rounded(4).toDotString(), QStringLiteral("24"));
        rs.moveNext();
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)).rounded(4).toDotString(), QStringLiteral("80"));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)).rounded(4).toDotString(), QStringLiteral("16"));
        db().GetRs(QStringLiteral("SELECT MDDTFOB, MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?"),
                   {iddt}, rs);
        // The header takes the new freight and insurance as typed, and the FOB keeps its 1000.
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(0)).toDotString(), QStringLiteral("1000"));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(1)).toDotString(), QStringLiteral("200"));
        EXPECT_EQ(UtilFnc::LeeCampoDecimal(rs.value(2)).toDotString(), QStringLiteral("40"));
    });
}

// Alt+I pressed while the freight field still holds the focus: a refused freight is refused
// again and nothing is spread; a freight typed and not yet left is checked and spread whole.
TEST_P(FPostCarTest, ItemsByItsAccessKeyChecksTheFreightStillBeingTyped)
{
    instalaPasos();
    int itemsAbiertos = 0;
    FPostCar::setPaso(FPostCar::Paso::Items, [&](FPostCar &) { ++itemsAbiertos; });
    const QString iddt = iddtDe(Canal_R);
    // The header's freight followed by the items' in item order, so one comparison shows both
    // whether the amount was stored and how it was shared.
    const auto fletes = [&] {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT MDDTFLE FROM DDT WHERE IDDT = ?"), {iddt}, rs);
        QStringList out{UtilFnc::LeeCampoDecimal(rs.value(0)).rounded(4).toDotString()};
        db().GetRs(QStringLiteral("SELECT MARTFLE FROM ART WHERE IDDT = ? ORDER BY NART"), {iddt}, rs);
        for (; !rs.eof(); rs.moveNext())
            out << UtilFnc::LeeCampoDecimal(rs.value(0)).rounded(4).toDotString();
        return out;
    };
    const auto altI = [](FPostCar &f) {
        ASSERT_EQ(QKeySequence::mnemonic(f.BItem->text()), QKeySequence(Qt::AltModifier | Qt::Key_I));
        // The key goes to the freight's editor and the focus stays there. A field that has not
        // been left has not had its check on leaving, so Items must do that check itself.
        QTest::keySequence(f.adcMddtFle->lineEdit(), QKeySequence(Qt::AltModifier | Qt::Key_I));
        // The access key shows the button pressed and clicks it a moment later.
        for (int i = 0; i < 200 && f.BItem->isDown(); ++i)
            QTest::qWait(5);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    postEmbarque([&](FPostCar &f) {
        teclea(f, Canal_R);
        // An accepted 200 comes first so that there is a pending change to spread; the 0 typed
        // over it then has to hold that back.
        tecleaCampo(f.adcMddtFle, QStringLiteral("200"));
        ASSERT_TRUE(f.gMontosModif);
        m_dialogs->clear();
        tecleaCampo(f.adcMddtFle, QStringLiteral("0"));
        ASSERT_EQ(cajas().size(), 1);
        // The refusal keeps the focus in the field, which is the state the access key is tried in.
        ASSERT_TRUE(f.adcMddtFle->lineEdit()->hasFocus());
        m_dialogs->clear();

        altI(f);
        EXPECT_EQ(cajas(),
                  QStringList{QStringLiteral("520 - El importe debe ser mayor que cero. (DDT.MDDTFLE)")});
        EXPECT_EQ(itemsAbiertos, 0);
        // These are the amounts of the load. Neither the refused 0 nor the 200 accepted before it
        // has reached the tables.
        EXPECT_EQ(fletes(), (QStringList{QStringLiteral("100"), QStringLiteral("60"),
                                         QStringLiteral("40")}))
            << "a refused freight is stored nowhere";

        m_dialogs->clear();
        f.adcMddtFle->SetFocus();
        QLineEdit *edit = f.adcMddtFle->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("300"));
        altI(f);
        EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'|').toStdString();
        EXPECT_EQ(itemsAbiertos, 1);
        // 300 shared 60 to 40 gives 180 and 120.
        EXPECT_EQ(fletes(), (QStringList{QStringLiteral("300"), QStringLiteral("180"),
                                         QStringLiteral("120")}));
    });
}

// The button rules over the declaration's state, with every step installed.
TEST_P(FPostCarTest, TheButtonRulesFollowTheStateTheChannelAndTheItems)
{
    instalaPasos();
    const struct
    {
        const char *caso;
        QString numero;
        // Put as text into an UPDATE's SET clause; an empty text leaves the header as the load
        // wrote it.
        const char *ddt;  // the header's state columns set after the load
        bool itemsValidos, cambiaItem;
        // The five flags are in the order item, presItem, pacRom, presGral, ofic. Channel R needs
        // valid items to open the item budget, and channel V also a changed item. A valid
        // CDDTSTUDEV opens the next two, and a valid CDDTSTUSGG with it opens the last. A units
        // shipment skips all of this: just the last button is on, even with invalid items.
        FPostCar::Botones esperado;
    } casos[] = {
        {"right after the load", Canal_R, "", false, false, {true, false, false, false, false}},
        {"channel R, valid items, nothing changed", Canal_R, "", true, false,
         {true, true, false, false, false}},
        {"channel V, nothing changed", Canal_V, "", true, false, {true, false, false, false, false}},
        {"channel V, an item changed", Canal_V, "", true, true, {true, true, false, false, false}},
        {"budget valid", Canal_R, "CDDTSTUDEV = 'V'", true, false, {true, true, true, true, false}},
        {"budget and header valid", Canal_R, "CDDTSTUDEV = 'V', CDDTSTUSGG = 'V'", true, false,
         {true, true, true, true, true}},
        {"units shipment", Canal_V, "CDDTECO = 'S'", false, false,
         {false, false, false, false, true}},
    };
    for (const auto &c : casos) {
        m_dialogs->clear();
        postEmbarque([&](FPostCar &f) {
            teclea(f, c.numero);
            if (c.itemsValidos)
                db().Execute(QStringLiteral("UPDATE ART SET CARTETA = 'V' WHERE IDDT = ?"), {f.gIddt});
            // Done after the load, so that the table differs from the snapshot taken then; adding
            // 1 to one weight is enough to count as a change.
            if (c.cambiaItem)
                db().Execute(QStringLiteral("UPDATE ART SET QARTKGRNET = QARTKGRNET + 1 "
                                            "WHERE IDDT = ? AND NART = '0002'"),
                             {f.gIddt});
            if (*c.ddt)
                db().Execute(QStringLiteral("UPDATE DDT SET %1 WHERE IDDT = ?").arg(QLatin1String(c.ddt)),
                             {f.gIddt});
            // The updates above go straight to the tables and the form does not hear of them, so
            // the rules are asked directly instead of reading the buttons.
            const std::optional<FPostCar::Botones> b = f.ReglasBotones();
            ASSERT_TRUE(b) << c.caso;
            EXPECT_EQ(b->item, c.esperado.item) << c.caso;
            EXPECT_EQ(b->presItem, c.esperado.presItem) << c.caso;
            EXPECT_EQ(b->pacRom, c.esperado.pacRom) << c.caso;
            EXPECT_EQ(b->presGral, c.esperado.presGral) << c.caso;
            EXPECT_EQ(b->ofic, c.esperado.ofic) << c.caso;
        });
    }
}

// While a declaration is open the command refuses with 1001 and opens nothing.
TEST_P(FPostCarTest, TheCommandRefusesWhileADeclarationIsOpen)
{
    // The number need not exist in the tables: a global that is not empty is enough for the
    // refusal.
    Constantes::gIddtActual = QStringLiteral("24001IC04000101@");
    FMain *w = FMain::instance();
    w->activateWindow();
    // Pressed directly on the main window, because postEmbarque expects a form to open and would
    // fail here.
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("1001 - Hay una declaración abierta.")});
    EXPECT_FALSE(FPostCar::instance());
}

} // namespace
