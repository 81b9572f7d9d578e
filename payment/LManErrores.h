#pragma once

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"

#include <exception>

// How the manual liquidation windows show a failure they trap, titled with the application
// title and " - Error": "Error: n (text)" for inserting and accepting, "Error [n]: text" for
// opening and removing.
namespace LManErrores {

inline void muestra(QWidget *form, const std::exception &e, bool conCorchetes = false)
{
    const QString texto = conCorchetes ? QStringLiteral("Error [%1]: %2")
                                       : QStringLiteral("Error: %1 (%2)");
    Dialogs::message(texto.arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}

template <typename Body>
void conErrores(QWidget *form, Body &&body, bool conCorchetes = false)
{
    try {
        body();
    } catch (const std::exception &e) {
        muestra(form, e, conCorchetes);
    }
}

} // namespace LManErrores
