#pragma once

// Typing into an entry field the way a broker does, for form tests.

#include "Entrel.h"
#include "ModalWatch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

// The field's window brought forward (a list or box that was open may have left another one
// active), the old text replaced, the field left with Tab; leaving validates it once the focus
// has moved, so the events are let through after. The window is made active after the events
// already queued have run: on X, a window manager's late focus change would otherwise take the
// activation away before Tab, and the field would be left unchecked. The keys themselves run
// no events, so nothing comes between them.
inline void tecleaCampo(Entrel *campo, const QString &texto)
{
    ASSERT_TRUE(campo);
    campo->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ModalSafety::activate(campo->window()));
    QLineEdit *edit = campo->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The same with the text pasted: the clipboard holds `texto`, Ctrl+V replaces the old text and
// Tab leaves the field.
inline void pegaCampo(Entrel *campo, const QString &texto)
{
    ASSERT_TRUE(campo);
    campo->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ModalSafety::activate(campo->window()));
    QLineEdit *edit = campo->lineEdit();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Enter on a widget, as a broker presses it there, and the events it sets off let through.
inline void pulsaEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Alt held and a letter, as a desktop sends them: Alt goes down first, carrying Alt as X reports
// it, then the letter with Alt, then both come up; each key goes where the keyboard is at that
// moment (an open menu, else the focused widget). QTest's own chord sends Alt down without it.
// Without a letter, Alt alone goes down and up.
inline void altConLetra(std::optional<Qt::Key> letra)
{
    const auto tecla = [](QTest::KeyAction accion, Qt::Key k, const QString &texto,
                          Qt::KeyboardModifiers mods) {
        QTest::sendKeyEvent(accion, static_cast<QWidget *>(nullptr), k, texto, mods);
    };
    tecla(QTest::Press, Qt::Key_Alt, QString(), Qt::AltModifier);
    if (letra) {
        const QString texto = QString(QChar(char16_t(*letra))).toLower();
        tecla(QTest::Press, *letra, texto, Qt::AltModifier);
        tecla(QTest::Release, *letra, texto, Qt::AltModifier);
    }
    tecla(QTest::Release, Qt::Key_Alt, QString(), Qt::NoModifier);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Alt and a button's letter on its window; returns once the button has been clicked (the
// access key presses it and clicks it a moment later) and the events it set off have run.
inline void pulsaPorLetra(QWidget *ventana, Qt::Key letra)
{
    QTest::keyClick(ventana, letra, Qt::AltModifier);
    for (int i = 0; i < 200; ++i) {
        bool abajo = false;
        for (QPushButton *b : ventana->findChildren<QPushButton *>())
            abajo = abajo || b->isDown();
        if (!abajo)
            break;
        QTest::qWait(5);
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
