/*
 * Drives the declaration header form with real key presses and mouse clicks against a test
 * database, and checks what comes out of it: field states, labels, pages, message boxes, menus and
 * the counter of declaration numbers. A test that opens the form with F3 hands its checks over as
 * a callback, because the form is modal and control returns to the test only once it has closed.
 * Message boxes are answered and recorded by m_dialogs, so a test has to clear them before it
 * looks at the next step. The form, the main window and the current declaration are reached
 * through static members and outlive a test unless TearDown removes them.
 */
#include "FCaratula.h"
#include "CaratulaDatos.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "ScriptedDialogs.h"
#include "WhenModal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// The main window signed in at office 001 with the connection menus, and the reference rows
// of the header's checks. The header form opens as the user opens it: F3 on the main window.
class FCaratulaTest : public CaratulaDbTest
{
protected:
    // A skip or a fatal failure in the base SetUp only leaves that function, so it is asked for
    // here before a window is built. The signed-in user's values come next, then the main window,
    // and the menus last, since F3 does nothing useful until the entry action is enabled.
    void SetUp() override
    {
        CaratulaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The form shows these two values in LaCddtAgr and LaAgrDesc, and the first test compares
        // the labels with these variables.
        Inicio::gCuit = QStringLiteral("20123456786");
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        FMain &w = FMain::Carga();
        w.show();
        w.activateWindow();
        // Focus checks such as hasFocus() hold only in an active window, so a desktop that refuses
        // activation ends the set-up here instead of failing later in less obvious places.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        MenuFnc::HabilitaMenuConexion();
        ASSERT_TRUE(ingresar()->isEnabled());
    }

    // The form goes before the main window it was opened from. Either may be gone already, and
    // then instance() gives null, which delete accepts.
    void TearDown() override
    {
        delete FCaratula::instance();
        delete FMain::instance();
        // Override cursors are a stack, one entry for each set. The loop empties it, so that an
        // hourglass left by a failed test is not blamed on the next one that expects no override
        // cursor.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        DbTest::TearDown();
    }

    // The action is looked up again at each call. Its enabled state is what the tests read to know
    // whether the connection menus are on.
    QAction *ingresar() { return MainMenu::Accion(*FMain::Carga().menuBar(), "MnuIng"); }

    // Opens a new declaration with F3 and runs `act` on the open form; whatever `act` leaves
    // open is cancelled.
    void nueva(const std::function<void(FCaratula &)> &act)
    {
        // Set from inside the callback and checked after the key press. Without it a form that
        // never opened would let the test pass with none of its checks run.
        bool corrio = false;
        // Has to exist before F3 is sent: the key press does not return until the modal form
        // closes, so nothing written after it could act on the open form.
        const WhenModal modal([&](QWidget *w) {
            auto *f = qobject_cast<FCaratula *>(w);
            corrio = true;
            if (f) {
                QApplication::setActiveWindow(f);
                if (QTest::qWaitForWindowActive(f))
                    act(*f);
            }
            if (!f)
                ADD_FAILURE() << "the modal window is not the header form";
            // `act` may have closed the form itself, with Escape for instance, and then f points
            // to a deleted object. That is why the instance is asked for again here instead of
            // using f.
            if (FCaratula::instance() && FCaratula::instance()->isVisible())
                campo("BCancel")->click();
        });
        QApplication::setActiveWindow(&FMain::Carga());
        FMain::Carga().activateWindow();
        QTest::keyClick(&FMain::Carga(), Qt::Key_F3);
        EXPECT_TRUE(corrio) << "the header form did not open: "
                            << mensajes().join(u'|').toStdString();
        // Handles what closing the form left posted, so the caller sees the settled state of the
        // menus and of the instance.
        QCoreApplication::processEvents();
    }

    // Finds a control of the open form by its object name and type, a push button unless told
    // otherwise. It gives null when nothing matches and needs a live form, so it cannot be called
    // after the form has closed.
    template <typename W = QPushButton> static W *campo(const char *nombre)
    {
        return FCaratula::instance()->findChild<W *>(QString::fromLatin1(nombre));
    }
    static Entrel *entrel(const char *nombre) { return campo<Entrel>(nombre); }
    static QTabWidget *tinfo() { return campo<QTabWidget>("TInfo"); }
    static QString texto(const char *label) { return campo<QLabel>(label)->text(); }

    // A handled event may post another one, as a focus change that leads to a check does. Three
    // rounds let such short chains finish before the test looks at the result.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Types the destination type into its field and leaves it with Enter.
    static void tecleaDestinacion(const char *codigo)
    {
        QLineEdit *edit = entrel("AcIsta")->lineEdit();
        edit->setFocus();
        // After a refusal the field still holds the previous code. With it selected, the first key
        // replaces it, so one test can try several codes in a row.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(codigo));
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }

    // Clicks the middle of the tab instead of setting the index, so that the field being left is
    // checked first and the form can refuse the change. Callers therefore read currentIndex()
    // afterwards to learn whether the page really changed.
    static void clickPagina(int pagina)
    {
        QTabBar *bar = tinfo()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pagina).center());
        settle();
    }

    // Gives the texts of the recorded boxes in the order shown, back to the last clear() of
    // m_dialogs. Comparing the whole list also proves that no further box appeared.
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }
};
ZEL_DB_TEST_SUITE(FCaratulaTest);

// Checks the form before a destination type is accepted. The pages are disabled as a whole, and
// the agent's labels are already filled while the declaration number is still empty.
TEST_P(FCaratulaTest, ANewDeclarationOpensWithOnlyDestinationAndImporterToFill)
{
    nueva([&](FCaratula &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Declaración Detallada"));
        EXPECT_EQ(f.gModo, 0);
        EXPECT_TRUE(f.gDDTModif);
        EXPECT_FALSE(tinfo()->isEnabled());
        EXPECT_FALSE(ingresar()->isEnabled()) << "the menus are off while the form is open";
        // Goes through every field of the form, so a field added later is expected to start with
        // use 4 unless it is named here. Use 0 marks the two fields open for typing, and the
        // organism alone starts with 3.
        for (Entrel *field : f.findChildren<Entrel *>()) {
            const QString nombre = field->objectName();
            const int esperado = nombre == u"AcIsta" || nombre == u"AcNddtimmioe" ? 0
                                 : nombre == u"AcOrganismo"                       ? 3
                                                                                  : 4;
            EXPECT_EQ(field->typeUse(), esperado) << nombre.toStdString();
        }
        EXPECT_EQ(texto("LaCddtAgr"), Inicio::gCuit);
        EXPECT_EQ(texto("LaAgrDesc"), Constantes::gDescDesp);
        EXPECT_TRUE(texto("LaIddtextDesc").isEmpty());
        EXPECT_EQ(tinfo()->tabText(1), QStringLiteral("Montos "));
        EXPECT_EQ(tinfo()->tabText(4), QStringLiteral("Cuenta de Terceros"));
        EXPECT_EQ(campo("BAlmacenar")->text(), QStringLiteral("A&lmacenar"));
        // Escape closes the form as Cancel does.
        f.setProperty("gNddtimmioe", QStringLiteral("20111111112"));
        // The importer number planted just above has to be empty at the second opening, which
        // shows that closing destroys the form and does not merely hide it. Being set as a
        // property and not typed, it brings up no question on Escape.
        QTest::keyClick(entrel("AcIsta")->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(FCaratula::instance(), nullptr) << "closing releases the form";
    EXPECT_TRUE(ingresar()->isEnabled()) << "back to the connection menus";
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    // A number is drawn only while a destination type is being checked, so opening and cancelling
    // costs none.
    EXPECT_EQ(contadorNroInt(db()), 0);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    // The next opening starts from a fresh form.
    nueva([&](FCaratula &f) { EXPECT_TRUE(f.property("gNddtimmioe").toString().isEmpty()); });
}

// Follows one accepted type from the typed code to the state of the fields. Acceptance locks the
// type, draws the number, enables the pages and moves the focus to the importer.
TEST_P(FCaratulaTest, AnAcceptedDestinationTypeNumbersTheDeclarationAndOpensItsFields)
{
    nueva([&](FCaratula &f) {
        tecleaDestinacion("ic045"); // four characters at most
        ASSERT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
        EXPECT_EQ(entrel("AcIsta")->text(), QStringLiteral("IC04"));
        EXPECT_EQ(texto("LaIstaDesc"), QStringLiteral("Importación a consumo"));
        // After the leading 05 come the office 001, the type IC04 and the sequence 000001. The
        // second opening below gets 000002, because cancelling does not turn the counter back.
        EXPECT_EQ(texto("LaIddtextDesc"), QStringLiteral("05001IC04000001@"));
        EXPECT_EQ(texto("LaCddtprdDesc"), QStringLiteral("1"));
        EXPECT_TRUE(entrel("AcNddtimmioe")->lineEdit()->hasFocus());
        EXPECT_TRUE(tinfo()->isEnabled());
        EXPECT_EQ(Constantes::gImpExp, QStringLiteral("I"));
        EXPECT_EQ(f.gCddttin, QStringLiteral("T1"));
        EXPECT_TRUE(f.gCddtetaaux.isEmpty());
        const struct
        {
            const char *campo;
            int uso;
        } estados[] = {
            {"AcIsta", 3},
            {"AcOrganismo", 3},
            {"AcNddtimmioe", 0},
            {"AcCddtiva", 0},
            {"AcLddtnomfod", 2},
            {"AcIdal", 4},
            {"AcCddtBurdst", 4},
            {"AcCddtpaidst", 0},
            {"AcNddtnumcvt", 4},
            {"AcCddtmot", 0},
            // The term takes the motive's letter first, then its own.
            {"AcQddtregsus", 2},
            {"AcDddtdjv", 2},
            {"AcCddtdevfob", 0},
            {"AcMddtfob", 0},
            {"AcPorcen", 4},
            {"AcCddtfacpag", 2},
            {"AcCzcp", 2},
            {"AcTipo", 2},
            {"acPresencia", 2},
            {"AcReferencia", 2},
        };
        // The field name goes into the failure text, since the loop would otherwise report only
        // two numbers.
        for (const auto &e : estados)
            EXPECT_EQ(entrel(e.campo)->typeUse(), e.uso) << e.campo;
        EXPECT_EQ(entrel("AcCddtmot")->tag(), QStringLiteral("0"));
        EXPECT_EQ(entrel("AcIdal")->tag(), QStringLiteral("-100"));
    });
    // A cancelled declaration gives its number up; the next one draws a new one.
    nueva([&](FCaratula &) {
        tecleaDestinacion("ic04");
        EXPECT_EQ(texto("LaIddtextDesc"), QStringLiteral("05001IC04000002@"));
    });
}

// Each row gives one destination type and the pages, fields and buttons it should leave open. One
// flag of the row stands for several controls, so a page whose tab is open while its fields stay
// closed is caught too.
TEST_P(FCaratulaTest, TheIndicatorsOfTheDestinationTypeOpenAndCloseThePages)
{
    db().Execute(QStringLiteral("UPDATE BUR SET CBURGOPER = 'S' WHERE CBUR = '001'"));
    // AL01 is the row with page 0 disabled, so its current page has to be 1: the form may not stay
    // on a page that cannot be used.
    const struct
    {
        const char *codigo;
        bool general;  // page 0 enabled
        int pagina;    // current page
        int ajustes;   // use of both adjustments
        bool infCompl; // page 2, its list and buttons
        bool terceros; // page 4, its list and buttons
        bool facturas; // page 3 and gDestConFact
    } cases[] = {
        {"IC04", true, 0, 2, true, true, true},
        {"IC05", true, 0, 2, true, false, false},  // FOB total "C"; no third parties
        {"EC03", true, 0, 4, true, true, false},   // FOB total shown only
        {"AL01", false, 1, 2, false, true, false}, // no general field; no complementary data
    };
    // An accepted type can no longer be typed over, so each row needs a form of its own. A failed
    // ASSERT leaves only the callback; nueva() then cancels the form and the loop goes on to the
    // next row.
    for (const auto &c : cases) {
        nueva([&](FCaratula &f) {
            tecleaDestinacion(c.codigo);
            ASSERT_TRUE(m_dialogs->shown().isEmpty())
                << c.codigo << mensajes().join(u'|').toStdString();
            EXPECT_EQ(tinfo()->isTabEnabled(0), c.general) << c.codigo;
            EXPECT_EQ(tinfo()->currentIndex(), c.pagina) << c.codigo;
            EXPECT_TRUE(tinfo()->isTabEnabled(1)) << c.codigo;
            EXPECT_EQ(entrel("AcAjuinc")->typeUse(), c.ajustes) << c.codigo;
            EXPECT_EQ(entrel("AcAjuDed")->typeUse(), c.ajustes) << c.codigo;
            EXPECT_EQ(tinfo()->isTabEnabled(2), c.infCompl) << c.codigo;
            EXPECT_EQ(entrel("AcMcpl")->typeUse(), c.infCompl ? 2 : 4) << c.codigo;
            EXPECT_EQ(campo("BInsertar")->isEnabled(), c.infCompl) << c.codigo;
            EXPECT_EQ(campo<QTreeWidget>("lstInfo")->isEnabled(), c.infCompl) << c.codigo;
            EXPECT_EQ(tinfo()->isTabEnabled(4), c.terceros) << c.codigo;
            EXPECT_EQ(entrel("AcDomicilio")->typeUse(), c.terceros ? 2 : 4) << c.codigo;
            EXPECT_EQ(campo("BBajaTrc")->isEnabled(), c.terceros) << c.codigo;
            EXPECT_EQ(tinfo()->isTabEnabled(3), c.facturas) << c.codigo;
            EXPECT_EQ(f.gDestConFact, c.facturas) << c.codigo;
            EXPECT_EQ(entrel("acPresencia")->typeUse(), c.facturas ? 2 : 4) << c.codigo;
            // Expected disabled even where the invoices page is open: inserting waits until
            // acPresencia has been answered with S.
            EXPECT_FALSE(campo("BInsFac")->isEnabled()) << c.codigo;
        });
        // Boxes of this row would otherwise make the next row fail at its first check.
        m_dialogs->clear();
    }
}

// IC05 is the type tied to an organism, so it fills both the code and its name. It also reverses
// what IC04 gives: gCddtetaaux is set and gCddttin stays empty.
TEST_P(FCaratulaTest, TheOrganismOfTheDestinationTypeIsShownWithItsName)
{
    nueva([&](FCaratula &f) {
        tecleaDestinacion("IC05");
        EXPECT_EQ(entrel("AcOrganismo")->text(), QStringLiteral("SENASA"));
        EXPECT_EQ(texto("lblDecOrganismo"), QStringLiteral("Sanidad"));
        EXPECT_EQ(f.gCddtetaaux, QStringLiteral("O"));
        EXPECT_TRUE(f.gCddttin.isEmpty());
    });
}

// Two refusals at different points are compared through the counter. ZZ99 fails before the number
// is drawn and leaves it at 0, while each try of XX01 raises it by one, so the IC04 accepted
// afterwards becomes 000003.
TEST_P(FCaratulaTest, ARefusedDestinationTypeKeepsTheFocusAndTheNumberIsDrawnOnlyAtTheEnd)
{
    nueva([&](FCaratula &) {
        tecleaDestinacion("zz99");
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("410 - Mensaje 410")});
        // value(0) gives an empty box when none was recorded, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(m_dialogs->messages().value(0).title,
                  QStringLiteral("Sistema Informático VELNA - Error"));
        EXPECT_TRUE(entrel("AcIsta")->lineEdit()->hasFocus());
        EXPECT_FALSE(tinfo()->isEnabled());
        EXPECT_EQ(entrel("AcIsta")->typeUse(), 0);
        EXPECT_EQ(contadorNroInt(db()), 0) << "refused before the number";

        // Without indicators the refusal comes after the number: each try costs one.
        for (int intento = 1; intento <= 2; ++intento) {
            m_dialogs->clear();
            tecleaDestinacion("xx01");
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("492 - Mensaje 492")});
            EXPECT_EQ(contadorNroInt(db()), intento);
        }
        m_dialogs->clear();
        tecleaDestinacion("ic04");
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
        EXPECT_EQ(texto("LaIddtextDesc"), QStringLiteral("05001IC04000003@"));
        // Checked after refusals and an acceptance alike, so neither way out may leave the
        // hourglass on.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

// With the table GEN gone, a query fails in the middle of the check. The error has to end in one
// box with a title different from that of a refusal, and the pages have to stay closed as if the
// type had been refused.
TEST_P(FCaratulaTest, AnUnexpectedFailureOfTheCheckIsShownAndThePointerRestored)
{
    db().Execute(QStringLiteral("DROP TABLE GEN"));
    nueva([&](FCaratula &) {
        tecleaDestinacion("ic04");
        // Has to be an ASSERT, because first() on an empty list is not allowed.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox box = m_dialogs->messages().first();
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error ["))) << box.text.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("ZUR - Error"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(tinfo()->isEnabled());
    });
}

TEST_P(FCaratulaTest, TheHelpListShowsTheOrganismsDestinationTypesOnly)
{
    nueva([&](FCaratula &) {
        // Sets the organism directly, without running its check, then opens the list with F4 and
        // reads the codes of its rows. They are sorted so that the expected lists do not depend on
        // the order of the rows.
        const auto lista = [](const QString &organismo) {
            entrel("AcOrganismo")->setText(organismo);
            QLineEdit *edit = entrel("AcIsta")->lineEdit();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F4);
            QStringList codigos;
            const EntrelPopup *popup = entrel("AcIsta")->listPopup();
            if (!popup)
                return codigos;
            for (int i = 0; i < popup->rows().rows.size(); ++i)
                codigos << popup->rows().code(i);
            // The list has to be closed before the next call, which opens it again with another
            // organism. The key goes to the list's own view, so that it closes the list and leaves
            // the form open.
            QTest::keyClick(popup->view(), Qt::Key_Escape);
            codigos.sort();
            return codigos;
        };
        EXPECT_EQ(lista(QString()), (QStringList{"AL01", "EC03", "IC04", "IC05", "XX01"}))
            << "every destination type valid at the operation date";
        EXPECT_EQ(lista(QStringLiteral("SENASA")), QStringList{"IC05"});
        EXPECT_EQ(lista(QStringLiteral("O'X")), QStringList{}) << "a quote is just a letter";
        // The organism with the quote may give an empty list only because nothing matches. A query
        // broken by the quote would have left a box here.
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
}

TEST_P(FCaratulaTest, LeavingAPageChecksItsFieldsAndTheAmountsPageNone)
{
    // The importer and the motive, left empty as the focus goes on, are optional here.
    db().Execute(QStringLiteral("UPDATE GEN SET NDDTIMMIOE = 'F', CDDTMOT = 'F'"));
    nueva([&](FCaratula &) {
        tecleaDestinacion("ic05");
        ASSERT_TRUE(m_dialogs->shown().isEmpty());
        // Typed without separators, 31022005 is the 31st of February, a date that does not exist,
        // while 28022005 is accepted and shown as 28/02/2005.
        QLineEdit *fecha = entrel("AcDddtdjv")->lineEdit();
        QTest::mouseClick(fecha, Qt::LeftButton);
        QTest::keyClicks(fecha, QStringLiteral("31022005"));
        clickPagina(1);
        // The click both takes the focus from the date and asks for another page. If each of the
        // two ran the check and reported it, there would be two boxes.
        EXPECT_EQ(m_dialogs->messages().size(), 1) << "the date refused once";
        EXPECT_EQ(tinfo()->currentIndex(), 0);
        EXPECT_TRUE(fecha->hasFocus());

        m_dialogs->clear();
        fecha->selectAll();
        QTest::keyClicks(fecha, QStringLiteral("28022005"));
        clickPagina(1);
        EXPECT_EQ(tinfo()->currentIndex(), 1);
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
        EXPECT_EQ(fecha->text(), QStringLiteral("28/02/2005"));

        // A text the amounts mask does not take is not looked at when the page is left.
        entrel("AcPorcen")->setText(QStringLiteral("x"));
        // The percentage was given the text x without being typed. Going from page 1 to page 2 has
        // to work without a box, unlike leaving page 0 with a wrong date.
        clickPagina(2);
        EXPECT_EQ(tinfo()->currentIndex(), 2);
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
    });
}

TEST_P(FCaratulaTest, TypedValuesFollowTheFieldSettings)
{
    // The importer and the motive, left empty as the focus goes on, are optional here.
    db().Execute(QStringLiteral("UPDATE GEN SET NDDTIMMIOE = 'F', CDDTMOT = 'F'"));
    nueva([&](FCaratula &) {
        tecleaDestinacion("ic04");
        QLineEdit *plazo = entrel("AcQddtregsus")->lineEdit();
        QTest::mouseClick(plazo, Qt::LeftButton);
        QTest::keyClicks(plazo, QStringLiteral("123456"));
        // Six digits are typed and the field takes the first four.
        EXPECT_EQ(plazo->text(), QStringLiteral("1234"));

        clickPagina(1);
        // An amount without its currency would be erased once accepted.
        db().Execute(QStringLiteral("INSERT INTO DEV (CDEV, DDEVEFF, DDEVFIN) VALUES "
                                    "('DOL', '1990-01-01 00:00:00', '3000-12-31 00:00:00')"));
        entrel("AcCddtdevfob")->setText(QStringLiteral("DOL"));
        QLineEdit *fob = entrel("AcMddtfob")->lineEdit();
        QTest::mouseClick(fob, Qt::LeftButton);
        QTest::keyClicks(fob, QStringLiteral("1234,5"));
        QTest::keyClick(fob, Qt::Key_Tab);
        settle();
        // The comma is the decimal sign: 1234,5 gets a thousands point and is filled up to two
        // decimals, giving 1.234,50.
        EXPECT_EQ(fob->text(), QStringLiteral("1.234,50"));
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
}

// Mode 1 opens a declaration that already has a number, read from gIddtActual, so this has to be
// set before InitForm(). The test calls InitForm() itself instead of pressing F3, and switches the
// menus off first, as they are while a declaration is open.
TEST_P(FCaratulaTest, ModeOneOpensTheOpenDeclarationOrClosesWhenItsTypeIsRefused)
{
    // Refused: the form is never shown and the declaration is closed.
    Constantes::gIddtActual = QStringLiteral("05001OLD1000009K");
    MenuFnc::DeshabilitaMenus();
    FCaratula::Carga().gModo = 1;
    FCaratula::Carga().InitForm();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("410 - Mensaje 410")});
    // The form is already destroyed when InitForm() returns from a refusal, so no reference to it
    // may be kept across the call.
    EXPECT_EQ(FCaratula::instance(), nullptr);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_TRUE(ingresar()->isEnabled());

    // Accepted: the declaration keeps its number; Cancel leaves it open only when unchanged.
    for (const bool modificada : {true, false}) {
        m_dialogs->clear();
        Constantes::gIddtActual = QStringLiteral("05001IC04000007K");
        Constantes::gIstaActual.clear();
        MenuFnc::DeshabilitaMenus();
        // InitForm() blocks while the form is open, so the checks and the click on Cancel have to
        // be in place beforehand.
        const WhenModal modal([&](QWidget *) {
            FCaratula &f = *FCaratula::instance();
            EXPECT_EQ(texto("LaIddtextDesc"), QStringLiteral("05001IC04000007K"));
            EXPECT_EQ(entrel("AcIsta")->text(), QStringLiteral("IC04"));
            EXPECT_EQ(entrel("AcIsta")->typeUse(), 3);
            EXPECT_TRUE(tinfo()->isEnabled());
            EXPECT_TRUE(f.gDDTModif) << "the check marks the header modified";
            // Overwrites the mark the check has just made, which is how the test chooses between
            // the two ways Cancel can end.
            f.gDDTModif = modificada;
            campo("BCancel")->click();
        });
        FCaratula::Carga().gModo = 1;
        FCaratula::Carga().InitForm();
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_dialogs->shown().isEmpty());
        EXPECT_EQ(contadorNroInt(db()), 0);
        // Modified, the declaration is closed: number and type are emptied and the connection
        // menus return. Unchanged, it stays open with its number and IC04, and the entry action
        // stays disabled.
        EXPECT_EQ(Constantes::gIddtActual.isEmpty(), modificada);
        EXPECT_EQ(Constantes::gIstaActual, modificada ? QString() : QStringLiteral("IC04"));
        EXPECT_EQ(ingresar()->isEnabled(), modificada) << "connection or declaration menus";
    }
}

// The percentage is open only while all three currencies are the same, whatever the amounts are.
// The insurance is recomputed only when the FOB amount and the percentage are there as well: (1000
// + 200) x 1.5% = 18,00.
TEST_P(FCaratulaTest, TheInsuranceFollowsThePercentageInOneCurrency)
{
    const struct
    {
        const char *why;
        const char *fob, *flete, *seguro; // currencies
        const char *montoFob;
        const char *porcen;
        int usoPorcen;
        const char *montoSeguro;
    } cases[] = {
        {"one currency", "DOL", "DOL", "DOL", "1.000,00", "1,50", 2, "18,00"},
        {"freight in another currency", "DOL", "EUR", "DOL", "1.000,00", "1,50", 4, "7,00"},
        {"FOB in another currency", "EUR", "DOL", "DOL", "1.000,00", "1,50", 4, "7,00"},
        {"no insurance currency", "DOL", "DOL", "", "1.000,00", "1,50", 4, "7,00"},
        {"no FOB amount", "DOL", "DOL", "DOL", "", "1,50", 2, "7,00"},
        {"no percentage", "DOL", "DOL", "DOL", "1.000,00", "", 2, "7,00"},
    };
    nueva([&](FCaratula &f) {
        tecleaDestinacion("ic04");
        // One form serves all rows, so each row sets every field the calculation reads. setText()
        // does not leave the field, which keeps the checks made on leaving out of the way.
        for (const auto &c : cases) {
            entrel("AcCddtdevfob")->setText(QString::fromLatin1(c.fob));
            entrel("AcCddtdevfle")->setText(QString::fromLatin1(c.flete));
            entrel("AcCddtdevass")->setText(QString::fromLatin1(c.seguro));
            entrel("AcMddtfob")->setText(QString::fromLatin1(c.montoFob));
            entrel("AcMddtfle")->setText(QStringLiteral("200,00"));
            entrel("AcPorcen")->setText(QString::fromLatin1(c.porcen));
            // A starting value that no row would compute, so 7,00 afterwards means that the
            // insurance was left alone.
            entrel("AcMddtass")->setText(QStringLiteral("7,00"));
            // Comes before Montos_Porcent(), which has to find the percentage already opened or
            // closed for the currencies of this row.
            f.IndicadorPorcentaje();
            EXPECT_EQ(entrel("AcPorcen")->typeUse(), c.usoPorcen) << c.why;
            f.Montos_Porcent();
            EXPECT_EQ(entrel("AcMddtass")->text(), QString::fromLatin1(c.montoSeguro)) << c.why;
        }
    });
}

// Escape leaves an untouched header at once; with typed values it asks first, No (the default,
// Enter) keeps the form and what was typed, Yes leaves.
TEST_P(FCaratulaTest, EscapeAsksBeforeThrowingTypedValuesAway)
{
    nueva([&](FCaratula &f) {
        QTest::keyClick(&f, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        EXPECT_EQ(FCaratula::instance(), nullptr) << "untouched: closed without a question";
    });
    nueva([&](FCaratula &f) {
        tecleaDestinacion("ic05");
        ASSERT_TRUE(m_dialogs->shown().isEmpty());
        // Sent to the field that has the focus, where a user's key would arrive, so the field must
        // not keep Escape for itself.
        QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        settle();
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const Dialogs::MessageBox pregunta = m_dialogs->messages().first();
        EXPECT_EQ(pregunta.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(pregunta.defaultAnswer, Dialogs::Answer::No);
        // No answer was scripted for this question, so the default No applies and the very same
        // form has to be still there.
        ASSERT_EQ(FCaratula::instance(), &f) << "No keeps the form";
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(entrel("AcIsta")->text(), u"IC05");

        // Forgets the first question, so the count of one below belongs to the second Escape
        // alone.
        m_dialogs->clear();
        m_dialogs->answerMessage(Dialogs::Answer::Yes);
        QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(FCaratula::instance(), nullptr) << "Yes leaves";
    });
}

} // namespace
