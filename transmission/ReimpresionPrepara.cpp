// The download of a reprint: a local copy that may be replaced goes first.
#include "Reimpresion.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ReimpresionLocalDb.h"
#include "StringTable.h"
#include "ZelError.h"

namespace Reimpresion {

// The four reference arguments reach only TraeDeclaracion, so a false from an earlier step leaves
// them as the caller passed them.
bool PreparaReimpresion(const QString &pIddtext, QString &pCanal, QString &pRamo,
                        QString &pFechaOfic, QString &pEtaAux)
{
    try {
        if (const std::optional<QString> estado = ReimpresionLocalDb::EstadoCopiaLocal(pIddtext)) {
            const qint16 nat = Inicio::baseDeDatos().NatPtr(QStringLiteral("ETADDT"), *estado);
            // A copy whose NatPtr value is, say, 1 stops here with message 405 and stays in place;
            // 2 and 3 go on to the deletion.
            if (nat != 2 && nat != 3) {
                Catalogo::MuestraError(405);
                return false;
            }
            // No download starts over a copy that could not be deleted.
            if (!Catalogo::BorraDetallado(pIddtext, QString()))
                return false;
        }
    } catch (const ZelError &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)").arg(e.number()).arg(e.description()),
                         StringTable::text(100) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical);
        return false;
    }
    // This call stands outside the try, so a ZelError thrown by the download goes to the caller,
    // not to the dialog above.
    return TraeDeclaracion(pIddtext, QStringLiteral("1"), pCanal, pRamo, pFechaOfic, pEtaAux);
}

} // namespace Reimpresion
