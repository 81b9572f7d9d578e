/*
 * Finds the user's folders from the environment, falling back to a path below the home folder,
 * which itself comes from HOME, then the password database, then "/".
 */
#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace UserFolders {
namespace {

std::string home()
{
    if (const char *value = std::getenv("HOME"); value && *value)
        return value;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system states no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry;
    passwd *found = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return "/";
}

// XDG asks to ignore a relative value.
std::string xdgFolder(const char *variable, const char *belowHome)
{
    if (const char *value = std::getenv(variable); value && value[0] == '/')
        return value;
    return home() + belowHome;
}

} // namespace

std::string configHome()
{
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string stateHome()
{
    return xdgFolder("XDG_STATE_HOME", "/.local/state");
}

} // namespace UserFolders
