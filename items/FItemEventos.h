#pragma once

#include "FItemErrores.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <exception>
#include <functional>

// The few widget events the item form's tabs answer that Qt gives only through an event
// filter: a key pressed in a list, the focus entering a field.
namespace FItemEventos {

class Filtro : public QObject
{
public:
    Filtro(QObject *owner, QEvent::Type type, std::function<void(QEvent *)> handler)
        : QObject(owner), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type)
            m_handler(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_handler;
};

// Calls handler with the key code of every key pressed in the widget.
inline void alPresionarTecla(QWidget *widget, std::function<void(int key)> handler)
{
    widget->installEventFilter(new Filtro(widget, QEvent::KeyPress, [handler](QEvent *e) {
        handler(static_cast<QKeyEvent *>(e)->key());
    }));
}

// Calls handler whenever the focus enters the widget (or its inner editor).
inline void alEnfocar(QWidget *widget, std::function<void()> handler)
{
    widget->installEventFilter(
        new Filtro(widget, QEvent::FocusIn, [handler](QEvent *) { handler(); }));
}

// A tab handler's failure, shown as the form's outermost handlers show it.
using FItemErrores::conErrores;

} // namespace FItemEventos
