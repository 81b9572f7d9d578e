#pragma once

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"

#include <exception>

// How the item form's handlers show a failure they trap, in the error box titled with the
// application title and " - Error": the outermost handlers as "Error: n (text)", the value
// checks and inserts that trap their own errors as "Error [n]: text".
namespace FItemErrores {

inline void muestra(QWidget *form, const std::exception &e, bool conCorchetes)
{
    const QString texto = conCorchetes ? QStringLiteral("Error [%1]: %2")
                                       : QStringLiteral("Error: %1 (%2)");
    Dialogs::message(texto.arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

template <typename Body>
void conErrores(QWidget *form, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        muestra(form, e, false);
    }
}

} // namespace FItemErrores
