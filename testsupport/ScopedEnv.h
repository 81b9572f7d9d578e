#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// An environment variable changed for a scope: what was there before, set or unset, comes back
// when the scope ends.
class ScopedEnv
{
public:
    explicit ScopedEnv(const char *name)
        : m_name(name),
          m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
    }
    ScopedEnv(const char *name, const QByteArray &value) : ScopedEnv(name) { set(value); }
    ~ScopedEnv()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

    void set(const QByteArray &value) const { qputenv(m_name, value); }
    void unset() const { qunsetenv(m_name); }

private:
    const char *m_name;
    std::optional<QByteArray> m_saved;
};
