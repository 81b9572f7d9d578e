#pragma once

#include "ScopedEnv.h"
#include "ScriptedDialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Base fixture: a temporary folder holding the settings file (ZEL_CONFIG) and the work
// folder (setting "EXE"), scripted dialogs, and the globals as before start-up.
class ZelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    // Moves the settings to a file that reads as before but takes no write, as on a disk that
    // fails, whoever runs the test (root included): its name leaves no room beside it for the
    // copy that every write makes first. Its path.
    QString ajustesSinEscritura();

    QTemporaryDir m_dir;
    ScopedEnv m_config{"ZEL_CONFIG"};
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};
