#pragma once

#include "Dialogs.h"

#include <memory>

// A dialog backend with nobody at the screen: every box takes its default answer, an input box
// and a file chooser are cancelled. Counts what would have been shown.
namespace Fuzz {

class Cajas : public Dialogs::Backend
{
public:
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        ++vistas;
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &) override
    {
        return std::nullopt;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &) override { ++vistas; }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }

    int vistas = 0;
};

inline Cajas &cajas()
{
    static std::shared_ptr<Cajas> c = [] {
        auto nuevas = std::make_shared<Cajas>();
        Dialogs::install(nuevas);
        return nuevas;
    }();
    return *c;
}

} // namespace Fuzz
