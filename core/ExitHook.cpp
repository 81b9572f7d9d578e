#include "ExitHook.h"

#include <cstdio>
#include <cstdlib>

namespace ExitHook {
namespace {

Handler &slot()
{
    static Handler handler;
    return handler;
}

[[noreturn]] void exitProcess(int exitCode)
{
    std::fflush(nullptr);
    // At once: no static destructors, no event loop, nothing of the failed operation.
    std::_Exit(exitCode);
}

} // namespace

Handler install(Handler handler)
{
    Handler previous = std::move(slot());
    slot() = std::move(handler);
    return previous;
}

void endProgram(int exitCode)
{
    if (const Handler handler = slot())
        handler(exitCode);
    exitProcess(exitCode);
}

Handler throwing()
{
    return [](int exitCode) { throw Ended{exitCode}; };
}

} // namespace ExitHook
