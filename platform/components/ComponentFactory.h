#pragma once

#include <lacrum/Component.h>

#include <QString>

// Creates the classes of component libraries, in the place of the Windows component model:
// the class is named by a ProgID ("Lacrum.versign") or by its CLSID ("{...}"), the
// component registry names the library, and the library's class factory makes the object.
// A library once loaded stays loaded.
namespace Components {

// S_OK with *object holding a reference to the interface iid; else *object is null and the
// answer is REGDB_E_READREGDB (registry unreadable), REGDB_E_CLASSNOTREG (class or library
// not registered), CO_E_DLLNOTFOUND (library cannot be loaded), CO_E_ERRORINDLL (no
// DllGetClassObject in it) or what the library's class factory answered.
com::HRESULT createObject(const QString &classOrProgId, const com::IID &iid, void **object);
com::HRESULT createObject(const com::CLSID &clsid, const com::IID &iid, void **object);
// Why the registry answers REGDB_E_READREGDB, naming its file and the key; empty when it reads.
QString registryProblem();

// The same for interface I; empty on failure, with the answer in *result when asked.
template <class I, class Name>
com::ComPtr<I> create(const Name &classOrProgId, com::HRESULT *result = nullptr)
{
    com::ComPtr<I> object;
    const com::HRESULT hr = createObject(classOrProgId, I::Iid, object.put());
    if (result)
        *result = hr;
    return object;
}

} // namespace Components
