/*
 * Tests the registry file and the text form of class identifiers. The registry tests work on files
 * in a temporary folder: they build keys in memory, save and reload them, or write a file by hand
 * and check what is read or refused. Refusals are checked by the text of the problem as well as by
 * the result, because the user has to find the faulty file and line from it. The remaining tests
 * cover where the registry file is looked for and how identifiers are parsed and printed.
 */
#include "ComponentRegistry.h"
#include "ScopedEnv.h"

#include <lacrum/Component.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using com::ComponentRegistry;

class ComponentRegistryFile : public ::testing::Test
{
protected:
    // Only composes the path; the file need not exist, which the tests of missing files rely on.
    std::string path(const char *name) const
    {
        return m_dir.filePath(QLatin1String(name)).toStdString();
    }
    // Replaces any earlier content, so a test can reuse one name for several texts. The file is
    // closed on return, before a registry reads it.
    void write(const char *name, const QByteArray &text) const
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir m_dir;
};

TEST_F(ComponentRegistryFile, KeysFormATreeWhoseNamesIgnoreCase)
{
    ComponentRegistry registry(path("r.ini"));
    // Setting a value also makes the keys above it: this one call accounts for all three keys
    // expected below.
    ASSERT_TRUE(registry.setValue("CLSID\\{A}\\InprocServer32", {}, "/lib/a.so"));
    ASSERT_TRUE(registry.setValue("clsid\\{a}\\inprocserver32", "ThreadingModel", "both"));
    ASSERT_TRUE(registry.setValue("CLSID\\{A}\\INPROCSERVER32", "threadingmodel", "apartment"));
    // The first spelling of a key is the one kept; later calls in another case reach the same key
    // and add no new one.
    EXPECT_EQ(registry.keys(),
              (std::vector<std::string>{"CLSID", "CLSID\\{A}", "CLSID\\{A}\\InprocServer32"}));
    EXPECT_EQ(registry.value("Clsid\\{A}\\InprocServer32"), "/lib/a.so");
    EXPECT_EQ(registry.value("CLSID\\{A}\\InprocServer32", "THREADINGMODEL"), "apartment");
    // The key exists but has no default value, which reads the same as a key that does not exist.
    EXPECT_EQ(registry.value("CLSID\\{A}"), std::nullopt);
    // A key with a subkey does not count as empty, even without values of its own.
    EXPECT_TRUE(registry.isEmptyKey("CLSID\\{A}") == false);
    EXPECT_EQ(registry.value("CLSID\\{B}"), std::nullopt);
}

TEST_F(ComponentRegistryFile, RemovingAKeyRemovesItsTreeOnly)
{
    ComponentRegistry registry(path("r.ini"));
    registry.setValue("CLSID\\{A}\\InprocServer32", {}, "a");
    // Shares its first characters with {A} but is no child of it. A removal that compared bare
    // prefixes, without the separator, would take it too.
    registry.setValue("CLSID\\{A}x", {}, "sibling with a longer name");
    registry.setValue("CLSID\\{B}", {}, "b");
    EXPECT_EQ(registry.keys(),
              (std::vector<std::string>{"CLSID", "CLSID\\{A}", "CLSID\\{A}\\InprocServer32",
                                        "CLSID\\{A}x", "CLSID\\{B}"}));
    registry.removeTree("clsid\\{a}");
    EXPECT_EQ(registry.keys(), (std::vector<std::string>{"CLSID", "CLSID\\{A}x", "CLSID\\{B}"}));
    registry.removeTree("CLSID\\{A}x");
    registry.removeTree("CLSID\\{B}");
    // Removing the last children leaves the parent in place, now empty.
    EXPECT_TRUE(registry.isEmptyKey("CLSID"));
}

TEST_F(ComponentRegistryFile, SavesAndLoadsTheWholeFile)
{
    // Neither folder exists yet, so save has to make them.
    ComponentRegistry registry(path("sub/folder/r.ini"));
    ASSERT_TRUE(registry.load()) << "a missing file is an empty registry";
    EXPECT_TRUE(registry.keys().empty());
    registry.setValue("Lacrum.versign", {}, "versign Class");
    // The value holds spaces and an equals sign: the line must be split at its first "=", and the
    // rest kept whole.
    registry.setValue("CLSID\\{A}\\InprocServer32", {}, "/path with spaces/lib=a.so");
    registry.setValue("CLSID\\{A}\\InprocServer32", "ThreadingModel", "both");
    // A line break would turn one value into two lines of the file, so it is refused when set; the
    // reloaded registry below confirms that nothing was stored.
    EXPECT_FALSE(registry.setValue("CLSID\\{A}", {}, "two\nlines"));
    ASSERT_TRUE(registry.save());

    ComponentRegistry again(path("sub/folder/r.ini"));
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.keys(), registry.keys());
    EXPECT_EQ(again.value("CLSID\\{A}\\InprocServer32"), "/path with spaces/lib=a.so");
    EXPECT_EQ(again.value("CLSID\\{A}\\InprocServer32", "ThreadingModel"), "both");
    EXPECT_EQ(again.value("CLSID\\{A}"), std::nullopt);
}

TEST_F(ComponentRegistryFile, ReadsAHandWrittenFile)
{
    // Mixes CRLF line ends, blanks inside the brackets and around "=", and both comment signs. The
    // ";" within the last value is not a comment and must survive.
    write("r.ini", "; written by hand\r\n"
                   "[ Lacrum.versign\\CLSID ]\r\n"
                   "@ = {F7CB4349-BF83-4D4E-B881-5E27588F6AA5}\r\n"
                   "# another comment\r\n"
                   "Path = /opt/zel, lib;x\r\n");
    ComponentRegistry registry(path("r.ini"));
    ASSERT_TRUE(registry.load()) << registry.problem();
    EXPECT_EQ(registry.keys(),
              (std::vector<std::string>{"Lacrum.versign", "Lacrum.versign\\CLSID"}));
    EXPECT_EQ(registry.value("Lacrum.versign\\CLSID"), "{F7CB4349-BF83-4D4E-B881-5E27588F6AA5}");
    EXPECT_EQ(registry.value("Lacrum.versign\\CLSID", "path"), "/opt/zel, lib;x");
}

// A line that the registry would read otherwise than it is written (dropped, merged, cut or
// renamed) makes the file refused, naming the file, the line and the key.
TEST_F(ComponentRegistryFile, RefusesWhatItWouldReadOtherwise)
{
    const struct
    {
        const char *name;
        const char *text;
        const char *named; // in the problem besides the file
    } cases[] = {
        {"a value before any section", "stray=x\n[A]\n@=a\n", "línea 1"},
        {"a line that is no name=value", "[A]\nno equals sign here\n", "línea 2"},
        {"a section without a name", "[A]\n@=a\n[]\nlost=x\n", "línea 3"},
        {"a section not closed", "[A\n@=a\n", "línea 1"},
        {"text after the section", "[A] x\n@=a\n", "línea 1"},
        {"a blank-edged part", "[CLSID \\ {A}]\n@=a\n", "[CLSID \\ {A}]"},
        {"an empty part", "[CLSID\\\\{A}]\n@=a\n", "línea 1"},
        {"a key written twice", "[A]\n@=a\n[a]\nx=b\n", "línea 3"},
        {"a value written twice", "[A]\nName=a\nNAME=b\n", "\"NAME\""},
        {"a value without a name", "[A]\n=a\n", "línea 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.ini", c.text);
        ComponentRegistry registry(path("bad.ini"));
        EXPECT_FALSE(registry.load());
        EXPECT_NE(registry.problem().find(path("bad.ini")), std::string::npos) << registry.problem();
        EXPECT_NE(registry.problem().find(c.named), std::string::npos) << registry.problem();
    }
}

// Each key above a deep key is made once: a key 40 parts deep gives 40 keys (made again for
// every way down, as they once were, it would not load in a lifetime).
TEST_F(ComponentRegistryFile, ADeepKeyMakesEachKeyAboveItOnce)
{
    // CLSID and k1 to k39 make the 40 parts.
    QByteArray clave = "[CLSID";
    for (int i = 1; i < 40; ++i)
        clave += "\\k" + QByteArray::number(i);
    write("d.ini", clave + "]\n@=x\n");
    ComponentRegistry registry(path("d.ini"));
    ASSERT_TRUE(registry.load());
    EXPECT_EQ(registry.keys().size(), 40u);
    // The deepest key comes last; mid(1) drops the opening bracket, which is not part of its name.
    EXPECT_EQ(registry.keys().back(), clave.mid(1).toStdString());
}

// Only a file that is not there is an empty registry: a link to nothing (a share not mounted)
// or a path through a file cannot be read, and says why.
TEST_F(ComponentRegistryFile, ReportsWhatCannotBeReadOrWritten)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
    write("plain", "x");
    // Both links lead to "montaje", which is never created. One is the registry file itself, the
    // other a folder on the way to it, and each message must name the link's own target.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("montaje/r.ini"), QString::fromStdString(path("link.ini"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("montaje"), QString::fromStdString(path("share"))));
    const struct
    {
        const char *file;
        const char *why; // nullptr: an empty registry
    } cases[] = {
        {"missing.ini", nullptr},
        {"missing/folder/r.ini", nullptr},
        {"folder.ini", "es una carpeta"},
        {"plain/r.ini", "no es una carpeta"},
        {"link.ini", "es un enlace a \"montaje/r.ini\", que no existe"},
        {"share/r.ini", "es un enlace a \"montaje\", que no existe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ComponentRegistry registry(path(c.file));
        // A file without a stated reason must load; each of the others must fail.
        EXPECT_EQ(registry.load(), c.why == nullptr);
        if (c.why) {
            EXPECT_NE(registry.problem().find(path(c.file)), std::string::npos)
                << registry.problem();
            EXPECT_NE(registry.problem().find(c.why), std::string::npos) << registry.problem();
        }
    }
    // Saving must fail at the same obstacles with a message naming the file, even though nothing
    // was loaded first.
    for (const char *file : {"folder.ini", "plain/r.ini", "link.ini"}) {
        SCOPED_TRACE(file);
        ComponentRegistry registry(path(file));
        ASSERT_TRUE(registry.setValue("A", {}, "a"));
        std::string why;
        EXPECT_FALSE(registry.save(&why));
        EXPECT_NE(why.find(path(file)), std::string::npos) << why;
    }
    // Saving through the dangling link must not have made its target's folder, which would hide a
    // share that is not mounted.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("montaje"))));
}

TEST(ComponentRegistryPath, ComesFromTheEnvironment)
{
    const ScopedEnv components("ZEL_COMPONENTS", "/tmp/some/components.ini");
    const ScopedEnv config("XDG_CONFIG_HOME");
    // ZEL_COMPONENTS wins and is taken as the full file path; the XDG folder below gets
    // "ZelVelna/components.ini" appended.
    EXPECT_EQ(ComponentRegistry::defaultPath(), "/tmp/some/components.ini");
    components.unset();
    config.set("/tmp/config");
    EXPECT_EQ(ComponentRegistry::defaultPath(), "/tmp/config/ZelVelna/components.ini");
    // A relative value is passed over in favour of ~/.config, so the result does not depend on the
    // working directory.
    config.set("relative/is/ignored");
    EXPECT_EQ(ComponentRegistry::defaultPath(),
              qgetenv("HOME").toStdString() + "/.config/ZelVelna/components.ini");
}

TEST(Guid, ReadsAndWritesTheRegistryForm)
{
    // Mixed case is accepted on reading, while writing gives upper case throughout.
    const std::optional<com::GUID> guid = com::parseGuid("{f7cb4349-BF83-4d4e-b881-5E27588F6AA5}");
    ASSERT_TRUE(guid);
    EXPECT_EQ(*guid, lacrum::CLSID_versign);
    EXPECT_EQ(com::toString(*guid), "{F7CB4349-BF83-4D4E-B881-5E27588F6AA5}");
    // In order: empty, no braces, no closing brace, a G among the hex digits, and a B where the
    // first dash belongs. The last two have the right length, so they test the check of each
    // character.
    for (const char *bad :
         {"", "F7CB4349-BF83-4D4E-B881-5E27588F6AA5", "{F7CB4349-BF83-4D4E-B881-5E27588F6AA5",
          "{F7CB4349-BF83-4D4E-B881-5E27588F6AAG}", "{F7CB4349BBF83-4D4E-B881-5E27588F6AA5}"}) {
        EXPECT_EQ(com::parseGuid(bad), std::nullopt) << bad;
    }
}

} // namespace
