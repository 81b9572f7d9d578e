#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>

#include <functional>

#include <memory>

// Answers every dialog from a script and records what was shown. Without a scripted answer
// a message box takes its default answer, an input box is cancelled, a file chooser too.
class ScriptedDialogs : public Dialogs::Backend
{
public:
    struct Shown
    {
        enum class Kind { Message, Input, ErrorWindow, FileChooser };
        Kind kind;
        Dialogs::MessageBox message;
        Dialogs::InputBox input;
        Dialogs::ErrorWindow error;
        Dialogs::FileChooser chooser;
    };

    // Installs a fresh recorder for the life of the returned handle.
    static std::shared_ptr<ScriptedDialogs> install();

    void answerMessage(Dialogs::Answer answer) { m_messageAnswers.enqueue(answer); }
    void answerInput(std::optional<QString> answer) { m_inputAnswers.enqueue(answer); }
    void answerFile(const QString &path) { m_fileAnswers.enqueue(path); }
    // The next wait is stopped by the user once `listo` holds (velna-sim has the request, say),
    // the events going on meanwhile: the wait shows after a moment that a loaded machine may
    // reach before the request has gone out.
    void cancelNextWait(std::function<bool()> listo) { m_cancelWait = std::move(listo); }

    const QList<Shown> &shown() const { return m_shown; }
    QList<Dialogs::MessageBox> messages() const;
    QList<Dialogs::ErrorWindow> errorWindows() const;
    // Every wait shown, apart from the boxes: a wait shows only when a reply is slow.
    const QList<Dialogs::Wait> &waits() const { return m_waits; }
    bool waiting() const { return m_waiting; }
    void clear() { m_shown.clear(); }

    Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override;
    std::optional<QString> input(QWidget *parent, const Dialogs::InputBox &box) override;
    void errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window) override;
    QString chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser) override;
    void beginWait(const Dialogs::Wait &wait, std::function<void()> cancel) override;
    void endWait() override { m_waiting = false; }

private:
    QList<Shown> m_shown;
    QQueue<Dialogs::Answer> m_messageAnswers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QQueue<QString> m_fileAnswers;
    QList<Dialogs::Wait> m_waits;
    bool m_waiting = false;
    std::function<bool()> m_cancelWait;
};
