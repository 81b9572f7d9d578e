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
// Removes them; the top keys (CLSID, TypeLib, Interface) stay.
com::HRESULT unregisterServer(com::ComponentRegistry &registry);

} // namespace lacrum::RegistryScript
