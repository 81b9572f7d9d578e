#include "QtDialogs.h"

#include "Entrel.h"
#include "frmError.h"
#include "frmInputBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace {

using Dialogs::Answer;

constexpr std::pair<Answer, QMessageBox::StandardButton> ButtonOf[] = {
    {Answer::Ok, QMessageBox::Ok},         {Answer::Cancel, QMessageBox::Cancel},
    {Answer::Abort, QMessageBox::Abort},   {Answer::Retry, QMessageBox::Retry},
    {Answer::Ignore, QMessageBox::Ignore}, {Answer::Yes, QMessageBox::Yes},
    {Answer::No, QMessageBox::No},
};

QMessageBox::StandardButton toButton(Answer a)
{
    for (auto [answer, button] : ButtonOf) {
        if (answer == a)
            return button;
    }
    return QMessageBox::Ok;
}

Answer toAnswer(int button)
{
    for (auto [answer, b] : ButtonOf) {
        if (b == button)
            return answer;
    }
    return Answer::Cancel;
}

QMessageBox::StandardButtons buttonsOf(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Exclamation:
        return QMessageBox::Warning;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Dialogs::Answer QtDialogs::message(QWidget *parent, const Dialogs::MessageBox &box)
{
    QMessageBox dialog(iconOf(box.icon), box.title, box.text, buttonsOf(box.buttons), parent);
    dialog.setDefaultButton(toButton(box.defaultAnswer));
    // A box of no window while none of the program's has the focus (the start-up, a refused
    // second copy) would open under whatever window is in front: it goes on top and takes
    // the focus.
    if (!parent && !QApplication::activeWindow()) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.raise();
            dialog.activateWindow();
        });
    }
    const int result = dialog.exec();
    // Closing the box with Escape or the window button answers as its escape button does.
    return toAnswer(result);
}

std::optional<QString> QtDialogs::input(QWidget *parent, const Dialogs::InputBox &box)
{
    if (!box.secret) {
        frmInputBox dialog(parent);
        dialog.campo()->setText(box.defaultText);
        dialog.InitForm(box.prompt);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Selection();
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, box.title, box.prompt, QLineEdit::Password,
                                               box.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window)
{
    frmError::InitError(parent, window.shortDescription, window.detail, window.title);
}

QString QtDialogs::chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser)
{
    if (chooser.mode == Dialogs::FileChooser::Mode::Save)
        return QFileDialog::getSaveFileName(parent, chooser.title, chooser.folder, chooser.filter);
    return QFileDialog::getOpenFileName(parent, chooser.title, chooser.folder, chooser.filter);
}
