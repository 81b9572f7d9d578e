/*
 * Checks how the tariff and manual settlement controls are set up from the SRV table, the DEBUG
 * setting and the identity of the installation. The fixture registers a Vorn with ZelInfo, fills
 * SRV for one main host and creates the folders used by the trace cases. Each test changes one of
 * these sources, calls the two configuring functions and reads the properties back from the
 * controls. ZelInfo works with whichever control was registered last, so a test that registers its
 * own must put the fixture's back before its own is destroyed.
 */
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
        // ZelInfo gets a plain pointer while m_vorn keeps the ownership, so the registration must
        // end before m_vorn is destroyed.
        ZelInfo::setControl(m_vorn.get());
        m_id = m_vorn->IdInstalacion();
        ASSERT_FALSE(m_id.isEmpty());
        Constantes::gMainHost = QStringLiteral("NODO1");
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        // The blanks around host and port are deliberate: the first test expects "tarifas.example"
        // and "8010" without them.
        addSrv(QStringLiteral("arasrv"), QStringLiteral(" tarifas.example "),
               QStringLiteral(" 8010 "));
        addSrv(QStringLiteral("mandro"), QStringLiteral("liquida.example"), QStringLiteral("8020"));

        // The trace cases need one folder that holds a file and one that stays empty. The log is
        // created without content, since its existence is what counts.
        QDir(tempPath(QString())).mkpath(QStringLiteral("traza"));
        QDir(tempPath(QString())).mkpath(QStringLiteral("vacia"));
        QFile file(tempPath(QStringLiteral("traza/arancel.log")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // Unregistered while m_vorn is still alive, because the fixture's members are destroyed
        // only after TearDown.
        ZelInfo::setControl(nullptr);
        DbTest::TearDown();
    }

    // Adds the row under 'NODO1', the main host set in SetUp. The instance is the same in all
    // rows, which lets the first test show that it is not taken from there.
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
    // Values of an earlier configuration, which must all be overwritten: without a trace, debug
    // has to go off and its path has to become empty.
    tarvel.setDebug(true);
    tarvel.setDebugPath(QStringLiteral("de antes"));
    tarvel.setInstancia(QStringLiteral("DE ANTES"));
    QString err;
    ASSERT_TRUE(ZelSrv::ConfiguraArancel(tarvel, err));
    EXPECT_EQ(tarvel.server(), u"tarifas.example");
    EXPECT_EQ(tarvel.port(), u"8010");
    EXPECT_TRUE(tarvel.online());
    EXPECT_EQ(tarvel.mode(), 0);
    EXPECT_FALSE(tarvel.debug());
    EXPECT_EQ(tarvel.debugPath(), u"");

    Mandro mandro;
    ASSERT_TRUE(ZelSrv::ConfiguraLiqManual(mandro, err));
    EXPECT_EQ(mandro.server(), u"liquida.example");
    // The row is found under "mandro", but the control is given the service name "mandro_shadow".
    EXPECT_EQ(mandro.service(), u"mandro_shadow");
    EXPECT_FALSE(mandro.debug());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // The rows' instance ("INSTANCIA") reaches neither control.
    EXPECT_EQ(tarvel.instancia(), u"PRUEBA");
    EXPECT_EQ(mandro.instancia(), u"PRUEBA");
}

TEST_P(ControlesTest, WithoutTheirOwnRowsTheFallbackServes)
{
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    // One "default" row has to serve both controls, since neither finds a row under its own name.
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
    // A marker that must survive: when no row is found, the function fails before it touches the
    // server of the control.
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

    // With err empty the same failure is shown in a box; the two calls above, with "0", returned
    // 14 and showed nothing.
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
    const QString listed = QStringLiteral("ZELSOP-07");
    const struct
    {
        const char *name;
        QString id; // empty: the identifier this installation was given
        QString debug;
        bool tarvelOn;
        bool mandroOn;
    } cases[] = {
        {"not listed", QString(), file, false, false},
        {"listed in another letter case", QStringLiteral("zelsop-07"), file, false, false},
        {"a listed one with more around it", QStringLiteral("ZELSOP-071"), file, false, false},
        {"listed, existing file", listed, file, true, true},
        {"the last of the list", QStringLiteral("ZELSOP-21"), file, true, true},
        {"listed, missing file", listed, missing, false, true},
        {"listed, folder holding a file", listed, folder, true, true},
        {"listed, folder without its separator", listed, tempPath(QStringLiteral("traza")), false,
         true},
        {"listed, empty folder", listed, tempPath(QStringLiteral("vacia")) + u'/', false, true},
        {"listed, pattern", listed, pattern, true, true},
        {"listed, N", listed, QStringLiteral("N"), false, false},
        {"listed, empty", listed, QString(), false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A station whose orlek.ini holds the identifier of the case.
        const QString ini = tempPath(QStringLiteral("orlek-%1.ini").arg(++n));
        if (!c.id.isEmpty()) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
            f.write("[Orlek]\nIdInstalacion=" + c.id.toUtf8() + '\n');
        }
        Vorn vorn(ini);
        ZelInfo::setControl(&vorn);
        if (!c.id.isEmpty()) {
            ASSERT_EQ(ZelInfo::GetZelId(), c.id) << c.name;
        }
        setting(u"DEBUG", c.debug);
        Tarvel tarvel;
        Mandro mandro;
        QString err;
        ASSERT_TRUE(ZelSrv::ConfiguraArancel(tarvel, err)) << c.name;
        ASSERT_TRUE(ZelSrv::ConfiguraLiqManual(mandro, err)) << c.name;
        // Back to the fixture's control before vorn is destroyed at the end of this pass, or
        // ZelInfo would keep a pointer to a dead object.
        ZelInfo::setControl(m_vorn.get());
        EXPECT_EQ(tarvel.debug(), c.tarvelOn) << c.name;
        // The path is handed over exactly as set, even when it is a folder or a pattern, and is
        // empty when the trace is off.
        EXPECT_EQ(tarvel.debugPath(), c.tarvelOn ? c.debug : QString()) << c.name;
        EXPECT_EQ(mandro.debug(), c.mandroOn) << c.name;
        EXPECT_EQ(mandro.debugPath(), c.mandroOn ? c.debug : QString()) << c.name;
    }
}

// Without a registered control the identity cannot be read. The error must come out as an
// exception; it is not turned into a false return with a code in err.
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
