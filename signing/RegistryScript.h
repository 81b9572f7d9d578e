#pragma once

#include <lacrum/Component.h>

#include <string>

namespace com {
class ComponentRegistry;
}

// The registration entries of versign and of the type library.
namespace lacrum::RegistryScript {

// Writes them for the library at modulePath. The class's key is removed first, so that a
// second registration leaves exactly one clean set.
com::HRESULT registerServer(com::ComponentRegistry &registry, const std::string &modulePath);
// Removes them; the top keys (CLSID, TypeLib, Interface) stay.
com::HRESULT unregisterServer(com::ComponentRegistry &registry);

} // namespace lacrum::RegistryScript
