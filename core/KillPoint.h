#pragma once

// A test seam, nothing more: the crash tests run the program in a child process with
// ZEL_TEST_KILL_AT naming one of these points, and the child dies there by SIGKILL, as a
// power cut or a killed process would leave it. Unset (always, outside those tests), a point
// costs one comparison.
namespace KillPoint {

void reached(const char *name);

} // namespace KillPoint
