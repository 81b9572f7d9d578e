// The declarant's messages (data/mensajes_declarante.txt) and their read receipts.
#include "SimServices.h"

#include <QDate>
#include <QSet>

namespace SimServices {

void registerMessages(SimServer &server)
{
    SimData &data = server.data();

    // sd_gmsg: (0,0) the declarant's CUIT. One row per message of the declarant: sender,
    // subject, text (line breaks as CR LF), date, identifier. "OK" alone when there is none;
    // "!OK" without a CUIT.
    server.setHandler(QStringLiteral("sd_gmsg"), [&data](const QString &,
                                                         const SimServer::Grid &request) {
        const QString cuit = cell(request, 0, 0).trimmed();
        if (cuit.isEmpty())
            return notOk(QStringLiteral("Falta el CUIT del declarante"));
        QList<QStringList> filas;
        for (const SimTable::Row &m : data.table(QStringLiteral("mensajes_declarante.txt"))
                                          .where(QStringLiteral("cuit"), cuit))
            filas.append({m[QStringLiteral("remitente")], m[QStringLiteral("asunto")],
                          QString(m[QStringLiteral("texto")])
                              .replace(QStringLiteral("\\n"), QStringLiteral("\r\n")),
                          m[QStringLiteral("fecha")], m[QStringLiteral("id")]});
        return ok(filas);
    });

    // sd_sdmsg: (0,0) the user, (0,1) the installation, (0,2) the declarant's CUIT, (0,3) the
    // date read, dd/mm/yyyy; rows 1..: the identifiers read. "OK" acknowledges them all; "!OK"
    // with the reason for a date that is no date or an identifier that is no message of the
    // declarant. The reply of sd_gmsg carries no read mark, so none is kept.
    server.setHandler(QStringLiteral("sd_sdmsg"), [&data](const QString &,
                                                                  const SimServer::Grid &request) {
        const QString cuit = cell(request, 0, 2).trimmed();
        if (!QDate::fromString(cell(request, 0, 3).trimmed(), QStringLiteral("dd/MM/yyyy"))
                 .isValid())
            return notOk(QStringLiteral("Fecha de lectura inválida: %1").arg(cell(request, 0, 3)));
        QSet<QString> suyos;
        for (const SimTable::Row &m : data.table(QStringLiteral("mensajes_declarante.txt"))
                                          .where(QStringLiteral("cuit"), cuit))
            suyos.insert(m[QStringLiteral("id")]);
        for (int r = 1; r < request.size(); ++r) {
            const QString id = cell(request, r, 0).trimmed();
            if (!suyos.contains(id))
                return notOk(QStringLiteral("El mensaje %1 no es del declarante %2").arg(id, cuit));
        }
        return ok();
    });
}

} // namespace SimServices
