/*
 * Implements the COM-style object that signs and verifies. Each call turns its UTF-16 arguments
 * into code-page bytes for the text and UTF-8 for the key path, passes them to the signing
 * routines and converts the answer back. Exceptions are turned into status codes inside the two
 * methods, so none crosses the interface. The object keeps no state between calls besides its
 * reference count, and its lifetime holds a lock on the module.
 */
#include "Versign.h"

#include "Cp1252.h"
#include "Module.h"
#include "SignVerify.h"
#include "TypeLibrary.h"

#include <new>

namespace lacrum {
namespace {

// Both a null pointer and a null BSTR give the empty text.
std::u16string_view argument(const com::BSTR *text)
{
    return text ? com::view(*text) : std::u16string_view();
}

// A C string ends at its first NUL; the text signed is the text up to there.
std::u16string_view upToNul(std::u16string_view text)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find(u'\0'));
}

// The bytes that are signed: the text in the Windows "ANSI" code page.
std::string ansiText(const com::BSTR *text)
{
    return Cp1252::fromUtf16(upToNul(argument(text)));
}

// File names on Linux are UTF-8, not code-page bytes.
std::string fileName(const com::BSTR *text)
{
    const std::u16string_view units = upToNul(argument(text));
    std::string name;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so the replacement character
            // stands in for it.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            name += char(c);
        } else if (c < 0x800) {
            // Two bytes hold 5 + 6 bits: U+00E9 gives C3 A9.
            name += char(0xC0 | (c >> 6));
            name += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            name += char(0xE0 | (c >> 12));
            name += char(0x80 | ((c >> 6) & 0x3F));
            name += char(0x80 | (c & 0x3F));
        } else {
            name += char(0xF0 | (c >> 18));
            name += char(0x80 | ((c >> 12) & 0x3F));
            name += char(0x80 | ((c >> 6) & 0x3F));
            name += char(0x80 | (c & 0x3F));
        }
    }
    return name;
}

} // namespace

// The count starts at 1, so whoever creates the object owns that reference and must release it.
Versign::Versign()
{
    Module::lock();
}

Versign::~Versign()
{
    Module::unlock();
}

com::HRESULT Versign::QueryInterface(const com::IID &iid, void **object)
{
    if (!object)
        return com::E_POINTER;
    // Both bases derive from IUnknown, so IUnknown is answered with the Iversign pointer whichever
    // interface was asked; callers may compare these pointers to tell objects apart.
    if (iid == com::IUnknown::Iid || iid == com::IDispatch::Iid || iid == Iversign::Iid) {
        *object = static_cast<Iversign *>(this);
    } else if (iid == com::ISupportErrorInfo::Iid) {
        *object = static_cast<com::ISupportErrorInfo *>(this);
    } else {
        *object = nullptr;
        return com::E_NOINTERFACE;
    }
    AddRef();
    return com::S_OK;
}

com::ULONG Versign::AddRef()
{
    return ++m_references;
}

com::ULONG Versign::Release()
{
    // The count is kept in a local because the member is gone after delete.
    const com::ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

com::HRESULT Versign::GetIDsOfNames(const char16_t *const *names, unsigned count, com::DISPID *ids)
{
    return TypeLibrary::idsOfNames(names, count, ids);
}

com::HRESULT Versign::VerifySign(com::BSTR *text, com::BSTR *signedtext, com::BSTR *keyfile,
                                 std::int32_t *salida)
{
    if (!salida)
        return com::E_POINTER;
    *salida = 0;
    try {
        // Bad Base64, a failed check and an unreadable key all end as salida 0 with S_OK; the
        // caller cannot tell them apart by the result.
        const std::string bytes = ansiText(text);
        const std::optional<Bytes> signature = DecodeBase64(ansiText(signedtext));
        // The key is read even for a signature that is refused, so that a missing key file
        // is logged whatever the signature.
        const int verified =
            VerifyBuffer(bytes, signature ? *signature : Bytes(), fileName(keyfile));
        *salida = signature && verified > 0 ? 1 : 0;
        return com::S_OK;
    } catch (const std::bad_alloc &) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

com::HRESULT Versign::Sign(com::BSTR *text, com::BSTR *keyfile, com::BSTR *salida)
{
    if (!salida)
        return com::E_POINTER;
    try {
        const std::optional<Bytes> signature = SignBuffer(ansiText(text), fileName(keyfile));
        // A failed signature becomes an empty string that is still allocated, so a null result
        // below means lack of memory.
        const std::string base64 = signature ? EncodeBase64(*signature) : std::string();
        const com::BSTR result = com::SysAllocString(Cp1252::toUtf16(base64));
        if (!result)
            return com::E_OUTOFMEMORY;
        // The old string is freed once its replacement exists, so a failing call leaves salida as
        // it was. On entry *salida must be null or a string from SysAllocString, never
        // uninitialised.
        com::SysFreeString(*salida);
        *salida = result;
        return com::S_OK;
    } catch (const std::bad_alloc &) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

com::HRESULT Versign::InterfaceSupportsErrorInfo(const com::IID &iid)
{
    return iid == Iversign::Iid ? com::S_OK : com::S_FALSE;
}

} // namespace lacrum
