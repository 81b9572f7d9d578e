// The one slow request of a test: the time-out ends that request only, after velna-sim did its
// work, and every other exchange keeps the time-out it had, however slow the machine.
#include "UnPedidoLento.h"

#include "Globals.h"
#include "HttpExchange.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "SimFixture.h"
#include "TestEnvironment.h"
#include "ZelError.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class UnPedidoLentoTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        for (const QString &servicio : {QStringLiteral("sd_alta"), QStringLiteral("sd_eco")})
            m_sim.server().setHandler(servicio, [this, servicio](const QString &,
                                                                  const SimServer::Grid &) {
                m_hechos << servicio;
                return SimServer::Grid{{QStringLiteral("OK")}};
            });
    }

    // The error of an exchange with the service (number 0 when it was answered).
    ZelError pide(const QString &servicio)
    {
        MensajeSrv grid;
        grid.setHost(m_sim.host());
        grid.setInstancia(QStringLiteral("PRUEBA"));
        grid.setServicio(servicio);
        grid.PoneCelda(0, 0, QStringLiteral("pedido"));
        try {
            grid.Ejecuta();
        } catch (const ZelError &e) {
            return e;
        }
        return ZelError(0, QString());
    }

    SimFixture m_sim;
    QStringList m_hechos;
};

TEST_F(UnPedidoLentoTest, OnlyTheNextRequestOfItsServiceRunsOutOfTime)
{
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion,
                                      QString::fromUtf16(MensajeSrv::TimeoutSetting),
                                      QStringLiteral("45")));
    {
        const UnPedidoLento lento(m_sim.server(), QStringLiteral("sd_alta"));
        const ZelError e = pide(QStringLiteral("sd_alta"));
        EXPECT_EQ(e.number(), ZelSock::Err::Timeout) << e.what();
        EXPECT_TRUE(e.description().contains(UnPedidoLento::motivo())) << e.what();
        EXPECT_TRUE(lento.llego());
        EXPECT_EQ(m_hechos, QStringList{QStringLiteral("sd_alta")}) << "done before the time-out";
        // Back as velna-sim received the request, before the client gave up on it.
        EXPECT_EQ(MensajeSrv::timeoutMs(), 45000);
    }
    EXPECT_EQ(pide(QStringLiteral("sd_alta")).number(), 0) << "the next one is answered";
    EXPECT_EQ(MensajeSrv::timeoutMs(), 45000);
}

// A request of another service that goes out first would meet the short time-out: the test that
// armed it fails, naming both.
TEST_F(UnPedidoLentoTest, AnotherServiceAskedFirstFailsTheTest)
{
    SimServer &sim = m_sim.server();
    EXPECT_NONFATAL_FAILURE(
        {
            const UnPedidoLento lento(sim, QStringLiteral("sd_alta"));
            MensajeSrv grid;
            grid.setHost(m_sim.host());
            grid.setInstancia(QStringLiteral("PRUEBA"));
            grid.setServicio(QStringLiteral("sd_eco"));
            grid.PoneCelda(0, 0, QStringLiteral("pedido"));
            grid.Ejecuta();
        },
        "sd_eco was asked under the time-out meant for sd_alta alone");
    // Nothing armed is left behind: the setting is as it was, sd_alta answers at once.
    EXPECT_EQ(MensajeSrv::timeoutMs(), MensajeSrv::DefaultTimeoutSeconds * 1000);
    EXPECT_EQ(pide(QStringLiteral("sd_alta")).number(), 0);
}

} // namespace
