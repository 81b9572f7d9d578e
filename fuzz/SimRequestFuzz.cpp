// The request reader of velna-sim: a body reads as a grid or is refused, and a grid that
// reads is written back as a body that reads the same.
#include "FuzzSupport.h"
#include "SimServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SimServer::Grid grid;
    if (!SimServer::parseGrid(Fuzz::bytes(data, size), grid))
        return 0;
    SimServer::Grid again;
    Fuzz::require(SimServer::parseGrid(SimServer::renderGrid(grid), again) && again == grid,
                  "a request grid survives writing and reading");
    return 0;
}
