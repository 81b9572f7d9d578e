/*
 * Turns a class name into an object in steps: the registry gives the CLSID, then the library path,
 * and the library's class factory makes the object. The first step that fails ends the call. Each
 * call loads a registry object of its own, so no registry state is shared here between calls.
 */
#include "ComponentFactory.h"

#include "ComponentRegistry.h"

#include <QFile>
#include <QLibrary>
#include <QtDebug>

#include <optional>
#include <string>

namespace Components {
namespace {

std::optional<com::CLSID> classId(const com::ComponentRegistry &registry,
                                  const QString &classOrProgId)
{
    const std::string name = classOrProgId.trimmed().toStdString();
    // A leading brace means the text is the CLSID itself; "Lacrum.versign" is instead looked up
    // under "Lacrum.versign\CLSID".
    if (name.starts_with('{'))
        return com::parseGuid(name);
    const std::optional<std::string> clsid = registry.value(name + "\\CLSID");
    return clsid ? com::parseGuid(*clsid) : std::nullopt;
}

} // namespace

com::HRESULT createObject(const QString &classOrProgId, const com::IID &iid, void **object)
{
    if (!object)
        return com::E_POINTER;
    *object = nullptr;

    com::ComponentRegistry registry(com::ComponentRegistry::defaultPath());
    if (!registry.load()) {
        qWarning().noquote() << "component registry not read:"
                             << QString::fromStdString(registry.problem());
        return com::REGDB_E_READREGDB;
    }
    const std::optional<com::CLSID> clsid = classId(registry, classOrProgId);
    if (!clsid)
        return com::REGDB_E_CLASSNOTREG;
    const std::optional<std::string> path =
        registry.value("CLSID\\" + com::toString(*clsid) + "\\InprocServer32");
    if (!path || path->empty())
        return com::REGDB_E_CLASSNOTREG;

    // QLibrary's destructor does not unload, so the object's code stays mapped after this local is
    // gone.
    QLibrary library(QFile::decodeName(path->c_str()));
    if (!library.load()) {
        qWarning().noquote() << "component library not loaded:" << library.errorString();
        return com::CO_E_DLLNOTFOUND;
    }
    const auto getClassObject =
        reinterpret_cast<com::DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    if (!getClassObject)
        return com::CO_E_ERRORINDLL;

    // Holds the factory only until return; the created object carries its own reference.
    com::ComPtr<com::IClassFactory> factory;
    const com::HRESULT found = getClassObject(*clsid, com::IClassFactory::Iid, factory.put());
    if (!com::succeeded(found))
        return found;
    return factory->CreateInstance(nullptr, iid, object);
}

QString registryProblem()
{
    com::ComponentRegistry registry(com::ComponentRegistry::defaultPath());
    return registry.load() ? QString() : QString::fromStdString(registry.problem());
}

com::HRESULT createObject(const com::CLSID &clsid, const com::IID &iid, void **object)
{
    // The text must open with a brace, or classId would look it up as a ProgID.
    return createObject(QString::fromStdString(com::toString(clsid)), iid, object);
}

} // namespace Components
