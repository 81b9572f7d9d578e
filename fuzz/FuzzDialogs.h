#pragma once

#include "Dialogs.h"

#include <QStringList>

#include <memory>

// A dialog backend with nobody at the screen: every box takes its default answer, an input box
// and a file chooser are cancelled. Counts what would have been shown; a driver that reads the
// texts of the boxes has them kept (anotaTextos) and clears them itself.
namespace Fuzz {

class Cajas : public Dialogs::Backend
{
public:
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        ++vistas;
        if (anotaTextos)
            textos.append(box.text);
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &) override
    {
        return std::nullopt;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &window) override
    {
        ++vistas;
        if (anotaTextos)
            textos.append(window.shortDescription + window.detail);
    }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }

    int vistas = 0;
    bool anotaTextos = false;
    QStringList textos;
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
