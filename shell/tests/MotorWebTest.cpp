/*
 * Runs one function for root and for an ordinary user over several starting values of the Chromium
 * flags, and compares the two environment variables it leaves behind.
 */
#include "MotorWeb.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(MotorWeb, RootStartsTheWebEngineWithoutItsSandboxOthersAsTheyAre)
{
    // Flags are compared whole: "--no-sandboxes" does not count as present, and "--lang=es " with
    // its trailing space still ends up with a single space before the added flag.
    const struct
    {
        const char *caso;
        uid_t usuario;
        const char *antes; // nullptr: unset
        const char *flags;
        // An unset variable reads back as an empty QByteArray, so "" also covers unset.
        const char *sinSandbox;
    } casos[] = {
        {"root, no flags", 0, nullptr, "--no-sandbox", "1"},
        {"root keeps its other flags", 0, "--lang=es ", "--lang=es --no-sandbox", "1"},
        {"root with the flag already", 0, "--no-sandbox --lang=es", "--no-sandbox --lang=es", "1"},
        {"root with a flag that only starts like it", 0, "--no-sandboxes", "--no-sandboxes --no-sandbox", "1"},
        {"a user", 1000, nullptr, "", ""},
        {"a user keeps the flags given", 1000, "--lang=es", "--lang=es", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS");
        ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX");
        if (c.antes)
            flags.set(c.antes);
        else
            flags.unset();
        // Starts unset, so a "1" afterwards comes from the call.
        sandbox.unset();
        MotorWeb::PreparaParaUsuario(c.usuario);
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.flags));
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray(c.sinSandbox));
    }
}

} // namespace
