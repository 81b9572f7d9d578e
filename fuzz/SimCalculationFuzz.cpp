// velna-sim's calculation services (tariff "arasrv" when the first byte is even, manual
// settlement "mandro_shadow" when odd) over any request grid: each answers "OK" with rows or
// refuses the request with its reason; no request makes the simulator fail.
#include "FuzzSupport.h"
#include "SimServer.h"

#include <exception>

namespace {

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
    const QString servicio =
        data[0] % 2 ? QStringLiteral("mandro_shadow") : QStringLiteral("arasrv");
    SimServer::Grid request;
    if (!SimServer::parseGrid(Fuzz::bytes(data + 1, size - 1), request))
        return 0;
    SimServer::Grid reply;
    try {
        reply = server.handler(servicio)(QStringLiteral("PRUEBA"), request);
    } catch (const std::exception &) {
        Fuzz::broken("a request the simulator cannot compute makes it fail");
    }
    Fuzz::require(!reply.isEmpty() && !reply[0].isEmpty(), "every answer has its status");
    const QString estado = reply[0][0];
    Fuzz::require(estado == u"OK" || estado == u"ERR" || estado == u"!OK", "a known status");
    if (estado != u"OK")
        Fuzz::require(!reply[0].value(1).trimmed().isEmpty(), "a refusal says why");
    SimServer::Grid again;
    Fuzz::require(SimServer::parseGrid(SimServer::renderGrid(reply), again) && again == reply,
                  "the answer travels as a grid");
    return 0;
}
