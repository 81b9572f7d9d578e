#pragma once

// Typing into an entry field the way a broker does, for form tests.

#include "Entrel.h"
#include "ModalWatch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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
