#pragma once

// The component frame shared by the signing library and the program that loads it: status
// codes, identifiers, strings and the abstract interfaces, laid out as the Windows component
// model lays them out so that the library keeps its identifiers and its calling pattern.
// No Qt here: the library is built without it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DISPID = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201);

inline constexpr DISPID DISPID_UNKNOWN = -1;

constexpr bool succeeded(HRESULT hr)
{
    return hr >= 0;
}

struct GUID
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    friend constexpr bool operator==(const GUID &, const GUID &) = default;
};
using IID = GUID;
using CLSID = GUID;

// The registry form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
inline std::string toString(const GUID &guid)
{
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(guid.data1), unsigned(guid.data2), unsigned(guid.data3), guid.data4[0],
                  guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                  guid.data4[6], guid.data4[7]);
    return text;
}

// The registry form, braces required, hex digits in either case.
inline std::optional<GUID> parseGuid(std::string_view text)
{
    constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != shape.size())
        return std::nullopt;
    std::uint8_t bytes[16];
    int nibbles = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        if (shape[i] != 'X') {
            if (c != shape[i])
                return std::nullopt;
            continue;
        }
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            return std::nullopt;
        if (nibbles % 2 == 0)
            bytes[nibbles / 2] = std::uint8_t(value << 4);
        else
            bytes[nibbles / 2] |= std::uint8_t(value);
        ++nibbles;
    }
    GUID guid{};
    guid.data1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
                 std::uint32_t(bytes[2]) << 8 | bytes[3];
    guid.data2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
    guid.data3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid.data4, bytes + 8, 8);
    return guid;
}

// A length-prefixed UTF-16 string. Both sides allocate and free it through these functions,
// which use the one C heap of the process, so a string made by the library can be freed by
// its caller and back. A null BSTR is the empty text.
using BSTR = char16_t *;

inline BSTR SysAllocStringLen(const char16_t *text, std::uint32_t length)
{
    auto *block = static_cast<unsigned char *>(
        std::malloc(sizeof(std::uint32_t) + (std::size_t(length) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    const std::uint32_t bytes = length * sizeof(char16_t);
    std::memcpy(block, &bytes, sizeof bytes);
    auto *chars = reinterpret_cast<char16_t *>(block + sizeof bytes);
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = u'\0';
    return chars;
}

inline BSTR SysAllocString(std::u16string_view text)
{
    return SysAllocStringLen(text.data(), std::uint32_t(text.size()));
}

inline void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char *>(text) - sizeof(std::uint32_t));
}

inline std::uint32_t SysStringLen(const char16_t *text)
{
    if (!text)
        return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char *>(text) - sizeof bytes, sizeof bytes);
    return bytes / sizeof(char16_t);
}

inline std::u16string_view view(const char16_t *text)
{
    return {text ? text : u"", SysStringLen(text)};
}

// Owns one BSTR; address() hands it to a call that takes the string by reference.
class Bstr
{
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : m_text(SysAllocString(text)) {}
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    ~Bstr() { SysFreeString(m_text); }

    BSTR *address() { return &m_text; }
    BSTR get() const { return m_text; }
    std::u16string_view view() const { return com::view(m_text); }

private:
    BSTR m_text = nullptr;
};

class IUnknown
{
public:
    static constexpr IID Iid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT QueryInterface(const IID &iid, void **object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown
{
public:
    static constexpr IID Iid{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT CreateInstance(IUnknown *outer, const IID &iid, void **object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Late binding by name only: the identifiers of members and of their parameters. Nothing
// here calls members by identifier, so there is no Invoke.
class IDispatch : public IUnknown
{
public:
    static constexpr IID Iid{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // names[0] is a member, the rest its parameters; ids gets their identifiers (a
    // parameter's is its position). An unknown name gets DISPID_UNKNOWN and the call
    // answers DISP_E_UNKNOWNNAME. Names compare without regard to case.
    virtual HRESULT GetIDsOfNames(const char16_t *const *names, unsigned count, DISPID *ids) = 0;

protected:
    ~IDispatch() = default;
};

class ISupportErrorInfo : public IUnknown
{
public:
    static constexpr IID Iid{
        0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xA3, 0xA0}};

    virtual HRESULT InterfaceSupportsErrorInfo(const IID &iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// Holds one reference to an interface and releases it.
template <class I> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr &) = delete;
    ComPtr &operator=(const ComPtr &) = delete;
    ComPtr(ComPtr &&other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ComPtr &operator=(ComPtr &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    // For a call that hands out a reference; whatever was held is released first.
    void **put()
    {
        reset();
        return reinterpret_cast<void **>(&m_p);
    }
    I *get() const { return m_p; }
    I *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    I *m_p = nullptr;
};

// The entry points a component library exports, by these names, as C functions.
using DllCanUnloadNowFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const CLSID &clsid, const IID &iid, void **object);
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
// Optional: why the last DllRegisterServer or DllUnregisterServer failed, naming the file and
// the reason (a status code alone cannot); empty after one that did not.
using DllRegistrationProblemFn = const char *(*)();

} // namespace com

// The signing library: one class, versign, behind the interface Iversign.
namespace lacrum {

inline constexpr com::GUID LIBID_LACRUMLib{
    0x6890F780, 0xEAD4, 0x493B, {0xA4, 0x09, 0x1C, 0x49, 0xEB, 0xDB, 0xA9, 0x53}};
inline constexpr com::CLSID CLSID_versign{
    0xF7CB4349, 0xBF83, 0x4D4E, {0xB8, 0x81, 0x5E, 0x27, 0x58, 0x8F, 0x6A, 0xA5}};
inline constexpr std::string_view ProgId = "Lacrum.versign.1";
inline constexpr std::string_view VersionIndependentProgId = "Lacrum.versign";

class Iversign : public com::IDispatch
{
public:
    static constexpr com::IID Iid{
        0x28C41091, 0x9661, 0x4D8B, {0xA3, 0x9B, 0x28, 0x0C, 0x5B, 0xCB, 0xEF, 0xF0}};

    // salida := 1 when signedtext (Base64) is a valid signature of text under the public
    // key in the PEM file keyfile, else 0. Always S_OK (E_POINTER without salida).
    virtual com::HRESULT VerifySign(com::BSTR *text, com::BSTR *signedtext, com::BSTR *keyfile,
                                    std::int32_t *salida) = 0;
    // salida := the Base64 signature of text with the private key in the PEM file keyfile,
    // the empty text when it cannot be made. S_OK, or E_OUTOFMEMORY.
    virtual com::HRESULT Sign(com::BSTR *text, com::BSTR *keyfile, com::BSTR *salida) = 0;

protected:
    ~Iversign() = default;
};

} // namespace lacrum
