#include "FItemCamposFixture.h"

#include "CAraCall.h"
#include "CCtc.h"
#include "Entrel.h"
#include "SimFixture.h"

#include <QLineEdit>

namespace {

// The item's certificate checked by a velna-sim of the test's own (sim/data/certificados.txt).
class FItemCtcTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().Execute(QStringLiteral("UPDATE DDT SET NDDTIMMIOE = '20123456786'"));
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemCtcTest);

// The certificate of the declaration's importer for the item's position and unit is loaded
// into the tariff object; another's is refused with the central system's reason. Either way
// the item is marked modified.
TEST_P(FItemCtcTest, CertificateIsCheckedWithTheCentralSystem)
{
    FItem &f = form();
    f.AcIespnce->setText(QStringLiteral("8471.30.12.000B"));
    f.AcCartuntdcl->setText(QStringLiteral("07"));
    tecleaCampo(f.AcCtc, QStringLiteral("CTC00000000001"));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_valctc")),
              (SimServer::Grid{{"CTC00000000001", "20123456786", "8471.30.12.000B", "07"}}));
    EXPECT_EQ(f.gAraCall->CTC().ICTC, u"CTC00000000001");
    EXPECT_EQ(f.gAraCall->CTC().Insumos().Count(), 2);
    EXPECT_TRUE(modificado(f));

    BatchFnc::MarcaItemModificado(false);
    tecleaCampo(f.AcCtc, QStringLiteral("CTC00000000009"));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"El certificado CTC00000000009 no pertenece al CUIT");
    EXPECT_TRUE(f.AcCtc->lineEdit()->hasFocus());
    EXPECT_TRUE(modificado(f));
}

} // namespace
