#include "Globals.h"
#include "LimiteDeArchivo.h"
#include "Registry.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A folder in which this user may create nothing while it lives: without write permission, and
// for root, who passes over permissions, immutable where the file system lets it be made so.
class CarpetaSinPermiso
{
public:
    explicit CarpetaSinPermiso(const QString &carpeta) : m_carpeta(QFile::encodeName(carpeta))
    {
        ::chmod(m_carpeta.constData(), 0555);
        if (::geteuid() == 0)
            m_inmutable = cambiaBandera(true);
        m_vale = ::geteuid() != 0 || m_inmutable;
    }
    ~CarpetaSinPermiso()
    {
        if (m_inmutable)
            cambiaBandera(false);
        ::chmod(m_carpeta.constData(), 0755);
    }
    explicit operator bool() const { return m_vale; }

private:
    bool cambiaBandera(bool puesta) const
    {
        const int fd = ::open(m_carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = puesta ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        hecho = hecho && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return hecho;
    }

    QByteArray m_carpeta;
    bool m_inmutable = false;
    bool m_vale = false;
};

class RegistryTest : public ZelTest
{
protected:
    const QString app = QStringLiteral("ZelVelna");

    void writeRaw(const QByteArray &content)
    {
        QFile f(Registry::settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray readRaw()
    {
        QFile f(Registry::settingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryTest, NamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("ZelOut"), QStringLiteral("/srv/out/")));
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("ZELOUT")), u"/srv/out/");
    EXPECT_EQ(Registry::RegGetZelOut(app), u"/srv/out/");
    // Writing through another spelling replaces the one value instead of adding a second.
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("ZELOUT"), QStringLiteral("/x/")));
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("zelout")), u"/x/");
    EXPECT_EQ(readRaw().count("/x/"), 1);
    EXPECT_FALSE(readRaw().contains("/srv/out/"));
}

// The file may hold the database password: whatever it was before, a write leaves it readable
// by its owner alone.
TEST_F(RegistryTest, TheSettingsFileIsTheOwnersOnly)
{
    const QFile::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(Registry::settingsFilePath(),
                                      ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBPassword"), QStringLiteral("s3cret")));
    EXPECT_EQ(QFile::permissions(Registry::settingsFilePath()) & ~QFile::Permissions(0x7700),
              QFile::Permissions()) << "nothing for group or others";
    EXPECT_TRUE(QFile::permissions(Registry::settingsFilePath()).testFlags(ownerOnly));
}

// What the program writes reads back as it was: blanks, ",", ";", quotes, "\\" and a leading
// "@" included; a value no line can hold (a line break) is refused with a message and stores
// nothing.
TEST_F(RegistryTest, ValuesAreTextAsStored)
{
    const QString kept[] = {QStringLiteral("  (LOCAL) "), QStringLiteral("a,b;c=d"),
                            QStringLiteral("año x=y"),    QStringLiteral("@x"),
                            QStringLiteral("año \"x\""),  QStringLiteral("c:\\x"),
                            QStringLiteral("@@x"),        QString()};
    for (const QString &v : kept) {
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("SRV"), v));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("SRV")), v);
    }
    for (const char *v : {"two\nlines", "a\rb"}) {
        SCOPED_TRACE(v);
        m_dialogs->clear();
        const QByteArray before = readRaw();
        EXPECT_FALSE(Registry::RegSetValor(app, QStringLiteral("SRV"), QString::fromUtf8(v)));
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(m_dialogs->messages()[0].text.contains(u"\"SRV\""));
        EXPECT_TRUE(m_dialogs->messages()[0].text.contains(Registry::settingsFilePath()));
        EXPECT_EQ(readRaw(), before);
    }
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("NeverWritten")), QString());
    EXPECT_EQ(Registry::RegGetValor(QStringLiteral("OtherApp"), QStringLiteral("SRV")), QString());
}

// A file that has stood unchanged for a while is not read again for every setting; any change
// to it is still seen by the next read, though its size stays the same.
TEST_F(RegistryTest, ASettledFileIsReadAnewOnceItChanges)
{
    // Files the kernel stamped seconds ago, each read as the program reads a settled file.
    const QString folder = QFileInfo(Registry::settingsFilePath()).absolutePath();
    std::vector<QString> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(folder + QStringLiteral("/settled%1.ini").arg(i));
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ZelVelna]\nEXE=/aa/\n");
    }
    QThread::msleep(3100);
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> change;
        const char *after; // EXE as read after the change
    } cases[] = {
        {"rewritten in place",
         [](const QString &path) {
             QFile f(path);
             return f.open(QIODevice::ReadWrite) && f.seek(16) && f.write("bb") == 2;
         },
         "/bb/"},
        {"replaced by another file",
         [](const QString &path) {
             QFile f(path + QStringLiteral(".new"));
             return f.open(QIODevice::WriteOnly) && f.write("[ZelVelna]\nEXE=/bb/\n") > 0 &&
                    (f.close(), ::rename(QFile::encodeName(f.fileName()).constData(),
                                         QFile::encodeName(path).constData()) == 0);
         },
         "/bb/"},
        {"made to read otherwise than written",
         [](const QString &path) {
             QFile f(path);
             return f.open(QIODevice::ReadWrite) && f.seek(16) && f.write("\"") == 1;
         },
         ""},
    };
    const QByteArray saved = qgetenv("ZEL_CONFIG");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        qputenv("ZEL_CONFIG", QFile::encodeName(files[i]));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")), u"/aa/");
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")), u"/aa/");
        ASSERT_TRUE(cases[i].change(files[i]));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")),
                  QString::fromLatin1(cases[i].after));
        EXPECT_EQ(Registry::problemaConfiguracion().isEmpty(), *cases[i].after != 0);
    }
    qputenv("ZEL_CONFIG", saved);
}

// A file put back as it was stamped, same size, same modification time to the nanosecond (a
// copy that keeps its times, a restore, `touch -r`), is read anew once it has settled again:
// what stands for the old one is more than its size and modification time.
TEST_F(RegistryTest, AFileReplacedWithTheSameSizeAndTimesIsReadAnewOnceSettled)
{
    const QString folder = QFileInfo(Registry::settingsFilePath()).absolutePath();
    const auto escribe = [](const QString &path, const char *texto) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) > 0;
    };
    const auto orden = [](const QStringList &args) {
        QProcess p;
        p.start(args.first(), args.mid(1));
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    };
    // Until every time of the file is more than two seconds old, as the reader wants a file
    // to stand before it keeps it.
    const auto asentado = [](const QString &path) {
        for (int i = 0; i < 60; ++i) {
            struct stat st = {};
            struct timespec ahora = {};
            ::clock_gettime(CLOCK_REALTIME, &ahora);
            if (::stat(QFile::encodeName(path).constData(), &st) == 0 &&
                st.st_mtim.tv_sec + 2 < ahora.tv_sec && st.st_ctim.tv_sec + 2 < ahora.tv_sec)
                return true;
            QThread::msleep(100);
        }
        return false;
    };
    const struct
    {
        const char *name;
        // Replaces `path` by `otro`, a file of the same size whose times are those of `path`.
        std::function<bool(const QString &path, const QString &otro)> reemplaza;
    } cases[] = {
        {"copied over with its times kept (cp -p)",
         [&](const QString &path, const QString &otro) {
             return orden({QStringLiteral("cp"), QStringLiteral("-p"), otro, path});
         }},
        {"another file given its times (touch -r) and renamed over it",
         [&](const QString &path, const QString &otro) {
             return orden({QStringLiteral("touch"), QStringLiteral("-r"), path, otro}) &&
                    orden({QStringLiteral("mv"), otro, path});
         }},
    };
    const auto archivo = [&](size_t i) {
        return folder + QStringLiteral("/repuesto%1.ini").arg(i);
    };
    const auto otroDe = [](const QString &path) { return path + QStringLiteral(".otro"); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(escribe(archivo(i), "[ZelVelna]\nEXE=/aa/\n"));
        ASSERT_TRUE(escribe(otroDe(archivo(i)), "[ZelVelna]\nEXE=/bb/\n"));
        // Both stamped alike, with a fraction of a second, long ago.
        ASSERT_TRUE(orden({QStringLiteral("touch"), QStringLiteral("-d"),
                           QStringLiteral("2024-03-15 10:20:30.123456789"), archivo(i),
                           otroDe(archivo(i))}));
    }
    const QByteArray saved = qgetenv("ZEL_CONFIG");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString path = archivo(i);
        const QString otro = otroDe(path);
        ASSERT_TRUE(asentado(path));
        qputenv("ZEL_CONFIG", QFile::encodeName(path));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")), u"/aa/");
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")), u"/aa/") << "kept";

        ASSERT_TRUE(cases[i].reemplaza(path, otro));
        const QFileInfo info(path);
        ASSERT_EQ(info.size(), 20);
        ASSERT_EQ(info.lastModified(), QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30, 123)))
            << "the modification time is the old file's";
        ASSERT_TRUE(asentado(path));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("EXE")), u"/bb/");
    }
    qputenv("ZEL_CONFIG", saved);
}

TEST_F(RegistryTest, TrimmedReaders)
{
    const struct
    {
        const char *stored;
        bool genInter;
    } cases[] = {{" S ", true}, {"S", true}, {"s", false}, {"Y", false}, {"", false}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("GenInter"), QString::fromUtf8(c.stored)));
        EXPECT_EQ(Registry::RegGetGenInter(app), c.genInter) << c.stored;
    }
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("BAK"), QStringLiteral("  /bak/ ")));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DEBUG"), QStringLiteral(" d ")));
    EXPECT_EQ(Registry::RegGetBak(app), u"/bak/");
    EXPECT_EQ(Registry::RegGetDebug(app), u"d");
}

TEST_F(RegistryTest, AFileNamedByASettingFallsBackToTheEnvironmentThenTheDataFolder)
{
    const QByteArray saved = qgetenv("ZEL_TEST_FILE");
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZelVelna/");
    const struct
    {
        const char *setting;     // nullptr: not written
        const char *environment; // nullptr: unset
        QString expected;
    } cases[] = {
        {nullptr, nullptr, dataFolder + QStringLiteral("clave.pem")},
        {"  ", "", dataFolder + QStringLiteral("clave.pem")},
        {nullptr, "/run/clave.pem", QStringLiteral("/run/clave.pem")},
        {" /etc/zel/clave.pem ", "/run/clave.pem", QStringLiteral("/etc/zel/clave.pem")},
    };
    for (const auto &c : cases) {
        Registry::RegSetValor(app, QStringLiteral("Clave"),
                              c.setting ? QString::fromLatin1(c.setting) : QString());
        if (c.environment)
            qputenv("ZEL_TEST_FILE", c.environment);
        else
            qunsetenv("ZEL_TEST_FILE");
        EXPECT_EQ(Paths::dataFile(QStringLiteral("Clave"), "ZEL_TEST_FILE",
                                  QStringLiteral("clave.pem")),
                  c.expected);
    }
    qputenv("ZEL_TEST_FILE", saved);
}

TEST_F(RegistryTest, BlankValueDoesNotExist)
{
    EXPECT_FALSE(Registry::RegExisteValor(app, QStringLiteral("ver_info")));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("ver_info"), QStringLiteral("    ")));
    EXPECT_FALSE(Registry::RegExisteValor(app, QStringLiteral("ver_info")));
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("VER_INFO"), QStringLiteral(" x")));
    EXPECT_TRUE(Registry::RegExisteValor(app, QStringLiteral("ver_info")));
}

// A write the file system refuses for lack of rights shows text 946 with why; any other failure
// says nothing to the caller but why, naming the file, and the warning write tells the broker.
// Nothing is stored either way.
TEST_F(RegistryTest, AFailedWriteStoresNothingAndSaysWhy)
{
    // A settings file whose folder cannot be created, even by root: its parent is a file.
    const QString blocker = tempPath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *caso;
        std::function<QString()> prepara; // the settings file
        const char *porQue;
    } casos[] = {
        {"a folder under a file",
         [&] {
             const QString ruta = blocker + QStringLiteral("/settings.ini");
             m_config.set(QFile::encodeName(ruta));
             return ruta;
         },
         "no es una carpeta"},
        {"a link to nothing",
         [&] {
             const QString ruta = tempPath(QStringLiteral("enlace.ini"));
             QFile::link(QStringLiteral("montaje/settings.ini"), ruta);
             m_config.set(QFile::encodeName(ruta));
             return ruta;
         },
         "es un enlace a \"montaje/settings.ini\", que no existe"},
        {"a file that takes no write",
         [&] {
             m_config.set(QFile::encodeName(tempPath(QStringLiteral("settings.ini"))));
             return ajustesSinEscritura();
         },
         "el nombre es demasiado largo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = c.prepara();
        m_dialogs->clear();
        QString porQue;
        EXPECT_FALSE(
            Registry::RegSetValor(app, QStringLiteral("ADU"), QStringLiteral("001"), &porQue));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        EXPECT_TRUE(porQue.startsWith(
            QStringLiteral("No se guardó la configuración \"ADU\" en \"%1\": ").arg(ruta)))
            << porQue.toStdString();
        EXPECT_TRUE(porQue.contains(QString::fromUtf8(c.porQue))) << porQue.toStdString();

        EXPECT_FALSE(
            Registry::RegSetValorAvisando(app, QStringLiteral("ADU"), QStringLiteral("001")));
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, porQue);
        EXPECT_EQ(m_dialogs->messages()[0].title, u"Sistema Informático VELNA");
        EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Critical);
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("ADU")), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("montaje"))));
}

// A write past a file size limit (ulimit -f, a quota) is told as a write that fails: the box
// names the setting, the file and the reason; the file keeps its bytes and no copy of it is
// left beside it.
TEST_F(RegistryTest, AWritePastAFileSizeLimitIsToldAndLeavesNothingBehind)
{
    QByteArray texto = "[ZelVelna]\n";
    while (texto.size() < 8192)
        texto += "; una línea de comentario que el archivo guarda\n";
    texto += "ADU=073\n";
    writeRaw(texto);
    const QString ruta = Registry::settingsFilePath();
    const QDir carpeta = QFileInfo(ruta).dir();
    const QStringList antes = carpeta.entryList(QDir::AllEntries | QDir::Hidden);
    m_dialogs->clear();
    {
        const LimiteDeArchivo limite(4096);
        ASSERT_TRUE(limite);
        EXPECT_FALSE(
            Registry::RegSetValorAvisando(app, QStringLiteral("ADU"), QStringLiteral("001")));
    }
    const auto boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("No se guardó la configuración \"ADU\" en \"%1\": el "
                                            "archivo pasa del tamaño que el sistema permite.")
                                 .arg(ruta));
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(readRaw(), texto);
    EXPECT_EQ(carpeta.entryList(QDir::AllEntries | QDir::Hidden), antes);
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("ADU")), u"073");
}

// Text 946 goes with the setting, the file and the reason, once.
TEST_F(RegistryTest, AWriteWithoutRightsShowsText946WithTheFileOnce)
{
    const QString carpeta = tempPath(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/settings.ini");
    m_config.set(QFile::encodeName(ruta));
    const CarpetaSinPermiso sinPermiso(carpeta);
    if (!sinPermiso)
        GTEST_SKIP() << "this user may write anywhere";
    for (const bool avisando : {false, true}) {
        SCOPED_TRACE(avisando);
        m_dialogs->clear();
        EXPECT_FALSE(
            avisando
                ? Registry::RegSetValorAvisando(app, QStringLiteral("ADU"), QStringLiteral("001"))
                : Registry::RegSetValor(app, QStringLiteral("ADU"), QStringLiteral("001")));
        const auto boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Acceso Denegado. No tiene permisos de Administrador en este "
                                 "equipo.\r\nNo se guardó la configuración \"ADU\" en \"%1\": "
                                 "no hay permiso.")
                      .arg(ruta));
        EXPECT_EQ(boxes[0].title, u"Sistema Informático VELNA");
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical);
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("ADU")), QString());
    }
}

TEST_F(RegistryTest, UnreadableStoreReadsEmptyAndIsNeverReplaced)
{
    // A folder where the file should be: nothing can be read from it or written over it.
    const QString path = tempPath(QStringLiteral("asdir.ini"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
    qputenv("ZEL_CONFIG", path.toLocal8Bit());
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("SRV")), QString());
    EXPECT_FALSE(Registry::RegSetValor(app, QStringLiteral("SRV"), QStringLiteral("x")));
    EXPECT_TRUE(QDir(path + QStringLiteral("/inner")).exists());
}

TEST_F(RegistryTest, WorkFolderFromTheSettingOrTheDataFolder)
{
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("EXE"), tempPath(QStringLiteral("w1"))));
    EXPECT_EQ(Paths::workFolder(), tempPath(QStringLiteral("w1")) + u'/');
    EXPECT_TRUE(QDir(tempPath(QStringLiteral("w1"))).exists());
    EXPECT_EQ(Paths::workFile(QStringLiteral("DbgError.dbg")),
              tempPath(QStringLiteral("w1/DbgError.dbg")));
    const ScopedEnv data("XDG_DATA_HOME", tempPath(QStringLiteral("xdg")).toLocal8Bit());
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("EXE"), QString()));
    EXPECT_EQ(Paths::workFolder(), tempPath(QStringLiteral("xdg/ZelVelna/")));
}

// A workstation never configured gets the program's own output folder; one the user chose
// stays as it is.
TEST_F(RegistryTest, TheInstallationNamesTheOutputFolderOnlyWhenNoneIsSet)
{
    const ScopedEnv data("XDG_DATA_HOME", tempPath(QStringLiteral("xdg")).toLocal8Bit());
    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("ZelOut"), QString()));
    Paths::instalaCarpetaSalida();
    EXPECT_EQ(Registry::RegGetZelOut(app), tempPath(QStringLiteral("xdg/ZelVelna/ZelOut/")));
    EXPECT_TRUE(QDir(tempPath(QStringLiteral("xdg/ZelVelna/ZelOut"))).exists());

    ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("ZelOut"), tempPath(QStringLiteral("mia"))));
    Paths::instalaCarpetaSalida();
    EXPECT_EQ(Registry::RegGetZelOut(app), tempPath(QStringLiteral("mia")));
}

} // namespace
