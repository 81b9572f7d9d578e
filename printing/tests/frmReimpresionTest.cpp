// The reprint dialog as the broker uses it: a number typed, Enter, the print dialog, and what
// the local tables hold afterwards.
#include "frmReimpresion.h"

#include "CatalogoIdentificadores.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuStates.h"
#include "Recordset.h"
#include "Registry.h"
#include "Reimpresion.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmDecOfic.h"
#include "frmNewImpresion.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Internal key of the declaration in DDT and ART. The number the broker types is another value,
// m_numero, which is matched against IDDTEXT, so a check on leftovers has to pick the column that
// goes with the value it holds.
const QString D = QStringLiteral("24001IC04000101@");
const QString Declarante = QStringLiteral("20314567898");

// Runs `act` on the next modal window that comes up over `encima`, which is modal itself.
class OtroModal
{
public:
    // The filter passes over encima, which is already modal while the watch waits and must not be
    // taken for the new window. The pointer is captured, so encima has to outlive the watch.
    // Create the object before the key press or click that opens the second window.
    OtroModal(QWidget *encima, std::function<void(QWidget *)> act)
        : m_watch([encima](QWidget *w) { return w != encima; }, std::move(act), {})
    {
    }

private:
    ModalWatch m_watch;
};

// Fixed answers for ZelInfo, which is given a pointer to the fixture's member; TearDown takes that
// pointer back before the fixture goes.
class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// A declaration of one item sent to velna-sim and officialized there; the local copy is gone,
// as on any other workstation of the office, and the main window is up.
class frmReimpresionTest : public DbTest
{
protected:
    // Plays the workstation that sent the declaration and then becomes one that does not hold it.
    // The order matters: the local rows must exist while they are sent, the number exists once
    // Oficializa has answered, and the local copy can be deleted after that.
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_instalacion);
        // The boxes show these texts after the number, so a test that compares a whole box, such
        // as the one for 405, depends on the exact wording here.
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {402, "La letra de control no es correcta."},
                 {405, "La declaración ya existe en la base local."},
                 {7031, "El número de declaración debe tener 16 caracteres."},
                 {9106, "La declaración pertenece a otra aduana."}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // State codes: 1 is OFIC, 2 is CANC, 3 is PRES. The tests write OFIC or CANC into CDDTETA
        // to make a local copy that is protected or replaceable.
        for (const auto &[aptr, nat] : {std::pair{1, "OFIC"}, {2, "CANC"}, {3, "PRES"}})
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) "
                                        "VALUES ('ETADDT', ?, ?)"),
                         {aptr, QString::fromLatin1(nat)});
        // Set before the services are routed, because the routes are made under this host name;
        // the Vorn component gets the same one below.
        Constantes::gMainHost = QStringLiteral("NODOF");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = Declarante;
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });

        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, NDDTSEQ) "
                                    "VALUES (?, '24001IC04000101S', '001', '000101')"),
                     {D});
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE) "
                                    "VALUES (?, '0001', '0001', '1234.56.78.9001A')"),
                     {D});
        // The declaration counts as the open one while it is sent. It is cleared again below, so
        // the tests start with none open and can check that a reprint leaves it that way.
        Constantes::gIddtActual = D;
        QString err;
        // The header goes first, under item number 0000, then the single item as 0001, then the
        // packages and the general budget, again under 0000. A failed step stops the set-up, since
        // the later ones build on it.
        ASSERT_TRUE(
            ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true, true));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0001", ZelOfic::OficItem, err));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficBultos, err));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficPresupGral, err));

        FMain &w = FMain::Carga();
        m_vorn.emplace(tempPath(QStringLiteral("orlek.ini")));
        m_vorn->setConexion(db());
        m_vorn->setClaveHost(Constantes::gMainHost);
        QString cuit = Declarante, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = Constantes::gAduana;
        m_vorn->Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        QString id = D, canal, ramo, morado, fecha;
        // The number comes from the simulator's answer, so tests derive their variants from
        // m_numero instead of writing it out.
        m_numero = m_vorn->Oficializa(id, 1, canal, ramo, morado, fecha);
        // From here on the declaration exists on the simulator but not locally, so rows found
        // later under D come from the test itself or from a download.
        ASSERT_TRUE(Catalogo::BorraDetallado(QString(), D));
        Constantes::gIddtActual.clear();
        // Reimpresion holds a plain pointer into m_vorn, so TearDown has to clear it before the
        // optional is reset.
        Reimpresion::setComponente(&*m_vorn);

        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          tempPath(QStringLiteral("ZelOut/"))));
        // Signed in, no declaration open: where the command is on.
        MenuStates::Habilita(*w.menuBar(), MenuStates::Estado::Conexion);
        w.show();
        w.activateWindow();
        // The Ctrl+R shortcut is matched against the active window, so a test that typed it
        // earlier could miss the command.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Drops whatever boxes the set-up recorded, so that cajas() shows the test's own.
        m_dialogs->clear();
    }

    // Undoes SetUp from the outside in: the dialog, the pointer to the component, the main window,
    // then the component itself. It also runs after a skipped or broken SetUp, where deleting a
    // null pointer and resetting an empty optional do nothing.
    void TearDown() override
    {
        frmReimpresion::Descarga();
        Reimpresion::setComponente(nullptr);
        delete FMain::instance();
        m_vorn.reset();
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // The dialog from the main menu ("&Reimpresión", Ctrl+R); `act` runs on it once it is up,
    // and Escape leaves it when `act` left it open.
    void reimprime(const std::function<void(frmReimpresion &)> &act)
    {
        bool abierto = false;
        // Must be in place before the shortcut is sent: the modal dialog runs its own event loop
        // inside that key press, and keyClick returns after the dialog has closed.
        WhenModal modal([&](QWidget *w) {
            abierto = true;
            auto *f = qobject_cast<frmReimpresion *>(w);
            // A failed ASSERT in a lambda leaves just the lambda; reimprime itself carries on to
            // its closing checks.
            ASSERT_TRUE(f) << w->objectName().toStdString();
            act(*f);
            // Without this a dialog left open by act would keep its event loop running and the
            // test would hang.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        FMain *w = FMain::instance();
        // Repeated on each call because a test may run the command several times, and the main
        // window has to be active again after the previous dialog.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
        // Shows that the callback ran at all; if no dialog came up, the expectations inside act
        // would be skipped without a failure.
        EXPECT_TRUE(abierto);
        EXPECT_FALSE(frmReimpresion::instance()) << "the command unloads the dialog";
    }

    // Types the number into the field and presses Enter, as the broker does.
    static void tecleaYEnter(frmReimpresion &f, const QString &numero)
    {
        // The old text is selected and deleted first, so the result does not depend on what the
        // field held.
        f.adcID->SetFocus();
        QLineEdit *edit = f.adcID->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, numero);
        QTest::keyClick(edit, Qt::Key_Return);
        // Several passes, so that events queued while handling Enter are delivered too before the
        // caller looks at the dialog.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be literals from the tests; the value is bound. COUNT(*) yields a row even when nothing
    // matches, so no eof check is needed.
    int cuenta(const QString &tabla, const QString &columna, const QString &valor)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabla, columna),
                   {valor}, rs);
        return rs.value(0).toInt();
    }

    // One entry per box, as text|title. With the text in front, a test can check the message
    // number with startsWith, or compare the whole entry when the title matters.
    QStringList cajas() const
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text + u'|' + m.title;
        return out;
    }

    // Set-up talks to the same simulator, so tests that care about new requests take the count
    // before acting and compare it afterwards.
    int pedidos(const char *servicio)
    {
        return m_sim.server().requestCount(QString::fromLatin1(servicio));
    }

    SimFixture m_sim;
    Instalacion m_instalacion;
    // Optional because it needs the temporary path and so is built in SetUp, and because TearDown
    // must end it before the base class cleans up.
    std::optional<Vorn> m_vorn;
    QString m_numero;
};
ZEL_DB_TEST_SUITE(frmReimpresionTest);

// The whole road: the number typed and Enter, the print dialog in reprint mode printing to the
// PDF printer, and nothing of the declaration left behind.
TEST_P(frmReimpresionTest, EnterReprintsTheDeclarationAndDeletesWhatItDownloaded)
{
    ASSERT_EQ(m_numero.size(), 16);
    const QString pdf = tempPath(QStringLiteral("reimpresion.pdf"));
    // Queued ahead of printing, since the file question comes up while the test is inside the
    // print dialog's loop. The first path is the one checked at the end; the second is there for a
    // further file.
    m_dialogs->answerFile(pdf);
    m_dialogs->answerFile(pdf + QStringLiteral(".2.pdf"));
    QString declaracionImpresa;
    bool enImpresion = false;
    reimprime([&](frmReimpresion &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Reimpresión de Declaraciones"));
        EXPECT_EQ(f.lblID->text(), QStringLiteral("Ingrese la Declaración a Reimprimir:"));
        EXPECT_EQ(f.cmdAceptar->text(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("&Cancelar"));
        EXPECT_EQ(f.adcID->text(), QString());
        // Created inside the callback because it needs f as the window to skip, and before Enter
        // is pressed, since the print dialog opens during that key press.
        OtroModal impresion(&f, [&](QWidget *w) {
            enImpresion = true;
            EXPECT_EQ(w->objectName(), QStringLiteral("frmNewImpresion"));
            EXPECT_FALSE(f.isVisible()) << "the reprint dialog hides while printing";
            // The declaration is local while it prints.
            EXPECT_EQ(cuenta(QStringLiteral("DDT"), QStringLiteral("IDDTEXT"), m_numero), 1);
            // The text is copied out and compared after the dialogs have closed; a missing label
            // leaves the string empty and fails that comparison.
            if (auto *etiqueta = w->findChild<QLabel *>(QStringLiteral("lblDeclaracion")))
                declaracionImpresa = etiqueta->text();
            auto *imprimir = w->findChild<QPushButton *>(QStringLiteral("cmdImprimir"));
            ASSERT_TRUE(imprimir);
            QTest::mouseClick(imprimir, Qt::LeftButton);
            auto *salir = w->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
            ASSERT_TRUE(salir);
            QTest::mouseClick(salir, Qt::LeftButton);
        });
        // Typed in lower case on purpose: the label and the IDDTEXT lookup must still match
        // m_numero in its stored form.
        tecleaYEnter(f, m_numero.toLower());
    });
    EXPECT_TRUE(enImpresion);
    EXPECT_EQ(declaracionImpresa, m_numero);
    EXPECT_TRUE(QFile::exists(pdf)) << "printed on the PDF printer";
    // The same count was 1 while the print dialog was up, so 0 here shows a deletion and not a
    // download that never happened.
    EXPECT_EQ(cuenta(QStringLiteral("DDT"), QStringLiteral("IDDTEXT"), m_numero), 0);
    EXPECT_EQ(cuenta(QStringLiteral("ART"), QStringLiteral("IDDT"), D), 0);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_EQ(pedidos("sd_nrec"), 2) << "the item and its sub-items";
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// The keyboard alone: Enter on the focused "&Cancelar" leaves without a download; the number
// typed and left with Tab, Enter on the focused "&Aceptar" reprints.
TEST_P(frmReimpresionTest, EnterPressesTheFocusedButton)
{
    // The focus check comes first, so the test proves that the keyboard reached the button and not
    // just that the button works.
    const auto enter = [](QPushButton *b) {
        ASSERT_TRUE(b->hasFocus()) << b->objectName().toStdString();
        pulsaEnter(b);
    };
    const int antes = pedidos("or_declaracion");
    bool cerrado = false;
    reimprime([&](frmReimpresion &f) {
        f.cmdCancel->setFocus();
        enter(f.cmdCancel);
        // Read before the callback ends, because reimprime sends Escape to a dialog still open and
        // would hide a Cancel that did nothing.
        cerrado = !f.isVisible();
    });
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(pedidos("or_declaracion"), antes);

    m_dialogs->answerFile(tempPath(QStringLiteral("enter.pdf")));
    m_dialogs->answerFile(tempPath(QStringLiteral("enter.2.pdf")));
    bool enImpresion = false;
    reimprime([&](frmReimpresion &f) {
        OtroModal impresion(&f, [&](QWidget *w) {
            enImpresion = true;
            auto *salir = w->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
            ASSERT_TRUE(salir);
            QTest::mouseClick(salir, Qt::LeftButton);
        });
        f.adcID->SetFocus();
        QTest::keyClicks(f.adcID->lineEdit(), m_numero);
        // Tab leaves the field, which has to accept the number and pass the focus on to
        // cmdAceptar; the check in enter fails if it goes elsewhere.
        QTest::keyClick(f.adcID->lineEdit(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        enter(f.cmdAceptar);
    });
    EXPECT_TRUE(enImpresion) << cajas().join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("DDT"), QStringLiteral("IDDTEXT"), m_numero), 0);
}

// A declaration kept locally under the typed number (a post-shipment correction in progress,
// say) is refused with message 405 and stays whole: nothing is downloaded or deleted.
TEST_P(frmReimpresionTest, ALocalDeclarationUnderTheTypedNumberIsLeftUntouched)
{
    // Same key and same number as the declaration on the simulator, in state OFIC. The next test
    // differs in using CANC, which may be replaced.
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTETA, CDDTBUR) "
                                "VALUES (?, ?, 'OFIC', '001')"),
                 {D, m_numero});
    db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT) VALUES (?, '0001', '0001')"),
                 {D});
    const int cabeceras = pedidos("or_declaracion");
    reimprime([&](frmReimpresion &f) {
        tecleaYEnter(f, m_numero);
        EXPECT_TRUE(f.isVisible()) << "the dialog stays open for another number";
        EXPECT_EQ(cajas(),
                  QStringList{QStringLiteral("405 - La declaración ya existe en la base local."
                                             "|Sistema Informático VELNA - Error")});
    });
    EXPECT_EQ(pedidos("or_declaracion"), cabeceras);
    EXPECT_EQ(cuenta(QStringLiteral("DDT"), QStringLiteral("IDDT"), D), 1);
    EXPECT_EQ(cuenta(QStringLiteral("ART"), QStringLiteral("IDDT"), D), 1);
}

// A local copy in a state that may be replaced (cancelled) is replaced by the download, which
// the reprint then deletes.
TEST_P(frmReimpresionTest, AReplaceableLocalCopyGivesWayToTheDownload)
{
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTETA, CDDTBUR) "
                                "VALUES (?, ?, 'CANC', '001')"),
                 {D, m_numero});
    QString canal, ramo, fecha, estado;
    // Called directly, without the dialog, so the downloaded rows are still there to be examined.
    ASSERT_TRUE(Reimpresion::PreparaReimpresion(m_numero, canal, ramo, fecha, estado));
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT CDDTETA FROM DDT WHERE IDDTEXT = ?"), {m_numero}, rs);
    ASSERT_FALSE(rs.eof());
    // The local row said CANC, so OFIC can come only from the download.
    EXPECT_EQ(rs.value(0).toText(), QStringLiteral("OFIC")) << "the downloaded header";
    EXPECT_EQ(fecha.size(), 10);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString();
}

// Numbers refused in the field, each with its message; Enter does not reprint them. A number
// the central system has not officialized fails the download, which leaves nothing.
TEST_P(frmReimpresionTest, RefusedNumbersAndFailedDownloadsLeaveTheDialogOpen)
{
    // The first three numbers are stopped in the field, so no header is requested. The wrong
    // letter is B when the right one is A and A otherwise, so it is sure to differ. The third
    // number carries 033 where gAduana is 001. The last has a correctly calculated letter, passes
    // the field and fails after one request.
    const struct
    {
        const char *por;
        QString numero;
        QString caja;  // start of the one box shown
        int cabeceras; // header requests made
    } casos[] = {
        {"15 characters", m_numero.left(15), QStringLiteral("7031 - "), 0},
        {"a wrong check letter", m_numero.left(15) + (m_numero.endsWith(u'A') ? u'B' : u'A'),
         QStringLiteral("402 - "), 0},
        {"another office", QStringLiteral("24033IC05000210C"), QStringLiteral("9106 - "), 0},
        {"not officialized",
         QStringLiteral("24001IC04000999") +
             Catalogo::CalculaLetraControl(QStringLiteral("24001IC04000999")),
         QStringLiteral("La declaración 24001IC04000999"), 1},
    };
    for (const auto &c : casos) {
        // Boxes of the previous case would spoil the count of exactly one below.
        m_dialogs->clear();
        const int antes = pedidos("or_declaracion");
        reimprime([&](frmReimpresion &f) {
            tecleaYEnter(f, c.numero);
            EXPECT_TRUE(f.isVisible()) << c.por;
        });
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_EQ(cajas().size(), 1) << c.por << ": " << cajas().join(u'\n').toStdString();
        EXPECT_TRUE(cajas().first().startsWith(c.caja))
            << c.por << ": " << cajas().first().toStdString();
        EXPECT_EQ(pedidos("or_declaracion") - antes, c.cabeceras) << c.por;
        EXPECT_EQ(cuenta(QStringLiteral("DDT"), QStringLiteral("IDDT"), D), 0) << c.por;
    }
}

// The look-up button opens the officialized-declarations query; leaving it without a choice
// empties the field.
TEST_P(frmReimpresionTest, ThePickerLeftWithoutAChoiceEmptiesTheField)
{
    reimprime([&](frmReimpresion &f) {
        // Text is put in beforehand so that the empty field at the end is an effect of the picker
        // and not its initial state.
        f.adcID->lineEdit()->setText(QStringLiteral("24001IC0400"));
        bool picker = false;
        OtroModal consulta(&f, [&](QWidget *w) {
            picker = true;
            EXPECT_EQ(w, frmDecOfic::instance());
            auto *salir = w->findChild<QPushButton *>(QStringLiteral("cmdExit"));
            ASSERT_TRUE(salir);
            // An empty gDeclaracion stands for leaving without a choice, whatever the query had
            // put there.
            frmDecOfic::instance()->gDeclaracion.clear();
            QTest::mouseClick(salir, Qt::LeftButton);
        });
        f.adcID->SetFocus();
        // Returns once the picker has closed, so the checks below see the field after the answer
        // was handled.
        QTest::keyClick(f.adcID->lineEdit(), Qt::Key_F4);
        EXPECT_TRUE(picker);
        EXPECT_EQ(f.adcID->text(), QString());
        EXPECT_FALSE(frmDecOfic::instance()) << "the picker is unloaded";
    });
}

} // namespace
