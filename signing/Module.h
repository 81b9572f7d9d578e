#pragma once

#include <string>

// The library as a whole: its lock count (objects, class-factory references and server
// locks alive), which decides whether it may be unloaded, and where it lives.
namespace lacrum::Module {

void lock();
void unlock();
long lockCount();

// The library's own full path, links resolved; empty when it cannot be found.
std::string path();

} // namespace lacrum::Module
