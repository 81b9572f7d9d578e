/*
 * Drives the Mandro control through whole runs against a simulated server and checks what its
 * getters give afterwards. The fixture points the control at the simulator, load puts in a
 * standard set of inputs and run makes one exchange. Together the tests cover the copying of
 * inputs, the order in which results are handed out, the settling of lines without amount and
 * three ways a run can fail.
 */
#include "Mandro.h"

#include "SimFixture.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class MandroTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        m_mandro.setServer(m_sim.host());
        m_mandro.setInstancia(QStringLiteral("PRUEBA"));
        m_mandro.setService(QStringLiteral("mandro_shadow"));
    }

    // The inputs as the manual liquidation hands them over: one list object reused for the
    // header and the item, one concept list reused for the lines and the benefits.
    void load()
    {
        auto list = QuelobLista::nueva();
        list->Agrega(QStringLiteral("CDDTBUR"), QStringLiteral("001"), QString());
        m_mandro.setDatosCaratula(list);
        // Emptying the list after handing it over would also empty the header if the control held
        // the list itself.
        list->Limpia();
        list->Agrega(QStringLiteral("IESPNCE"), QStringLiteral("2345.10.00.0100"), QString());
        m_mandro.setDatosItem(list);

        auto lines = QuelobConceptos::nueva();
        lines->Agrega(QStringLiteral("010"), Decimal(200), Decimal(), QString(), Decimal(),
                      QString(), Decimal());
        lines->Agrega(QStringLiteral("011"), Decimal(0), Decimal(), QString(), Decimal(),
                      QString(), Decimal());
        m_mandro.setConceptosEntrada(lines);
        lines->Limpia();
        // This 25 comes back from a run as 50.00, which is 25 % of the 200 given for concept 010.
        lines->Agrega(QStringLiteral("010"), Decimal(25), Decimal(), QString(), Decimal(),
                      QString(), Decimal());
        m_mandro.setBeneficiosEntrada(lines);
    }

    bool run()
    {
        qint32 hWnd = 5;
        return m_mandro.Ejecuta(hWnd);
    }

    // Declared before the control, so the simulator exists when SetUp asks for its host and
    // outlives the control.
    SimFixture m_sim;
    Mandro m_mandro;
};

TEST_F(MandroTest, KeepsACopyOfEachListItIsGiven)
{
    load();
    ASSERT_NE(m_mandro.DatosCaratula(), nullptr);
    // Existe gives a position, so 0 means found first. Had the control kept the shared list, the
    // header would now hold IESPNCE and this would be -1.
    EXPECT_EQ(m_mandro.DatosCaratula()->Existe(QStringLiteral("CDDTBUR")), 0);
    EXPECT_EQ(m_mandro.DatosCaratula()->Cantidad(), 1);
    EXPECT_EQ(m_mandro.DatosItem()->Existe(QStringLiteral("IESPNCE")), 0);
}

TEST_F(MandroTest, GivesTheConceptsThenAfterTheWalkTheBenefitsAndItsFurtherResults)
{
    load();
    ASSERT_TRUE(run()) << m_mandro.MensajeError().toStdString();
    EXPECT_EQ(m_mandro.MensajeError(), u"");

    QStringList walked;
    // Held for the whole loop, since MoveNextTax moves the control on under it: after one step per
    // concept, two here, the same getter gives the benefits.
    const QuelobConceptosRef first = m_mandro.Conceptos();
    for (const QuelobConceptoRef &c : *first) {
        walked.append(c->Codigo() + u' ' + c->Monto().toDotString(2) + u' ' + c->Tipo());
        m_mandro.MoveNextTax();
    }
    EXPECT_EQ(walked, QStringList({"010 200.00 P", "011 0.00 P"}));

    QStringList benefits;
    for (const QuelobConceptoRef &c : *m_mandro.Conceptos())
        benefits.append(c->Codigo() + u' ' + c->Monto().toDotString(2));
    EXPECT_EQ(benefits, QStringList({"010 50.00"}));

    QStringList result;
    for (const QuelobItemRef &item : *m_mandro.Resultado())
        result.append(item->Clave() + u'=' + item->Valor());
    EXPECT_EQ(result, QStringList({"LIQMAN=S", "CPL09=MANUAL"}));

    m_mandro.ClearAllData();
    EXPECT_EQ(m_mandro.Conceptos()->Cantidad(), 0);
    EXPECT_EQ(m_mandro.Resultado()->Cantidad(), 0);
    EXPECT_EQ(m_mandro.DatosItem(), nullptr);
    EXPECT_EQ(m_mandro.server(), m_sim.host()) << "the set-up stays";
}

// A line without amount is settled at its concept's rate (mandro_tasas.txt: 010 10 %, 020 5 %)
// over the item's customs value: an import's CIF, an export's FOB and adjustments less its
// inputs imported temporarily, times its coefficient.
TEST_F(MandroTest, ALineWithoutAmountIsSettledOverTheCustomsValueOfItsKind)
{
    const struct
    {
        const char *impExp, *concepto, *monto;
    } casos[] = {
        {"I", "010", "114.00"}, // 10 % of 1000 + 100 + 20 + 30 - 10
        {"E", "020", "20.50"},  // 5 % of (1000 + 30 - 10 - 200) * 0.5
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.concepto);
        auto list = QuelobLista::nueva();
        list->Agrega(QStringLiteral("CDDTIMPEXP"), QString::fromLatin1(c.impExp), QString());
        m_mandro.setDatosCaratula(list);
        list->Limpia();
        // Both cases get the same item data, so only the kind and the concept decide the result:
        // 10 % of 1140 for the import, 5 % of 820 * 0.5 = 410 for the export, where freight and
        // insurance do not count.
        for (const auto &[clave, valor] :
             {std::pair{"MARTFOB", "1000"}, {"MARTFLE", "100"}, {"MARTASS", "20"},
              {"MARTAJUINC", "30"}, {"MARTAJUDED", "10"}, {"MARTINSTMP", "200"},
              {"MARTCOEFIC", "0.5"}})
            list->Agrega(QString::fromLatin1(clave), QString::fromLatin1(valor), QString());
        m_mandro.setDatosItem(list);
        auto lines = QuelobConceptos::nueva();
        lines->Agrega(QString::fromLatin1(c.concepto), Decimal(), Decimal(), QString(), Decimal(),
                      QString(), Decimal());
        m_mandro.setConceptosEntrada(lines);
        m_mandro.setBeneficiosEntrada(QuelobConceptos::nueva());
        ASSERT_TRUE(run()) << m_mandro.MensajeError().toStdString();
        const QuelobConceptosRef conceptos = m_mandro.Conceptos();
        ASSERT_EQ(conceptos->Cantidad(), 1);
        EXPECT_EQ((*conceptos->begin())->Monto().toDotString(2), QString::fromLatin1(c.monto));
    }
}

TEST_F(MandroTest, FailuresReturnFalseWithTheReason)
{
    // Without the header and item inputs the service refuses.
    EXPECT_FALSE(run());
    EXPECT_EQ(m_mandro.MensajeError(), u"Faltan los datos de carátula o del ítem");

    load();
    // With the inputs loaded the refusal above no longer applies, which leaves the empty status as
    // the reason.
    m_sim.server().injectFailure(QStringLiteral("mandro_shadow"), SimServer::Failure::EmptyStatus);
    EXPECT_FALSE(run());
    EXPECT_EQ(m_mandro.MensajeError(), u"El servicio mandro_shadow no devolvió respuesta.");

    // Last, because nothing here starts the simulator again. The wording for a broken exchange is
    // left open; the test asks only for some reason and no concepts.
    m_sim.stop();
    EXPECT_FALSE(run());
    EXPECT_FALSE(m_mandro.MensajeError().isEmpty());
    EXPECT_EQ(m_mandro.Conceptos()->Cantidad(), 0);
}

} // namespace
