#include "ZelSrvControles.h"

#include "DbTest.h"
#include "Globals.h"
#include "Mandro.h"
#include "Registry.h"
#include "Tarvel.h"
#include "Vorn.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ControlesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
        ZelInfo::setControl(m_vorn.get());
        m_id = m_vorn->IdInstalacion();
        ASSERT_FALSE(m_id.isEmpty());
        Constantes::gMainHost = QStringLiteral("NODO1");
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        addSrv(QStringLiteral("arasrv"), QStringLiteral(" tarifas.example "),
               QStringLiteral(" 8010 "));
        addSrv(QStringLiteral("mandro"), QStringLiteral("liquida.example"), QStringLiteral("8020"));

        QDir(tempPath(QString())).mkpath(QStringLiteral("traza"));
        QDir(tempPath(QString())).mkpath(QStringLiteral("vacia"));
        QFile file(tempPath(QStringLiteral("traza/arancel.log")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    void addSrv(const QString &service, const QString &host, const QString &port)
    {
        db().Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                                    "VALUES ('NODO1', ?, ?, ?, 'INSTANCIA')"),
                     {service, host, port});
    }
    void setting(const char16_t *name, const QString &value)
    {
        ASSERT_TRUE(
            Registry::RegSetValor(Constantes::gAplicacion, QString::fromUtf16(name), value));
    }

    std::unique_ptr<Vorn> m_vorn;
    QString m_id;
};
ZEL_DB_TEST_SUITE(ControlesTest);

TEST_P(ControlesTest, PointsEachControlAtItsServer)
{
    Tarvel tarvel;
    tarvel.setDebug(true);
    tarvel.setDebugPath(QStringLiteral("de antes"));
    QString err;
    ASSERT_TRUE(ZelSrv::ConfiguraArancel(tarvel, err));
    EXPECT_EQ(tarvel.server(), u"tarifas.example");
    EXPECT_EQ(tarvel.port(), u"8010");
    EXPECT_EQ(tarvel.instancia(), u"INSTANCIA");
    EXPECT_TRUE(tarvel.online());
    EXPECT_EQ(tarvel.mode(), 0);
    EXPECT_FALSE(tarvel.debug());
    EXPECT_EQ(tarvel.debugPath(), u"");

    Mandro mandro;
    ASSERT_TRUE(ZelSrv::ConfiguraLiqManual(mandro, err));
    EXPECT_EQ(mandro.server(), u"liquida.example");
    EXPECT_EQ(mandro.service(), u"mandro_shadow");
    EXPECT_EQ(mandro.instancia(), u"INSTANCIA");
    EXPECT_FALSE(mandro.debug());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(ControlesTest, WithoutTheirOwnRowsTheFallbackServes)
{
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    addSrv(QStringLiteral("default"), QStringLiteral("central.example"), QStringLiteral("443"));
    Tarvel tarvel;
    Mandro mandro;
    QString err = QStringLiteral("0");
    ASSERT_TRUE(ZelSrv::ConfiguraArancel(tarvel, err));
    ASSERT_TRUE(ZelSrv::ConfiguraLiqManual(mandro, err));
    EXPECT_EQ(tarvel.server(), u"central.example");
    EXPECT_EQ(tarvel.port(), u"443");
    EXPECT_EQ(mandro.server(), u"central.example");
}

TEST_P(ControlesTest, WithoutAnyRowTheControlIsLeftAlone)
{
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    Tarvel tarvel;
    tarvel.setServer(QStringLiteral("anterior"));
    Mandro mandro;
    mandro.setServer(QStringLiteral("anterior"));

    QString err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConfiguraArancel(tarvel, err));
    EXPECT_EQ(err, u"14");
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConfiguraLiqManual(mandro, err));
    EXPECT_EQ(err, u"14");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(tarvel.server(), u"anterior");
    EXPECT_EQ(mandro.server(), u"anterior");

    err.clear();
    EXPECT_FALSE(ZelSrv::ConfiguraArancel(tarvel, err));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"No existen datos en la tabla SRV");
}

TEST_P(ControlesTest, TheTraceIsForListedInstallationsOnly)
{
    const QString file = tempPath(QStringLiteral("traza/arancel.log"));
    const QString missing = tempPath(QStringLiteral("traza/no-existe.log"));
    const QString folder = tempPath(QStringLiteral("traza")) + u'/';
    const QString pattern = tempPath(QStringLiteral("traza/*.log"));
    const QString listed = QStringLiteral("OTRA1, %1 ;OTRA2").arg(m_id);
    const struct
    {
        const char *name;
        QString ids;
        QString debug;
        bool tarvelOn;
        bool mandroOn;
    } cases[] = {
        {"not listed", QStringLiteral("OTRA1"), file, false, false},
        {"no list", QString(), file, false, false},
        {"listed in another letter case", m_id.toLower() == m_id ? m_id.toUpper() : m_id.toLower(),
         file, false, false},
        {"listed, existing file", listed, file, true, true},
        {"listed, missing file", listed, missing, false, true},
        {"listed, folder holding a file", listed, folder, true, true},
        {"listed, folder without its separator", listed, tempPath(QStringLiteral("traza")), false,
         true},
        {"listed, empty folder", listed, tempPath(QStringLiteral("vacia")) + u'/', false, true},
        {"listed, pattern", listed, pattern, true, true},
        {"listed, N", listed, QStringLiteral("N"), false, false},
        {"listed, empty", listed, QString(), false, false},
    };
    for (const auto &c : cases) {
        setting(ZelSrv::DebugIdsSetting, c.ids);
        setting(u"DEBUG", c.debug);
        Tarvel tarvel;
        Mandro mandro;
        QString err;
        ASSERT_TRUE(ZelSrv::ConfiguraArancel(tarvel, err)) << c.name;
        ASSERT_TRUE(ZelSrv::ConfiguraLiqManual(mandro, err)) << c.name;
        EXPECT_EQ(tarvel.debug(), c.tarvelOn) << c.name;
        EXPECT_EQ(tarvel.debugPath(), c.tarvelOn ? c.debug : QString()) << c.name;
        EXPECT_EQ(mandro.debug(), c.mandroOn) << c.name;
        EXPECT_EQ(mandro.debugPath(), c.mandroOn ? c.debug : QString()) << c.name;
    }
}

TEST_P(ControlesTest, AnIdentityFailureReachesTheCaller)
{
    ZelInfo::setControl(nullptr);
    Tarvel tarvel;
    Mandro mandro;
    QString err;
    EXPECT_THROW(ZelSrv::ConfiguraArancel(tarvel, err), ZelError);
    EXPECT_THROW(ZelSrv::ConfiguraLiqManual(mandro, err), ZelError);
}

} // namespace
