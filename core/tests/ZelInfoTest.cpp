/*
 * Tests the reading of the installation identifier and the user type from a replaceable control.
 * The fixture plugs in a fake control and an exit handler that throws, so a fatal path can be
 * observed without ending the process. An identifier failure comes back as a ZelError, whereas a
 * user type failure shows an error window, leaves a log file and goes to the exit handler.
 */
#include "ZelInfo.h"
#include "ExitHook.h"
#include "TestEnvironment.h"
#include "UtilFncLog.h"
#include "ZelError.h"

#include <QFile>

namespace {

// A control whose reads can be made to fail: the real one does not fail on demand.
class FakeControl : public ZelInfo::Control
{
public:
    QString id;
    QString tipo;
    bool failing = false;
    // Counts calls, failing ones included, so a test can tell a fresh read from a remembered
    // value.
    int reads = 0;

    QString IdInstalacion() override
    {
        ++reads;
        if (failing)
            throw ZelError(438, QStringLiteral("El objeto no admite esta propiedad o método"),
                           QStringLiteral("ORLEKCtl"));
        return id;
    }
    QString TipoUsuario() override
    {
        ++reads;
        if (failing)
            throw ZelError(438, QStringLiteral("El objeto no admite esta propiedad o método"),
                           QStringLiteral("ORLEKCtl"));
        return tipo;
    }
};

class ZelInfoTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        ZelInfo::setControl(&m_control);
        m_previousExit = ExitHook::install(ExitHook::throwing());
    }
    void TearDown() override
    {
        ExitHook::install(m_previousExit);
        // The control is a member of the fixture and dies with it, so the pointer set in SetUp
        // must not outlive the test.
        ZelInfo::setControl(nullptr);
        ZelTest::TearDown();
    }

    FakeControl m_control;
    ExitHook::Handler m_previousExit;
};

TEST_F(ZelInfoTest, ReadsTheControlAnewAtEachCall)
{
    m_control.id = QStringLiteral("A1");
    EXPECT_EQ(ZelInfo::GetZelId(), u"A1");
    m_control.id = QStringLiteral("B2");
    EXPECT_EQ(ZelInfo::GetZelId(true), u"B2");
    m_control.tipo = QStringLiteral("D");
    EXPECT_EQ(ZelInfo::GetZelTipo(), u"D");
    EXPECT_EQ(m_control.reads, 3);
}

TEST_F(ZelInfoTest, AgregaZelIdIsEmptyWithoutAnIdentifier)
{
    m_control.id = QStringLiteral("ID9");
    EXPECT_EQ(ZelInfo::AgregaZelId(QStringLiteral("     ")), u"     ID9");
    // Without an identifier the five-space prefix is dropped too, rather than returned alone.
    m_control.id.clear();
    EXPECT_EQ(ZelInfo::AgregaZelId(QStringLiteral("     ")), QString());
}

TEST_F(ZelInfoTest, IdentifierFailureReachesTheCaller)
{
    m_control.failing = true;
    EXPECT_THROW(ZelInfo::GetZelId(), ZelError);
    ZelInfo::setControl(nullptr);
    EXPECT_THROW(ZelInfo::GetZelId(), ZelError);
}

TEST_F(ZelInfoTest, UserTypeFailureIsFatal)
{
    m_control.failing = true;
    EXPECT_THROW(ZelInfo::GetZelTipo(), ExitHook::Ended);
    // The window is recorded before the exit handler throws, so it can still be checked here.
    const auto windows = m_dialogs->errorWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].title, u"Error Fatal de en la Aplicación");
    EXPECT_TRUE(windows[0].detail.contains(u"Número: 438\r\n"));
    EXPECT_TRUE(windows[0].detail.contains(u"Función: GetZelTipo\r\nParametro Nº:  0: \r\n"));
    EXPECT_TRUE(QFile::exists(UtilFnc::LogFilePath()));
}

} // namespace
