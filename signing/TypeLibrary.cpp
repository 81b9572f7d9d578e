/*
 * Answers late-bound name lookups from a constant table. A lookup finds the member first, then
 * searches the remaining names among that member's parameters alone, so the same parameter name
 * can get a different number under another member.
 */
#include "TypeLibrary.h"

#include <algorithm>
#include <array>

namespace lacrum::TypeLibrary {
namespace {

constexpr std::array<std::u16string_view, 4> VerifySignParameters = {u"text", u"signedtext",
                                                                     u"keyfile", u"salida"};
constexpr std::array<std::u16string_view, 3> SignParameters = {u"text", u"keyfile", u"salida"};

// A parameter's place in its list is its identifier: "keyfile" is 2 for VerifySign but 1 for Sign.
// Reordering a list changes what callers get.
constexpr std::array<Member, 2> Members = {{
    {u"VerifySign", 1, VerifySignParameters},
    {u"Sign", 2, SignParameters},
}};

// Names compare as the dispatch interface compares them: without regard to case.
bool sameName(std::u16string_view a, const char16_t *b)
{
    const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        // The NUL test comes first so that a shorter b is never read past its end.
        if (b[i] == u'\0' || lower(a[i]) != lower(b[i]))
            return false;
    }
    return b[i] == u'\0';
}

} // namespace

std::span<const Member> members()
{
    return Members;
}

com::HRESULT idsOfNames(const char16_t *const *names, unsigned count, com::DISPID *ids)
{
    if (count == 0)
        return com::S_OK;
    if (!names || !ids)
        return com::E_POINTER;
    // Filled beforehand, so every name left unresolved, even after an unknown member, reads as
    // DISPID_UNKNOWN.
    std::fill(ids, ids + count, com::DISPID_UNKNOWN);
    const auto member = std::find_if(Members.begin(), Members.end(), [&](const Member &m) {
        return names[0] && sameName(m.name, names[0]);
    });
    if (member == Members.end())
        return com::DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    com::HRESULT result = com::S_OK;
    for (unsigned i = 1; i < count; ++i) {
        const auto &parameters = member->parameters;
        const auto parameter = std::find_if(parameters.begin(), parameters.end(), [&](auto p) {
            return names[i] && sameName(p, names[i]);
        });
        // The loop goes on after an unknown parameter, so the later names still get their
        // identifiers.
        if (parameter == parameters.end())
            result = com::DISP_E_UNKNOWNNAME;
        else
            ids[i] = com::DISPID(parameter - parameters.begin());
    }
    return result;
}

} // namespace lacrum::TypeLibrary
