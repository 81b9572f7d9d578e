// The PAC/origin certification of the marked items.
#include "OficTest.h"

#include "Globals.h"
#include "ZelOfic.h"

#include <gtest/gtest.h>

namespace {

class CertPac : public OficTest
{
protected:
    void SetUp() override
    {
        OficTest::SetUp();
        if (IsSkipped())
            return;
        declaracion();
        inserta("PTR", {{"CTPT", "MRCMER"}, {"CPTRNAT", "1"}, {"LPTRNAT", "PAC1"}});
        inserta("PTR", {{"CTPT", "MRCCCM"}, {"CPTRNAT", "2"}, {"LPTRNAT", "PAC2"}});
        inserta("PTR", {{"CTPT", "OTRA"}, {"CPTRNAT", "3"}, {"LPTRNAT", "NOPAC"}});
        for (const char *nart : {"0001", "0002", "0003", "0004"})
            item(QString::fromUtf8(nart));
        marca("0001", "PAC1");
        marca("0002", "PAC2");
        marca("0003", "PAC1");
        marca("0004", "NOPAC");
        QString err;
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", 0, "usuario1", err, false, true));
    }
    void marca(const char *nart, const char *codigo)
    {
        inserta("MRK", {{"IDDT", D}, {"NART", nart}, {"KRGLID", "R"}, {"MARCA", codigo}});
    }
    // The certification messages velna-sim received, item by item.
    QList<Grid> m_recibidos;
    void registra(int fallaEn = 0)
    {
        m_sim.server().setHandler("so_art_c", [this, fallaEn](const QString &, const Grid &g) {
            m_recibidos.append(g);
            if (m_recibidos.size() == fallaEn)
                return SimServer::error(QStringLiteral("No"));
            return Grid{{"OK"}};
        });
    }
};
ZEL_DB_TEST_SUITE(CertPac);

TEST_P(CertPac, NoMarkedItemSendsNothing)
{
    db().Execute(QStringLiteral("DELETE FROM MRK WHERE MARCA <> 'NOPAC'"));
    registra();
    EXPECT_TRUE(ZelOfic::EnviaCertPacOri());
    EXPECT_TRUE(m_recibidos.isEmpty());
}

// Every marked item gets a message; the other items none.
TEST_P(CertPac, OneMessagePerMarkedItem)
{
    inserta("DCM", {{"IDDT", D}, {"NART", "0003"}, {"CIDCM", "C3"}});
    registra();
    EXPECT_TRUE(ZelOfic::EnviaCertPacOri());
    ASSERT_EQ(m_recibidos.size(), 3);
    EXPECT_EQ(blocks(m_recibidos[0]), QStringList{"DCM/0001:0"});
    EXPECT_EQ(blocks(m_recibidos[1]), QStringList{"DCM/0002:0"});
    EXPECT_EQ(blocks(m_recibidos[2]), QStringList{"DCM/0003:1"});
}

// Marked items of a declaration without any certification row have nothing to certify: the
// central system gets no message for them and the officialization goes on.
TEST_P(CertPac, NoCertificationRowsAtAll)
{
    const int antes = m_sim.server().requestCount(QStringLiteral("so_art_c"));
    EXPECT_TRUE(ZelOfic::EnviaCertPacOri());
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_art_c")), antes);
    EXPECT_TRUE(m_dialogs->messages().isEmpty())
        << m_dialogs->messages().value(0).text.toStdString();
}

// The check for rows looks at the whole declaration: an item without marks of its own still
// gets the block's header.
TEST_P(CertPac, DeclarationWideCheckForRows)
{
    inserta("MMC", {{"IDDT", D}, {"NART", "0002"}, {"MARCA", "PAC2"}, {"VALOR", dec("1")},
                    {"DESARROLLO", 1}});
    inserta("DCM", {{"IDDT", D}, {"NART", "0001"}, {"CIDCM", "C1"}, {"QDCMUNTEST", dec("2")}});
    registra();
    ASSERT_TRUE(ZelOfic::EnviaCertPacOri());
    ASSERT_EQ(m_recibidos.size(), 3);
    EXPECT_EQ(blocks(m_recibidos[0]), (QStringList{"MMC/0001:0", "DCM/0001:1"}));
    EXPECT_EQ(blocks(m_recibidos[1]), (QStringList{"MMC/0002:1", "DCM/0002:0"}));
    EXPECT_EQ(m_recibidos[1][1], (QStringList{D, "0002", "PAC2", "1.0000", "1"}));
    EXPECT_EQ(m_recibidos[0][3].value(0), D);
}

// The second item refused: the first stays sent, the third is not sent.
TEST_P(CertPac, RefusalStopsTheRun)
{
    inserta("CCM", {{"IDDT", D}, {"NART", "0001"}, {"CCCM", "X"}});
    registra(2);
    EXPECT_FALSE(ZelOfic::EnviaCertPacOri());
    EXPECT_EQ(m_recibidos.size(), 2);
    const auto shown = m_dialogs->messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, u"No");
    EXPECT_EQ(shown[1].text, u"Problemas con el servicio so_art_c - PAC");
    EXPECT_EQ(shown[1].icon, Dialogs::Icon::Critical);
}

// The first item's rows taken by velna-sim, their answer lost or unreadable: one box, which says
// that the outcome is unknown and that officializing again sends them again; nothing more is
// sent.
TEST_P(CertPac, AnAnswerLostSaysTheOutcomeIsUnknownAndStopsTheRun)
{
    inserta("CCM", {{"IDDT", D}, {"NART", "0001"}, {"CCCM", "X"}});
    for (const SimServer::Failure falla :
         {SimServer::Failure::DropAfterWork, SimServer::Failure::CutAfterWork,
          SimServer::Failure::BadGatewayAfterWork}) {
        SCOPED_TRACE(int(falla));
        m_sim.server().injectFailure(QStringLiteral("so_art_c"), falla);
        const int antes = count(QStringLiteral("so_art_c"));
        m_dialogs->clear();
        EXPECT_FALSE(ZelOfic::EnviaCertPacOri());
        EXPECT_EQ(count(QStringLiteral("so_art_c")), antes + 1);
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.contains(
            u"No se sabe si el sistema central hizo lo pedido: la certificación de origen del "
            u"ítem 0001 de la declaración 24001IC04000101@ no se da aquí por enviada"))
            << shown[0].text.toStdString();
    }
}

// After shipment the open declaration holds the typed external number. The items and the
// destination documents follow the form's local identifier; the marks and export documents
// are looked for under the external number, which holds none, so they stay behind.
TEST_P(CertPac, PostShipmentSendsTheDestinationDocumentsAlone)
{
    inserta("MMC", {{"IDDT", D}, {"NART", "0003"}, {"MARCA", "PAC1"}, {"DESARROLLO", 2}});
    inserta("CCM", {{"IDDT", D}, {"NART", "0003"}, {"CCCM", "X"}});
    inserta("DCM", {{"IDDT", D}, {"NART", "0003"}, {"CIDCM", "C3"}});
    Constantes::gIddtActual = QStringLiteral("24001IC04000101S");
    registra();
    EXPECT_TRUE(ZelOfic::EnviaCertPacPost(D));
    ASSERT_EQ(m_recibidos.size(), 1);
    EXPECT_EQ(blocks(m_recibidos[0]), QStringList{"DCM/0003:1"});
    EXPECT_EQ(m_recibidos[0][0].value(0), u"24001IC04000101S");
    EXPECT_EQ(m_recibidos[0][1].value(0), D);
}

// Through the real velna-sim the certification is kept with the item.
TEST_P(CertPac, KeptByTheCentralSystem)
{
    inserta("MMC", {{"IDDT", D}, {"NART", "0001"}, {"MARCA", "PAC1"}, {"VALOR", dec("2")}});
    ASSERT_TRUE(ZelOfic::EnviaCertPacOri());
    EXPECT_EQ(store().filas(D, "MMC", "0001"), (QList<QStringList>{{D, "0001", "PAC1", "2.0000", ""}}));
    EXPECT_TRUE(store().filas(D, "MMC", "0002").isEmpty());
}

} // namespace
