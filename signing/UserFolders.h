#pragma once

#include <string>

// The user's XDG folders, found without Qt (the library is built without it).
namespace UserFolders {

// $XDG_CONFIG_HOME, else ~/.config.
std::string configHome();
// $XDG_STATE_HOME, else ~/.local/state.
std::string stateHome();

} // namespace UserFolders
