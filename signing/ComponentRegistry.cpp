#include "ComponentRegistry.h"

#include "UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    m_file = Ini::Document(Ini::Reading::Literal);
    m_problem.clear();
    std::string bytes, error;
    bool exists = true;
    if (!Ini::readFile(m_path, bytes, MaxFileBytes, &exists, &error)) {
        m_problem = errno == EFBIG ? error : "No se puede leer \"" + m_path + "\": " + error + ".";
        return false;
    }
    if (!m_file.parse(bytes)) {
        m_problem = Ini::describe(*m_file.problem(), m_path);
        return false;
    }
    return true;
}

bool ComponentRegistry::save(std::string *why) const
{
    const auto failed = [&](const std::string &reason) {
        if (why)
            *why = "No se puede escribir \"" + m_path + "\": " + reason + ".";
        return false;
    };
    std::error_code error;
    const std::filesystem::path target(m_path);
    if (target.has_parent_path() && !std::filesystem::is_directory(target.parent_path(), error)) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            return failed(Ini::errorText(error.value()));
    }
    std::string reason;
    return Ini::writeFile(m_path, m_file.text(), 0644, false, &reason) || failed(reason);
}

bool ComponentRegistry::hasKey(std::string_view key) const
{
    // A key is there with any key below it, as in the registry, written or not.
    const std::vector<std::string> paths = m_file.sections();
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string &path) { return inTree(path, key); });
}

std::optional<std::string> ComponentRegistry::value(std::string_view key,
                                                    std::string_view name) const
{
    if (!m_file.hasSection(key))
        return std::nullopt;
    return m_file.value(key, storedName(name));
}

void ComponentRegistry::createKey(std::string_view key)
{
    ensure(key);
}

bool ComponentRegistry::setValue(std::string_view key, std::string_view name,
                                 std::string_view value)
{
    const std::string path = Ini::normalizedPath(key);
    if (path.empty())
        return false;
    Ini::Document trial = m_file;
    std::string why;
    // The key and the keys above it are made only for a value the file can hold.
    if (!trial.setValue(path, storedName(name), value, &why))
        return false;
    ensure(path);
    return m_file.setValue(path, storedName(name), value);
}

void ComponentRegistry::removeTree(std::string_view key)
{
    for (const std::string &path : m_file.sections()) {
        if (inTree(path, key))
            m_file.removeSection(path);
    }
}

void ComponentRegistry::removeValue(std::string_view key, std::string_view name)
{
    m_file.removeValue(key, storedName(name));
}

bool ComponentRegistry::hasComments(std::string_view key) const
{
    return m_file.hasComments(key);
}

bool ComponentRegistry::isEmptyKey(std::string_view key) const
{
    if (!hasKey(key) || !m_file.values(key).empty())
        return false;
    const std::vector<std::string> paths = m_file.sections();
    return std::none_of(paths.begin(), paths.end(), [&](const std::string &path) {
        return path.size() > key.size() && inTree(path, key);
    });
}

std::vector<std::string> ComponentRegistry::keys() const
{
    std::vector<std::string> paths;
    const auto add = [&paths](std::string_view path) {
        if (std::none_of(paths.begin(), paths.end(),
                         [&](const std::string &p) { return sameName(p, path); }))
            paths.emplace_back(path);
    };
    for (const std::string &path : m_file.sections()) {
        for (std::size_t slash = path.find('\\'); slash != std::string::npos;
             slash = path.find('\\', slash + 1))
            add(std::string_view(path).substr(0, slash));
        add(path);
    }
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string &a, const std::string &b) { return treeLess(a, b); });
    return paths;
}

void ComponentRegistry::ensure(std::string_view key)
{
    const std::string path = Ini::normalizedPath(key);
    // A key above that keys below it already imply is left unwritten: its lines are not ours.
    const auto one = [this](std::string_view part, bool leaf) {
        if (leaf ? m_file.hasSection(part) : hasKey(part))
            return;
        // In tree order among the keys there: before the first key that comes after it.
        const std::vector<std::string> paths = m_file.sections();
        const auto after = std::find_if(paths.begin(), paths.end(),
                                        [&](const std::string &p) { return treeLess(part, p); });
        m_file.addSection(part, after == paths.end() ? std::string_view() : *after);
    };
    // The keys above are created too, as the registry creates them: each once, from the top.
    // The key itself gets its section, which its values need.
    for (std::size_t slash = path.find('\\'); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        one(std::string_view(path).substr(0, slash), false);
    one(path, true);
}

} // namespace com
