#pragma once

#include "IniText.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com {

// The component registry: what registration writes and the component factory reads, in the
// place of the Windows registry's HKEY_CLASSES_ROOT. A tree of keys such as
// "CLSID\{...}\InprocServer32", each with a default value and named values, kept in an INI
// file: one section per key, named by its full path, in tree order; "@" names the default
// value. Key and value names
// compare without regard to case, as in the registry. A file is taken only as it is written
// (see Ini::Reading::Literal): a key written twice, a line outside any key or that is no
// "name=value", a key path with empty parts make it refused. Saving changes only the lines of
// the keys changed: other components' keys, comments and the order stay byte for byte.
class ComponentRegistry
{
public:
    // $ZEL_COMPONENTS, else "ZelVelna/components.ini" in the user's XDG config folder.
    static std::string defaultPath();

    explicit ComponentRegistry(std::string path);

    const std::string &path() const { return m_path; }

    // A few keys per component: a larger file is no registry of ours.
    static constexpr std::uint64_t MaxFileBytes = 1024 * 1024;

    // Reads the file; a missing file is an empty registry (a link to nothing, or a path through
    // a file, is no missing file: it cannot be read). False when it cannot be read, is
    // larger than MaxFileBytes (then left unread), or does not read as it is written;
    // problem() then says why, naming the file and the key, or the file's size and the limit.
    bool load();
    const std::string &problem() const { return m_problem; }
    // Replaces the file as a whole (a reader never sees half of it), creating its folder; the
    // file keeps its mode. False, with *why naming the file and the reason, when it cannot.
    bool save(std::string *why = nullptr) const;

    bool hasKey(std::string_view key) const;
    // The value of a key; the empty name is the default value.
    std::optional<std::string> value(std::string_view key, std::string_view name = {}) const;
    // Creates the key and the keys above it.
    void createKey(std::string_view key);
    // Creates the key as createKey does. False for a value or a name that the file would not
    // read back as it is (a line break, blanks at its edges).
    bool setValue(std::string_view key, std::string_view name, std::string_view value);
    // Removes the key with every key below it.
    void removeTree(std::string_view key);
    // Removes a value, the default value for the empty name; the key stays.
    void removeValue(std::string_view key, std::string_view name = {});
    // True when the key has neither values nor keys below it.
    bool isEmptyKey(std::string_view key) const;
    // True when a comment stands over the key or inside it.
    bool hasComments(std::string_view key) const;
    // Every key, in tree order: each key right before the keys below it.
    std::vector<std::string> keys() const;

    // The same file's text.
    friend bool operator==(const ComponentRegistry &a, const ComponentRegistry &b)
    {
        return a.m_path == b.m_path && a.m_file == b.m_file;
    }

private:
    void ensure(std::string_view key);

    std::string m_path;
    Ini::Document m_file{Ini::Reading::Literal};
    std::string m_problem;
};

} // namespace com
