#pragma once

// Enter on a focused button presses it, as on the broker's other windows, for dialogs whose
// buttons are not auto-default: Enter elsewhere presses none of them.
#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <initializer_list>

class EnterPulsaBoton : public QObject
{
public:
    // Filters the buttons' keys; the filter belongs to `dueno`.
    static void instala(QObject *dueno, std::initializer_list<QAbstractButton *> botones)
    {
        auto *filtro = new EnterPulsaBoton(dueno);
        for (QAbstractButton *b : botones)
            b->installEventFilter(filtro);
    }

protected:
    using QObject::QObject;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        auto *boton = qobject_cast<QAbstractButton *>(objeto);
        if (!boton || !boton->isEnabled() || (tecla != Qt::Key_Return && tecla != Qt::Key_Enter))
            return false;
        boton->click();
        return true;
    }
};
