#include "TelecargaTest.h"

#include "Globals.h"
#include "SimServer.h"

#include <gtest/gtest.h>

namespace {

class TelecargaCodigos : public TelecargaTest
{
protected:
    QStringList codigos() const
    {
        return {Constantes::gSi, Constantes::gNo, Constantes::gValido, Constantes::gInvalido};
    }
    void codigosViejos()
    {
        Constantes::gSi = QStringLiteral("1");
        Constantes::gNo = QStringLiteral("0");
        Constantes::gValido = QStringLiteral("OK");
        Constantes::gInvalido = QStringLiteral("MAL");
    }
};
ZEL_DB_TEST_SUITE(TelecargaCodigos);

// Every subsystem compares its yes/no and state columns with these codes: after a download
// they are the ones of the PTR rows it brought (the simulator's S/N and V/I).
TEST_P(TelecargaCodigos, ACompletedDownloadReloadsTheYesNoAndStateCodes)
{
    codigosViejos();
    ASSERT_TRUE(download());
    EXPECT_EQ(codigos(), (QStringList{"S", "N", "V", "I"}));
}

TEST_P(TelecargaCodigos, AFailedDownloadLeavesTheCodesAsTheyWere)
{
    codigosViejos();
    m_sim->server().injectFailure(QStringLiteral("sd_ini"), SimServer::Failure::Err,
                                  QStringLiteral("sin servicio"));
    EXPECT_FALSE(download());
    EXPECT_EQ(codigos(), (QStringList{"1", "0", "OK", "MAL"}));
}

} // namespace
