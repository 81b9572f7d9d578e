/*
 * Runs the shared check before a budget and shows its text in a critical box: a failed check stops
 * the budget, text from a passed one does not.
 */
#include "BPresGralDbInicio.h"

#include "BCompartidoPresupuesto.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "StringTable.h"

namespace BPresGralDb {

bool VerifInicioPrgn(const QString &pIddt, bool &pArancel)
{
    QString mensaje;
    if (!BCompartido::VerifOkPrgn(pIddt, pArancel, mensaje)) {
        Dialogs::message(mensaje, StringTable::text(100), Dialogs::Icon::Critical);
        return false;
    }
    // A passed check may still leave text, so the answer and the text are tested separately.
    if (!mensaje.isEmpty())
        Dialogs::message(mensaje, Catalogo::ObtieneMensaje(1109), Dialogs::Icon::Critical);
    return true;
}

} // namespace BPresGralDb
