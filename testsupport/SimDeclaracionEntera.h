#pragma once

#include "OficStore.h"
#include "SimServer.h"

// Leaves in a velna-sim's store a declaration as the program sends it before its registration:
// a header row, the packages and general budget messages accepted, and one ART row for each of
// the items 0001 to `items`. The rows hold only the identifier: the registration looks at what
// was received, not at the values.
inline void guardaDeclaracionEntera(SimServer &server, const QString &iddt, int items)
{
    OficStore &store = OficStore::of(server);
    QList<OficStore::Bloque> bloques{{QStringLiteral("DDT"), QStringLiteral("0000"), {{iddt}}}};
    for (int i = 1; i <= items; ++i)
        bloques.append({QStringLiteral("ART"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                        {{iddt}}});
    store.guarda(iddt, bloques);
    for (const char *servicio : {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c"})
        store.anotaRecibido(iddt, QString::fromLatin1(servicio));
}
