#include "Vorn.h"
#include "ArchivoAcotado.h"
#include "Registry.h"
#include "TestEnvironment.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

class VornTest : public ZelTest
{
protected:
    QString settingsPath() const { return tempPath(QStringLiteral("orlek/orlek.ini")); }
};

TEST_F(VornTest, OneIdentifierPerInstallationKeptInItsOwnSettings)
{
    QString first;
    {
        Vorn vorn(settingsPath());
        first = vorn.IdInstalacion();
        EXPECT_FALSE(first.isEmpty());
        EXPECT_EQ(vorn.IdInstalacion(), first);
    }
    // A later start of the program finds the same identifier.
    Vorn again(settingsPath());
    EXPECT_EQ(again.IdInstalacion(), first);
    EXPECT_EQ(QSettings(settingsPath(), QSettings::IniFormat)
                  .value(QStringLiteral("Orlek/IdInstalacion")),
              first);

    // Another installation gets another one.
    Vorn other(tempPath(QStringLiteral("other/orlek.ini")));
    EXPECT_NE(other.IdInstalacion(), first);
}

TEST_F(VornTest, DefaultSettingsLiveBesideTheProgramsAndNotInThem)
{
    EXPECT_EQ(QFileInfo(Vorn::defaultSettingsPath()).absolutePath(),
              QFileInfo(Registry::settingsFilePath()).absolutePath());
    Vorn vorn;
    const QString id = vorn.IdInstalacion();
    EXPECT_TRUE(QFile::exists(Vorn::defaultSettingsPath()));
    QFile program(Registry::settingsFilePath());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_FALSE(program.readAll().contains(id.toUtf8()));
}

TEST_F(VornTest, TwoProgramsStartingTogetherAgree)
{
    QString a, b;
    std::thread ta([&] { a = Vorn(settingsPath()).IdInstalacion(); });
    std::thread tb([&] { b = Vorn(settingsPath()).IdInstalacion(); });
    ta.join();
    tb.join();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b);
}

TEST_F(VornTest, AnIdentifierThatCannotBeKeptIsAnError)
{
    QFile plain(tempPath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Vorn vorn(tempPath(QStringLiteral("plainfile/orlek.ini")));
    EXPECT_THROW(vorn.IdInstalacion(), ZelError);
}

// The file is read within the limit of a settings file: a new identifier that would take it
// past that limit is not written (the next start would refuse the file), and the file stays as
// it was, its name and the limit told.
TEST_F(VornTest, AnIdentifierThatWouldTakeTheFilePastItsLimitIsNotWritten)
{
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QByteArray comentarios;
    const QByteArray linea = "; " + QByteArray(97, 'c') + '\n';
    while (comentarios.size() + linea.size() <= ArchivoAcotado::MaxConfiguracion - 20)
        comentarios += linea;
    // Ten bytes short of the limit: the identifier's line does not fit.
    comentarios += "; " + QByteArray(ArchivoAcotado::MaxConfiguracion - 10 - comentarios.size() - 3,
                                     'c') + '\n';
    ASSERT_EQ(comentarios.size(), ArchivoAcotado::MaxConfiguracion - 10);
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(comentarios);
    }
    try {
        Vorn(settingsPath()).IdInstalacion();
        ADD_FAILURE() << "an identifier was written";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.description().contains(settingsPath()) &&
                    e.description().contains(QString::number(ArchivoAcotado::MaxConfiguracion)))
            << e.description().toStdString();
    }
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), comentarios);
}

// The identifier as the file holds it, hand-edited or damaged: one a row lock and a request can
// carry, read exactly as it is written, is taken (blanks around it and quotes around the whole
// dropped) and the file stays as it is; an empty one is made anew and written. A file that the
// settings file would read otherwise than it is written (a comma makes a list, a ";" starts a
// comment, quotes and "\" are taken away, a line is no "name=value"), an identifier too long
// for the lock column and one with a control character are refused naming the file, which
// stays as it was.
TEST_F(VornTest, TheIdentifierInTheFileIsTakenOnlyWhenALockCanCarryIt)
{
    const QString largo(Vorn::MaxIdInstalacion, u'A');
    const struct
    {
        const char *caso;
        QByteArray archivo;
        QString id; // empty: a new one; "-": refused
    } casos[] = {
        {"as written", "[Orlek]\nIdInstalacion=ZEL-7\n", QStringLiteral("ZEL-7")},
        {"CR LF lines", "[Orlek]\r\nIdInstalacion=ZEL-7\r\n", QStringLiteral("ZEL-7")},
        {"blanks around it", "[Orlek]\nIdInstalacion=\"  ZEL-7 \"\n", QStringLiteral("ZEL-7")},
        {"a comma inside quotes", "[Orlek]\nIdInstalacion=\"ZEL,7\"\n", QStringLiteral("ZEL,7")},
        {"a semicolon inside quotes", "[Orlek]\nIdInstalacion=\"ZEL;7\"\n",
         QStringLiteral("ZEL;7")},
        {"letters beyond ASCII", "[Orlek]\nIdInstalacion=ZEL-\xc3\x91\n", QStringLiteral("ZEL-Ñ")},
        {"as long as the lock column", "[Orlek]\nIdInstalacion=" + largo.toLatin1() + "\n", largo},
        {"empty", "[Orlek]\nIdInstalacion=\n", QString()},
        {"no file's worth", "", QString()},
        {"beside a line that cannot be read", "[Orlek]\nsin igual\nIdInstalacion=ZEL-7\n",
         QStringLiteral("-")},
        {"empty beside a line that cannot be read", "[Orlek]\nsin igual\nIdInstalacion=\n",
         QStringLiteral("-")},
        {"none, and a line that cannot be read", "sin igual\n", QStringLiteral("-")},
        {"a comma", "[Orlek]\nIdInstalacion=ZEL,7\n", QStringLiteral("-")},
        {"a trailing comma", "[Orlek]\nIdInstalacion=ZEL7,\n", QStringLiteral("-")},
        {"a semicolon", "[Orlek]\nIdInstalacion=ZEL;7\n", QStringLiteral("-")},
        {"only a comment", "[Orlek]\nIdInstalacion=;ZEL7\n", QStringLiteral("-")},
        {"a quote inside", "[Orlek]\nIdInstalacion=ZEL\"7\n", QStringLiteral("-")},
        {"two quoted parts", "[Orlek]\nIdInstalacion=\"ZEL\" \"7\"\n", QStringLiteral("-")},
        {"a backslash", "[Orlek]\nIdInstalacion=ZEL\\Q7\n", QStringLiteral("-")},
        {"a typed value", "[Orlek]\nIdInstalacion=@String(ZEL7)\n", QStringLiteral("-")},
        {"bytes that are no text", "[Orlek]\nIdInstalacion=ZEL\xff" "7\n", QStringLiteral("-")},
        {"one character too long", "[Orlek]\nIdInstalacion=" + largo.toLatin1() + "B\n",
         QStringLiteral("-")},
        {"a line break inside", "[Orlek]\nIdInstalacion=ZEL\\n7\n", QStringLiteral("-")},
        {"a tab inside", "[Orlek]\nIdInstalacion=ZEL\\t7\n", QStringLiteral("-")},
        {"a control character as it is", "[Orlek]\nIdInstalacion=ZEL\x07" "7\n",
         QStringLiteral("-")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.archivo);
        f.close();
        auto archivo = [&f] {
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            f.close();
            return bytes;
        };
        Vorn vorn(settingsPath());
        if (c.id == u"-") {
            try {
                vorn.IdInstalacion();
                ADD_FAILURE() << "taken";
            } catch (const ZelError &e) {
                EXPECT_TRUE(e.description().contains(settingsPath())) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QStringLiteral("no es válido")))
                    << e.description().toStdString();
            }
            EXPECT_EQ(archivo(), c.archivo) << "the file stays as it was";
            continue;
        }
        const QString id = vorn.IdInstalacion();
        if (c.id.isEmpty()) {
            EXPECT_EQ(id, id.toUpper()) << id.toStdString();
            EXPECT_EQ(id.size(), 32) << id.toStdString();
            EXPECT_TRUE(archivo().contains(id.toLatin1())) << "written";
        } else {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(archivo(), c.archivo) << "the file stays as it is";
        }
        EXPECT_EQ(Vorn(settingsPath()).IdInstalacion(), id) << "kept";
    }
}

// Root writes whatever the permissions say: the identifier is asked for in a child process
// under an ordinary account, on a settings folder it may read but not write.
TEST_F(VornTest, ASettingsFolderThatCannotBeWrittenIsNamedWithTheCause)
{
    const QString folder = tempPath(QStringLiteral("orlek"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                std::_Exit(3);
            try {
                Vorn(settingsPath()).IdInstalacion();
                std::_Exit(1);
            } catch (const ZelError &e) {
                const QString expected =
                    QStringLiteral("No hay permiso de escritura en la carpeta \"%1\" para "
                                   "bloquear \"%2\"")
                        .arg(folder, settingsPath());
                std::_Exit(e.description() == expected ? 0 : 2);
            }
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(VornTest, UserTypeIsEmptyBeforeSignIn)
{
    Vorn vorn(settingsPath());
    EXPECT_EQ(vorn.TipoUsuario(), QString());
}

TEST_F(VornTest, ZelInfoReadsTheInstalledComponent)
{
    Vorn vorn(settingsPath());
    ZelInfo::setControl(&vorn);
    EXPECT_EQ(ZelInfo::GetZelId(), vorn.IdInstalacion());
    EXPECT_EQ(ZelInfo::AgregaZelId(QStringLiteral("     ")),
              QStringLiteral("     ") + vorn.IdInstalacion());
    EXPECT_EQ(ZelInfo::GetZelTipo(), QString());
    ZelInfo::setControl(nullptr);
}

} // namespace
