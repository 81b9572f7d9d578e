#pragma once

#include "ExitHook.h"
#include "ScopedEnv.h"
#include "WhenModal.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>


// How the work left: nullopt when it returned, else the exit code it ended with.
template <typename Work> std::optional<int> endsWith(Work &&work)
{
    try {
        work();
    } catch (const ExitHook::Ended &ended) {
        return ended.exitCode;
    }
    return std::nullopt;
}

// While it lives: the program's end is observable (ExitHook throws), the single-instance
// lock lives in a folder of its own, and the screen's pointer is normal again afterwards.
class ShellScope
{
public:
    ShellScope()
    {
        m_previousExit = ExitHook::install(ExitHook::throwing());
        m_runtimeVariable.set(m_runtime.path().toLocal8Bit());
    }
    ~ShellScope()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ExitHook::install(m_previousExit);
    }

private:
    QTemporaryDir m_runtime;
    ScopedEnv m_runtimeVariable{"XDG_RUNTIME_DIR"};
    ExitHook::Handler m_previousExit;
};
