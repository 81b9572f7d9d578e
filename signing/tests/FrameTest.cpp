/*
 * Checks the COM side of the library without signing anything: class factory, interface queries,
 * name lookup and the unload count. Objects come from getClassObject followed by CreateInstance,
 * or from newVersign, which does both. Failure cases look at the out parameter as well as the
 * returned code, because a caller may test either. The tests use one loaded library and its
 * counters, so a reference left over by one test can upset the unload checks of another in the
 * same process.
 */
#include "LacrumTest.h"

#include <vector>

namespace {

using lacrum::Iversign;

class Frame : public LacrumTest
{
};

constexpr com::GUID OtherGuid{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST_F(Frame, HandsOutItsFactoryForItsClassOnly)
{
    // The pointer starts out as its own address, a handy value that is not null. The check for
    // nullptr below then proves that the failing call cleared it; it is set again before the
    // second call for the same reason.
    void *object = &object;
    EXPECT_EQ(lib().getClassObject(OtherGuid, com::IClassFactory::Iid, &object),
              com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    object = &object;
    EXPECT_EQ(lib().getClassObject(lacrum::CLSID_versign, Iversign::Iid, &object),
              com::E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lib().getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid, nullptr),
              com::E_POINTER);

    com::ComPtr<com::IClassFactory> factory;
    // Asks for IUnknown but keeps the result as an IClassFactory, so the calls below also rely on
    // the factory giving one pointer for both interfaces.
    ASSERT_EQ(lib().getClassObject(lacrum::CLSID_versign, com::IUnknown::Iid, factory.put()),
              com::S_OK);
    com::ComPtr<com::IUnknown> outer;
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IUnknown::Iid, outer.put()), com::S_OK);
    com::ComPtr<Iversign> aggregated;
    // A non-null outer object asks for aggregation, which the factory must refuse even though the
    // interface wanted is one the object has.
    EXPECT_EQ(factory->CreateInstance(outer.get(), Iversign::Iid, aggregated.put()),
              com::CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregated);
    com::ComPtr<com::IClassFactory> notAnObjectInterface;
    // The factory's own interface is not one of the object's, so the creation must fail and leave
    // no object behind.
    EXPECT_EQ(factory->CreateInstance(nullptr, com::IClassFactory::Iid, notAnObjectInterface.put()),
              com::E_NOINTERFACE);
    EXPECT_FALSE(notAnObjectInterface);
}

TEST_F(Frame, AnswersItsInterfaces)
{
    const com::ComPtr<Iversign> versign = newVersign();
    ASSERT_TRUE(versign);
    struct Case
    {
        const char *what;
        com::IID iid;
        com::HRESULT answer;
    };
    // The last two rows must be refused: an interface that belongs to the factory, and an
    // identifier nobody implements.
    const Case cases[] = {
        {"IUnknown", com::IUnknown::Iid, com::S_OK},
        {"IDispatch", com::IDispatch::Iid, com::S_OK},
        {"Iversign", Iversign::Iid, com::S_OK},
        {"ISupportErrorInfo", com::ISupportErrorInfo::Iid, com::S_OK},
        {"IClassFactory", com::IClassFactory::Iid, com::E_NOINTERFACE},
        {"unknown", OtherGuid, com::E_NOINTERFACE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        void *object = &object;
        EXPECT_EQ(versign->QueryInterface(c.iid, &object), c.answer);
        if (c.answer == com::S_OK) {
            ASSERT_NE(object, nullptr);
            // A successful query adds a reference. Any COM interface starts with IUnknown's
            // methods, so Release can be called through this cast whichever interface came back,
            // and the count checked at the end stays right.
            static_cast<com::IUnknown *>(object)->Release();
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }

    // The dispatch interface and Iversign are one pointer; IUnknown too.
    void *dispatch = nullptr, *unknown = nullptr, *errorInfo = nullptr;
    ASSERT_EQ(versign->QueryInterface(com::IDispatch::Iid, &dispatch), com::S_OK);
    ASSERT_EQ(versign->QueryInterface(com::IUnknown::Iid, &unknown), com::S_OK);
    ASSERT_EQ(versign->QueryInterface(com::ISupportErrorInfo::Iid, &errorInfo), com::S_OK);
    // Compared as void pointers, the raw addresses must agree; comparing typed pointers could let
    // the compiler adjust one of them first.
    EXPECT_EQ(dispatch, static_cast<void *>(versign.get()));
    EXPECT_EQ(unknown, static_cast<void *>(versign.get()));
    auto *info = static_cast<com::ISupportErrorInfo *>(errorInfo);
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(Iversign::Iid), com::S_OK);
    // Rich error information is announced for Iversign alone; S_FALSE is the regular "no" here,
    // not a failure.
    EXPECT_EQ(info->InterfaceSupportsErrorInfo(com::IDispatch::Iid), com::S_FALSE);
    // The same object through its other interface: one reference count.
    void *back = nullptr;
    ASSERT_EQ(info->QueryInterface(Iversign::Iid, &back), com::S_OK);
    EXPECT_EQ(back, static_cast<void *>(versign.get()));
    static_cast<Iversign *>(back)->Release();
    info->Release();
    static_cast<com::IUnknown *>(unknown)->Release();
    static_cast<com::IUnknown *>(dispatch)->Release();
    // The count went from 1 to 5 with the four queries above and back to 1 with the four releases.
    // AddRef must therefore return 2 and Release 1; a separate count for ISupportErrorInfo or a
    // missed release would give other numbers.
    EXPECT_EQ(versign->AddRef(), 2u);
    EXPECT_EQ(versign->Release(), 1u);
}

TEST_F(Frame, NamesGiveTheDispatchIdentifiersOfTheTypeLibrary)
{
    const com::ComPtr<Iversign> versign = newVersign();
    ASSERT_TRUE(versign);
    constexpr com::DISPID U = com::DISPID_UNKNOWN;
    struct Case
    {
        std::vector<const char16_t *> names;
        com::HRESULT answer;
        std::vector<com::DISPID> ids;
    };
    // The first name is a method and the rest are its parameters, numbered from 0 within that
    // method: "keyfile" is 2 under VerifySign but 1 under Sign. Letter case does not matter. A
    // parameter the method lacks gets U while the others are still resolved, as in {2, U, 0},
    // where "signedtext" belongs to VerifySign only. With an unknown method the parameters get U
    // as well, and "Sig" shows that a prefix is no match.
    const Case cases[] = {
        {{u"VerifySign"}, com::S_OK, {1}},
        {{u"Sign"}, com::S_OK, {2}},
        {{u"verifysign"}, com::S_OK, {1}},
        {{u"VerifySign", u"text", u"signedtext", u"keyfile", u"salida"},
         com::S_OK,
         {1, 0, 1, 2, 3}},
        {{u"Sign", u"text", u"keyfile", u"salida"}, com::S_OK, {2, 0, 1, 2}},
        {{u"Sign", u"SALIDA"}, com::S_OK, {2, 2}},
        {{u"Sign", u"signedtext", u"text"}, com::DISP_E_UNKNOWNNAME, {2, U, 0}},
        {{u"Signo"}, com::DISP_E_UNKNOWNNAME, {U}},
        {{u"Sig"}, com::DISP_E_UNKNOWNNAME, {U}},
        {{u"Firma", u"text"}, com::DISP_E_UNKNOWNNAME, {U, U}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        // Filled with 99, which no row expects, so an identifier the call left unwritten shows up
        // in the comparison.
        std::vector<com::DISPID> ids(c.names.size(), 99);
        EXPECT_EQ(versign->GetIDsOfNames(c.names.data(), unsigned(c.names.size()), ids.data()),
                  c.answer);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(Frame, MayUnloadOnlyWhenNothingHoldsIt)
{
    // The starting point must be clean of references, or the S_FALSE answers below would prove
    // nothing.
    ASSERT_EQ(lib().canUnloadNow(), com::S_OK);

    com::ComPtr<com::IClassFactory> factory;
    ASSERT_EQ(lib().getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid, factory.put()),
              com::S_OK);
    EXPECT_EQ(lib().canUnloadNow(), com::S_FALSE) << "factory held";

    com::ComPtr<Iversign> first, second;
    ASSERT_EQ(factory->CreateInstance(nullptr, Iversign::Iid, first.put()), com::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, Iversign::Iid, second.put()), com::S_OK);
    ASSERT_EQ(factory->LockServer(true), com::S_OK);
    // From here the factory no longer counts, so S_FALSE comes from the two objects and the lock.
    // They are then taken away one by one to show that the lock alone is enough.
    factory.reset();
    EXPECT_EQ(lib().canUnloadNow(), com::S_FALSE) << "objects and a server lock";

    first.reset();
    EXPECT_EQ(lib().canUnloadNow(), com::S_FALSE) << "one object and a server lock";
    second.reset();
    EXPECT_EQ(lib().canUnloadNow(), com::S_FALSE) << "a server lock";

    // The lock was taken through a factory that is already released. Undoing it through a new one
    // shows that the lock count belongs to the library and not to a factory.
    ASSERT_EQ(lib().getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid, factory.put()),
              com::S_OK);
    ASSERT_EQ(factory->LockServer(false), com::S_OK);
    factory.reset();
    EXPECT_EQ(lib().canUnloadNow(), com::S_OK);
}

} // namespace
