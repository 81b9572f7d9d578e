// What the item form's field handlers share.
#include "FItemCampo.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "StringTable.h"

namespace FItemCampo {

// ErrorTexto turns the exception into a number and a description, which fill %1 and %2; atrapa
// calls this from its catch block to report what a handler threw.
void muestraError(const std::exception &e, QWidget *form)
{
    Dialogs::message(
        QStringLiteral("Error: %1 (%2)").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e)),
        QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"), Dialogs::Icon::Critical,
        Dialogs::Buttons::Ok, form);
}

} // namespace FItemCampo
