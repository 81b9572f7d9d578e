/*
 * Works the value-suffix dialog from the keyboard and the mouse against simulated services, on
 * both of its paths: the automatic walk, which lists one group after another, and codes entered by
 * hand, which are completed on validation. A test sets gZUR and, where it matters, gSufijo, queues
 * the answers for the input boxes, arms a WhenModal and calls InitForm, which returns when the
 * callback has closed the dialog. Validation puts the chosen codes in gSufijo, while Escape leaves
 * what the caller gave. Focus is part of what is tested, so the helpers move it as a user would.
 */
#include "frmSufijos.h"

#include "Entrel.h"
#include "Globals.h"
#include "ItemDb.h"
#include "ModalWatch.h"
#include "SimFixture.h"
#include "TextosCortados.h"
#include "ValidaFixture.h"
#include "WhenModal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

// The value-suffix dialog over the suffix groups of a position of velna-sim: coded QB (QB01,
// QB02), text AD, coded QC (QC01, QC02) and numeric ZE, in that order.
class frmSufijosTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // The base may have skipped or failed the test without stopping this function; the
        // messages and the routed services need the database it prepares.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 1062, 2100, 2140, 9023});
        // Assigned before routeServices, which is handed this same name to route.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ValidaFixture::TearDown();
    }

    // The dialog is the active window, so that focus and leaving a field work as for a user.
    static void activa(QWidget *w)
    {
        QApplication::setActiveWindow(w);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // A missing control is recorded with its name, but the null pointer is still returned and
    // callers use it at once, so the name must be one the dialog has.
    template <typename W> W *hijo(QWidget *w, const char *nombre)
    {
        W *control = w->findChild<W *>(QString::fromLatin1(nombre));
        EXPECT_TRUE(control) << nombre;
        return control;
    }
    // Presses a button by giving it the focus and sending Space, so that a field being edited is
    // left and validated first, as when a user moves on. The button must be enabled on entry.
    void pulsa(QWidget *w, const char *boton)
    {
        auto *b = hijo<QPushButton>(w, boton);
        ASSERT_TRUE(b->isEnabled()) << boton;
        // A window manager's focus change still queued would take the activation away between
        // the focus move and the key, and the button would not be pressed.
        QApplication::processEvents();
        EXPECT_TRUE(ModalSafety::activate(w));
        b->setFocus();
        // Leaving a field validates it once the focus has moved.
        QApplication::processEvents();
        // A field that refuses its value can take the focus back; the button is then not pressed,
        // and the test sees the refusal alone.
        if (b->hasFocus())
            QTest::keyClick(b, Qt::Key_Space);
    }
    // Replaces the field's text but does not leave it, so the check comes with the Tab or the
    // pulsa that follows. An empty texto sends no key and therefore leaves the old text in place.
    void teclea(QWidget *w, const QString &texto)
    {
        auto *campo = hijo<Entrel>(w, "adcSufVal");
        campo->lineEdit()->setFocus();
        campo->lineEdit()->selectAll();
        QTest::keyClicks(campo->lineEdit(), texto);
    }
    // Reads one column of a list from top to bottom: 0 holds the codes and 1 the descriptions. A
    // list that is not found gives an empty result instead of a crash.
    static QStringList filas(QWidget *w, const char *lista, int columna = 0)
    {
        QStringList out;
        auto *l = w->findChild<QTreeWidget *>(QString::fromLatin1(lista));
        for (int i = 0; l && i < l->topLevelItemCount(); ++i)
            out.append(l->topLevelItem(i)->text(columna));
        return out;
    }
    bool activo(QWidget *w, const char *boton) { return hijo<QPushButton>(w, boton)->isEnabled(); }
    void eligeEnAuto(QWidget *w, const char *codigo)
    {
        auto *l = hijo<QTreeWidget>(w, "lstAuto");
        l->setFocus();
        // One Down for each row at the most: with QB01 and QB02 listed, two presses reach QB02
        // even if no row was current. A code that is not there ends in the assertion below and not
        // in an endless loop.
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            if (l->currentItem() && l->currentItem()->text(0) == QLatin1String(codigo))
                break;
            QTest::keyClick(l, Qt::Key_Down);
        }
        ASSERT_EQ(l->currentItem()->text(0), QLatin1String(codigo));
    }
    QString ultimoMensaje()
    {
        const auto boxes = m_dialogs->messages();
        // An empty string stands for no box at all, so comparing with an expected text fails
        // cleanly when nothing was shown.
        return boxes.isEmpty() ? QString() : boxes.back().text;
    }

    // The services have suffix groups for this position; NoDialogWhenTheSuffixesCannotBeHad uses
    // another one to get the opposite.
    const QString m_posicion = QStringLiteral("7777.10.20.300Q");
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(frmSufijosTest);

TEST_P(frmSufijosTest, AutomaticWalkOverEveryKindOfGroup)
{
    frmSufijos form;
    form.gZUR = m_posicion;
    form.gSufijo.clear();
    // Queued before the dialog opens and taken in order: ROJO by the text group AD, 123456 by the
    // numeric ZE. The coded groups ask for nothing, so they use up no answer.
    m_dialogs->answerInput(QStringLiteral("ROJO"));
    m_dialogs->answerInput(QStringLiteral("123456"));
    {
        const WhenModal modal([&](QWidget *w) {
            activa(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Selección de sufijos de valor"));
            EXPECT_TRUE(activo(w, "cmdInsert") && activo(w, "cmdDel") && activo(w, "cmdAuto"));
            EXPECT_FALSE(activo(w, "cmdSel") || activo(w, "cmdNinguna"));
            // In these tests the field reads 2 while it is open for typing, 3 once the walk has
            // begun and 4 when the dialog opens on a suffix it already has.
            EXPECT_EQ(hijo<Entrel>(w, "adcSufVal")->typeUse(), 2);

            pulsa(w, "cmdAuto");
            EXPECT_EQ(filas(w, "lstAuto"), (QStringList{"QB01", "QB02"}));
            EXPECT_EQ(filas(w, "lstAuto", 1), (QStringList{"Marca reconocida", "Marca genérica"}));
            EXPECT_TRUE(activo(w, "cmdNinguna"));
            EXPECT_FALSE(activo(w, "cmdInsert") || activo(w, "cmdValid"));
            EXPECT_EQ(hijo<Entrel>(w, "adcSufVal")->typeUse(), 3);
            EXPECT_EQ(w->focusWidget(), hijo<QPushButton>(w, "cmdSel"));

            eligeEnAuto(w, "QB02");
            pulsa(w, "cmdSel");
            EXPECT_EQ(filas(w, "lstAuto"), QStringList{"AD"});
            // A none answer exists for coded groups; a text group such as AD has to be given its
            // text, so the button goes off here and comes back for QC.
            EXPECT_FALSE(activo(w, "cmdNinguna"));

            // For a typed group this opens the input box, whose queued answer is ROJO; the box as
            // it was asked for is then read from the end of shown().
            pulsa(w, "cmdSel");
            const auto pregunta = m_dialogs->shown().back().input;
            EXPECT_EQ(pregunta.title, QStringLiteral("Sufijos de Valor"));
            EXPECT_EQ(pregunta.prompt,
                      QStringLiteral("Ingrese el TEXTO correspondiente al sufijo: AD"));
            EXPECT_EQ(pregunta.typeMask, 0);
            EXPECT_EQ(pregunta.maxLength, 20);
            EXPECT_EQ(filas(w, "lstAuto"), (QStringList{"QC01", "QC02"}));
            EXPECT_TRUE(activo(w, "cmdNinguna"));

            // Declines the whole group, which is recorded as its two letters and 00, here QC00,
            // and passes on to ZE.
            pulsa(w, "cmdNinguna");
            EXPECT_EQ(filas(w, "lstAuto"), QStringList{"ZE"});
            pulsa(w, "cmdSel");
            const auto numero = m_dialogs->shown().back().input;
            EXPECT_EQ(numero.prompt,
                      QStringLiteral("Ingrese el VALOR correspondiente al sufijo: ZE"));
            EXPECT_EQ(numero.typeMask, 1);
            EXPECT_EQ(numero.nIntegers, 6);

            // With the last group answered there is nothing left to list, so the walk's buttons go
            // off and the focus moves on to validation.
            EXPECT_TRUE(filas(w, "lstAuto").isEmpty());
            EXPECT_FALSE(activo(w, "cmdSel") || activo(w, "cmdNinguna"));
            EXPECT_TRUE(activo(w, "cmdValid") && activo(w, "cmdRecomen"));
            EXPECT_EQ(w->focusWidget(), hijo<QPushButton>(w, "cmdValid"));
            EXPECT_EQ(filas(w, "lstSelect"),
                      (QStringList{"QB02", "AD(ROJO)", "QC00", "ZE(123456)"}));
            EXPECT_EQ(filas(w, "lstSelect", 1),
                      (QStringList{"Marca genérica", "Color predominante", "(NINGUNA)",
                                   "Cantidad de piezas del juego"}));
            pulsa(w, "cmdValid");
        });
        form.InitForm();
    }
    // Each code is closed by a dash, the last one included, and a typed value stands in brackets
    // after its code. Both signs belong to this format, and a typed text containing them is
    // refused in TypedAnswersWithinTheirLimits.
    EXPECT_EQ(form.gSufijo, QStringLiteral("QB02-AD(ROJO)-QC00-ZE(123456)-"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// A refused text or number leaves the group listed for another try.
TEST_P(frmSufijosTest, TypedAnswersWithinTheirLimits)
{
    // The cases stand on both sides of the limits: 20 characters pass and 21 do not, six digits
    // pass and seven do not. An input without a value stands for a cancelled box, which is refused
    // like a bad text. An apostrophe is accepted but stored as a double quote, so D'ORO becomes
    // D"ORO.
    const struct
    {
        const char *caso;
        const char *grupo;
        std::optional<QString> dado;
        const char *respuesta; // nullptr: refused
    } cases[] = {
        {"text of 21 characters", "AD", QString(21, u'X'), nullptr},
        {"text with a dash", "AD", QStringLiteral("AZUL-ROJO"), nullptr},
        {"text with brackets", "AD", QStringLiteral("AZUL(1)"), nullptr},
        {"blank text", "AD", QStringLiteral("   "), nullptr},
        {"cancelled", "AD", std::nullopt, nullptr},
        {"text of 20 characters", "AD", QString(20, u'Y'), "AD(YYYYYYYYYYYYYYYYYYYY)"},
        {"apostrophe", "AD", QStringLiteral("D'ORO"), "AD(D\"ORO)"},
        {"seven digits", "ZE", QStringLiteral("1234567"), nullptr},
        {"comma", "ZE", QStringLiteral("12,5"), nullptr},
        {"letters", "ZE", QStringLiteral("abc"), nullptr},
        {"signed", "ZE", QStringLiteral("-12"), nullptr},
        {"six digits", "ZE", QStringLiteral("123456"), "ZE(123456)"},
    };
    QString errText;
    // With no groups for the position no case could reach its own, so the test stops here instead
    // of failing in each of them.
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(m_posicion, errText));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        frmSufijos form;
        form.gZUR = m_posicion;
        m_dialogs->clear();
        const WhenModal modal([&](QWidget *w) {
            activa(w);
            pulsa(w, "cmdAuto");
            // Walk to the group: none for the coded groups on the way.
            while (!filas(w, "lstAuto").isEmpty() &&
                   filas(w, "lstAuto").first() != QLatin1String(c.grupo)) {
                // Coded groups are declined and AD, when it is on the way to ZE, gets VERDE; ZE is
                // thus reached after QB00, AD(VERDE) and QC00.
                if (activo(w, "cmdNinguna"))
                    pulsa(w, "cmdNinguna");
                else {
                    m_dialogs->answerInput(QStringLiteral("VERDE"));
                    pulsa(w, "cmdSel");
                }
            }
            // The number of answers so far is also the row where an accepted one must appear: 1
            // for AD, after QB00, and 3 for ZE. value() gives an empty string if that row is
            // missing, so the comparison fails without reading past the end.
            const int antes = filas(w, "lstSelect").size();
            // Drops what the walk showed, so that the single box counted below can come only from
            // the answer under test.
            m_dialogs->clear();
            m_dialogs->answerInput(c.dado);
            pulsa(w, "cmdSel");
            if (c.respuesta) {
                EXPECT_EQ(filas(w, "lstSelect").value(antes), QLatin1String(c.respuesta));
                EXPECT_TRUE(m_dialogs->messages().isEmpty());
            } else {
                EXPECT_EQ(filas(w, "lstSelect").size(), antes);
                // The refused group is still the one listed, which is what lets the user try
                // again.
                EXPECT_EQ(filas(w, "lstAuto").value(0), QLatin1String(c.grupo));
                ASSERT_EQ(m_dialogs->messages().size(), 1);
                const auto box = m_dialogs->messages()[0];
                EXPECT_EQ(box.text, QStringLiteral("Parámetro inválido para el sufijo. - ") +
                                        (QLatin1String(c.grupo) == u"AD"
                                             ? QStringLiteral("Caracteres prohibidos o longitud "
                                                              "mayor a 20.")
                                             : QStringLiteral("No es un número o longitud mayor "
                                                              "a 6")));
                EXPECT_EQ(box.title, QStringLiteral("Error de parámetros"));
                EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
            }
            // The accepted and the refused cases both leave the dialog open, so it is closed here
            // for InitForm to return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        form.InitForm();
    }
}

// The dialog opens on the answers the item has, neither path chosen: "Automático" (Alt+A) walks
// the groups at once; Tab to the input field and out of it takes the manual path whatever was
// typed there, and "Recomenzar" (Alt+R) opens both paths again, the focus left where it was.
TEST_P(frmSufijosTest, OpensWithNeitherPathChosenAndLeavingTheFieldTakesTheManualOne)
{
    const struct
    {
        const char *caso;
        // Typed in the input field, reached by Tab; nothing when the field is not visited.
        std::optional<const char *> tecleado;
        bool automatico;
    } cases[] = {{"Alt+A at once", std::nullopt, true},
                 {"a code typed", "QB01", false},
                 {"the field passed through", "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        frmSufijos form;
        form.gZUR = m_posicion;
        form.gSufijo.clear();
        const WhenModal modal([&](QWidget *w) {
            activa(w);
            // Sends the access key to whatever has the focus, as the keyboard does. Qt answers a
            // button's access key with an animated click that is released by a timer, so the wait
            // is needed before the effect can be checked.
            const auto alt = [](char letra) {
                QTest::keySequence(QApplication::focusWidget(),
                                   QKeySequence(QStringLiteral("Alt+%1").arg(QLatin1Char(letra))));
                QTest::qWait(250);
                QApplication::processEvents();
            };
            auto *campo = hijo<Entrel>(w, "adcSufVal");
            auto *seleccion = hijo<QTreeWidget>(w, "lstSelect");
            EXPECT_TRUE(seleccion->hasFocus())
                << "the focus opens on " << QApplication::focusWidget()->objectName().toStdString();
            if (c.tecleado) {
                // The count bounds the search: if Tab never arrives, the assertion after it
                // reports that instead of looping for ever.
                for (int i = 0; i < 5 && !campo->lineEdit()->hasFocus(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(campo->lineEdit()->hasFocus()) << "Tab never reaches the field";
                // The empty case sends nothing here, yet the Tab below still leaves the field, and
                // that alone must choose the manual path.
                QTest::keyClicks(campo->lineEdit(), QLatin1String(*c.tecleado));
                QTest::keyClick(campo->lineEdit(), Qt::Key_Tab);
                QTest::qWait(50);
            } else {
                alt('A');
            }
            if (c.automatico) {
                EXPECT_EQ(filas(w, "lstAuto"), (QStringList{"QB01", "QB02"}));
                EXPECT_TRUE(activo(w, "cmdNinguna"));
                EXPECT_EQ(campo->typeUse(), 3);
            } else {
                EXPECT_TRUE(filas(w, "lstAuto").isEmpty());
                EXPECT_FALSE(activo(w, "cmdAuto"));
                EXPECT_FALSE(activo(w, "cmdSel"));
                EXPECT_TRUE(activo(w, "cmdValid"));
                EXPECT_TRUE(activo(w, "cmdRecomen"));
            }
            // Starting again: the focus stays (on "Seleccionar", which goes off, it goes to the
            // button pressed), and the walk is one access key away.
            QWidget *antes = QApplication::focusWidget();
            alt('R');
            QWidget *despues = QApplication::focusWidget();
            // During the walk the focus is on a button that starting again disables, so it passes
            // to Recomenzar; on the manual path the widget that had it stays enabled and keeps it.
            EXPECT_EQ(despues, c.automatico ? hijo<QPushButton>(w, "cmdRecomen") : antes)
                << "after Recomenzar the focus is on "
                << (despues ? despues->objectName().toStdString() : std::string("nothing"));
            EXPECT_TRUE(activo(w, "cmdAuto"));
            EXPECT_EQ(campo->typeUse(), 2);
            // Shows that the automatic path is open again even after the manual one had been
            // taken.
            alt('A');
            EXPECT_EQ(filas(w, "lstAuto"), (QStringList{"QB01", "QB02"}));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        form.InitForm();
    }
}

// "Recomenzar" leaves the dialog as starting again does, whatever pressed it and wherever the
// focus was: entry, "Insertar", "Borrar" and "Automático" on, the walk's buttons and "Validar"
// off, the lists empty, the field open with its text. A field left for it is checked once, as
// leaving it always is; one that keeps the focus is not left, so it is not checked.
TEST_P(frmSufijosTest, StartingAgainLeavesTheDialogAsItSaysWhereverItIsPressedFrom)
{
    // Where the dialog stands when starting again: with text in a field not yet left, with the
    // first group listed, or with the walk answered to its end.
    enum class Desde { Campo, Walk, WalkDone };
    // The way of pressing decides whether the field is left. Alt+R keeps the focus in it, so XX99
    // goes unchecked; a click takes the focus away, so the same code is refused once and the focus
    // returns to the field.
    enum class Como { Alt, Clic, TabEspacio };
    const struct
    {
        const char *caso;
        Desde desde;
        // Typed in the input field, not left.
        const char *tecleado;
        Como como;
        // Boxes of message 2140 shown.
        int refusals;
        // Where the focus is after it: the field, or the button.
        const char *foco;
    } cases[] = {
        {"Alt+R from the empty field", Desde::Campo, "", Como::Alt, 0, "adcSufVal"},
        {"Alt+R from a code typed", Desde::Campo, "QB01", Como::Alt, 0, "adcSufVal"},
        {"Alt+R from a code of no group", Desde::Campo, "XX99", Como::Alt, 0, "adcSufVal"},
        {"a click from a code typed", Desde::Campo, "QB01", Como::Clic, 0, "cmdRecomen"},
        {"a click from a code of no group", Desde::Campo, "XX99", Como::Clic, 1, "adcSufVal"},
        {"Tab to it and Space from a code typed", Desde::Campo, "QB01", Como::TabEspacio, 0,
         "cmdRecomen"},
        {"Alt+R in the middle of the walk", Desde::Walk, "", Como::Alt, 0, "cmdRecomen"},
        {"Alt+R once every group is answered", Desde::WalkDone, "", Como::Alt, 0, "cmdRecomen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        frmSufijos form;
        form.gZUR = m_posicion;
        form.gSufijo.clear();
        m_dialogs->clear();
        // Used up only by the case that finishes the walk: ROJO goes to AD and 12 to ZE.
        m_dialogs->answerInput(QStringLiteral("ROJO"));
        m_dialogs->answerInput(QStringLiteral("12"));
        const WhenModal modal([&](QWidget *w) {
            activa(w);
            const auto alt = [](char letra) {
                QTest::keySequence(QApplication::focusWidget(),
                                   QKeySequence(QStringLiteral("Alt+%1").arg(QLatin1Char(letra))));
                QTest::qWait(250);
                QApplication::processEvents();
            };
            auto *campo = hijo<Entrel>(w, "adcSufVal");
            auto *recomenzar = hijo<QPushButton>(w, "cmdRecomen");
            switch (c.desde) {
            case Desde::Campo:
                // Tab, Tab from where the dialog opens, as a broker reaches the field.
                for (int i = 0; i < 5 && !campo->lineEdit()->hasFocus(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(campo->lineEdit()->hasFocus()) << "Tab never reaches the field";
                QTest::keyClicks(campo->lineEdit(), QLatin1String(c.tecleado));
                break;
            case Desde::Walk:
                alt('A');
                break;
            case Desde::WalkDone:
                alt('A');
                // Takes the current row of one group after another until Select goes off. Four
                // groups need four presses; the limit of ten stops a walk that does not advance.
                for (int i = 0; i < 10 && activo(w, "cmdSel"); ++i)
                    alt('S');
                ASSERT_TRUE(activo(w, "cmdValid"));
                ASSERT_EQ(QApplication::focusWidget(), hijo<QPushButton>(w, "cmdValid"));
                break;
            }
            switch (c.como) {
            case Como::Alt:
                alt('R');
                break;
            case Como::Clic:
                QTest::mouseClick(recomenzar, Qt::LeftButton);
                QTest::qWait(50);
                QApplication::processEvents();
                break;
            case Como::TabEspacio:
                // The first Tab leaves the field and validates it, which changes the buttons that
                // are enabled, so the events are let through before the next Tab looks for its
                // stop.
                for (int i = 0; i < 15 && !recomenzar->hasFocus(); ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::qWait(20);
                    QApplication::processEvents();
                }
                ASSERT_TRUE(recomenzar->hasFocus()) << "Tab never reaches Recomenzar";
                QTest::keyClick(recomenzar, Qt::Key_Space);
                QApplication::processEvents();
                break;
            }
            int refusals = 0;
            // Counts the refusals by their text, so that other boxes do not enter into the number.
            for (const auto &m : m_dialogs->messages())
                refusals += m.text == mensaje(2140) ? 1 : 0;
            EXPECT_EQ(refusals, c.refusals);
            EXPECT_TRUE(activo(w, "cmdInsert") && activo(w, "cmdAuto") && activo(w, "cmdDel"));
            EXPECT_FALSE(activo(w, "cmdSel") || activo(w, "cmdNinguna") || activo(w, "cmdValid"));
            EXPECT_TRUE(activo(w, "cmdRecomen"));
            EXPECT_EQ(campo->typeUse(), 2);
            // Starting again empties the lists but not the field: even the refused XX99 is still
            // there to be corrected.
            EXPECT_EQ(campo->text(), QLatin1String(c.tecleado));
            EXPECT_TRUE(filas(w, "lstSelect").isEmpty() && filas(w, "lstAuto").isEmpty() &&
                        filas(w, "lstMan").isEmpty());
            QWidget *foco = QApplication::focusWidget();
            QWidget *esperado = hijo<QWidget>(w, c.foco);
            // In an Entrel the focus is held by its inner line edit, so that is the widget to
            // compare with; a button is compared as it is.
            if (auto *e = qobject_cast<Entrel *>(esperado))
                esperado = e->lineEdit();
            EXPECT_EQ(foco, esperado) << "the focus is on "
                                      << (foco ? foco->objectName().toStdString() : "nothing");
            // The walk at the first press.
            alt('A');
            EXPECT_EQ(filas(w, "lstAuto"), (QStringList{"QB01", "QB02"}));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        form.InitForm();
    }
}

// Every caption whole in the desktop's font: the buttons placed in twips as wide as their
// captions with the style's margins, and the input field's caption no wider than the field.
TEST_P(frmSufijosTest, ShowsEveryCaptionWhole)
{
    frmSufijos form;
    form.gZUR = m_posicion;
    form.gSufijo.clear();
    const WhenModal modal([&](QWidget *w) {
        activa(w);
        EXPECT_EQ(TextosCortados::de(w), QStringList());
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            // sizeHint() is worked out from the caption, the font and the style's margins, so a
            // narrower button would cut its caption in the font in use.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(b->geometry())) << b->objectName().toStdString();
        }
        auto *campo = hijo<Entrel>(w, "adcSufVal");
        auto *rotulo = hijo<QLabel>(w, "Label2");
        // Both rectangles are in the coordinates of their parent, so the right edges can be
        // compared as they stand while label and field share one.
        EXPECT_LE(rotulo->geometry().right(), campo->geometry().right())
            << "\"Ingreso Manual:\" runs past its field";
        EXPECT_TRUE(w->rect().contains(campo->geometry()));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    form.InitForm();
}

TEST_P(frmSufijosTest, OpensOnTheSuffixTextItHas)
{
    // A code counts when a dash closes it: "QB01-QC02" has none after QC02, so QB01 alone is
    // listed. A code of no known group, QX01, is kept with an empty description.
    const struct
    {
        const char *sufijo;
        QStringList codigos, descripciones;
    } cases[] = {
        {"QB01-QC00-", {"QB01", "QC00"}, {"Marca reconocida", "NINGUNA"}},
        {"QB01-QC02", {"QB01"}, {"Marca reconocida"}},
        {"AD(ROJO)-ZE(3)-QX01-",
         {"AD(ROJO)", "ZE(3)", "QX01"},
         {"Color predominante", "Cantidad de piezas del juego", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sufijo);
        frmSufijos form;
        form.gZUR = m_posicion;
        form.gSufijo = QLatin1String(c.sufijo);
        const WhenModal modal([&](QWidget *w) {
            activa(w);
            EXPECT_EQ(filas(w, "lstSelect"), c.codigos);
            EXPECT_EQ(filas(w, "lstSelect", 1), c.descripciones);
            EXPECT_EQ(hijo<Entrel>(w, "adcSufVal")->typeUse(), 4);
            // With a suffix already there, entry by hand is closed and the automatic walk is the
            // path left open.
            EXPECT_FALSE(activo(w, "cmdInsert") || activo(w, "cmdDel"));
            EXPECT_TRUE(activo(w, "cmdAuto"));
            // Cancelling after some work hands back what the caller gave.
            pulsa(w, "cmdAuto");
            pulsa(w, "cmdNinguna");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        form.InitForm();
        // The walk had already replaced the lists when Escape was pressed, so an equal text shows
        // that gSufijo is not touched before validation.
        EXPECT_EQ(form.gSufijo, QLatin1String(c.sufijo));
    }
}

TEST_P(frmSufijosTest, ManualCodesAreCompletedOnValidation)
{
    frmSufijos form;
    form.gZUR = m_posicion;
    const WhenModal modal([&](QWidget *w) {
        activa(w);
        // A none answer only for a coded group that exists.
        for (const char *rechazado : {"AD00", "QX00", "QB09"}) {
            m_dialogs->clear();
            teclea(w, QLatin1String(rechazado));
            QTest::keyClick(hijo<Entrel>(w, "adcSufVal")->lineEdit(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(ultimoMensaje(), mensaje(2140)) << rechazado;
            EXPECT_FALSE(hijo<Entrel>(w, "adcSufVal")->isTextOk()) << rechazado;
        }
        // AD and ZE go in as bare codes: their values are not asked here but when cmdValid is
        // pressed.
        for (const char *codigo : {"QB01", "QC00", "AD", "ZE"}) {
            teclea(w, QLatin1String(codigo));
            pulsa(w, "cmdInsert");
        }
        EXPECT_EQ(filas(w, "lstMan"), (QStringList{"QB01", "QC00", "AD", "ZE"}));
        EXPECT_FALSE(activo(w, "cmdAuto"));
        EXPECT_TRUE(activo(w, "cmdValid"));

        // One code per group.
        m_dialogs->clear();
        // QB is already answered by QB01, so its second code is refused; the list keeps four rows
        // and the field keeps the text.
        teclea(w, QStringLiteral("QB02"));
        pulsa(w, "cmdInsert");
        EXPECT_EQ(ultimoMensaje(), mensaje(9023));
        EXPECT_EQ(filas(w, "lstMan").size(), 4);
        EXPECT_EQ(hijo<Entrel>(w, "adcSufVal")->text(), QStringLiteral("QB02"));

        // An empty field adds nothing.
        hijo<Entrel>(w, "adcSufVal")->setText(QString());
        m_dialogs->clear();
        pulsa(w, "cmdInsert");
        EXPECT_EQ(ultimoMensaje(), QStringLiteral("Sufijo inválido"));

        // The text is asked until an acceptable one comes.
        m_dialogs->clear();
        // AZUL-CLARO is refused for its dash, so AD is asked again and takes AZUL; the third
        // answer, 7, is then left for ZE.
        m_dialogs->answerInput(QStringLiteral("AZUL-CLARO"));
        m_dialogs->answerInput(QStringLiteral("AZUL"));
        m_dialogs->answerInput(QStringLiteral("7"));
        pulsa(w, "cmdValid");
        EXPECT_FALSE(w->isVisible())
            << ultimoMensaje().toStdString() << " shown " << m_dialogs->shown().size() << " sel "
            << filas(w, "lstSelect").join(u',').toStdString() << " man "
            << filas(w, "lstMan").join(u',').toStdString();
        // If validation did not close the dialog, Escape does, so that a failed expectation does
        // not leave InitForm waiting.
        if (w->isVisible())
            QTest::keyClick(w, Qt::Key_Escape);
    });
    form.InitForm();
    // The codes come out in the order they were entered, with QC00 before AD, and not in the order
    // in which the walk lists the groups.
    EXPECT_EQ(form.gSufijo, QStringLiteral("QB01-QC00-AD(AZUL)-ZE(7)-"));
}

TEST_P(frmSufijosTest, ValidationNeedsOneAnswerPerGroup)
{
    frmSufijos form;
    form.gZUR = m_posicion;
    form.gSufijo = QStringLiteral("QB01-");
    const WhenModal modal([&](QWidget *w) {
        activa(w);
        pulsa(w, "cmdAuto");
        pulsa(w, "cmdSel");
        // Starting again in the middle of the walk empties every list and reopens the field.
        pulsa(w, "cmdRecomen");
        EXPECT_TRUE(filas(w, "lstSelect").isEmpty() && filas(w, "lstAuto").isEmpty() &&
                    filas(w, "lstMan").isEmpty());
        EXPECT_EQ(hijo<Entrel>(w, "adcSufVal")->typeUse(), 2);
        EXPECT_TRUE(activo(w, "cmdInsert") && activo(w, "cmdAuto") && activo(w, "cmdDel"));
        EXPECT_FALSE(activo(w, "cmdValid") || activo(w, "cmdSel") || activo(w, "cmdNinguna"));

        // Two groups answered of five.
        for (const char *codigo : {"QB01", "QC01"}) {
            teclea(w, QLatin1String(codigo));
            pulsa(w, "cmdInsert");
        }
        m_dialogs->clear();
        pulsa(w, "cmdValid");
        EXPECT_EQ(ultimoMensaje(), mensaje(1062));
        EXPECT_TRUE(filas(w, "lstSelect").isEmpty());
        EXPECT_EQ(filas(w, "lstMan"), (QStringList{"QB01", "QC01"}));
        EXPECT_TRUE(w->isVisible());

        // "Borrar" takes the selected rows only.
        auto *lstMan = hijo<QTreeWidget>(w, "lstMan");
        // An earlier insert may have left a row selected, and Borrar would take that one too;
        // after this just the first row, QB01, is marked.
        lstMan->clearSelection();
        lstMan->topLevelItem(0)->setSelected(true);
        pulsa(w, "cmdDel");
        EXPECT_EQ(filas(w, "lstMan"), QStringList{"QC01"});
        QTest::keyClick(w, Qt::Key_Escape);
    });
    form.InitForm();
    // The restart emptied the lists and a validation was refused, yet Escape still gives back the
    // suffix the caller set.
    EXPECT_EQ(form.gSufijo, QStringLiteral("QB01-"));
}

TEST_P(frmSufijosTest, NoDialogWhenTheSuffixesCannotBeHad)
{
    frmSufijos form;
    form.gZUR = QStringLiteral("9999.99.99.999");
    form.gSufijo = QStringLiteral("QB01-");
    // No callback is armed here, since InitForm must return by itself: the failure to get the
    // suffixes is told with message 15, the dialog does not appear and gSufijo keeps its value.
    form.InitForm();
    EXPECT_EQ(form.gSufijo, QStringLiteral("QB01-"));
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, mensaje(15));
}

} // namespace
