/*
 * Drives real Qt message boxes, input boxes and wait windows with simulated keys and clicks, and
 * checks what they show and what they answer. A message or input call blocks while its box is
 * open, so the tests first create a WhenModal, whose callback receives the open box, reads it and
 * closes it. What the callback reads goes into locals of the test, which are compared once the
 * call has returned. The wait is different: beginWait() returns with its window still open, so
 * that test works on the window directly and then calls endWait().
 */
#include "QtDialogs.h"
#include "WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using Dialogs::Answer;
using Dialogs::Buttons;

// The program's real boxes, answered by keys and clicks as a user would.
class QtDialogsTest : public ::testing::Test
{
protected:
    // Googletest builds a new fixture for each test, so no backend state passes from one test to
    // another; the cases of one table do share it.
    QtDialogs m_backend;
};

// Gives the button captions as one comparable string, such as "Abort,Ignore,Retry". The box must
// contain a QDialogButtonBox, as a QMessageBox does.
QString buttonTexts(QWidget *box)
{
    QStringList texts;
    for (QAbstractButton *b : box->findChild<QDialogButtonBox *>()->buttons())
        texts.append(b->text().remove(u'&'));
    // QDialogButtonBox places its buttons in the order of the platform's style; sorting makes the
    // result independent of it.
    texts.sort();
    return texts.join(u',');
}

// Runs each case through a box of its own. Where a case clicks a button or presses Escape, the
// default is mostly a different answer, so returning the default by mistake would show.
TEST_F(QtDialogsTest, AMessageBoxAnswersWithTheButtonTheUserChose)
{
    struct Case
    {
        const char *what;
        Buttons buttons;
        Answer defaultAnswer;
        std::function<void(QWidget *)> act;
        Answer expected;
    };
    // Both helpers return a closure that runs later, when the box is open, so the key or button is
    // captured by value: the helper's own parameter is gone by then.
    const auto key = [](Qt::Key k) { return [k](QWidget *w) { QTest::keyClick(w, k); }; };
    const auto click = [](QMessageBox::StandardButton b) {
        return [b](QWidget *w) { static_cast<QMessageBox *>(w)->button(b)->click(); };
    };
    // Escape gives Cancel where there is one, otherwise No, and OK when that is the lone button.
    // For example, YesNo with default Yes must answer No on Escape, while Enter on the same box
    // answers Yes.
    const Case cases[] = {
        {"Enter on a lone OK", Buttons::Ok, Answer::Ok, key(Qt::Key_Return), Answer::Ok},
        {"Enter takes the default No", Buttons::YesNo, Answer::No, key(Qt::Key_Return), Answer::No},
        {"Enter takes the default Yes", Buttons::YesNo, Answer::Yes, key(Qt::Key_Return),
         Answer::Yes},
        {"Enter takes the default Ignore", Buttons::AbortRetryIgnore, Answer::Ignore,
         key(Qt::Key_Return), Answer::Ignore},
        {"Escape is Cancel", Buttons::YesNoCancel, Answer::Yes, key(Qt::Key_Escape),
         Answer::Cancel},
        {"Escape is Cancel whatever the default", Buttons::OkCancel, Answer::Ok,
         key(Qt::Key_Escape), Answer::Cancel},
        {"Escape without Cancel is No", Buttons::YesNo, Answer::Yes, key(Qt::Key_Escape),
         Answer::No},
        {"Escape on a lone OK", Buttons::Ok, Answer::Ok, key(Qt::Key_Escape), Answer::Ok},
        {"a click on Retry", Buttons::RetryCancel, Answer::Cancel, click(QMessageBox::Retry),
         Answer::Retry},
        {"a click on Abort", Buttons::AbortRetryIgnore, Answer::Retry, click(QMessageBox::Abort),
         Answer::Abort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before message() is called, because that call does not return until
        // something closes the box.
        const WhenModal modal(c.act);
        EXPECT_EQ(m_backend.message(nullptr, {QStringLiteral("¿Continúa?"), QStringLiteral("Zel"),
                                              Dialogs::Icon::Question, c.buttons, c.defaultAnswer}),
                  c.expected);
    }
}

TEST_F(QtDialogsTest, AMessageBoxShowsItsTextTitleIconAndButtons)
{
    QString title, text, buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget parent;
    QWidget *owner = nullptr;
    const WhenModal modal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // A failed ASSERT inside a lambda leaves just the lambda; the test body goes on after
        // message().
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = buttonTexts(box);
        owner = box->parentWidget();
        // Abort is not the default here; the click is needed to let message() return.
        box->button(QMessageBox::Abort)->click();
    });
    m_backend.message(&parent, {QStringLiteral("No se pudo leer «a.txt»"), QStringLiteral("Importar"),
                                Dialogs::Icon::Exclamation, Buttons::AbortRetryIgnore,
                                Answer::Retry});
    EXPECT_EQ(title, u"Importar");
    EXPECT_EQ(text, u"No se pudo leer «a.txt»");
    EXPECT_EQ(icon, QMessageBox::Warning);
    // These are Qt's untranslated captions, so they hold only while no translator is installed in
    // the application.
    EXPECT_EQ(buttons, u"Abort,Ignore,Retry");
    EXPECT_EQ(owner, &parent);
}

// A box that names no title ("the application's default title") bears the program's title,
// as every other box of the program does, never the process's name.
TEST_F(QtDialogsTest, ABoxWithoutATitleBearsTheProgramsTitle)
{
    // An empty title in the request must come out as "ZUR" on the box.
    QString title;
    const WhenModal modal([&](QWidget *w) {
        title = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Return);
    });
    m_backend.message(nullptr, {QStringLiteral("La ventaja fue Insertada"), QString(),
                                Dialogs::Icon::Exclamation, Buttons::Ok, Answer::Ok});
    EXPECT_EQ(title, u"ZUR");
}

// The program's input box: its own window with the data-entry field, under the caption the
// caller gives it.
TEST_F(QtDialogsTest, AnInputBoxGivesTheTextOrNothingWhenCancelled)
{
    // Finds the button by its object name from the field's own window, so renaming cmdAceptar or
    // cmdCancelar in the box breaks these cases.
    const auto pulsa = [](QLineEdit *e, const char *boton) {
        QTest::mouseClick(e->window()->findChild<QPushButton *>(QLatin1String(boton)),
                          Qt::LeftButton);
    };
    struct Case
    {
        const char *what;
        std::function<void(QLineEdit *)> act;
        // No value means cancelled; an empty string is an accepted answer. Callers can tell the
        // two apart.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"the default text accepted", [&](QLineEdit *e) { pulsa(e, "cmdAceptar"); },
         QStringLiteral("001")},
        {"Enter accepts what was typed",
         [&](QLineEdit *e) {
             // The field opens with "001"; selecting it makes the typed keys replace it, so the
             // answer is "073" and not a mix of both.
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("073"));
             QTest::keyClick(e, Qt::Key_Return);
             // If Enter did not close the box, input() would keep waiting and the test would hang;
             // the failure is recorded and the box cancelled instead.
             if (e->window()->isVisible()) {
                 ADD_FAILURE() << "Enter left the box open";
                 pulsa(e, "cmdCancelar");
             }
         },
         QStringLiteral("073")},
        {"a typed text",
         [&](QLineEdit *e) {
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("073 Ñ"));
             pulsa(e, "cmdAceptar");
         },
         QStringLiteral("073 Ñ")},
        {"an empty text accepted is no cancel",
         [&](QLineEdit *e) {
             // QString compares a null and an empty string as equal, so either passes here, but
             // std::nullopt does not.
             e->clear();
             pulsa(e, "cmdAceptar");
         },
         QString()},
        {"Escape cancels", [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Escape); }, std::nullopt},
        {"Cancel cancels, whatever was typed",
         [&](QLineEdit *e) {
             QTest::keyClicks(e, QStringLiteral("x"));
             pulsa(e, "cmdCancelar");
         },
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop because the prompt is built by appending; text left from the
        // previous case would spoil the comparison.
        QString prompt, title, shownText;
        const WhenModal modal([&](QWidget *w) {
            title = w->windowTitle();
            // Joins the text of every label, so an additional label with text in the box would
            // also make the prompt check fail.
            for (QLabel *label : w->findChildren<QLabel *>())
                prompt += label->text();
            auto *edit = w->findChild<QLineEdit *>();
            // Without a field no case can act, so the box is rejected here to let input() return.
            if (!edit) {
                ADD_FAILURE() << "no text field";
                qobject_cast<QDialog *>(w)->reject();
                return;
            }
            // Read before the action changes it, to check that the default text was offered.
            shownText = edit->text();
            c.act(edit);
        });
        const std::optional<QString> answer = m_backend.input(
            nullptr, {QStringLiteral("Código de aduana:"), QStringLiteral("Aduana"),
                      QStringLiteral("001")});
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(title, u"Aduana");
        EXPECT_EQ(prompt, u"Código de aduana:");
        EXPECT_EQ(shownText, u"001");
        // The box leaves the busy pointer of the caller that asked; no caller here.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

// At start-up nothing of the program has the focus yet, and a refused second copy has no
// window at all: a box of theirs must not open under the window in front.
TEST_F(QtDialogsTest, ABoxOfNoWindowWhileNoneHasTheFocusComesOnTopWithIt)
{
    // The precondition of the case: with an active window the box would be an ordinary one, as the
    // next test expects.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // The checks in the callback count for nothing if it never runs; this flag proves that it did.
    bool seen = false;
    const WhenModal modal([&](QWidget *w) {
        seen = true;
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->windowTitle(), u"ZUR");
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    const Dialogs::Answer answer = QtDialogs().message(
        nullptr, {QStringLiteral("Hay una instancia de la aplicación activa"),
                  QStringLiteral("ZUR"), Dialogs::Icon::Critical});
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, Dialogs::Answer::Ok);
}

// Once a window of the program has the focus, a box stays an ordinary one.
TEST_F(QtDialogsTest, ABoxWhileTheProgramHasTheFocusStaysOrdinary)
{
    QWidget main;
    main.show();
    main.activateWindow();
    // Activation is asynchronous, so the test waits for it; otherwise the box could open while no
    // window has the focus yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    bool seen = false;
    const WhenModal modal([&](QWidget *w) {
        seen = true;
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    QtDialogs().message(nullptr, {QStringLiteral("texto"), QStringLiteral("ZUR")});
    EXPECT_TRUE(seen);
}

// A slow request shows a window over the program with the wait's text and "Cancelar"; the
// user stops it with Escape or the button, each calling the cancel once; a wait that ends by
// itself closes its window without cancelling.
TEST_F(QtDialogsTest, TheWaitShowsAndTheUserMayStopIt)
{
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const std::function<void(QDialog *)> escape = [](QDialog *w) {
        QTest::keyClick(w, Qt::Key_Escape);
    };
    const std::function<void(QDialog *)> boton = [](QDialog *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancelar")),
                          Qt::LeftButton);
    };
    const struct
    {
        const char *what;
        // The nullptr in the last case makes an empty std::function, which tests false below, so
        // nothing is pressed.
        std::function<void(QDialog *)> act; // none: the wait ends by itself
        int cancels;
    } cases[] = {{"Escape", escape, 1}, {"Cancelar", boton, 1}, {"the answer came", nullptr, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int cancels = 0;
        m_backend.beginWait({QStringLiteral("Esperando la respuesta del servicio so_art_c"),
                             QStringLiteral("Sistema central")},
                            [&] { ++cancels; });
        // beginWait() has already returned, so the window is looked up as the application's active
        // modal widget.
        auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w) << "no window over the program";
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->windowTitle(), u"Sistema central");
        EXPECT_EQ(w->findChild<QLabel *>()->text(), u"Esperando la respuesta del servicio so_art_c");
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        // Becomes null if the dialog is destroyed, so it can still be checked after endWait()
        // without touching a deleted object.
        const QPointer<QDialog> ventana(w);
        if (c.act)
            c.act(w);
        // Also called after the user has cancelled; the count below then shows that ending the
        // wait does not cancel a second time.
        m_backend.endWait();
        // Deferred deletions normally wait for the event loop, which the test does not return to
        // here; this carries out the pending ones at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cancels, c.cancels);
        // Either outcome will do: the window destroyed, or merely hidden.
        EXPECT_TRUE(!ventana || !ventana->isVisible());
        // Late keys reach no finished wait.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A box is at least as wide as its title, which its text alone would cut.
TEST_F(QtDialogsTest, ABoxIsWideEnoughForItsTitle)
{
    const QString titulo = QStringLiteral("Copias de Tablas de Referencia a Archivos");
    int ancho = 0;
    const WhenModal modal([&](QWidget *w) {
        // Measured while the box is open, when its layout has set the final width.
        ancho = w->width();
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    m_backend.message(nullptr, {QStringLiteral("Listo."), titulo, Dialogs::Icon::Information});
    // The text "Listo." is far shorter than the title, so a box sized by its text alone would
    // fail. The title is measured in the font Qt gives to subwindow title bars.
    EXPECT_GT(ancho, QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo));
}

// With Qt's Spanish translations the standard buttons speak Spanish like the rest.
TEST_F(QtDialogsTest, TheStandardButtonsSpeakSpanish)
{
    // The test owns the returned translator and must both remove and delete it.
    QTranslator *traductor = QtDialogs::installSpanishTranslations();
    ASSERT_NE(traductor, nullptr) << "Qt's Spanish translations are not installed";
    QString buttons;
    const WhenModal modal([&](QWidget *w) {
        buttons = buttonTexts(w);
        // Escape closes the box through its Cancel button, whatever the captions say.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    m_backend.message(nullptr, {QStringLiteral("¿Continúa?"), QStringLiteral("Zel"),
                                Dialogs::Icon::Question, Buttons::YesNoCancel, Answer::No});
    // Removed before the check, so that a failed comparison cannot leave later tests with Spanish
    // captions; the texts were already copied while the box was open.
    QCoreApplication::removeTranslator(traductor);
    delete traductor;
    EXPECT_EQ(buttons, u"Cancelar,No,Sí");
}

} // namespace
