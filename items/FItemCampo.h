#pragma once

#include "Decimal.h"
#include "Entrel.h"
#include "UtilFnc.h"
#include "Reloj.h"

#include <QApplication>
#include <QEvent>

#include <exception>
#include <functional>

// What the item form's field handlers read of a field, and the hourglass they show.
namespace FItemCampo {

// The state code a field keeps in its tag, as a 16-bit number (0 when the tag is no number).
inline qint16 estado(const Entrel *campo)
{
    return qint16(campo->tag().toInt());
}

// An optional field (state 1) left empty holds nothing to check: the validators judge a code,
// and an empty one is no code of any table, while the whole item's check passes such a field
// over. Emptying it is how the broker takes a value away. One the form has made mandatory since
// (the agreement list once a Naladisa position is given) is not optional any more.
inline bool vacioOpcional(const Entrel *campo)
{
    return estado(campo) == 1 && campo->typeUse() == Entrel::UseOptional &&
           campo->text().trimmed().isEmpty();
}

// A numeric field's value; an empty field reads as 0.
inline Decimal numero(const Entrel *campo)
{
    return campo->value().toDecimal();
}

// A code field's value as text; an empty field reads as "".
inline QString codigo(const Entrel *campo)
{
    return UtilFnc::LeeCampoTexto(campo->value());
}

// Copies one quantity field's value into another; the target's own check does not run.
inline void copia(const Entrel *origen, Entrel *destino)
{
    destino->setValue(origen->value());
}

// A handler's failure, shown as the form's outermost handlers show it: a slot must not let an
// exception out.
void muestraError(const std::exception &e, QWidget *form);

template <typename Body> void atrapa(QWidget *form, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        muestraError(e, form);
    }
}

// The silent mode of a check: a text that is not blank asks for the message number.
inline bool silencioso(const QString &pErrText)
{
    return !pErrText.trimmed().isEmpty();
}

// The hourglass for the length of a scope.
using Espera = Reloj;

// The field's own validation at the start of a Validate handler. Leaving the field has run
// it already and passes its outcome in cancel; a direct caller gets it here, while the text
// is not yet accepted.
inline void validaCampo(Entrel *campo, bool &cancel)
{
    if (!cancel && !campo->isTextOk())
        campo->NewValidate(cancel);
}

// Runs the action each time the field takes the focus (GotFocus) or loses it (LostFocus),
// from whichever of its inner parts.
class AlFoco : public QObject
{
public:
    AlFoco(QWidget *campo, QEvent::Type tipo, std::function<void()> accion)
        : QObject(campo), m_tipo(tipo), m_accion(std::move(accion))
    {
        campo->installEventFilter(this);
        for (QWidget *hijo : campo->findChildren<QWidget *>())
            hijo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_tipo)
            m_accion();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_accion;
};

inline void alEntrar(QWidget *campo, std::function<void()> accion)
{
    new AlFoco(campo, QEvent::FocusIn, std::move(accion));
}

inline void alSalir(QWidget *campo, std::function<void()> accion)
{
    new AlFoco(campo, QEvent::FocusOut, std::move(accion));
}

} // namespace FItemCampo
