/*
 * Checks the manual liquidation step of a calculation object, CallLiqM_LMan, through the events it
 * raises, with the database and a simulated service behind it. The flags LiqM and LMan pick the
 * events, and the Cancel value a listener hands back becomes the step's result. Listeners
 * therefore have to be connected before the step runs. The last test goes further: its listener
 * fills and runs MandroObj itself, and the results are then looked for in the complementary data.
 */
#include "LManFixture.h"

#include "CAraCall.h"
#include "Globals.h"
#include "Mandro.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

// The calculation object with its manual liquidation step reachable and its events recorded.

class CallLiqMLManTest : public LManFixture
{
protected:
    // Records every event raised and answers it with the given Cancel.
    void escucha(AraCallLMan &ara, bool cancelaLiqMan = false)
    {
        // Builds one listener per signal. The inner lambda keeps the name as a bare pointer, so
        // pass string literals, and it writes to the fixture, which outlives the objects declared
        // in a test body.
        auto anota = [this](const char *nombre, bool cancela) {
            return [this, nombre, cancela](bool &Cancel) {
                m_eventos.append(QString::fromUtf8(nombre));
                Cancel = cancela;
            };
        };
        QObject::connect(&ara, &CAraCall::CallLiqM, anota("CallLiqM", false));
        QObject::connect(&ara, &CAraCall::LoadInfoMandro, anota("LoadInfoMandro", false));
        QObject::connect(&ara, &CAraCall::CallLiqMan, anota("CallLiqMan", cancelaLiqMan));
    }
    QStringList m_eventos;
};
ZEL_DB_TEST_SUITE(CallLiqMLManTest);

TEST_P(CallLiqMLManTest, TheFlagsChooseThePath)
{
    SimFixture sim;
    sim.routeServices(db(), Constantes::gMainHost);
    struct Caso
    {
        const char *liqM;
        const char *lMan;
        bool cancelaLiqMan;
        bool resultado;
        QStringList eventos;
    };
    // LMan wins when both flags are "SI": CallLiqM is then not raised. "NO" behaves like an empty
    // flag, and with neither flag set the step succeeds without raising an event. In the last row
    // the cancelled CallLiqMan turns the result to false.
    const Caso casos[] = {
        {"", "", false, true, {}},
        {"NO", "NO", false, true, {}},
        {"SI", "", false, true, {"CallLiqM"}},
        {"SI", "SI", false, true, {"LoadInfoMandro", "CallLiqMan"}},
        {"", "SI", true, false, {"LoadInfoMandro", "CallLiqMan"}},
    };
    for (const Caso &c : casos) {
        // A new object for each case, because calling escucha again on the same one would connect
        // a second set of listeners and record events twice.
        AraCallLMan ara;
        item(ara);
        ara.LiqM = QString::fromUtf8(c.liqM);
        ara.LMan = QString::fromUtf8(c.lMan);
        m_eventos.clear();
        escucha(ara, c.cancelaLiqMan);
        EXPECT_EQ(ara.CallLiqM_LMan(), c.resultado) << c.liqM << "/" << c.lMan;
        EXPECT_EQ(m_eventos, c.eventos) << c.liqM << "/" << c.lMan;
    }
}

TEST_P(CallLiqMLManTest, WithoutAServerTheSettlementCannotStart)
{
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    AraCallLMan ara;
    item(ara);
    ara.LMan = QStringLiteral("SI");
    escucha(ara);
    try {
        ara.CallLiqM_LMan();
        ADD_FAILURE() << "no server row must raise";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 14);
        EXPECT_EQ(e.description(), u"No existe el servidor");
        // The source names the inner routine first and then the step that called it.
        EXPECT_EQ(e.source(), u"InitMandro - CAraCall.CallLiqM_LMan");
    }
    // The error comes before LoadInfoMandro, so no listener has run by then.
    EXPECT_TRUE(m_eventos.isEmpty());
}

// The settlement's further results reach the complementary data unless already held there or
// at the declaration's header.
TEST_P(CallLiqMLManTest, FurtherResultsJoinTheComplementaryData)
{
    SimFixture sim;
    sim.routeServices(db(), Constantes::gMainHost);
    // Article '0000' is the declaration's header. With CPL09 held there, the same result must not
    // be added to the item.
    exec("INSERT INTO CPL (ICPL, NART, CCPL, MCPL) VALUES (?, '0000', 'CPL09', 'CARATULA')", {Iddt});
    AraCallLMan ara;
    item(ara);
    ara.LMan = QStringLiteral("SI");
    // Its value ANTES has to survive both passes below.
    ara.InfoCpl()->Agrega(QStringLiteral("LIQMAN"), QStringLiteral("ANTES"), QString());
    // The form's part: feed the control and run it.
    QObject::connect(&ara, &CAraCall::CallLiqMan, [&](bool &Cancel) {
        ara.CallNumber = 1;
        auto caratula = QuelobLista::nueva();
        caratula->Agrega(QStringLiteral("NIVEL"), QStringLiteral("I"), QString());
        ara.MandroObj->setDatosCaratula(caratula);
        auto item = QuelobLista::nueva();
        item->Agrega(QStringLiteral("MARTFOB"), QStringLiteral("10.00"), QString());
        ara.MandroObj->setDatosItem(item);
        qint32 hWnd = 0;
        // A failed run cancels the step, so the assertion below fails and prints the object's
        // message.
        Cancel = !ara.MandroObj->Ejecuta(hWnd);
    });
    ASSERT_TRUE(ara.CallLiqM_LMan()) << ara.MandroObj->MensajeError().toStdString();
    ASSERT_NE(ara.MandroObj, nullptr);
    EXPECT_EQ(ara.MandroObj->server(), sim.host());
    QStringList cpl;
    for (const QuelobItemRef &i : *ara.InfoCpl())
        cpl.append(i->Clave() + u'=' + i->Valor());
    EXPECT_EQ(cpl, QStringList{QStringLiteral("LIQMAN=ANTES")});

    // With the header row gone nothing holds CPL09 any more, so GetMandroInfo now adds it after
    // the existing LIQMAN entry.
    db().Execute(QStringLiteral("DELETE FROM CPL"));
    ASSERT_TRUE(ara.GetMandroInfo());
    cpl.clear();
    for (const QuelobItemRef &i : *ara.InfoCpl())
        cpl.append(i->Clave() + u'=' + i->Valor());
    EXPECT_EQ(cpl, (QStringList{QStringLiteral("LIQMAN=ANTES"), QStringLiteral("CPL09=MANUAL")}));
}

} // namespace
