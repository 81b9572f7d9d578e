#include "RegistryScript.h"

#include "ComponentRegistry.h"
#include "TypeLibrary.h"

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

} // namespace

com::HRESULT registerServer(com::ComponentRegistry &registry, const std::string &modulePath)
{
    const std::string clsid = com::toString(CLSID_versign);
    for (const std::string_view progId : {ProgId, VersionIndependentProgId}) {
        registry.setValue(progId, {}, ClassDescription);
        registry.setValue(join(progId, "CLSID"), {}, clsid);
    }

    const std::string cls = classKey();
    registry.setValue(cls, {}, ClassDescription);
    registry.setValue(join(cls, "ProgID"), {}, ProgId);
    registry.setValue(join(cls, "VersionIndependentProgID"), {}, VersionIndependentProgId);
    const std::string server = join(cls, "InprocServer32");
    if (!registry.setValue(server, {}, modulePath))
        return com::SELFREG_E_CLASS;
    registry.setValue(server, "ThreadingModel", ThreadingModel);

    const std::string version = join(typeLibKey(), TypeLibrary::Version);
    registry.setValue(version, {}, TypeLibrary::HelpString);
    registry.setValue(join(version, "0\\linux"), {}, modulePath);
    const std::string iface = interfaceKey();
    registry.setValue(iface, {}, TypeLibrary::InterfaceName);
    registry.setValue(join(iface, "TypeLib"), {}, com::toString(LIBID_LACRUMLib));
    registry.setValue(join(iface, "TypeLib"), "Version", TypeLibrary::Version);
    return com::S_OK;
}

com::HRESULT unregisterServer(com::ComponentRegistry &registry)
{
    registry.removeTree(ProgId);
    registry.removeTree(VersionIndependentProgId);
    registry.removeTree(classKey());
    registry.removeTree(join(typeLibKey(), TypeLibrary::Version));
    // The library's key goes with its last version.
    if (registry.isEmptyKey(typeLibKey()))
        registry.removeTree(typeLibKey());
    registry.removeTree(interfaceKey());
    return com::S_OK;
}

} // namespace lacrum::RegistryScript
