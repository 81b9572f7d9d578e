// zel-regsvr: registers a component library in the component registry, or with -u removes
// it, by calling the library's own DllRegisterServer or DllUnregisterServer.

#include "ComponentRegistry.h"

#include <lacrum/Component.h>

#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    // A registry write past a file size limit (ulimit -f) fails with its message and leaves
    // the registry as it was, instead of ending the tool with a cut copy beside it.
    std::signal(SIGXFSZ, SIG_IGN);
    bool unregister = false;
    const char *library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (!library)
            library = argv[i];
        else
            library = nullptr, i = argc;
    }
    if (!library) {
        std::fprintf(stderr, "usage: zel-regsvr [-u] <library>\n");
        return 2;
    }

    // A path, never a name for the loader to look up elsewhere.
    std::error_code error;
    const std::string path = std::filesystem::absolute(library, error).string();
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "zel-regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
        return 1;
    }
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const auto function = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "zel-regsvr: %s has no %s\n", path.c_str(), entry);
        dlclose(handle);
        return 1;
    }
    const auto problem =
        reinterpret_cast<com::DllRegistrationProblemFn>(dlsym(handle, "DllRegistrationProblem"));
    const com::HRESULT result = function();
    // Copied before the library goes: the text lives in it.
    const std::string why = problem && problem() ? problem() : "";
    dlclose(handle);
    const std::string registry = com::ComponentRegistry::defaultPath();
    if (!com::succeeded(result)) {
        std::fprintf(stderr, "zel-regsvr: %s of %s in %s failed (0x%08X)\n", entry, path.c_str(),
                     registry.c_str(), unsigned(result));
        // Which file, and why (a library that cannot say is asked for by reading the registry):
        // a registry that does not read as it is written is left as it is.
        if (!why.empty()) {
            std::fprintf(stderr, "zel-regsvr: %s\n", why.c_str());
        } else if (com::ComponentRegistry file(registry); !file.load()) {
            std::fprintf(stderr, "zel-regsvr: %s\n", file.problem().c_str());
        }
        return 1;
    }
    std::printf("zel-regsvr: %s %s in %s\n", unregister ? "removed" : "registered", path.c_str(),
                registry.c_str());
    return 0;
}
