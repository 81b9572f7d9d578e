/*
 * Drives the manual liquidation window and its benefits and documents dialogs with simulated keys
 * and clicks, then checks the calculation object and the LQA table. A test sets the flags on its
 * object, connects the answers with contesta and starts the step through liquida. That call blocks
 * while the window is open, and the user's part runs from inside it by way of WhenModal. The
 * nested dialogs work the same way, so a WhenModal has to exist before the click that opens its
 * dialog. Messages shown on the way are collected by the fixture and read back with mensajes().
 */
#include "LManFixture.h"

#include "AraCallFnc.h"
#include "CAraCall.h"
#include "Entrel.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "LManItem.h"
#include "Mandro.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "WhenModal.h"
#include "frmBNF.h"
#include "frmDVD.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The list as Tab leaves it on taking the focus: its first row current, none selected.
void sinSeleccion(QTreeWidget &pLista)
{
    // Focus goes first, since taking it can itself change the current row; the selection is
    // cleared after that.
    pLista.setFocus(Qt::TabFocusReason);
    pLista.clearSelection();
    // NoUpdate moves the current row without selecting it, whereas setCurrentItem would normally
    // select it as well.
    pLista.selectionModel()->setCurrentIndex(pLista.model()->index(0, 0),
                                             QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(pLista.currentItem() && !pLista.currentItem()->isSelected());
}


// Adds the simulated services and the typing helpers to the database fixture. The window is
// reached through static functions of FrmLMan, so it has to be unloaded between tests.
class FrmLManTest : public LManFixture
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before the database is used.
        LManFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim = std::make_unique<SimFixture>();
        m_sim->routeServices(db(), Constantes::gMainHost);
    }
    void TearDown() override
    {
        // The window goes first, while the services and the database it may use still exist. This
        // also runs after a skipped SetUp, when m_sim is null and reset does nothing.
        FrmLMan::Descarga();
        m_sim.reset();
        LManFixture::TearDown();
    }

    // The item form's answers to the object's manual liquidation requests.
    static void contesta(AraCallLMan &ara)
    {
        // The opening functions return true on success and Cancel means the reverse, hence the
        // negation in these three answers.
        QObject::connect(&ara, &CAraCall::CallLiqM, [&ara](bool &Cancel) {
            Cancel = !AraCallFnc::AbreLiqManualItem(QStringLiteral("LIQM"), ara);
        });
        // MandroObj is dereferenced when the event is raised, not when it is connected, so the
        // step has to create the object before raising LoadInfoMandro.
        QObject::connect(&ara, &CAraCall::LoadInfoMandro, [&ara](bool &Cancel) {
            Cancel = !AraCallFnc::MandroLoadInfo(Constantes::gIddtActual, Constantes::gIstaActual,
                                                 Constantes::gFechaFutura, *ara.MandroObj, ara);
        });
        QObject::connect(&ara, &CAraCall::CallLiqMan, [&ara](bool &Cancel) {
            Cancel = !AraCallFnc::AbreLiqManualItem(QStringLiteral("LMAN"), ara);
        });
    }

    // Runs the manual liquidation step with the user's part once the window is up; whatever
    // the user leaves open is cancelled.
    bool liquida(AraCallLMan &ara, const std::function<void(FrmLMan &)> &usuario)
    {
        // Set up before the step is called, because CallLiqM_LMan does not return until the window
        // closes.
        const WhenModal modal([&](QWidget *w) {
            auto *ventana = qobject_cast<FrmLMan *>(w);
            if (!ventana) {
                ADD_FAILURE() << "the manual liquidation window did not come up";
                return;
            }
            activa(ventana);
            usuario(*ventana);
            // A window still open here would keep the call below from returning. Escape cancels
            // it, so a user's part that does not accept makes the step return false.
            if (ventana->isVisible())
                QTest::keyClick(ventana->cmdCancel, Qt::Key_Escape);
        });
        return ara.CallLiqM_LMan();
    }

    static void activa(QWidget *w)
    {
        // Typed keys and focus changes depend on the window being active, so wait for that before
        // any input.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            ADD_FAILURE() << "the window did not become active";
    }
    static void teclea(Entrel *campo, const QString &texto)
    {
        // Selecting the old text makes the typed text replace it. An empty texto types nothing, so
        // the old text stays and Return merely confirms it; clear the field first when it must end
        // up blank.
        campo->lineEdit()->setFocus();
        campo->lineEdit()->selectAll();
        QTest::keyClicks(campo->lineEdit(), texto);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    }
    // One concept line typed and inserted.
    static void linea(FrmLMan &w, const char *concepto, const char *coef, const char *base,
                      const char *oblig, const char *motivo = "")
    {
        // The first four fields are visited even when their text is empty, while the reason is
        // skipped when it is empty. The line is not checked here: the caller looks at the list or
        // at the messages.
        teclea(w.AdcConcepto, QString::fromUtf8(concepto));
        teclea(w.adcCoefic, QString::fromUtf8(coef));
        teclea(w.adcBase, QString::fromUtf8(base));
        teclea(w.adcOblig, QString::fromUtf8(oblig));
        if (*motivo)
            teclea(w.adcMotivo, QString::fromUtf8(motivo));
        QTest::mouseClick(w.cmdInsert, Qt::LeftButton);
    }
    static QString fila(const QTreeWidget &lista, int n)
    {
        // Columns are joined in order, as in "DERECHOS|10,0000|1.000,00|100,00|P| |010". A row
        // that does not exist gives an empty string, so a comparison fails instead of crashing.
        QStringList out;
        const QTreeWidgetItem *f = lista.topLevelItem(n);
        for (int c = 0; f && c < lista.columnCount(); ++c)
            out.append(f->text(c));
        return out.join(u'|');
    }
    QStringList lqa()
    {
        // Each row becomes "concept amount base", for example "010 100 1000". Ordering by concept
        // keeps the result independent of the order of insertion.
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT CLQATAX, MLQA, MLQABAS FROM LQA WHERE ILIQ = ? "
                                  "ORDER BY CLQATAX"),
                   {Iddt}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out.append(rs.value(0).toText() + u' ' + rs.value(1).toDecimal().toDotString() +
                       u' ' + rs.value(2).toDecimal().toDotString());
        return out;
    }

    // A pointer, because the services can be created only once the base SetUp has succeeded.
    std::unique_ptr<SimFixture> m_sim;
};
ZEL_DB_TEST_SUITE(FrmLManTest);

// A hand liquidation typed line by line, with a benefit, becomes the item's liquidation and
// its taxable base, and is stored.
TEST_P(FrmLManTest, AHandLiquidationIsTypedAndStored)
{
    AraCallLMan ara;
    item(ara);
    ara.LiqM = QStringLiteral("SI");
    // A starting value unlike the expected 1000, so the check below proves that the step replaced
    // it.
    ara.MArtBasImp = Decimal(5);
    contesta(ara);
    ASSERT_TRUE(liquida(ara, [&](FrmLMan &w) {
        EXPECT_EQ(w.lblIddtext->text(), Iddt);
        EXPECT_EQ(w.lblNartext->text(), u"0001");
        EXPECT_EQ(w.adcNorma->text(), u"NORMA1");
        // 10 % of 1000 gives 100,00. The list shows the percentage with four decimals, and amounts
        // with a point for thousands and a comma for decimals.
        linea(w, "010", "10", "1000", "P");
        EXPECT_EQ(fila(*w.lstLiq, 0), "DERECHOS|10,0000|1.000,00|100,00|P| |010");
        // "*" in place of a percentage takes the whole base as the amount: 40 gives 40,00.
        linea(w, "011", "*", "40", "G", "01");
        EXPECT_EQ(fila(*w.lstLiq, 1),
                  "TASA EST|*|40,00|40,00|G|01|011");
        EXPECT_TRUE(w.AdcConcepto->text().isEmpty());
        // "&Eliminar" with no line selected removes none.
        sinSeleccion(*w.lstLiq);
        QTest::mouseClick(w.cmdBaja, Qt::LeftButton);
        EXPECT_EQ(w.lstLiq->topLevelItemCount(), 2);

        const WhenModal beneficios([&](QWidget *d) {
            auto *bnf = qobject_cast<frmBNF *>(d);
            // A failed assertion leaves this lambda but not the test; the code after the click
            // still runs.
            ASSERT_NE(bnf, nullptr);
            activa(bnf);
            teclea(bnf->AdcConcepto, QStringLiteral("500"));
            EXPECT_EQ(bnf->lblDesc->text(), u"Reintegro parcial");
            // The typed point turns into a comma in the field, and 12,5 % of 1000 gives the 125,00
            // listed below.
            teclea(bnf->adcCoefic, QStringLiteral("12.5"));
            EXPECT_EQ(bnf->adcCoefic->text(), u"12,5");
            teclea(bnf->adcBase, QStringLiteral("1000"));
            QTest::mouseClick(bnf->cmdInsert, Qt::LeftButton);
            EXPECT_EQ(fila(*bnf->lstBNF, 0),
                      "Reintegro parcial|12,5|1.000,00|125,00|500");
            QTest::mouseClick(bnf->cmdOk, Qt::LeftButton);
        });
        QTest::mouseClick(w.cmdBenef, Qt::LeftButton);
        ASSERT_EQ(w.Beneficios->Cantidad(), 1);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    // Accepting unloads the window as well as hiding it.
    EXPECT_EQ(FrmLMan::Cargada(), nullptr);
    ASSERT_EQ(ara.Conceptos()->Cantidad(), 2);
    ASSERT_EQ(ara.Beneficios()->Cantidad(), 1);
    QuelobConceptoRef b;
    ara.Beneficios()->ItemPorIndice(0, b);
    EXPECT_EQ(b->Coeficiente().toDotString(), u"12.5");
    EXPECT_EQ(b->Monto().toDotString(), u"125");
    // Concept 010 is the base concept of an import.
    EXPECT_EQ(ara.MArtBasImp.toDecimal().toDotString(), u"1000");
    EXPECT_EQ(ara.MArtBasDiv.toDecimal().toDotString(), u"1000");
    // Storing is a separate call made after the step. Two rows are expected: benefit 500 is not
    // among the LQA concepts.
    ASSERT_TRUE(ara.ActualizaLQA());
    EXPECT_EQ(lqa(), (QStringList{"010 100 1000", "011 40 40"}));
}

// The settlement service computes the lines listed without amount; its further results join
// the complementary data, and the liquidation is stored.
TEST_P(FrmLManTest, AManualSettlementIsComputedByTheService)
{
    AraCallLMan ara;
    item(ara);
    ara.LMan = QStringLiteral("SI");
    // With both flags set, LMan takes precedence, so the window opens for a settlement by the
    // service.
    ara.LiqM = QStringLiteral("SI");
    contesta(ara);
    ASSERT_TRUE(liquida(ara, [&](FrmLMan &w) {
        // In this mode the norm is shown and not entered.
        EXPECT_EQ(w.adcNorma->typeUse(), Entrel::UseShown);
        // The base is left blank on purpose. A hand liquidation refuses such a line with "Faltan
        // datos", but here it is listed with blank base and amount for the service to fill.
        linea(w, "010", "10", "", "P");
        EXPECT_EQ(fila(*w.lstLiq, 0),
                  "DERECHOS|10,0000| | |P| |010");
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    ASSERT_EQ(ara.Conceptos()->Cantidad(), 1);
    QuelobConceptoRef c;
    ara.Conceptos()->ItemPorIndice(0, c);
    EXPECT_EQ(c->Codigo(), u"010");
    // The amount comes back from the service: 10 % of the base 1000 that the stored row shows
    // below.
    EXPECT_EQ(c->Monto().toDotString(), u"100");
    // Existe returns a position, so zero or more means the result was added.
    EXPECT_GE(ara.InfoCpl()->Existe(QStringLiteral("CPL09")), 0);
    EXPECT_EQ(ara.LMan, u"SI");
    ASSERT_TRUE(ara.ActualizaLQA());
    EXPECT_EQ(lqa(), QStringList{QStringLiteral("010 100 1000")});
}

// A settlement the service refuses is shown and the window stays open; cancelling then ends
// the step without a liquidation.
TEST_P(FrmLManTest, ARefusedSettlementKeepsTheWindowOpen)
{
    AraCallLMan ara;
    item(ara);
    ara.LMan = QStringLiteral("SI");
    contesta(ara);
    EXPECT_FALSE(liquida(ara, [&](FrmLMan &w) {
        // The line itself is accepted into the list; the refusal comes when Aceptar sends it to
        // the service.
        linea(w, "099", "10", "", "P");
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        // The window is left open here, and liquida then cancels it, which gives the false result
        // expected above.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                                  "Error: -9999 (El concepto 099 no puede liquidarse sin importe)")});
    }));
    EXPECT_EQ(ara.Conceptos()->Cantidad(), 0);
    // Cancelling clears the "SI" that started the step.
    EXPECT_TRUE(ara.LMan.isEmpty());
    EXPECT_TRUE(ara.LiqM.isEmpty());
    EXPECT_EQ(FrmLMan::Cargada(), nullptr);
}

TEST_P(FrmLManTest, CancellingLeavesTheStoredLiquidation)
{
    // Stored before the object is prepared, so that the window opens with this line already
    // listed.
    exec("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS, QLQACOEFIC, CLQAMOTGAR) "
         "VALUES (?, '0001', '010', 'P', 12, 120, 10, 'NULO')",
         {Iddt});
    AraCallLMan ara;
    item(ara);
    ara.LiqM = QStringLiteral("SI");
    // "NO" does not ask for a settlement, so LiqM decides the path. Cancelling empties this flag
    // too, as checked below.
    ara.LMan = QStringLiteral("NO");
    contesta(ara);
    EXPECT_FALSE(liquida(ara, [&](FrmLMan &w) {
        ASSERT_EQ(w.lstLiq->topLevelItemCount(), 1);
        // The stored reason 'NULO' is shown as an empty column, whereas a typed line without a
        // reason shows a space there.
        EXPECT_EQ(fila(*w.lstLiq, 0),
                  "DERECHOS|10,0000|120,00|12,00|P||010");
        // This second line exists in the window's list until Escape discards it; the object must
        // keep the single stored concept with its amount of 12.
        linea(w, "011", "5", "100", "P");
        EXPECT_EQ(w.lstLiq->topLevelItemCount(), 2);
    }));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(ara.LiqM.isEmpty());
    EXPECT_TRUE(ara.LMan.isEmpty());
    EXPECT_EQ(FrmLMan::Cargada(), nullptr);
    ASSERT_EQ(ara.Conceptos()->Cantidad(), 1);
    QuelobConceptoRef c;
    ara.Conceptos()->ItemPorIndice(0, c);
    EXPECT_EQ(c->Monto().toDotString(), u"12");
}

// What the entry row refuses, each with its message, before anything is listed.
TEST_P(FrmLManTest, TheEntryRowRefusesWhatCannotBeALine)
{
    // One attempt at the entry row and a part of the message it must produce.
    struct Caso
    {
        const char *concepto, *coef, *base, *oblig, *motivo;
        const char *mensaje;
    };
    // An empty string leaves its field blank. A base of "0" is refused as invalid, while a missing
    // base, or "G" without a reason, is refused as missing data. The last row repeats exactly the
    // line already listed.
    const Caso casos[] = {
        {"777", "", "", "", "", "Concepto inexistente"},
        {"500", "", "", "", "", "Concepto de beneficio"},
        {"020", "", "", "", "", "Tipo de operación distinto"},
        {"010", "100", "", "", "", "Porcentaje fuera de rango"},
        {"010", "1*", "", "", "", "Porcentaje no numérico"},
        {"010", "10", "0", "", "", "Base inválida"},
        {"010", "10", "100", "X", "", "Obligación inválida"},
        {"010", "10", "100", "G", "99", "Motivo inexistente"},
        {"010", "10", "100", "G", "", "Faltan datos"},
        {"010", "10", "", "P", "", "Faltan datos"},
        {"010", "10", "100", "P", "", "Línea repetida"},
    };
    AraCallLMan ara;
    item(ara);
    ara.LiqM = QStringLiteral("SI");
    contesta(ara);
    // The result is not checked, because the window is left open and liquida cancels it.
    liquida(ara, [&](FrmLMan &w) {
        // One valid line stays listed throughout, so every refusal can be checked against an
        // unchanged count of 1, and the repeated line has something to collide with.
        linea(w, "010", "10", "100", "P");
        ASSERT_EQ(w.lstLiq->topLevelItemCount(), 1);
        for (const Caso &c : casos) {
            m_dialogs->clear();
            // A refused value can remain in its field, and typing an empty text would not erase
            // it. Clearing the values and resetting the text flag keeps one case from affecting
            // the next.
            for (Entrel *campo : {w.AdcConcepto, w.adcCoefic, w.adcBase, w.adcOblig, w.adcMotivo}) {
                campo->setValue(Value());
                campo->setIsTextOk(true);
            }
            w.lblDesc->clear();
            linea(w, c.concepto, c.coef, c.base, c.oblig, c.motivo);
            const QStringList shown = mensajes();
            EXPECT_FALSE(shown.isEmpty()) << c.concepto << " " << c.mensaje;
            if (!shown.isEmpty()) {
                // The first message is the one that counts, since a refused field may be followed
                // by further complaints. A part is enough because the full text may also carry a
                // number.
                EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.mensaje)))
                    << shown.join(u'|').toStdString();
            }
            EXPECT_EQ(w.lstLiq->topLevelItemCount(), 1) << c.mensaje;
        }
        // Letters cannot be typed as a percentage; "." becomes ",".
        w.adcCoefic->setValue(Value());
        // The letter and the minus sign are dropped and the point becomes a comma, so "a-7.5"
        // leaves "7,5".
        teclea(w.adcCoefic, QStringLiteral("a-7.5"));
        EXPECT_EQ(w.adcCoefic->text(), u"7,5");
    });
}

// The last line of the base concept gives the item's taxable base, converted when the FOB
// currency is not the settlement currency.
TEST_P(FrmLManTest, TheTaxableBaseComesFromTheLastBaseConcept)
{
    // A currency with its rate, whether lines are typed, and the two bases expected afterwards.
    struct Caso
    {
        const char *divisa;
        int cotizacion;
        bool lineas;
        const char *basImp;
        const char *basDiv;
    };
    // With lines, the base is the last one typed, 300, and not the sum 400. For "EUR" at a rate of
    // 2 the second figure is 300 / 2 = 150, and with a rate of 0 both become 0. "DOL" needs no
    // rate. Without lines the starting values 5 and 7 stay.
    const Caso casos[] = {
        {"DOL", 0, true, "300", "300"},
        {"EUR", 2, true, "300", "150"},
        {"EUR", 0, true, "0", "0"},
        {"DOL", 0, false, "5", "7"},
    };
    for (const Caso &c : casos) {
        AraCallLMan ara;
        item(ara);
        ara.LiqM = QStringLiteral("SI");
        ara.cddtdevfob = QString::fromUtf8(c.divisa);
        ara.CotDivisa = Decimal(c.cotizacion);
        // Distinct starting values, so that an untouched base can be told from a computed one and
        // the two cannot be confused.
        ara.MArtBasImp = Decimal(5);
        ara.MArtBasDiv = Decimal(7);
        contesta(ara);
        EXPECT_TRUE(liquida(ara, [&](FrmLMan &w) {
            if (c.lineas) {
                linea(w, "010", "10", "100", "P");
                linea(w, "010", "10", "300", "G", "01");
                ASSERT_EQ(w.lstLiq->topLevelItemCount(), 2);
            }
            // Accepting an empty list is allowed and still makes the step succeed.
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        }));
        EXPECT_EQ(ara.MArtBasImp.toDecimal().toDotString(), QString::fromUtf8(c.basImp)) << c.divisa;
        EXPECT_EQ(ara.MArtBasDiv.toDecimal().toDotString(), QString::fromUtf8(c.basDiv)) << c.divisa;
    }
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
}

// The benefits dialog: amounts computed in a hand liquidation, its refusals, and Cancelar
// taking back what was inserted since the last Aceptar.
TEST_P(FrmLManTest, BenefitsAreEnteredInTheirDialog)
{
    AraCallLMan ara;
    item(ara);
    ara.LiqM = QStringLiteral("SI");
    contesta(ara);
    liquida(ara, [&](FrmLMan &w) {
        // Opens the dialog once per call with its own user's part. The click blocks until the
        // dialog closes, so each part has to end by accepting or cancelling.
        auto beneficios = [&](const std::function<void(frmBNF &)> &usuario) {
            const WhenModal modal([&](QWidget *d) {
                auto *bnf = qobject_cast<frmBNF *>(d);
                ASSERT_NE(bnf, nullptr);
                activa(bnf);
                usuario(*bnf);
            });
            QTest::mouseClick(w.cmdBenef, Qt::LeftButton);
        };
        // Clears the three fields first, because a value refused earlier would otherwise remain
        // wherever the new text is empty.
        auto inserta = [](frmBNF &d, const char *concepto, const char *coef, const char *base) {
            for (Entrel *campo : {d.AdcConcepto, d.adcCoefic, d.adcBase}) {
                campo->setValue(Value());
                campo->setIsTextOk(true);
            }
            teclea(d.AdcConcepto, QString::fromUtf8(concepto));
            teclea(d.adcCoefic, QString::fromUtf8(coef));
            teclea(d.adcBase, QString::fromUtf8(base));
            QTest::mouseClick(d.cmdInsert, Qt::LeftButton);
        };
        // The amount is the base times the percentage over 100, rounded to the cent half away
        // from zero.
        beneficios([&](frmBNF &d) {
            // 50 % of 1,25 is 0,625 and must give 0,63; rounding halves to the even digit would
            // give 0,62. Likewise 0,505 must give 0,51 and 0,065 must give 0,07. The 0,104 row
            // checks that less than a half is rounded down.
            const struct
            {
                const char *coef, *base, *importe;
            } importes[] = {
                {"50", "1,25", "0,63"},   // 0,625
                {"25", "2,50", "0,63"},   // 0,625
                {"50", "1,01", "0,51"},   // 0,505
                {"50", "0,35", "0,18"},   // 0,175
                {"10", "1,04", "0,10"},   // 0,104
                {"12,5", "0,52", "0,07"}, // 0,065
                {"33", "1000", "330,00"},
            };
            for (const auto &c : importes) {
                SCOPED_TRACE(std::string(c.coef) + " % of " + c.base);
                inserta(d, "500", c.coef, c.base);
                ASSERT_EQ(d.lstBNF->topLevelItemCount(), 1);
                EXPECT_EQ(d.lstBNF->topLevelItem(0)->text(3), QString::fromUtf8(c.importe));
                // Selecting the row is what lets the button remove it. It has to go before the
                // next case, because concept 500 cannot be listed twice.
                d.lstBNF->setCurrentItem(d.lstBNF->topLevelItem(0));
                QTest::mouseClick(d.cmdBaja, Qt::LeftButton);
            }
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
            QTest::keyClick(d.lstBNF, Qt::Key_Escape);
        });
        beneficios([&](frmBNF &d) {
            // With "*" the amount equals the base, 200. The accepted benefit then holds 100 as its
            // coefficient, as checked after the dialog closes.
            inserta(d, "500", "*", "200");
            EXPECT_EQ(fila(*d.lstBNF, 0), "Reintegro parcial|*|200,00|200,00|500");
            const struct
            {
                // Here the whole first message is compared, number included. Concept 010 is
                // refused because it is not a benefit, and the last row shows that the concept
                // alone makes a line repeated, even with other figures.
                const char *concepto, *coef, *base, *mensaje;
            } rechazos[] = {
                {"010", "", "", "2303 - Beneficio inválido"},
                {"500", "100", "10", "2301 - Porcentaje fuera de rango"},
                {"500", "10", "0", "520 - Base inválida"},
                {"500", "10", "10", "2001 - Línea repetida"},
            };
            for (const auto &r : rechazos) {
                m_dialogs->clear();
                inserta(d, r.concepto, r.coef, r.base);
                EXPECT_FALSE(mensajes().isEmpty()) << r.mensaje;
                if (!mensajes().isEmpty()) {
                    EXPECT_EQ(mensajes().first(), QString::fromUtf8(r.mensaje));
                }
                EXPECT_EQ(d.lstBNF->topLevelItemCount(), 1) << r.mensaje;
            }
            // Accepting passes the list to the window's Beneficios, and this state is what a later
            // cancel returns to.
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        });
        ASSERT_EQ(w.Beneficios->Cantidad(), 1);
        QuelobConceptoRef b;
        w.Beneficios->ItemPorIndice(0, b);
        EXPECT_EQ(b->Coeficiente().toDotString(), u"100");
        EXPECT_EQ(b->Monto().toDotString(), u"200");

        beneficios([&](frmBNF &d) {
            // A row the list made current as Tab brought the focus in, but nobody selected:
            // Dar de Baja removes nothing.
            sinSeleccion(*d.lstBNF);
            QTest::mouseClick(d.cmdBaja, Qt::LeftButton);
            EXPECT_EQ(d.lstBNF->topLevelItemCount(), 1);
            d.lstBNF->setCurrentItem(d.lstBNF->topLevelItem(0));
            QTest::mouseClick(d.cmdBaja, Qt::LeftButton);
            EXPECT_EQ(d.lstBNF->topLevelItemCount(), 0);
            // With the list empty there is nothing left to remove, so the button is disabled.
            EXPECT_FALSE(d.cmdBaja->isEnabled());
            QTest::keyClick(d.lstBNF, Qt::Key_Escape);
        });
        // Escape also undoes a removal: the accepted benefit is back in the dialog's list and was
        // never lost from Beneficios.
        EXPECT_EQ(w.Bnf().lstBNF->topLevelItemCount(), 1);
        EXPECT_EQ(w.Beneficios->Cantidad(), 1);
    });
}

// The documents dialog: a document presented afterwards needs no reference, the others do;
// Aceptar stays open while a document the tariff asks for is missing.
TEST_P(FrmLManTest, DocumentsAreEnteredInTheirDialog)
{
    AraCallLMan ara;
    item(ara);
    ara.LiqM = QStringLiteral("SI");
    // D01 is already on the object, so the documents dialog lists it even before it is opened.
    ara.Documentos()->Agrega(QStringLiteral("D01"), QStringLiteral("SI"), QString());
    contesta(ara);
    EXPECT_TRUE(liquida(ara, [&](FrmLMan &w) {
        ASSERT_EQ(w.Dvd().lstDVD->topLevelItemCount(), 1);
        const WhenModal modal([&](QWidget *d) {
            auto *dvd = qobject_cast<frmDVD *>(d);
            ASSERT_NE(dvd, nullptr);
            activa(dvd);
            // takeTopLevelItem hands the row over to the caller, which has to delete it. Taking
            // D01 out creates the missing document that Aceptar must report below.
            delete dvd->lstDVD->takeTopLevelItem(0);
            // Returns the first message shown, or an empty string when the document was accepted,
            // since value(0) on an empty list gives a default string. It does not clear the
            // fields, so the calls below do so between attempts.
            auto inserta = [&](const char *codigo, const char *referencia) {
                m_dialogs->clear();
                teclea(dvd->AdcCodigo, QString::fromUtf8(codigo));
                teclea(dvd->adcRefer, QString::fromUtf8(referencia));
                QTest::mouseClick(dvd->cmdInsert, Qt::LeftButton);
                return mensajes().value(0);
            };
            EXPECT_EQ(inserta("D02", ""), u"");
            sinSeleccion(*dvd->lstDVD);
            QTest::mouseClick(dvd->cmdBaja, Qt::LeftButton);
            EXPECT_EQ(dvd->lstDVD->topLevelItemCount(), 1) << "no row was selected";
            // The code alone makes a document repeated: D02 is refused although this time it has a
            // reference.
            EXPECT_EQ(inserta("D02", "X"), u"2001 - Línea repetida");
            dvd->AdcCodigo->setValue(Value());
            // The refused "X" has to be erased here; typing an empty reference would leave it in
            // place and D01 would then have one.
            dvd->adcRefer->setValue(Value());
            EXPECT_EQ(inserta("D01", ""), u"2202 - Faltan datos");
            dvd->AdcCodigo->setValue(Value());
            EXPECT_EQ(inserta("D03", "F1"), u"2305 - Documento no admitido");
            dvd->AdcCodigo->setValue(Value());
            EXPECT_EQ(inserta("ZZZ", "F1"), u"2304 - Documento inexistente");
            dvd->AdcCodigo->setValue(Value());
            dvd->adcRefer->setValue(Value());
            m_dialogs->clear();
            // D01 is still missing, so accepting reports it and keeps the dialog open. Once D01 is
            // inserted, the same click closes it.
            QTest::mouseClick(dvd->cmdOk, Qt::LeftButton);
            EXPECT_TRUE(dvd->isVisible());
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Falta información del Documento: D01")});
            EXPECT_EQ(inserta("D01", "R1"), u"");
            QTest::mouseClick(dvd->cmdOk, Qt::LeftButton);
            EXPECT_FALSE(dvd->isVisible());
        });
        QTest::mouseClick(w.cmdDocu, Qt::LeftButton);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }));
    QStringList documentos;
    for (const QuelobItemRef &d : *ara.Documentos())
        documentos.append(d->Clave() + u'=' + d->Valor() + u'/' + d->Texto());
    // The order is that of insertion in the dialog. D02, entered without a reference, is held as
    // "NO", and D01 as "SI" with its reference R1.
    EXPECT_EQ(documentos, (QStringList{"D02=NO/", "D01=SI/R1"}));
}

} // namespace
