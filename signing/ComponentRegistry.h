#pragma once

#include <cstdint>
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
// compare without regard to case, as in the registry. Other components' keys in the same
// file are kept as they are.
class ComponentRegistry
{
public:
    // $ZEL_COMPONENTS, else "ZelVelna/components.ini" in the user's XDG config folder.
    static std::string defaultPath();

    explicit ComponentRegistry(std::string path);

    const std::string &path() const { return m_path; }

    // A few keys per component: a larger file is no registry of ours.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    // Reads the file; a missing file is an empty registry. False when it cannot be read or is
    // larger than MaxFileBytes (then left unread).
    bool load();
    // Replaces the file as a whole (a reader never sees half of it), creating its folder.
    bool save() const;

    bool hasKey(std::string_view key) const;
    // The value of a key; the empty name is the default value.
    std::optional<std::string> value(std::string_view key, std::string_view name = {}) const;
    // Creates the key and the keys above it.
    void createKey(std::string_view key);
    // Creates the key as createKey does. False for a value that the file cannot hold
    // (a line break).
    bool setValue(std::string_view key, std::string_view name, std::string_view value);
    // Removes the key with every key below it.
    void removeTree(std::string_view key);
    // True when the key has neither values nor keys below it.
    bool isEmptyKey(std::string_view key) const;
    // Every key, in tree order: each key right before the keys below it.
    std::vector<std::string> keys() const;

    friend bool operator==(const ComponentRegistry &, const ComponentRegistry &) = default;

private:
    struct Key
    {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;

        friend bool operator==(const Key &, const Key &) = default;
    };

    Key *find(std::string_view key);
    const Key *find(std::string_view key) const;
    Key &ensure(std::string_view key);

    std::string m_path;
    std::vector<Key> m_keys;
};

} // namespace com
