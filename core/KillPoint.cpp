/*
 * Kills the process with SIGKILL when the point reached is the one ZEL_TEST_KILL_AT names, read
 * once.
 */
#include "KillPoint.h"

#include <QByteArray>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace KillPoint {

void reached(const char *name)
{
    static const QByteArray chosen = qgetenv("ZEL_TEST_KILL_AT");
    if (!chosen.isEmpty() && std::strcmp(chosen.constData(), name) == 0)
        std::raise(SIGKILL);
}

} // namespace KillPoint
