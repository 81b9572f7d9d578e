/*
 * Checks how the item form answers the LoadTotals signal of its CAraCall object, with a database
 * and a simulated server behind it. A test takes the default form, fills the object through
 * objeto, adds sub-item rows with fila where it needs them, and emits the signal. The answer comes
 * back in three places: the cancel flag passed by reference, the totals on the object, and the
 * messages collected by m_dialogs. SetUp has to store the routes and the error text before the
 * signal goes out.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "SimFixture.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The item form answers the tariff object's request for totals from its sub-item list, or
// from the item itself when the list is empty; velna-sim gives 12.50 for 1234.56.78.9001 of
// origin 212.
class FItemTotalesTest : public FItemFixture
{
protected:
    void SetUp() override
    {
        FItemFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The host name is set before routeServices, which receives it as an argument.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES "
                                    "('DEVLIQ', 1, 'PES')"));
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES "
                                    "(16, 'No se pudo enviar el pedido')"));
    }

    // Requires a non-null gAraCall, which is why the tests assert it before calling.
    static CAraCall &objeto(FItem &form, const char *posicion)
    {
        CAraCall &ara = *form.gAraCall;
        ara.Iespnce = QString::fromLatin1(posicion);
        ara.Cartpayori = QStringLiteral("212");
        ara.ConvMARTFOB = Decimal(100);
        ara.QartuntEst = Decimal(10);
        return ara;
    }

    // Giving the list as parent appends the row to it. Amounts are written with a decimal comma,
    // as in "100,00".
    static void fila(FItem &form, const char *fobDol, const char *cantidad, const char *valor)
    {
        auto *row = new QTreeWidgetItem(form.LVSItem);
        row->setText(6, QString::fromLatin1(fobDol));
        row->setText(7, QString::fromLatin1(cantidad));
        row->setText(8, QString::fromLatin1(valor));
        row->setText(9, QStringLiteral("N"));
        row->setText(11, QStringLiteral("S"));
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FItemTotalesTest);

TEST_P(FItemTotalesTest, TheFormAnswersFromItsListOrFromTheItem)
{
    FItem &form = FItem::Default();
    ASSERT_TRUE(form.gAraCall);
    CAraCall &ara = objeto(form, "1234.56.78.9001");

    // Starts at the opposite of the expected value, so the check passes only if the handler wrote
    // to it.
    bool cancel = true;
    Q_EMIT ara.LoadTotals(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ara.MontoFOBEstadistico.toDecimal(), Decimal(125)) << "10 units at 12.50";
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_edt")), 1);

    // Current rows: FOB 100 for 10 units valued at 12, FOB 50 for 5 without a value.
    fila(form, "100,00", "10", "12");
    fila(form, "50,00", "5", "0");
    cancel = true;
    Q_EMIT ara.LoadTotals(cancel);
    EXPECT_FALSE(cancel);
    // The first row counts 10 x 12 = 120 and the second, having no value, its FOB of 50, which
    // makes 170. Only the 120 goes into gTotFobRecom.
    EXPECT_EQ(ara.MontoFOBEstadistico.toDecimal(), Decimal(170));
    EXPECT_EQ(ara.gTotFobRecom.toDecimal(), Decimal(120));
    // Still the one request from the first load: with rows in the list the totals came without
    // asking the server again.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_edt")), 1);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(FItemTotalesTest, AFailureIsShownAndCancelsTheBudget)
{
    FItem &form = FItem::Default();
    ASSERT_TRUE(form.gAraCall);
    CAraCall &ara = objeto(form, "9999.99.99.9999");
    bool cancel = false;
    Q_EMIT ara.LoadTotals(cancel);
    EXPECT_TRUE(cancel);
    // Stops the test when there is no message, since first() needs a non-empty list.
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages().first().text, u"Error [16]: No se pudo enviar el pedido");
    EXPECT_EQ(m_dialogs->messages().first().title, u"ZUR - Error");
    EXPECT_EQ(m_dialogs->messages().first().icon, Dialogs::Icon::Critical);
}

} // namespace
