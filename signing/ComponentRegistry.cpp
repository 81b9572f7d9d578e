#include "ComponentRegistry.h"

#include "UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace com {
namespace {

constexpr std::string_view DefaultValueName = "@";

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// True when key lies at or below tree.
bool inTree(std::string_view key, std::string_view tree)
{
    if (key.size() < tree.size() || !sameName(key.substr(0, tree.size()), tree))
        return false;
    return key.size() == tree.size() || key[tree.size()] == '\\';
}

// Tree order: key by key along the path, so that a key comes right before the keys below
// it and the file reads the same however the keys were made.
bool treeLess(std::string_view a, std::string_view b)
{
    while (true) {
        const std::size_t endA = std::min(a.find('\\'), a.size());
        const std::size_t endB = std::min(b.find('\\'), b.size());
        const std::string_view partA = a.substr(0, endA), partB = b.substr(0, endB);
        if (!sameName(partA, partB)) {
            return std::lexicographical_compare(partA.begin(), partA.end(), partB.begin(),
                                                partB.end(),
                                                [](char x, char y) { return lower(x) < lower(y); });
        }
        if (endA == a.size() || endB == b.size())
            return endA == a.size() && endB != b.size();
        a.remove_prefix(endA + 1);
        b.remove_prefix(endB + 1);
    }
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A key path as the file keeps it: every part trimmed, empty parts dropped. A part with a blank
// at its edge or an empty part would not read back from "[path]" as it was written.
std::string normalizedPath(std::string_view path)
{
    std::string out;
    while (true) {
        const std::size_t end = std::min(path.find('\\'), path.size());
        const std::string_view part = trimmed(path.substr(0, end));
        if (!part.empty()) {
            if (!out.empty())
                out += '\\';
            out += part;
        }
        if (end == path.size())
            return out;
        path.remove_prefix(end + 1);
    }
}

std::string_view storedName(std::string_view name)
{
    return name.empty() ? DefaultValueName : name;
}

} // namespace

std::string ComponentRegistry::defaultPath()
{
    if (const char *path = std::getenv("ZEL_COMPONENTS"); path && *path)
        return path;
    return UserFolders::configHome() + "/ZelVelna/components.ini";
}

ComponentRegistry::ComponentRegistry(std::string path) : m_path(std::move(path)) {}

bool ComponentRegistry::load()
{
    m_keys.clear();
    std::error_code error;
    const auto status = std::filesystem::status(m_path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    if (error || status.type() != std::filesystem::file_type::regular)
        return false;
    if (const auto size = std::filesystem::file_size(m_path, error); error || size > MaxFileBytes)
        return false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    Key *current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[') {
            const std::size_t close = text.rfind(']');
            const std::string key = close == std::string_view::npos
                                        ? std::string()
                                        : normalizedPath(text.substr(1, close - 1));
            current = key.empty() ? nullptr : &ensure(key);
            continue;
        }
        const std::size_t equals = text.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view value = trimmed(text.substr(equals + 1));
        auto &values = current->values;
        const auto same = std::find_if(values.begin(), values.end(),
                                       [&](const auto &v) { return sameName(v.first, name); });
        if (same != values.end())
            same->second = value;
        else
            values.emplace_back(name, value);
    }
    return !in.bad();
}

bool ComponentRegistry::save() const
{
    std::error_code error;
    const std::filesystem::path target(m_path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    std::ostringstream text;
    for (const Key &key : m_keys) {
        text << '[' << key.path << "]\n";
        for (const auto &[name, value] : key.values)
            text << name << '=' << value << '\n';
        text << '\n';
    }
    const std::string contents = text.str();

    std::string temporary = m_path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    const bool complete = written == contents.size() && ::fchmod(fd, 0644) == 0;
    if (::close(fd) != 0 || !complete || std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ComponentRegistry::hasKey(std::string_view key) const
{
    return find(key) != nullptr;
}

std::optional<std::string> ComponentRegistry::value(std::string_view key,
                                                    std::string_view name) const
{
    const Key *found = find(key);
    if (!found)
        return std::nullopt;
    for (const auto &[stored, value] : found->values) {
        if (sameName(stored, storedName(name)))
            return value;
    }
    return std::nullopt;
}

void ComponentRegistry::createKey(std::string_view key)
{
    ensure(key);
}

bool ComponentRegistry::setValue(std::string_view key, std::string_view name,
                                 std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    auto &values = ensure(key).values;
    const std::string_view stored = storedName(name);
    const auto same = std::find_if(values.begin(), values.end(),
                                   [&](const auto &v) { return sameName(v.first, stored); });
    if (same != values.end())
        same->second = value;
    else
        values.emplace_back(stored, value);
    return true;
}

void ComponentRegistry::removeTree(std::string_view key)
{
    std::erase_if(m_keys, [&](const Key &k) { return inTree(k.path, key); });
}

bool ComponentRegistry::isEmptyKey(std::string_view key) const
{
    const Key *found = find(key);
    if (!found || !found->values.empty())
        return false;
    return std::none_of(m_keys.begin(), m_keys.end(), [&](const Key &k) {
        return k.path.size() > key.size() && inTree(k.path, key);
    });
}

std::vector<std::string> ComponentRegistry::keys() const
{
    std::vector<std::string> paths;
    for (const Key &key : m_keys)
        paths.push_back(key.path);
    return paths;
}

ComponentRegistry::Key *ComponentRegistry::find(std::string_view key)
{
    const auto found = std::find_if(m_keys.begin(), m_keys.end(),
                                    [&](const Key &k) { return sameName(k.path, key); });
    return found == m_keys.end() ? nullptr : &*found;
}

const ComponentRegistry::Key *ComponentRegistry::find(std::string_view key) const
{
    return const_cast<ComponentRegistry *>(this)->find(key);
}

ComponentRegistry::Key &ComponentRegistry::ensure(std::string_view key)
{
    const auto one = [this](std::string_view path) -> Key & {
        if (Key *found = find(path))
            return *found;
        const auto place = std::lower_bound(
            m_keys.begin(), m_keys.end(), path,
            [](const Key &k, std::string_view p) { return treeLess(k.path, p); });
        return *m_keys.insert(place, Key{std::string(path), {}});
    };
    // The keys above are created too, as the registry creates them: each once, from the top,
    // so that a deep key costs as many steps as it has parts.
    for (std::size_t slash = key.find('\\'); slash != std::string_view::npos;
         slash = key.find('\\', slash + 1))
        one(key.substr(0, slash));
    return one(key);
}

} // namespace com
