#include "ExitHook.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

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

std::map<int, std::function<void()>> &endWork()
{
    static std::map<int, std::function<void()>> work;
    return work;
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
    // Taken out first: work that ends the program again must not run twice.
    const auto work = std::exchange(endWork(), {});
    for (const auto &[key, w] : work)
        w();
    if (const Handler handler = slot())
        handler(exitCode);
    exitProcess(exitCode);
}

Handler throwing()
{
    return [](int exitCode) { throw Ended{exitCode}; };
}

int onEnd(std::function<void()> work)
{
    static int nextKey = 0;
    endWork().emplace(++nextKey, std::move(work));
    return nextKey;
}

void cancelOnEnd(int key)
{
    endWork().erase(key);
}

} // namespace ExitHook
