// The reply grid reader: any body either reads as a grid within the limits or is refused, and
// a grid that reads renders to a text that reads back as the same grid.
#include "FuzzSupport.h"
#include "GridJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString why;
    const auto grid = ZelSock::parseReply(Fuzz::bytes(data, size), &why);
    if (!grid) {
        Fuzz::require(!why.isEmpty(), "a refused reply says why");
        return 0;
    }
    Fuzz::require(grid->size() <= ZelSock::MaxRows, "rows within the limits");
    // A reply of no rows reads; a request of no rows is never sent, so it has no text.
    if (grid->isEmpty())
        return 0;
    const auto text = ZelSock::renderGrid(*grid, &why);
    Fuzz::require(text.has_value(), "a grid that was read can be written");
    const auto again = ZelSock::parseReply(*text, &why);
    Fuzz::require(again && *again == *grid, "a written grid reads back the same");
    return 0;
}
