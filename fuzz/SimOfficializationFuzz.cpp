// velna-sim's officialization services over any request grid (the first byte picks the
// service): a message is kept whole, each block under the declaration, table and item its
// header names, or refused with its reason and nothing kept.
#include "FuzzSupport.h"
#include "OficStore.h"
#include "SimServer.h"

#include <exception>
#include <map>
#include <tuple>

namespace {

const char *const Servicios[] = {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c", "so_delart"};

using Clave = std::tuple<QString, QString, QString>; // declaration, table, item

// The blocks of a message as its headers name them; the last of one key is the one kept.
std::map<Clave, QList<QStringList>> bloquesDe(const SimServer::Grid &request)
{
    const QStringList fin{QString(QChar(8))};
    std::map<Clave, QList<QStringList>> bloques;
    for (qsizetype i = 0; i < request.size();) {
        const QStringList &cabecera = request[i];
        QList<QStringList> filas;
        for (++i; i < request.size() && request[i] != fin; ++i)
            filas.append(request[i]);
        ++i;
        bloques[{cabecera.value(0), cabecera.value(2), cabecera.value(3)}] = filas;
    }
    return bloques;
}

// The simulator with its data, made once before the first input; kept to the end of the
// process, as the program keeps its one server.
SimServer &servidor()
{
    Fuzz::ensureApplication();
    static SimServer &server = *new SimServer(QStringLiteral(VELNA_SIM_DATA));
    return server;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    servidor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    SimServer &server = servidor();
    OficStore &store = OficStore::of(server);
    const QString servicio = QString::fromLatin1(Servicios[data[0] % std::size(Servicios)]);
    SimServer::Grid request;
    if (!SimServer::parseGrid(Fuzz::bytes(data + 1, size - 1), request))
        return 0;

    QStringList declaraciones;
    for (const QStringList &fila : std::as_const(request))
        if (!fila.value(0).isEmpty() && !declaraciones.contains(fila.value(0)))
            declaraciones.append(fila.value(0));
    QList<QStringList> antes;
    for (const QString &d : std::as_const(declaraciones))
        antes.append(store.bloques(d));

    SimServer::Grid reply;
    try {
        reply = server.handler(servicio)(QStringLiteral("PRUEBA"), request);
    } catch (const std::exception &) {
        Fuzz::broken("a message makes the simulator fail instead of refusing it");
    }
    Fuzz::require(!reply.isEmpty() && !reply[0].isEmpty(), "every answer has its status");
    if (reply[0][0] != u"OK") {
        Fuzz::require(reply[0][0] == u"ERR" && !reply[0].value(1).isEmpty(),
                      "a refusal says why");
        for (qsizetype i = 0; i < declaraciones.size(); ++i)
            Fuzz::require(store.bloques(declaraciones[i]) == antes[i],
                          "a refused message keeps nothing");
        return 0;
    }
    if (servicio == u"so_delart")
        return 0;
    for (const auto &[clave, filas] : bloquesDe(request)) {
        const auto &[declaracion, tabla, item] = clave;
        if (filas.isEmpty())
            continue;
        Fuzz::require(store.filas(declaracion, tabla, item) == filas,
                      "each block is kept under the declaration its header names");
    }
    return 0;
}
