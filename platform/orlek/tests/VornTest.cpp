#include "Vorn.h"
#include "Registry.h"
#include "TestEnvironment.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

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
