/*
 * Registers and removes the library against a registry file in the test's folder and compares the
 * outcome by key and byte by byte. Some tests call the library's entry points in this process; the
 * later ones run the registration tool and read its exit code and error text. Both find the
 * registry through ZEL_COMPONENTS, so a test changes that variable before the call or before the
 * tool starts. Running through the tests is one rule: lines written by somebody else survive
 * registering, removing and failing alike.
 */
#include "LacrumTest.h"

#include "ComponentRegistry.h"
#include "LimiteDeArchivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <string>

namespace {

const std::string Clsid = "{F7CB4349-BF83-4D4E-B881-5E27588F6AA5}";
// Built from Clsid, so it must stay below it: these constants are initialised in the order they
// are written.
const std::string ClassKey = "CLSID\\" + Clsid;
const std::string Libid = "{6890F780-EAD4-493B-A409-1C49EBDBA953}";
const std::string InterfaceKey = "Interface\\{28C41091-9661-4D8B-A39B-280C5BCBEFF0}";

class Registration : public LacrumTest
{
protected:
    // Reads the file anew at each call, so a test sees what was really saved and not a state kept
    // in memory.
    com::ComponentRegistry load() const
    {
        com::ComponentRegistry registry(registryPath().toStdString());
        EXPECT_TRUE(registry.load());
        return registry;
    }
    // The raw bytes show comments, blank lines and order, which a lookup by key does not. A file
    // that cannot be opened reads as empty.
    QByteArray registryText() const
    {
        QFile file(registryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The canonical path has links and ".." resolved, the form the registry entries are expected
    // to hold. Qt returns an empty string for it when the file does not exist.
    static std::string libraryPath()
    {
        return QFileInfo(QStringLiteral(LACRUM_PATH)).canonicalFilePath().toStdString();
    }
};

TEST_F(Registration, WritesTheEntriesOfTheClassAndTheTypeLibrary)
{
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    const com::ComponentRegistry registry = load();
    struct Entry
    {
        std::string key;
        std::string name;
        std::string value;
    };
    // An empty name stands for the key's default value, the one written as "@=" in the file. The
    // library's path is expected twice, under the class and under the type library.
    const Entry entries[] = {
        {"Lacrum.versign.1", "", "versign Class"},
        {"Lacrum.versign.1\\CLSID", "", Clsid},
        {"Lacrum.versign", "", "versign Class"},
        {"Lacrum.versign\\CLSID", "", Clsid},
        {ClassKey, "", "versign Class"},
        {ClassKey + "\\ProgID", "", "Lacrum.versign.1"},
        {ClassKey + "\\VersionIndependentProgID", "", "Lacrum.versign"},
        {ClassKey + "\\InprocServer32", "", libraryPath()},
        {ClassKey + "\\InprocServer32", "ThreadingModel", "both"},
        {"TypeLib\\" + Libid + "\\1.0", "", "Lacrum 1.0 Type Library"},
        {"TypeLib\\" + Libid + "\\1.0\\0\\linux", "", libraryPath()},
        {InterfaceKey, "", "Iversign"},
        {InterfaceKey + "\\TypeLib", "", Libid},
        {InterfaceKey + "\\TypeLib", "Version", "1.0"},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.key + " " + e.name);
        EXPECT_EQ(registry.value(e.key, e.name), e.value);
    }
    // Also fails on an empty path, which would otherwise equal an empty registry value above.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(libraryPath())).isAbsolute());
}

// A registration changes the lines of the values it registers and nothing else: a comment
// stands over the key below it, and a value an administrator added under the library's own key
// stays, as does every line of another component.
TEST_F(Registration, ChangesOnlyTheLinesOfTheValuesItRegisters)
{
    writeFile(QStringLiteral("components.ini"),
              "; componentes de la oficina\n[Other.thing]\n@=another component\n");
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    const QByteArray once = registryText();
    // The leading newline in the pattern shows that the library's keys were put above the comment
    // and did not come between the comment and its key.
    EXPECT_TRUE(
        once.contains("\n; componentes de la oficina\n[Other.thing]\n@=another component\n"))
        << "a key made before another goes above that key's comment\n"
        << once.toStdString();
    // Registering again with nothing to change must give the same file to the last byte.
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    EXPECT_EQ(registryText(), once);

    const QByteArray library = QByteArray::fromStdString(libraryPath());
    QByteArray edited = once;
    // Three edits as an administrator could make them: a comment over a key, an extra value in the
    // server key and an extra key under the class. None of them is among the registered values, so
    // the next registration has to carry them through.
    edited.replace("\n[Interface]\n", "\n; --- interfaces: no tocar\n[Interface]\n");
    edited.replace("ThreadingModel=both\n", "ThreadingModel=both\nNota=agregada a mano\n");
    edited.replace("\n[" + QByteArray::fromStdString(ClassKey) + "\\ProgID]\n",
                   "\n[" + QByteArray::fromStdString(ClassKey) +
                       "\\Propia]\n@=del administrador\n\n[" + QByteArray::fromStdString(ClassKey) +
                       "\\ProgID]\n");
    // replace changes all matches, so both entries that hold the library's path now name the old
    // one. Registering must restore both and thereby turn moved back into edited.
    QByteArray moved = edited;
    moved.replace("@=" + library + "\n", "@=/old/liblacrum.so\n");
    // Guards the comparison below: had replace found nothing, the two texts would be equal from
    // the start and the test would pass without a path to correct.
    ASSERT_NE(moved, edited);
    writeFile(QStringLiteral("components.ini"), moved);
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    EXPECT_EQ(registryText(), edited) << "only the library's path changes";

    // Removed, its keys take only their own lines.
    ASSERT_EQ(lib().unregisterServer(), com::S_OK);
    // Other people's text must be there still, while the absence of ThreadingModel shows that the
    // removal did take out the library's own values.
    const QByteArray left = registryText();
    EXPECT_TRUE(left.contains("; --- interfaces: no tocar\n[Interface]\n")) << left.toStdString();
    EXPECT_TRUE(left.contains("; componentes de la oficina\n[Other.thing]\n@=another component\n"))
        << left.toStdString();
    EXPECT_FALSE(left.contains("ThreadingModel")) << left.toStdString();
}

// An unregistration takes back the values the registration wrote and the keys that nothing is
// left in. What an administrator wrote stays where he wrote it: a value and a comment in the
// library's server key, a comment over one of its keys, a key of his own under the type
// library's key, each with the keys above it.
TEST_F(Registration, UnregisteringKeepsWhatAnAdministratorWrote)
{
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    QByteArray edited = registryText();
    const QByteArray library = QByteArray::fromStdString(libraryPath());
    const QByteArray server = "@=" + library + "\nThreadingModel=both\n";
    const QByteArray progId = "[" + QByteArray::fromStdString(ClassKey) + "\\ProgID]\n";
    // replace does nothing when its pattern is absent, so the two patterns are checked before the
    // edits count on them.
    ASSERT_TRUE(edited.contains(server) && edited.contains(progId)) << edited.toStdString();
    edited.replace(server, "@=" + library + "\n; puesto a mano\nThreadingModel=both\nNota=mía\n");
    edited.replace(progId, "; el programa de la oficina\n" + progId);
    // Hangs a foreign key directly under the type library's key, beside "1.0". The removal must
    // then drop "1.0" and what lies below it but keep the parents of this key.
    edited += "\n[TypeLib\\" + QByteArray::fromStdString(Libid) + "\\Propia]\n@=del administrador\n";
    writeFile(QStringLiteral("components.ini"), edited);

    ASSERT_EQ(lib().unregisterServer(), com::S_OK);
    const QByteArray cls = QByteArray::fromStdString(ClassKey);
    // The whole file is compared. [CLSID] and the class key have no values of their own left and
    // stay only because keys below them do. ProgID has lost its value but stays for the comment
    // above it. The program names, the Interface keys and the type library's "1.0" are gone, as
    // nothing foreign was in them.
    EXPECT_EQ(registryText(), "[CLSID]\n"
                              "\n"
                              "[" + cls + "]\n"
                              "\n"
                              "[" + cls + "\\InprocServer32]\n"
                              "; puesto a mano\n"
                              "Nota=mía\n"
                              "\n"
                              "; el programa de la oficina\n"
                              "[" + cls + "\\ProgID]\n"
                              "\n"
                              "[TypeLib]\n"
                              "\n"
                              "[TypeLib\\" + QByteArray::fromStdString(Libid) + "]\n"
                              "\n"
                              "[TypeLib\\" + QByteArray::fromStdString(Libid) + "\\Propia]\n"
                              "@=del administrador\n");
    // The server key itself still exists for the sake of the comment and the note, so what matters
    // is that its default value, the library's path, is gone.
    EXPECT_FALSE(load().value(ClassKey + "\\InprocServer32").has_value())
        << "the class is no longer registered";

    // Registered and removed again, the file comes back to the same lines.
    const QByteArray left = registryText();
    // This time the registration meets keys that are already there but lack its values. It must
    // fill them in, and the removal must take out just those values again.
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    EXPECT_EQ(load().value(ClassKey + "\\InprocServer32"), libraryPath());
    ASSERT_EQ(lib().unregisterServer(), com::S_OK);
    EXPECT_EQ(registryText(), left);
}

// Keys that nothing is left in go, the top keys too; CLSID stays while another class is there.
TEST_F(Registration, UnregisteringLeavesNoKeyEmpty)
{
    {
        // Goes through the registry class and not through writeFile, so the starting text is
        // already laid out as a save lays it out and can be compared byte for byte afterwards.
        com::ComponentRegistry registry(registryPath().toStdString());
        registry.setValue("CLSID\\{00000000-1111-2222-3333-444444444444}", {}, "other");
        ASSERT_TRUE(registry.save());
    }
    const QByteArray before = registryText();
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    ASSERT_EQ(lib().unregisterServer(), com::S_OK);
    const std::vector<std::string> left = load().keys();
    // The other class needs its parent, so CLSID is listed too; the remaining top keys of the
    // library must have disappeared with their contents.
    EXPECT_EQ(left,
              (std::vector<std::string>{"CLSID", "CLSID\\{00000000-1111-2222-3333-444444444444}"}));
    EXPECT_EQ(registryText(), before);
    // Nothing left to remove is no failure, and no registry is made for it.
    EXPECT_EQ(lib().unregisterServer(), com::S_OK);
    EXPECT_EQ(load().keys(), left);
    // Names a file that does not exist. Removing from it succeeds, as there is nothing to take
    // out, and must not create it.
    qputenv("ZEL_COMPONENTS", QFile::encodeName(tempPath(QStringLiteral("none.ini"))));
    EXPECT_EQ(lib().unregisterServer(), com::S_OK);
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("none.ini"))));
}

TEST_F(Registration, FailsWhenTheRegistryCannotBeWritten)
{
    struct Case
    {
        const char *what;
        QString registry;
    };
    // Two obstacles: a plain file where a folder is needed, so the path to the registry cannot be
    // made, and a folder that bears the registry's own name.
    writeFile(QStringLiteral("plain-file"), "x");
    QDir().mkpath(tempPath(QStringLiteral("folder.ini")));
    const Case cases[] = {
        {"folder under a plain file", tempPath(QStringLiteral("plain-file/components.ini"))},
        {"folder in place of the file", tempPath(QStringLiteral("folder.ini"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("ZEL_COMPONENTS", QFile::encodeName(c.registry));
        EXPECT_FALSE(com::succeeded(lib().registerServer()));
    }
    // The variable still holds the last case of the loop, the folder, so this removal fails at
    // reading.
    EXPECT_FALSE(com::succeeded(lib().unregisterServer())) << "a registry that cannot be read";
    const QDir folder(tempPath(QStringLiteral("folder.ini")));
    // The folder must not have been replaced by a file, nor have received one.
    EXPECT_TRUE(folder.exists());
    EXPECT_TRUE(folder.isEmpty());
}

TEST_F(Registration, DefaultRegistryIsInTheUsersConfigFolder)
{
    // Without ZEL_COMPONENTS the library has to work out the path itself. It goes below
    // XDG_CONFIG_HOME, set here to a folder that does not exist yet, so the registration also has
    // to create the folders on the way.
    m_components.unset();
    {
        const ScopedEnv config("XDG_CONFIG_HOME",
                               QFile::encodeName(tempPath(QStringLiteral("config"))));
        EXPECT_EQ(lib().registerServer(), com::S_OK);
    }
    com::ComponentRegistry registry(
        tempPath(QStringLiteral("config/ZelVelna/components.ini")).toStdString());
    ASSERT_TRUE(registry.load());
    EXPECT_EQ(registry.value("Lacrum.versign\\CLSID"), Clsid);
}

TEST_F(Registration, ToolRegistersAndRemovesALibrary)
{
    // The tool inherits this process's environment and so writes to the registry of this test.
    const auto run = [](const QStringList &arguments) {
        QProcess tool;
        tool.start(QStringLiteral(REGSVR_PATH), arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        return tool.exitCode();
    };
    // A path relative to the current folder, as `make run` gives it.
    const QString relative = QDir::current().relativeFilePath(QStringLiteral(LACRUM_PATH));
    EXPECT_EQ(run({relative}), 0);
    // Given a relative path, the tool must still register the full one, as the program that loads
    // the library later may run in another folder.
    EXPECT_EQ(load().value(ClassKey + "\\InprocServer32"), libraryPath());
    EXPECT_EQ(run({QStringLiteral("-u"), relative}), 0);
    EXPECT_FALSE(load().hasKey(ClassKey));

    // The two failures have their own codes: 1 for a library that is not there and 2 for a call
    // without arguments.
    EXPECT_EQ(run({tempPath(QStringLiteral("missing.so"))}), 1);
    EXPECT_EQ(run({}), 2);
}

// Under a file size limit (ulimit -f) that the registry's new copy passes, the tool tells which
// file and why, as for any write that fails, and leaves the registry as it was with nothing
// beside it, whether it registers or removes the library.
TEST_F(Registration, TheToolTellsAFileSizeLimitAndLeavesTheRegistryAsItWas)
{
    QByteArray others;
    // Goes on until the text reaches 8192 bytes, twice the limit set below. A section takes 28
    // bytes plus one for each further digit of its number, so the loop stops after 277 sections
    // with 8200 bytes. Removing the library leaves these sections in place, so the new copy passes
    // the limit in that case as well.
    for (int i = 0; others.size() < 8192; ++i)
        others += "[Otro.componente." + QByteArray::number(i) + "]\n@=otro\n\n";
    writeFile(QStringLiteral("components.ini"), others);
    // Done in this process, without the limit, to get the text that the removal case starts from.
    ASSERT_EQ(lib().registerServer(), com::S_OK);
    const QByteArray registered = registryText();
    const struct
    {
        const char *what;
        QByteArray registry;
        QStringList arguments;
    } cases[] = {
        {"registering", others, {QStringLiteral(LACRUM_PATH)}},
        {"removing", registered, {QStringLiteral("-u"), QStringLiteral(LACRUM_PATH)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("components.ini"), c.registry);
        // Taken after the registry is written, so the only difference a later listing could show
        // is something the tool left or deleted. Hidden names are included, as a temporary copy
        // may have one.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        QProcess tool;
        // The limit has to hold for the tool alone: this process writes more than 4096 bytes
        // itself in each turn of the loop.
        limitaArchivosDe(tool, 4096);
        tool.start(QStringLiteral(REGSVR_PATH), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(30000));
        // By default the system ends a process that passes the limit with a signal. The tool must
        // instead see a failed write, print its message and leave with code 1.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << "ended by signal " << tool.exitCode();
        EXPECT_EQ(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("No se puede escribir \"%1\": el archivo pasa del "
                                                 "tamaño que el sistema permite.")
                                      .arg(registryPath())))
            << said.toStdString();
        EXPECT_EQ(registryText(), c.registry);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

// A registry the tool cannot use is named with the reason, and nothing is made in its place.
TEST_F(Registration, TheToolNamesTheRegistryAndWhyItCannotBeUsed)
{
    // Lists the paths of everything below the test's folder. QDir::System is needed for links
    // whose target does not exist, and the sort makes two lists comparable, as the iterator
    // promises no order. Contents are not read.
    const auto everything = [this] {
        QStringList found;
        QDirIterator it(m_dir.path(),
                        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    };
    writeFile(QStringLiteral("plain-file"), "x");
    writeFile(QStringLiteral("bad.ini"), "[A]\nsin igual\n");
    QDir().mkpath(tempPath(QStringLiteral("folder.ini")));
    // Its name leaves no room beside it for the copy a write makes first.
    const QString sinEscritura = tempPath(QString(251, u'r') + QStringLiteral(".ini"));
    // The name has 251 + 4 = 255 characters, the most that common Linux file systems allow: the
    // file can be made, but not a neighbour with a longer name. It holds a value of the class so
    // that the removal too has something to change; with nothing to remove it would succeed
    // without a write.
    writeFile(QFileInfo(sinEscritura).fileName(),
              "[" + QByteArray::fromStdString(ClassKey) + "\\InprocServer32]\n@=/old/lib.so\n");
    // An office share that is not mounted.
    const QString link = tempPath(QStringLiteral("home/.config/ZelVelna/components.ini"));
    QDir().mkpath(QFileInfo(link).path());
    // The target is relative to the link's own folder, so it leads to home/oficina/montaje, which
    // is not created here. The message must quote the target as written in the link, not resolved.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../oficina/montaje/components.ini"), link));
    const struct
    {
        const char *what;
        QString registry;
        QString why;
    } cases[] = {
        {"a link to nothing", link,
         QStringLiteral("es un enlace a \"../../oficina/montaje/components.ini\", que no existe")},
        {"a folder under a plain file", tempPath(QStringLiteral("plain-file/components.ini")),
         QStringLiteral("\"%1\" no es una carpeta").arg(tempPath(QStringLiteral("plain-file")))},
        {"a folder in place of the file", tempPath(QStringLiteral("folder.ini")),
         QStringLiteral("es una carpeta")},
        {"a line that is no name=value", tempPath(QStringLiteral("bad.ini")),
         QStringLiteral("línea 2")},
        {"a file that takes no write", sinEscritura,
         QStringLiteral("No se puede escribir \"%1\": el nombre es demasiado largo")
             .arg(sinEscritura)},
    };
    // Taken once all the fixtures exist, and compared after each run, so a file left by one case
    // is caught there and not blamed on a later one.
    const QStringList before = everything();
    for (const auto &c : cases) {
        // Registers and removes in each of the five cases, ten runs in all; both ways must fail
        // alike, although the removal has little to do.
        for (const QStringList &arguments :
             {QStringList{QStringLiteral(LACRUM_PATH)},
              QStringList{QStringLiteral("-u"), QStringLiteral(LACRUM_PATH)}}) {
            SCOPED_TRACE(std::string(c.what) + " " + arguments.first().toStdString());
            qputenv("ZEL_COMPONENTS", QFile::encodeName(c.registry));
            QProcess tool;
            tool.start(QStringLiteral(REGSVR_PATH), arguments);
            ASSERT_TRUE(tool.waitForFinished(30000));
            EXPECT_EQ(tool.exitCode(), 1);
            const QString said = QString::fromUtf8(tool.readAllStandardError());
            // The path must stand in quotes and be the one given in the variable, also for the
            // link, where the message names the link and not only its target.
            EXPECT_TRUE(said.contains(u'"' + c.registry + u'"')) << said.toStdString();
            EXPECT_TRUE(said.contains(c.why)) << said.toStdString();
            EXPECT_EQ(everything(), before);
        }
    }
}

} // namespace
