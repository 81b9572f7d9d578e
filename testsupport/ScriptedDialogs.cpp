/*
 * Stands in for the user in tests: each dialog is recorded, then answered at once from a queue the
 * test filled beforehand. Each kind of dialog that returns an answer has its own queue, used first
 * in, first out, so answers must be queued before the dialog opens.
 */
#include "ScriptedDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <utility>

std::shared_ptr<ScriptedDialogs> ScriptedDialogs::install()
{
    auto recorder = std::make_shared<ScriptedDialogs>();
    Dialogs::install(recorder);
    return recorder;
}

// Filters the one list of shown dialogs, so the order is that of showing, and clear() empties this
// result too.
QList<Dialogs::MessageBox> ScriptedDialogs::messages() const
{
    QList<Dialogs::MessageBox> out;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Kind::Message)
            out.append(s.message);
    }
    return out;
}

QList<Dialogs::ErrorWindow> ScriptedDialogs::errorWindows() const
{
    QList<Dialogs::ErrorWindow> out;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Kind::ErrorWindow)
            out.append(s.error);
    }
    return out;
}

Dialogs::Answer ScriptedDialogs::message(QWidget *, const Dialogs::MessageBox &box)
{
    Shown s{Shown::Kind::Message, box, {}, {}, {}};
    m_shown.append(s);
    return m_messageAnswers.isEmpty() ? box.defaultAnswer : m_messageAnswers.dequeue();
}

std::optional<QString> ScriptedDialogs::input(QWidget *, const Dialogs::InputBox &box)
{
    Shown s{Shown::Kind::Input, {}, box, {}, {}};
    m_shown.append(s);
    return m_inputAnswers.isEmpty() ? std::nullopt : m_inputAnswers.dequeue();
}

void ScriptedDialogs::errorWindow(QWidget *, const Dialogs::ErrorWindow &window)
{
    Shown s{Shown::Kind::ErrorWindow, {}, {}, window, {}};
    m_shown.append(s);
}

QString ScriptedDialogs::chooseFile(QWidget *, const Dialogs::FileChooser &chooser)
{
    Shown s{Shown::Kind::FileChooser, {}, {}, {}, chooser};
    m_shown.append(s);
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
}

void ScriptedDialogs::beginWait(const Dialogs::Wait &wait, std::function<void()> cancel)
{
    m_waits.append(wait);
    m_waiting = true;
    if (m_cancelWait) {
        // Taken out before the events run, so a wait begun meanwhile does not find it and only one
        // wait is stopped.
        const std::function<bool()> listo = std::exchange(m_cancelWait, {});
        // Only a bound for a request that never comes: the test then fails, and goes on.
        if (!QTest::qWaitFor(listo, 60000))
            ADD_FAILURE() << "the wait was to be stopped once its request had gone out; it never "
                             "went out";
        // Also called after a timeout, so the program is still told to stop waiting.
        cancel();
    }
}
