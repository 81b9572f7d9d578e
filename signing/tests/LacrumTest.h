#pragma once

#include <lacrum/Component.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "ScopedEnv.h"
#include "TextoLegible.h"

#include <gtest/gtest.h>

#include <ostream>

// The built library, loaded once as the program loads it, by its entry points.
struct LacrumLibrary
{
    com::DllCanUnloadNowFn canUnloadNow;
    com::DllGetClassObjectFn getClassObject;
    com::DllRegisterServerFn registerServer;
    com::DllUnregisterServerFn unregisterServer;
    com::DllRegistrationProblemFn registrationProblem;

    static const LacrumLibrary &get();
};

// Key files made once per run with the openssl tool.
struct TestKeys
{
    QString rsaPrivate;
    QString rsaPublic;
    QString ecPrivate;
    QString ecPublic;
    QString otherPublic;      // an RSA key that signed nothing here
    QString protectedPrivate; // RSA, encrypted with a pass phrase

    static const TestKeys &get();
};

// The openssl tool: its exit code, with its standard output in *output when asked.
int runOpenssl(const QStringList &arguments, QByteArray *output = nullptr);

// Each test gets its own component registry ($ZEL_COMPONENTS) and log file ($LACRUM_LOG) in
// a temporary folder.
class LacrumTest : public ::testing::Test
{
protected:
    void SetUp() override;

    static const LacrumLibrary &lib() { return LacrumLibrary::get(); }
    static com::ComPtr<lacrum::Iversign> newVersign();

    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    QString registryPath() const { return tempPath(QStringLiteral("components.ini")); }
    QString logPath() const { return tempPath(QStringLiteral("signlog.txt")); }
    QStringList logLines() const;
    void writeFile(const QString &name, const QByteArray &contents) const;

    QTemporaryDir m_dir;
    ScopedEnv m_components{"ZEL_COMPONENTS"};
    ScopedEnv m_log{"LACRUM_LOG"};
};

// Calls through the interface with Qt texts.
std::int32_t verifySign(lacrum::Iversign *versign, const QString &text, const QString &signature,
                        const QString &keyFile);
QString sign(lacrum::Iversign *versign, const QString &text, const QString &keyFile);
