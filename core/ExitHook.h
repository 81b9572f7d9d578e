#pragma once

#include <functional>

// The one way the program ends after a fatal failure. The program keeps the default, an
// immediate process exit; tests install a handler that throws ExitHook::Ended, so that nothing
// after the call runs and the test can look at what the ending left behind.
namespace ExitHook {

using Handler = std::function<void(int exitCode)>;

// What the test handler throws. Deliberately not a std::exception: no trap of the program
// that converts or reports failures may swallow the end of the program.
struct Ended
{
    int exitCode;
};

// Installs the handler; an empty one restores the default. Returns the one it replaces.
Handler install(Handler handler);

// Ends the program through the installed handler. Should the handler return, the process
// exits all the same.
[[noreturn]] void endProgram(int exitCode);

// A handler that throws Ended: what tests install.
Handler throwing();

// Work that has to be done however the program ends, such as removing the lock file of the
// running copy: endProgram runs it before the handler. Returns a key for cancelOnEnd, which
// the owner of the work calls before it goes away.
int onEnd(std::function<void()> work);
void cancelOnEnd(int key);

} // namespace ExitHook
