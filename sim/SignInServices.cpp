// Sign-in: the operation date and the messages to the declarant.
#include "SimServices.h"

namespace SimServices {

void registerSignIn(SimServer &server)
{
    SimData &data = server.data();

    // sg_desmsg: (0,0) the declarant's CUIT. Row 1 the operation date, rows 2.. the messages
    // for every declarant ("*") and for this one.
    server.setHandler(QStringLiteral("sg_desmsg"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString cuit = cell(request, 0, 0).trimmed();
        // The central system's own test declarants sign in whatever their check digit.
        const bool declarante =
            !data.table(QStringLiteral("orlek_usuarios.txt")).where(QStringLiteral("cuit"), cuit)
                 .isEmpty();
        if (!SimText::isCuit(cuit) && !declarante)
            return SimServer::error(QStringLiteral("CUIT inválido: %1").arg(cuit));
        SimServer::Grid reply = ok({{data.operationDate().toString(QStringLiteral("dd/MM/yyyy"))}});
        const SimTable &messages = data.table(QStringLiteral("mensajes_ingreso.txt"));
        for (int i = 0; i < messages.size(); ++i) {
            const SimTable::Row row = messages.row(i);
            const QString to = row[QStringLiteral("cuit")];
            if (to == u"*" || to == cuit)
                reply.append({row[QStringLiteral("mensaje")]});
        }
        return reply;
    });
}

} // namespace SimServices
