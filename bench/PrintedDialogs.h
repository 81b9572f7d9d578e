#pragma once

#include "Dialogs.h"

#include <cstdio>

// Boxes go to the standard error output and take their default answer, so that a run never
// waits for a user.
class PrintedDialogs : public Dialogs::Backend
{
public:
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &) override
    {
        return std::nullopt;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &window) override
    {
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(window.title),
                     qPrintable(window.shortDescription), qPrintable(window.detail));
    }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }
};
