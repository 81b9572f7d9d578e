#pragma once

#include <lacrum/Component.h>

#include <span>
#include <string_view>

// What the library's type library says of Iversign, as a name table: the members with their
// dispatch identifiers and parameter names, and the library's own identity.
namespace lacrum::TypeLibrary {

inline constexpr std::string_view HelpString = "Lacrum 1.0 Type Library";
inline constexpr std::string_view Version = "1.0";
inline constexpr std::string_view InterfaceName = "Iversign";

struct Member
{
    std::u16string_view name;
    com::DISPID id;
    std::span<const std::u16string_view> parameters;
};

std::span<const Member> members();

// IDispatch::GetIDsOfNames over the table.
com::HRESULT idsOfNames(const char16_t *const *names, unsigned count, com::DISPID *ids);

} // namespace lacrum::TypeLibrary
