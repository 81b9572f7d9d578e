#pragma once

#include <cstdio>
#include <string>

// A figure of a run beside its aim, on one line starting "[aim]" that scripts/run-bench
// gathers at the end of `make bench`.
namespace Aim {

enum Direction { AtMost, AtLeast };

// A figure that was not measured (0) misses its aim.
inline bool report(const std::string &what, double value, double aim, Direction direction,
                   const char *unit = "x")
{
    const bool meets = value > 0 && (direction == AtMost ? value <= aim : value >= aim);
    std::printf("[aim] %s: %.2f%s (aim: %s %g%s)%s\n", what.c_str(), value, unit,
                direction == AtMost ? "at most" : "at least", aim, unit,
                meets ? "" : "  MISSED");
    std::fflush(stdout);
    return meets;
}

} // namespace Aim
