/*
 * Tests creating the signing class through the component registry, from a name or class identifier
 * to a working object. One test goes through the accepted spellings and uses each object to sign
 * and verify; the other checks the status code for each way creation can fail. Both finish by
 * asking the library whether it can be unloaded, which shows that no reference was left behind.
 */
#include "LacrumTest.h"

#include "ComponentFactory.h"
#include "ComponentRegistry.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>

#include <dlfcn.h>

#include <functional>

namespace {

using lacrum::Iversign;

class ComponentFactory : public LacrumTest
{
protected:
    // Rewrites the library path of the class directly in the registry file, keeping the rest of
    // what is registered. Loading first matters: saving a fresh registry would lose the other
    // keys.
    void pointClassAt(const std::string &library) const
    {
        com::ComponentRegistry registry(registryPath().toStdString());
        ASSERT_TRUE(registry.load());
        // The empty value name means the key's default value, which is where the library path is
        // kept.
        ASSERT_TRUE(registry.setValue(
            "CLSID\\" + com::toString(lacrum::CLSID_versign) + "\\InprocServer32", {}, library));
        ASSERT_TRUE(registry.save());
    }
};

TEST_F(ComponentFactory, CreatesTheClassByEitherProgIdOrItsClsid)
{
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    const TestKeys &keys = TestKeys::get();
    // The identifier in either case and a ProgID in mixed case must all lead to the same class.
    const QString names[] = {
        QStringLiteral("Lacrum.versign"),
        QStringLiteral("Lacrum.versign.1"),
        QStringLiteral("{F7CB4349-BF83-4D4E-B881-5E27588F6AA5}"),
        QStringLiteral("{f7cb4349-bf83-4d4e-b881-5e27588f6aa5}"),
        QStringLiteral("lacrum.VERSIGN"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Starts as a failure, so S_OK can only have been written by create.
        com::HRESULT result = com::E_FAIL;
        const com::ComPtr<Iversign> versign = Components::create<Iversign>(name, &result);
        EXPECT_EQ(result, com::S_OK);
        ASSERT_TRUE(versign);
        const QString signature = sign(versign.get(), QStringLiteral("abc"), keys.ecPrivate);
        EXPECT_EQ(verifySign(versign.get(), QStringLiteral("abc"), signature, keys.ecPublic), 1);
    }
    com::HRESULT result = com::E_FAIL;
    // The temporary pointer releases its object at the end of this statement, before the unload
    // question below.
    EXPECT_TRUE(Components::create<Iversign>(lacrum::CLSID_versign, &result));
    EXPECT_EQ(result, com::S_OK);
    EXPECT_EQ(lib().canUnloadNow(), com::S_OK);
}

TEST_F(ComponentFactory, ReportsWhyAClassCannotBeCreated)
{
    // The library with the class's entry point, and a real library without it.
    Dl_info crypto{};
    // Gives the path of the loaded library that holds EVP_sha256, a file that loads but has no
    // class entry point.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&EVP_sha256), &crypto), 0);
    // A folder where the registry file is expected makes reading fail.
    QDir().mkpath(tempPath(QStringLiteral("folder.ini")));

    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        QString name;
        com::IID iid;
        com::HRESULT answer;
    };
    // The order matters, since the cases share one registry. The first needs it empty, the second
    // registers the library and the later ones build on that, and the last points ZEL_COMPONENTS
    // elsewhere.
    const Case cases[] = {
        {"nothing registered", [] {}, QStringLiteral("Lacrum.versign"), Iversign::Iid,
         com::REGDB_E_CLASSNOTREG},
        {"unknown ProgID", [] { ASSERT_EQ(LacrumLibrary::get().registerServer(), com::S_OK); },
         QStringLiteral("Lacrum.other"), Iversign::Iid, com::REGDB_E_CLASSNOTREG},
        {"unregistered class", [] {}, QStringLiteral("{00000000-1111-2222-3333-444444444444}"),
         Iversign::Iid, com::REGDB_E_CLASSNOTREG},
        {"malformed class identifier", [] {}, QStringLiteral("{F7CB4349-BF83}"), Iversign::Iid,
         com::REGDB_E_CLASSNOTREG},
        {"interface the class lacks", [] {}, QStringLiteral("Lacrum.versign"),
         com::IClassFactory::Iid, com::E_NOINTERFACE},
        {"library missing",
         [&] { pointClassAt(tempPath(QStringLiteral("gone.so")).toStdString()); },
         QStringLiteral("Lacrum.versign"), Iversign::Iid, com::CO_E_DLLNOTFOUND},
        {"library without the entry point", [&] { pointClassAt(crypto.dli_fname); },
         QStringLiteral("Lacrum.versign"), Iversign::Iid, com::CO_E_ERRORINDLL},
        {"registry that cannot be read",
         [&] {
             qputenv("ZEL_COMPONENTS", QFile::encodeName(tempPath(QStringLiteral("folder.ini"))));
         },
         QStringLiteral("Lacrum.versign"), Iversign::Iid, com::REGDB_E_READREGDB},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Starts non-null, holding its own address, so the null check below proves that a failed
        // creation clears the pointer.
        void *object = &object;
        EXPECT_EQ(Components::createObject(c.name, c.iid, &object), c.answer);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(lib().canUnloadNow(), com::S_OK);
}

} // namespace
