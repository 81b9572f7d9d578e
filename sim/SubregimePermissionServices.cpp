// sd_cansal: whether the subregime of a declaration may cancel lines of a declaration of another
// subregime. Answers from the pairs of data/cancelacion_subregimenes.txt.
#include "SimServices.h"

namespace SimServices {

void registerSubregimePermissions(SimServer &server)
{
    SimData &data = server.data();
    // Row 0 (cancelling subregime, cancelled subregime): "OK" when the pair is listed,
    // "!OK" with the reason otherwise.
    server.setHandler(QStringLiteral("sd_cansal"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString cancela = cell(request, 0, 0).trimmed();
        const QString cancelado = cell(request, 0, 1).trimmed();
        for (const SimTable::Row &par : data.table(QStringLiteral("cancelacion_subregimenes.txt"))
                                            .where(QStringLiteral("cancela"), cancela)) {
            if (par[QStringLiteral("cancelado")] == cancelado)
                return ok();
        }
        return notOk(QStringLiteral("El subrégimen %1 no puede cancelar el subrégimen %2")
                         .arg(cancela, cancelado));
    });
}

} // namespace SimServices
