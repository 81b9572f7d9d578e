#pragma once

#include "Dialogs.h"

// The program's dialogs: Qt message boxes, input dialogs and file choosers.
class QtDialogs : public Dialogs::Backend
{
public:
    Dialogs::Answer message(QWidget *parent, const Dialogs::MessageBox &box) override;
    std::optional<QString> input(QWidget *parent, const Dialogs::InputBox &box) override;
    void errorWindow(QWidget *parent, const Dialogs::ErrorWindow &window) override;
    QString chooseFile(QWidget *parent, const Dialogs::FileChooser &chooser) override;
};
