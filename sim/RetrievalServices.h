#pragma once

#include "OficStore.h"
#include "SimServer.h"

namespace SimServices {

// The header reply of an officialized declaration in a retrieval mode: status row with the
// officialization date, the item count, then the header's records and blocks in reading order.
SimServer::Grid headerReply(SimServer &server, const OficStore::Registro &r, const QString &modo);

} // namespace SimServices
