#pragma once

#include <lacrum/Component.h>

#include <string>

namespace com {
class ComponentRegistry;
}

// The registration entries of versign and of the type library.
namespace lacrum::RegistryScript {

// Writes them for the library at modulePath. Only the lines of the values it writes change:
// what else stands under its keys (a value or a comment an administrator added) stays.
com::HRESULT registerServer(com::ComponentRegistry &registry, const std::string &modulePath);
// Removes the values it writes. A key goes once nothing is left in it, the top keys (CLSID,
// TypeLib, Interface) too; one in which an administrator wrote a value, a key or a comment
// stays with what he wrote, and so do the keys above it.
com::HRESULT unregisterServer(com::ComponentRegistry &registry);

} // namespace lacrum::RegistryScript
