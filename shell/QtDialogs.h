#pragma once

#include "Dialogs.h"

#include <QPointer>

class QDialog;
class QTranslator;

// The program's dialogs: Qt message boxes, input dialogs, file choosers and the wait on the
// central system.
class QtDialogs : public Dialogs::Backend
{
public:
    ~QtDialogs() override;

    // Qt's own Spanish texts (standard buttons, file choosers), from the translations the
    // system installs: the translator, owned by the application; null when they are not
    // there, and the texts stay in English.
    static QTranslator *installSpanishTranslations();

    Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override;
    std::optional<QString> input(QWidget *parent, const Dialogs::InputBox &box) override;
    void errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window) override;
    QString chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser) override;
    // A window over every other (they take no input while it shows) with the text, a busy bar
    // and "&Cancelar"; Escape cancels too.
    void beginWait(const Dialogs::Wait &wait, std::function<void()> cancel) override;
    void endWait() override;

private:
    QPointer<QDialog> m_wait;
    QPointer<QWidget> m_waitOver; // the window that was in front when the wait began
    std::function<void()> m_cancel;
};
