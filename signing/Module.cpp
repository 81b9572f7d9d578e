/*
 * Serves the versign class through exported C entry points and keeps its registration up to date.
 * A caller gets the shared factory from DllGetClassObject and creates instances through it.
 * Factory references and server locks raise one atomic counter, and DllCanUnloadNow agrees to
 * unloading when it reads zero. Registering and unregistering share one path: load the component
 * registry, edit it in memory, save it if it changed. A failure on that path leaves its reason in
 * a string that DllRegistrationProblem returns.
 */
#include "Module.h"

#include "ComponentRegistry.h"
#include "RegistryScript.h"
#include "Versign.h"

#include <lacrum/Component.h>

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <type_traits>

#define LACRUM_EXPORT extern "C" __attribute__((visibility("default")))

namespace lacrum {
namespace {

std::atomic<long> g_locks{0};

// One factory for the life of the library. Every reference handed out locks the library,
// so that it is not unloaded under a caller that still holds the factory.
class VersignFactory final : public com::IClassFactory
{
public:
    com::HRESULT QueryInterface(const com::IID &iid, void **object) override
    {
        if (!object)
            return com::E_POINTER;
        if (iid != com::IUnknown::Iid && iid != com::IClassFactory::Iid) {
            *object = nullptr;
            // No lock is taken on this path, so the caller must not call Release after it.
            return com::E_NOINTERFACE;
        }
        *object = static_cast<com::IClassFactory *>(this);
        AddRef();
        return com::S_OK;
    }
    com::ULONG AddRef() override
    {
        Module::lock();
        // The factory is a static object with no count of its own, so 2 here and 1 in Release are
        // fixed answers, not the number of references; Release never deletes it.
        return 2;
    }
    com::ULONG Release() override
    {
        Module::unlock();
        return 1;
    }

    com::HRESULT CreateInstance(com::IUnknown *outer, const com::IID &iid, void **object) override
    {
        if (!object)
            return com::E_POINTER;
        *object = nullptr;
        if (outer)
            return com::CLASS_E_NOAGGREGATION;
        auto *instance = new (std::nothrow) Versign;
        if (!instance)
            return com::E_OUTOFMEMORY;
        const com::HRESULT result = instance->QueryInterface(iid, object);
        // Must follow QueryInterface, which takes the caller's reference. If the iid was refused,
        // no such reference exists and this call gives up the one from creation.
        instance->Release();
        return result;
    }
    com::HRESULT LockServer(bool lock) override
    {
        if (lock)
            Module::lock();
        else
            Module::unlock();
        return com::S_OK;
    }
};

VersignFactory g_factory;

// Why the last registration failed, for the tool that asked for it.
std::string g_problem;

com::HRESULT updateRegistry(bool install)
{
    g_problem.clear();
    const auto failed = [](std::string why) {
        g_problem = std::move(why);
        return com::SELFREG_E_CLASS;
    };
    const std::string library = Module::path();
    if (library.empty())
        return failed("No se encuentra la ruta de la biblioteca.");
    com::ComponentRegistry registry(com::ComponentRegistry::defaultPath());
    if (!registry.load())
        return failed(registry.problem());
    const com::ComponentRegistry before = registry;
    // registerServer can stop with some values already set. They exist only in this in-memory
    // registry, so returning before save leaves the file as it was.
    const com::HRESULT result = install ? RegistryScript::registerServer(registry, library)
                                        : RegistryScript::unregisterServer(registry);
    if (!com::succeeded(result))
        return failed("La ruta \"" + library + "\" no se puede guardar en \"" + registry.path() +
                      "\".");
    // Removing what is not there writes nothing (and creates no file).
    if (registry == before)
        return com::S_OK;
    std::string why;
    return registry.save(&why) ? com::S_OK : failed(why);
}

} // namespace

void Module::lock()
{
    ++g_locks;
}

void Module::unlock()
{
    --g_locks;
}

long Module::lockCount()
{
    return g_locks;
}

std::string Module::path()
{
    Dl_info info{};
    // The address of a function in this library makes dladdr name this library's file, not the
    // host program's.
    if (dladdr(reinterpret_cast<void *>(&Module::path), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    const std::filesystem::path full = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : full.string();
}

} // namespace lacrum

using namespace lacrum;

LACRUM_EXPORT com::HRESULT DllCanUnloadNow()
{
    return Module::lockCount() == 0 ? com::S_OK : com::S_FALSE;
}

LACRUM_EXPORT com::HRESULT DllGetClassObject(const com::CLSID &clsid, const com::IID &iid,
                                             void **object)
{
    if (!object)
        return com::E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_versign)
        return com::CLASS_E_CLASSNOTAVAILABLE;
    // Success locks the library: from a count of 0 it goes to 1, and DllCanUnloadNow answers
    // S_FALSE until the caller releases the factory.
    return g_factory.QueryInterface(iid, object);
}

LACRUM_EXPORT com::HRESULT DllRegisterServer()
{
    // An exception must not cross the C boundary. One thrown here leaves the problem text empty,
    // since updateRegistry clears it first.
    try {
        return updateRegistry(true);
    } catch (...) {
        return com::SELFREG_E_CLASS;
    }
}

LACRUM_EXPORT com::HRESULT DllUnregisterServer()
{
    try {
        return updateRegistry(false);
    } catch (...) {
        return com::SELFREG_E_CLASS;
    }
}

LACRUM_EXPORT const char *DllRegistrationProblem()
{
    // The pointer refers to g_problem itself, so copy the text before the next registration call,
    // which clears it. It is empty after a success.
    return g_problem.c_str();
}

// The component factory calls these through the pointer types of the shared header.
static_assert(std::is_same_v<decltype(&DllCanUnloadNow), com::DllCanUnloadNowFn>);
// An extern "C" symbol carries no parameter types, so a signature that drifts from the header is
// caught here at build time.
static_assert(std::is_same_v<decltype(&DllGetClassObject), com::DllGetClassObjectFn>);
static_assert(std::is_same_v<decltype(&DllRegisterServer), com::DllRegisterServerFn>);
static_assert(std::is_same_v<decltype(&DllUnregisterServer), com::DllUnregisterServerFn>);
static_assert(std::is_same_v<decltype(&DllRegistrationProblem), com::DllRegistrationProblemFn>);
