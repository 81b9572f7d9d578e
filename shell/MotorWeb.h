#pragma once

#include <sys/types.h>

// The web engine of the fiscal-key window refuses to start its sandbox for the root user and
// then ends the whole program without a word. Run as root (a container, a test machine), the
// program starts the engine without its sandbox instead; for any other user nothing changes.
namespace MotorWeb {

// Before the application object exists, with the user the program runs as.
void PreparaParaUsuario(uid_t usuario);

} // namespace MotorWeb
