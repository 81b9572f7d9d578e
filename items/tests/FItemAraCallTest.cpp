/*
 * Emits the input events of a CAraCall by hand and checks how the item form that owns it answers.
 * Each signal carries a Cancel flag by reference: a good answer leaves it false and fills the
 * lists of form.Ara, while a failed one sets it and may show a box through the scripted dialogs.
 * The manual liquidation events open a modal window instead, so their handler must be waiting
 * before the signal is emitted.
 */
#include "FItemFixture.h"

#include "CAraCall.h"
#include "FrmLMan.h"
#include "ScriptedDialogs.h"
#include "WhenModal.h"

#include <QPushButton>
#include <QTest>

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FItemAraCallTest : public FItemFixture
{
protected:
    // Flattens a list to "key=value" strings in list order, so that whole answers compare in one
    // expectation. A null list gives an empty result, which makes the size checks fail instead of
    // crashing the test.
    static QStringList claves(const QuelobListaRef &lista)
    {
        QStringList out;
        if (lista) {
            for (const QuelobItemRef &item : *lista)
                out.append(item->Clave() + u'=' + item->Valor());
        }
        return out;
    }

    // The tag goes into the user role of column 0. In the first test the LVInfAd row tagged "S"
    // comes back among the suffixes and the untagged one among the complementary data.
    static void fila(QTreeWidget *view, const QStringList &cells, const QString &tag = QString())
    {
        auto *row = new QTreeWidgetItem(view, cells);
        row->setData(0, Qt::UserRole, tag);
    }
};
ZEL_DB_TEST_SUITE(FItemAraCallTest);

// A budget's input events, in the order a run raises them, answered with what the form holds.
TEST_P(FItemAraCallTest, TheFormAnswersTheInputEventsWithItsData)
{
    db().Execute(QStringLiteral("UPDATE STA SET CSTAREGARA = 'RGA'"));
    FItem &form = FItem::Default();
    ASSERT_TRUE(form.gAraCall);
    CAraCall &ara = *form.gAraCall;
    ara.Iddt = Id;
    ara.Nart = QStringLiteral("0001");
    ara.Iespnce = QStringLiteral("2345.10.00.0100X");
    ara.Dartimponi = QStringLiteral("05/03/2004");
    fila(form.LVInfAd, {"SUF1", "AB"}, QStringLiteral("S"));
    fila(form.LVInfAd, {"CPL05", "xyz"});
    fila(form.LVVen, {"V1"});
    QStringList cancelacion(9);
    cancelacion[8] = QStringLiteral("S");
    fila(form.lstCancel, cancelacion);

    for (auto event : {&CAraCall::LoadInfoCpl, &CAraCall::LoadVentajas, &CAraCall::LoadDDTData,
                       &CAraCall::LoadItemData, &CAraCall::LoadCancelaciones,
                       &CAraCall::LoadIngBrutos}) {
        // A fresh flag for each event, so that a cancelled one cannot affect the check of the
        // next.
        bool Cancel = false;
        Q_EMIT(ara.*event)(Cancel);
        EXPECT_FALSE(Cancel);
    }
    EXPECT_EQ(claves(form.Ara.SufijosEntrada()), QStringList{"SUF1=AB"});
    EXPECT_EQ(claves(form.Ara.InfoCplEntrada()), QStringList{"CPL05=xyz"});
    EXPECT_EQ(form.Ara.Claves(), QStringList{"V1"});
    const QStringList caratula = claves(form.Ara.DatosCaratula());
    // The size is asserted first because the indexed reads below would be out of range on a
    // shorter list.
    ASSERT_EQ(caratula.size(), 22);
    EXPECT_EQ(caratula[5], u"CDDTMOT=M1");
    const QStringList item = claves(form.Ara.DatosItem());
    ASSERT_EQ(item.size(), 41);
    EXPECT_EQ(item[0], u"CSTAREGARA=RGA");
    // The position goes out without its final letter: 2345.10.00.0100X becomes 2345.10.00.0100.
    EXPECT_EQ(item[3], u"IESPNCE=2345.10.00.0100");
    // With 41 entries, mid(39) gives the last two, indexes 39 and 40.
    EXPECT_EQ(item.mid(39), (QStringList{"INDNCM=S", "CCIBEXENTO=*"}));
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(FItemAraCallTest, AFailedAnswerIsShownAndStopsTheRun)
{
    FItem &form = FItem::Default();
    CAraCall &ara = *form.gAraCall;
    ara.Iespnce = QStringLiteral("2345.10.00.0100X");
    ara.Dartimponi = QStringLiteral("sin fecha");
    bool Cancel = false;
    Q_EMIT ara.LoadItemData(Cancel);
    EXPECT_TRUE(Cancel);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"Error [13]: "))
        << m_dialogs->messages()[0].text.toStdString();
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR - Error");

    // A declaration without its row stops the run without a message; so does a manual
    // settlement without its control.
    Constantes::gIddtActual = QStringLiteral("04001IC04000009Z");
    // Reset before each emit, since the flag left true by the previous failure would let the check
    // pass by itself.
    Cancel = false;
    Q_EMIT ara.LoadDDTData(Cancel);
    EXPECT_TRUE(Cancel);
    Cancel = false;
    Q_EMIT ara.LoadInfoMandro(Cancel);
    EXPECT_TRUE(Cancel);
    // Still the one box of the first failure, so neither of these two stops added another.
    EXPECT_EQ(m_dialogs->messages().size(), 1);
}

// The run's manual liquidation requests open the manual liquidation window on the item's
// object; leaving it with Esc cancels the request and clears both flags.
TEST_P(FItemAraCallTest, TheManualLiquidationRequestsOpenTheWindow)
{
    FItem &form = FItem::Default();
    ASSERT_TRUE(form.gAraCall);
    CAraCall &ara = *form.gAraCall;
    ara.Iddt = Id;
    ara.Nart = QStringLiteral("0001");
    for (const char *tipo : {"LIQM", "LMAN"}) {
        ara.LiqM = QStringLiteral("SI");
        ara.LMan = QStringLiteral("SI");
        QString abierta;
        // Set up before the emit, which does not return until the window closes. The type is
        // copied out because the window is no longer loaded afterwards. A failed ASSERT leaves
        // only this lambda, and abierta then stays empty and fails the comparison below.
        const WhenModal modal([&](QWidget *w) {
            auto *ventana = qobject_cast<FrmLMan *>(w);
            ASSERT_NE(ventana, nullptr);
            abierta = ventana->gTipoLiq;
            EXPECT_EQ(ventana->gAraSrc, &ara);
            QTest::keyClick(ventana->cmdCancel, Qt::Key_Escape);
        });
        bool Cancel = false;
        if (QByteArray(tipo) == "LIQM")
            Q_EMIT ara.CallLiqM(Cancel);
        else
            Q_EMIT ara.CallLiqMan(Cancel);
        EXPECT_TRUE(Cancel) << tipo;
        EXPECT_EQ(abierta, QString::fromUtf8(tipo));
        EXPECT_TRUE(ara.LiqM.isEmpty());
        EXPECT_TRUE(ara.LMan.isEmpty());
        // No window stays loaded, so the second pass starts without the first one's.
        EXPECT_EQ(FrmLMan::Cargada(), nullptr);
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

} // namespace
