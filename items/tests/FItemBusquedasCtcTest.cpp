#include "FItemCamposFixture.h"

#include "Entrel.h"
#include "FConCtc.h"
#include "Globals.h"
#include "SimFixture.h"
#include "WhenModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// The search buttons of the item's certificate fields, against a velna-sim of the test's own
// (sim/data/certificados_consulta*.txt) for the declarant 20111111112.
class FItemBusquedasCtcTest : public FItemCamposFixture
{
protected:
    void SetUp() override
    {
        FItemCamposFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        Inicio::gCuit = QStringLiteral("20111111112");
        form().TInfo->setTabEnabled(FItem::TabCtc, true);
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemBusquedasCtcTest);

// Each field's button opens the query, empty whatever the field holds; the certificate picked
// with Enter becomes the field's value, leaving with Esc keeps the field as it was.
TEST_P(FItemBusquedasCtcTest, SearchButtonPicksACertificate)
{
    FItem &f = form();
    const struct
    {
        const char *nombre;
        Entrel *campo;
        int pestana;
    } campos[] = {{"AcCtc", f.AcCtc, 0}, {"AcICtc", f.AcICtc, FItem::TabCtc}};
    for (const auto &c : campos) {
        f.TInfo->setCurrentIndex(c.pestana);
        for (const bool elige : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (elige ? " picks" : " leaves"));
            c.campo->setText(QStringLiteral("CTC00000000002"));
            const WhenModal consulta([&](QWidget *w) {
                auto *q = qobject_cast<FConCtc *>(w);
                ASSERT_TRUE(q);
                EXPECT_TRUE(q->AcIctc->text().isEmpty()) << "the query opens empty";
                q->cmdCons->setFocus();
                QTest::keyClick(q->cmdCons, Qt::Key_Space);
                ASSERT_EQ(q->LVIns->topLevelItemCount(), 3);
                q->LVIns->setFocus();
                q->LVIns->setCurrentItem(q->LVIns->topLevelItem(0));
                QTest::keyClick(q->LVIns, elige ? Qt::Key_Enter : Qt::Key_Escape);
            });
            c.campo->SetFocus();
            QTest::keyClick(c.campo->lineEdit(), Qt::Key_F4);
            EXPECT_EQ(c.campo->text(), elige ? u"CTC00000000001" : u"CTC00000000002");
        }
    }
}

} // namespace
