/*
 * Signals from a window's text widgets raise one flag, which olvida lowers again. confirmaDescarte
 * puts its question only while the flag is up. The widgets are searched for once, in the
 * constructor, so the window's fields must exist by then.
 */
#include "CambiosTecleados.h"

#include "Dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

CambiosTecleados::CambiosTecleados(QWidget *window) : QObject(window)
{
    const auto tecleado = [this] { m_hay = true; };
    // textEdited comes from the user's editing and not from setText, so filling the fields leaves
    // the flag down.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, tecleado);
    // A text box reports the program's own changes too: only those made with its focus count.
    for (QPlainTextEdit *texto : window->findChildren<QPlainTextEdit *>())
        connect(texto, &QPlainTextEdit::textChanged, this, [this, texto] {
            if (texto->hasFocus())
                m_hay = true;
        });
    for (QTextEdit *texto : window->findChildren<QTextEdit *>())
        connect(texto, &QTextEdit::textChanged, this, [this, texto] {
            if (texto->hasFocus())
                m_hay = true;
        });
}

bool CambiosTecleados::confirmaDescarte(QWidget *owner) const
{
    if (!m_hay)
        return true;
    // Only an explicit Yes lets the values go.
    return Dialogs::message({QStringLiteral("Se perderán los datos ingresados. ¿Desea salir sin "
                                            "guardarlos?"),
                             owner ? owner->windowTitle() : QString(), Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo, Dialogs::Answer::No},
                            owner) == Dialogs::Answer::Yes;
}
