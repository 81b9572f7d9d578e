#pragma once

#include <lacrum/Component.h>

#include <atomic>

namespace lacrum {

// The one class of the library. It holds nothing but its reference count, so calls on one
// object or on several need no locking among themselves.
class Versign final : public Iversign, public com::ISupportErrorInfo
{
public:
    Versign();
    Versign(const Versign &) = delete;
    Versign &operator=(const Versign &) = delete;

    com::HRESULT QueryInterface(const com::IID &iid, void **object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;

    com::HRESULT GetIDsOfNames(const char16_t *const *names, unsigned count,
                               com::DISPID *ids) override;

    com::HRESULT VerifySign(com::BSTR *text, com::BSTR *signedtext, com::BSTR *keyfile,
                            std::int32_t *salida) override;
    com::HRESULT Sign(com::BSTR *text, com::BSTR *keyfile, com::BSTR *salida) override;

    com::HRESULT InterfaceSupportsErrorInfo(const com::IID &iid) override;

private:
    ~Versign();

    std::atomic<com::ULONG> m_references{1};
};

} // namespace lacrum
