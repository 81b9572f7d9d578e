// The files the program reads and writes back (the settings file, the installation identifier's
// file, the component registry) under one rule: a line that the file's reading takes otherwise
// than it is written is refused, naming the file and the setting, and the file is left as it
// is, nothing made after it; a program write keeps every other byte and the file's mode.
#include "ComponentFactory.h"
#include "ComponentRegistry.h"
#include "Globals.h"
#include "Registry.h"
#include "ScopedEnv.h"
#include "TestEnvironment.h"
#include "Vorn.h"
#include "ZelError.h"

#include <lacrum/Component.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <functional>

namespace archivos_ini {

// Everything under a folder, with each file's bytes and time: what "nothing made, nothing
// touched" compares.
QStringList contents(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QString entry = info.filePath();
        if (info.isFile()) {
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            entry += u' ' + QString::fromLatin1(f.readAll().toHex()) + u' ' +
                     QString::number(info.lastModified().toMSecsSinceEpoch());
        }
        out << entry;
    }
    out.sort();
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsFilesTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("files")));
    }
    QString file(const char *name) const
    {
        return tempPath(QStringLiteral("files/") + QLatin1String(name));
    }
    ScopedEnv m_components{"ZEL_COMPONENTS"};
};

struct Archivo
{
    const char *nombre;
    QString ruta;
    bool literal;            // the component registry: values taken as they stand
    QByteArray seccion;      // the section the program writes in
    QByteArray linea;        // the program's line before its write
    // The program reads the file as it does when it starts or signs in: why it refuses it,
    // empty when it takes it.
    std::function<QString()> lee;
    // The program acts on the file: raises or fails when it refuses it.
    std::function<bool()> actua;
    // The program writes its line: the line written, empty when it refused.
    std::function<QByteArray()> escribe;
    QFile::Permissions modoTrasEscribir;
};

TEST_F(SettingsFilesTest, WhatAFileReadsOtherwiseIsRefusedAndAWriteKeepsTheRest)
{
    const QByteArray dir = tempPath(QStringLiteral("files")).toUtf8();
    const QString clase = QStringLiteral("CLSID\\%1\\InprocServer32")
                              .arg(QString::fromStdString(com::toString(lacrum::CLSID_versign)));
    const QFile::Permissions antes = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    const QString app = Constantes::gAplicacion;

    const Archivo archivos[] = {
        {"settings file", file("settings.ini"), false, "[ZelVelna]", "ADU=001",
         [] { return Registry::problemaConfiguracion(); },
         [] {
             try {
                 Paths::workFolder();
                 return true;
             } catch (const ZelError &) {
                 return false;
             }
         },
         [app] {
             return Registry::RegSetValor(app, QStringLiteral("ADU"), QStringLiteral("073"))
                        ? QByteArray("ADU=073")
                        : QByteArray();
         },
         QFile::ReadOwner | QFile::WriteOwner},
        {"installation identifier", file("orlek.ini"), false, "[Orlek]", "IdInstalacion=",
         [this] {
             try {
                 Vorn(file("orlek.ini")).IdInstalacion();
                 return QString();
             } catch (const ZelError &e) {
                 return e.description();
             }
         },
         [this] {
             try {
                 Vorn(file("orlek.ini")).IdInstalacion();
                 return true;
             } catch (const ZelError &) {
                 return false;
             }
         },
         [this] {
             try {
                 return "IdInstalacion=" + Vorn(file("orlek.ini")).IdInstalacion().toUtf8();
             } catch (const ZelError &) {
                 return QByteArray();
             }
         },
         antes},
        {"component registry", file("components.ini"), true, "[" + clase.toUtf8() + "]",
         "@=/old/lib.so",
         [this] {
             com::ComponentRegistry r(file("components.ini").toStdString());
             return r.load() ? QString() : QString::fromStdString(r.problem());
         },
         [] {
             void *object = nullptr;
             return Components::createObject(lacrum::CLSID_versign, lacrum::Iversign::Iid,
                                             &object) != com::REGDB_E_READREGDB;
         },
         [this, clase] {
             com::ComponentRegistry r(file("components.ini").toStdString());
             return r.load() && r.setValue(clase.toStdString(), {}, "/new/lib.so") && r.save()
                        ? QByteArray("@=/new/lib.so")
                        : QByteArray();
         },
         antes},
    };

    // A line written in the program's section, right after the program's own line; "<name>" is
    // the name of the program's line. What the message names beside the file; empty when the
    // line reads as written in that file.
    const struct
    {
        const char *caso;
        QByteArray linea;
        const char *enAjustes; // the settings reading (settings file, identifier file)
        const char *enRegistro;
    } casos[] = {
        {"a blank after a comma", "EXE=" + dir + "/w, x/", "\"EXE\"", ""},
        {"a semicolon", "DBPassword=ab;cd", "\"DBPassword\"", ""},
        {"a backslash before a letter", "BAK=" + dir + "/bak\\sub", "\"BAK\"", ""},
        {"a Windows path as a person writes it", "BAK=C:\\ZEL\\", "\"BAK\"", ""},
        {"quotes inside", "DBName=Zel\"SQL\"", "\"DBName\"", ""},
        {"quotes around a part", "DBUser=\"ZEL\" x", "\"DBUser\"", ""},
        {"a type mark", "Tipo=@Variant(x)", "\"Tipo\"", ""},
        {"an escape in the name", "E%58E=" + dir, "\"E%58E\"", ""},
        {"a group in the name", "Otra/EXE=" + dir, "\"Otra/EXE\"", ""},
        {"bytes that are no text", "DBName=Zel\xff", "línea 7", ""},
        {"a lone carriage return", "SRV=a\rDBName=b", "línea 7", ""},
        {"the program's own written twice", "<name>=002", "línea 7", "línea 7"},
        {"no equals sign", "sin igual", "línea 7", "línea 7"},
        {"a comment the broker wrote", "; comentario del despachante", "", ""},
        {"an unknown setting", "Desconocida=valor", "", ""},
        {"a value in quotes", "Clave=\"ab;cd, x\"", "", ""},
        {"the format's own escapes", "DBPassword=a\\\\b\\\"c", "", ""},
        {"a Windows path as QSettings writes it", "BAK=C:\\\\ZEL\\\\", "", ""},
        {"a leading @ as QSettings writes it", "Tipo=@@x", "", ""},
    };

    for (const Archivo &a : archivos) {
        if (a.literal)
            m_components.set(QFile::encodeName(a.ruta));
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(a.nombre) + ": " + c.caso);
            m_config.set(QFile::encodeName(a.ruta == file("settings.ini") ? a.ruta
                                                                          : file("settings.ini")));
            const char *named = a.literal ? c.enRegistro : c.enAjustes;
            QByteArray linea = c.linea;
            linea.replace("<name>", a.linea.left(a.linea.indexOf('=')).toLower());
            const QByteArray antesDe = "; cabecera\n[Otra]\nx=1\n\n" + a.seccion + "\n";
            const QByteArray despues = "\nDespues=1\n";
            const QByteArray texto = antesDe + a.linea + "\n" + linea + despues;
            for (const QString &path : {file("settings.ini"), file("orlek.ini"),
                                        file("components.ini")})
                QFile::remove(path);
            {
                QFile f(a.ruta);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(texto);
            }
            ASSERT_TRUE(QFile::setPermissions(a.ruta, antes));
            m_dialogs->clear();

            if (*named) {
                const QStringList before = contents(tempPath(QString()));
                const QString problema = a.lee();
                EXPECT_TRUE(problema.contains(a.ruta)) << problema.toStdString();
                EXPECT_TRUE(problema.contains(QString::fromUtf8(named))) << problema.toStdString();
                EXPECT_FALSE(a.actua()) << "acted on a file it refused";
                EXPECT_TRUE(a.escribe().isEmpty()) << "wrote a file it refused";
                EXPECT_EQ(contents(tempPath(QString())), before)
                    << "the file is left as it is and nothing is made after it";
                EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(dir) + QStringLiteral("/w,x")));
                continue;
            }
            EXPECT_EQ(a.lee(), QString());
            const QByteArray escrita = a.escribe();
            ASSERT_FALSE(escrita.isEmpty());
            EXPECT_EQ(bytesOf(a.ruta), antesDe + escrita + "\n" + linea + despues)
                << "only the program's line changes";
            // Without the flags of the user running the test, which Qt adds.
            EXPECT_EQ(QFile::permissions(a.ruta) & ~QFile::Permissions(0x0F00),
                      a.modoTrasEscribir);
            EXPECT_EQ(a.lee(), QString()) << "it reads as written afterwards";
        }
    }
}

// Only a file that is not there is a first start: a link to nothing (an office share not
// mounted), a path through a file or a folder in its place is refused, naming the file and why,
// and nothing is made in its place or beside it.
TEST_F(SettingsFilesTest, ALinkToNothingOrAPathThroughAFileIsNoMissingFile)
{
    const QString app = Constantes::gAplicacion;
    const struct
    {
        const char *nombre;
        // Why the program refuses the file; empty when it takes it.
        std::function<QString(const QString &)> lee;
    } lectores[] = {
        {"settings file",
         [this, app](const QString &ruta) {
             m_config.set(QFile::encodeName(ruta));
             const QString problema = Registry::problemaConfiguracion();
             QString porQue;
             EXPECT_FALSE(
                 Registry::RegSetValor(app, QStringLiteral("ADU"), QStringLiteral("073"), &porQue));
             EXPECT_TRUE(porQue.contains(ruta)) << porQue.toStdString();
             EXPECT_THROW(Paths::workFolder(), ZelError);
             return problema;
         }},
        {"installation identifier",
         [](const QString &ruta) {
             try {
                 Vorn(ruta).IdInstalacion();
                 return QString();
             } catch (const ZelError &e) {
                 return e.description();
             }
         }},
        {"component registry",
         [](const QString &ruta) {
             com::ComponentRegistry r(QFile::encodeName(ruta).toStdString());
             return r.load() ? QString() : QString::fromStdString(r.problem());
         }},
    };
    QDir().mkpath(file("config/ZelVelna"));
    QDir().mkpath(file("carpeta.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../oficina/montaje/archivo.ini"),
                            file("config/ZelVelna/archivo.ini")));
    ASSERT_TRUE(QFile::link(QStringLiteral("montaje"), file("compartida")));
    {
        QFile f(file("archivo"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *caso;
        QString ruta;
        QString porQue;
    } casos[] = {
        {"a link to nothing", file("config/ZelVelna/archivo.ini"),
         QStringLiteral("es un enlace a \"../../oficina/montaje/archivo.ini\", que no existe")},
        {"in a folder that is a link to nothing", file("compartida/archivo.ini"),
         QStringLiteral("la carpeta \"%1\" es un enlace a \"montaje\", que no existe")
             .arg(file("compartida"))},
        {"a path through a file", file("archivo/archivo.ini"),
         QStringLiteral("\"%1\" no es una carpeta").arg(file("archivo"))},
        {"a folder in its place", file("carpeta.ini"), QStringLiteral("es una carpeta")},
    };
    for (const auto &l : lectores) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(l.nombre) + ": " + c.caso);
            const QStringList before = contents(tempPath(QString()));
            const QString dicho = l.lee(c.ruta);
            EXPECT_TRUE(dicho.contains(u'"' + c.ruta + u'"')) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(c.porQue)) << dicho.toStdString();
            EXPECT_EQ(contents(tempPath(QString())), before);
        }
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// A password with ";" or "," that the program writes is written in quotes and reads back as it
// was; written by hand, the same password is taken in quotes.
TEST_F(SettingsFilesTest, APasswordWithASemicolonReadsBackEqual)
{
    const QString app = Constantes::gAplicacion;
    for (const char *clave : {"ab;cd", "a, b", " x;"}) {
        SCOPED_TRACE(clave);
        ASSERT_TRUE(Registry::RegSetValor(app, QStringLiteral("DBPassword"),
                                          QString::fromUtf8(clave)));
        EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("DBPassword")),
                  QString::fromUtf8(clave));
        EXPECT_TRUE(bytesOf(Registry::settingsFilePath())
                        .contains(QByteArray("DBPassword=\"") + clave + "\"\n"));
    }
    QFile f(Registry::settingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[ZelVelna]\nDBPassword = \"ab;cd\" \n");
    f.close();
    EXPECT_EQ(Registry::RegGetValor(app, QStringLiteral("DBPassword")), u"ab;cd");
}

// Earlier versions wrote the settings through QSettings: whatever text it writes, the program
// reads the same, and whatever the program writes, QSettings reads the same. The same holds for
// the installation identifier's file, which is read the same way.
TEST_F(SettingsFilesTest, ValuesReadAndWriteAsQSettingsDoes)
{
    const QString values[] = {
        QStringLiteral("a\\b\"c"),
        QStringLiteral("C:\\ZEL\\"),
        QStringLiteral("\\\\oficina\\zel"),
        QStringLiteral("\\"),
        QStringLiteral("\""),
        QStringLiteral("\"entre comillas\""),
        QStringLiteral("\\\""),
        QStringLiteral("@"),
        QStringLiteral("@@"),
        QStringLiteral("@x"),
        QStringLiteral("@String(x)"),
        QStringLiteral("@ByteArray(ab)"),
        QStringLiteral("ab;cd"),
        QStringLiteral("a, b"),
        QStringLiteral(" x;\\ "),
        QStringLiteral("a=b"),
        QStringLiteral("año ñandú"),
        QStringLiteral("; no es comentario"),
        QStringLiteral("#uno"),
        QStringLiteral("[Otra]"),
        QStringLiteral("x\";y"),
        QStringLiteral(" \"a\" "),
        QStringLiteral("a\tb"),
        QString(),
    };
    const QString grupo = Constantes::gAplicacion + QStringLiteral("/DBPassword");
    int numero = 0;
    // A new file each time: QSettings keeps what it read of a file name.
    const auto archivo = [&] { return tempPath(QStringLiteral("q%1.ini").arg(++numero)); };
    for (const QString &v : values) {
        SCOPED_TRACE(v.toStdString());
        const QString porQSettings = archivo();
        {
            QSettings q(porQSettings, QSettings::IniFormat);
            q.setValue(grupo, v);
            q.setValue(QStringLiteral("Orlek/IdInstalacion"), v);
        }
        m_config.set(QFile::encodeName(porQSettings));
        // QSettings writes a control character as an escape ("\t"), which is also what a person
        // means by "C:\temp": that file is refused rather than guessed at.
        if (std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.unicode() < 0x20; })) {
            EXPECT_TRUE(Registry::problemaConfiguracion().contains(u"escape"));
        } else {
            EXPECT_EQ(Registry::problemaConfiguracion(), QString());
            EXPECT_EQ(Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("DBPassword")),
                      v);
            // The identifier is taken trimmed, and an empty one is made anew.
            if (!v.trimmed().isEmpty() && v.trimmed() == v) {
                try {
                    EXPECT_EQ(Vorn(porQSettings).IdInstalacion(), v);
                } catch (const ZelError &e) {
                    ADD_FAILURE() << e.description().toStdString();
                }
            }
        }

        const QString porPrograma = archivo();
        m_config.set(QFile::encodeName(porPrograma));
        ASSERT_TRUE(
            Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DBPassword"), v));
        QSettings q(porPrograma, QSettings::IniFormat);
        EXPECT_EQ(q.status(), QSettings::NoError);
        EXPECT_EQ(q.value(grupo).typeId(), QMetaType::QString);
        EXPECT_EQ(q.value(grupo).toString(), v);
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // A new identifier reads the same through QSettings.
    const QString orlek = archivo();
    const QString id = Vorn(orlek).IdInstalacion();
    EXPECT_EQ(QSettings(orlek, QSettings::IniFormat).value(QStringLiteral("Orlek/IdInstalacion")),
              id);
}

} // namespace archivos_ini
