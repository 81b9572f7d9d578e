// The error box of the guarantee and sub-account windows.
#include "CajaError.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"

#include <QApplication>

// Reports an exception in a critical message box over the given form, after removing whatever wait
// cursor is still in force.
void muestraErrorGarantias(QWidget *form, const std::exception &e)
{
    // Override cursors stack, so a single restore would only uncover the previous one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, form);
}
