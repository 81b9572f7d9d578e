#include "RegistryScript.h"

#include "ComponentRegistry.h"
#include "TypeLibrary.h"

#include <algorithm>
#include <vector>

namespace lacrum::RegistryScript {
namespace {

constexpr std::string_view ClassDescription = "versign Class";
constexpr std::string_view ThreadingModel = "both";

std::string classKey()
{
    return "CLSID\\" + com::toString(CLSID_versign);
}

std::string typeLibKey()
{
    return "TypeLib\\" + com::toString(LIBID_LACRUMLib);
}

std::string interfaceKey()
{
    return "Interface\\" + com::toString(Iversign::Iid);
}

std::string join(std::string_view a, std::string_view b)
{
    return std::string(a) + '\\' + std::string(b);
}

// One value the registration writes: its key, its name (empty: the default value), its text.
struct Entry
{
    std::string key;
    std::string_view name;
    std::string value;
};

// In the order they are written.
std::vector<Entry> entries(const std::string &modulePath)
{
    const std::string clsid = com::toString(CLSID_versign);
    std::vector<Entry> out;
    for (const std::string_view progId : {ProgId, VersionIndependentProgId}) {
        out.push_back({std::string(progId), {}, std::string(ClassDescription)});
        out.push_back({join(progId, "CLSID"), {}, clsid});
    }
    const std::string cls = classKey();
    out.push_back({cls, {}, std::string(ClassDescription)});
    out.push_back({join(cls, "ProgID"), {}, std::string(ProgId)});
    out.push_back({join(cls, "VersionIndependentProgID"), {}, std::string(VersionIndependentProgId)});
    out.push_back({join(cls, "InprocServer32"), {}, modulePath});
    out.push_back({join(cls, "InprocServer32"), "ThreadingModel", std::string(ThreadingModel)});

    const std::string version = join(typeLibKey(), TypeLibrary::Version);
    out.push_back({version, {}, std::string(TypeLibrary::HelpString)});
    out.push_back({join(version, "0\\linux"), {}, modulePath});
    const std::string iface = interfaceKey();
    out.push_back({iface, {}, std::string(TypeLibrary::InterfaceName)});
    out.push_back({join(iface, "TypeLib"), {}, com::toString(LIBID_LACRUMLib)});
    out.push_back({join(iface, "TypeLib"), "Version", std::string(TypeLibrary::Version)});
    return out;
}

std::size_t depth(std::string_view key)
{
    return std::size_t(std::count(key.begin(), key.end(), '\\'));
}

} // namespace

com::HRESULT registerServer(com::ComponentRegistry &registry, const std::string &modulePath)
{
    for (const Entry &e : entries(modulePath)) {
        // Only the library's path can be a value the file cannot hold.
        if (!registry.setValue(e.key, e.name, e.value))
            return com::SELFREG_E_CLASS;
    }
    return com::S_OK;
}

com::HRESULT unregisterServer(com::ComponentRegistry &registry)
{
    // The keys the values lie in and every key above them, the deepest first, so that a key
    // is looked at once the keys below it are gone.
    std::vector<std::string> keys;
    for (const Entry &e : entries({})) {
        registry.removeValue(e.key, e.name);
        for (std::string key = e.key;; key.resize(key.rfind('\\'))) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
            if (key.find('\\') == std::string::npos)
                break;
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [](const std::string &a, const std::string &b) {
        return depth(a) > depth(b);
    });
    // What an administrator wrote there (a value, a key, a comment) keeps its key and the keys
    // above it; a key left with nothing in it goes, the top keys CLSID, TypeLib and Interface
    // too: the file then holds no key the library's registration left empty.
    for (const std::string &key : keys) {
        if (registry.isEmptyKey(key) && !registry.hasComments(key))
            registry.removeTree(key);
    }
    return com::S_OK;
}

} // namespace lacrum::RegistryScript
