/*
 * Routes each dialog request to one replaceable backend, kept in a function-local static. The free
 * functions look it up through current() at the moment of the call, so a newly installed backend
 * serves the very next request, and they pass the parent widget first. Until install() puts
 * another in its place, the slot holds an Unset instance that raises an error.
 */
#include "Dialogs.h"

#include "ZelError.h"

namespace Dialogs {
namespace {

// Until the program or a test installs a backend, every dialog is a programming error:
// nothing may ask the user silently.
class Unset : public Backend
{
    // Being noreturn, it lets the overrides that owe a value end without a return statement.
    [[noreturn]] static void fail()
    {
        throw ZelError(5, QStringLiteral("No hay diálogos instalados"), QStringLiteral("Dialogs"));
    }

public:
    Answer message(QWidget *, const MessageBox &) override { fail(); }
    std::optional<QString> input(QWidget *, const InputBox &) override { fail(); }
    void errorWindow(QWidget *, const ErrorWindow &) override { fail(); }
    QString chooseFile(QWidget *, const FileChooser &) override { fail(); }
};

std::shared_ptr<Backend> &slot()
{
    static std::shared_ptr<Backend> backend = std::make_shared<Unset>();
    return backend;
}

} // namespace

std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend)
{
    auto previous = slot();
    // An empty pointer brings Unset back, because current() dereferences the slot without a check.
    slot() = backend ? std::move(backend) : std::make_shared<Unset>();
    return previous;
}

Backend &current()
{
    return *slot();
}

Answer message(const MessageBox &box, QWidget *parent)
{
    return current().message(parent, box);
}

Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
               QWidget *parent)
{
    MessageBox box;
    box.text = text;
    box.title = title;
    box.icon = icon;
    box.buttons = buttons;
    // The default answer is the first one the set names: AbortRetryIgnore gives Abort, YesNoCancel
    // gives Yes.
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        box.defaultAnswer = Answer::Ok;
        break;
    case Buttons::AbortRetryIgnore:
        box.defaultAnswer = Answer::Abort;
        break;
    case Buttons::YesNoCancel:
    case Buttons::YesNo:
        box.defaultAnswer = Answer::Yes;
        break;
    case Buttons::RetryCancel:
        box.defaultAnswer = Answer::Retry;
        break;
    }
    return current().message(parent, box);
}

std::optional<QString> input(const InputBox &box, QWidget *parent)
{
    return current().input(parent, box);
}

void errorWindow(const ErrorWindow &window, QWidget *parent)
{
    current().errorWindow(parent, window);
}

QString chooseFile(const FileChooser &chooser, QWidget *parent)
{
    return current().chooseFile(parent, chooser);
}

} // namespace Dialogs
