/*
 * Checks the budget of a single item from the suffix check to the reading of the results. A test
 * loads an item with item(), may change a field or a database row, calls PresupuestarItem and then
 * inspects the events, the progress, the requests to the simulator and the fields of m_ara. The
 * runs reuse one CAraCall object, so several tests plant old values in it to see what a run clears
 * and what it leaves alone. An input handler that refuses makes the run return false, while a
 * failed step throws a ZelError whose source names the path to it.
 */
#include "CAraCall.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"

#include "Globals.h"
#include "PresupuestoFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Chapter 45 has concepts for every run and no further results: no models, quotas or flags.
const QString PosicionSimple = QStringLiteral("4501.10.00.0000A");

using PresupuestarItemTest = PresupuestoFixture;
ZEL_DB_TEST_SUITE(PresupuestarItemTest);

// The order matters: the stop test takes prefixes of this list as the events expected up to a
// refusal.
const QStringList EventosDeUnaCorrida = {
    QStringLiteral("LoadTotals"),   QStringLiteral("LoadInfoCpl"),
    QStringLiteral("LoadVentajas"), QStringLiteral("LoadDDTData"),
    QStringLiteral("LoadItemData"), QStringLiteral("LoadCancelaciones"),
    QStringLiteral("LoadIngBrutos"), QStringLiteral("LoadInfoMarcas"),
};

// Writes each concept as code, amount and type, such as "010=57.00/P", in list order.
QStringList codigos(const QuelobConceptos &lista)
{
    QStringList out;
    for (const QuelobConceptoRef &c : lista)
        out.append(c->Codigo() + u'=' + c->Monto().toDotString(2) + u'/' + c->Tipo());
    return out;
}

TEST_P(PresupuestarItemTest, AnItemRunsThroughEveryStepInOrder)
{
    item(PosicionSimple);
    ASSERT_TRUE(m_ara.PresupuestarItem());
    EXPECT_EQ(m_eventos, EventosDeUnaCorrida);
    // The percentages fall back from 70 to 22 when the reading of the results begins.
    EXPECT_EQ(m_avance, (QList<int>{1, 5, 10, 15, 20, 35, 40, 45, 50, 55, 60, 65, 68, 70, 22, 24,
                                    26, 28, 30, 32, 34, 35, 36, 38, 40, 100}));
    // The first and last texts belong to the suffix check and to the end of the run, so the
    // progress covers the call from start to finish.
    EXPECT_EQ(m_textos.first(), u"Verificando Sufijos...");
    EXPECT_EQ(m_textos.last(), u"Finalizando");
    EXPECT_EQ(m_ara.CallNumber, 1);
    // item() doesn't fill this date; the run works it out from the taxable-moment rule.
    EXPECT_EQ(m_ara.Dartimponi, db().OperDate());
    // The converted amounts reach the control, and its concepts on them come back: the duty
    // 5% of the customs value, 1000 FOB + 100 freight + 10 insurance + 50 - 20 adjustments,
    // the guarantee 10% of the freight.
    EXPECT_EQ(enviado(QStringLiteral("MARTFOB")), u"1000.00");
    EXPECT_EQ(enviado(QStringLiteral("MARTFLE")), u"100.00");
    EXPECT_EQ(codigos(*m_ara.Conceptos()),
              (QStringList{QStringLiteral("010=57.00/P"), QStringLiteral("031=10.00/G")}));
    EXPECT_EQ(m_ara.Cupos()->Cantidad(), 0);
    EXPECT_EQ(m_ara.Modelos()->Cantidad(), 0);
}

// An item is charged the duty of its kind of declaration (PTR CODTAX option 1 on an import,
// 15 on an export), on its customs value; that duty's base is the item's base in the FOB
// currency, the base the amounts gave, in pesos: an import's 1000 FOB + 100 freight + 10
// insurance + 50 - 20 adjustments, 1140; an export's 1000 FOB + 50 - 20 adjustments, 1030.
// Chapter 45 charges 5% of it and guarantees 10% of the 100 of freight.
TEST_P(PresupuestarItemTest, TheItemOwesTheDutyOfItsKindOnItsCustomsValue)
{
    // Inserted directly because ptr() fills three columns and these rows need a description too.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('CODTAX', 1, '010', 'Derecho de importación'), "
                                "('CODTAX', 15, '020', 'Derecho de exportación')"));
    const struct
    {
        const char *indicador;
        int base;
        // On the import 5 % of 1140 is 57.00. The export leaves out the 100 of freight and the 10
        // of insurance, so 5 % of 1030 is 51.50. The guarantee is 10.00 in both, because it is
        // taken on the freight and not on the base.
        QStringList conceptos;
    } casos[] = {
        {"I", 1140, {QStringLiteral("010=57.00/P"), QStringLiteral("031=10.00/G")}},
        {"E", 1030, {QStringLiteral("020=51.50/P"), QStringLiteral("031=10.00/G")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.indicador);
        Constantes::gImpExp = QString::fromLatin1(c.indicador);
        // The indicator is held both in the session global and in the stored declaration, and the
        // two have to agree for the case to be an import or an export throughout.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTIMPEXP = ?"), {Constantes::gImpExp});
        // Loads the amounts again so that the export starts from the same figures as the import.
        item(PosicionSimple);
        // item() leaves this field alone, so it is zeroed here to keep anything from the previous
        // pass out of the calculation.
        m_ara.Martcoefic = Decimal(0);
        ASSERT_TRUE(m_ara.PresupuestarItem());
        EXPECT_EQ(codigos(*m_ara.Conceptos()), c.conceptos);
        EXPECT_EQ(m_ara.MArtBasImp.toDecimal(), Decimal(c.base));
        EXPECT_EQ(m_ara.MArtBasDiv.toDecimal(), Decimal(c.base));
    }
}

TEST_P(PresupuestarItemTest, AnAnswerThatFailsStopsTheRunWithoutAnError)
{
    item(PosicionSimple);
    for (int i = 0; i < EventosDeUnaCorrida.size(); ++i) {
        SCOPED_TRACE(EventosDeUnaCorrida[i].toStdString());
        cancelaEn = EventosDeUnaCorrida[i];
        m_eventos.clear();
        // Plants a concept, a message, a CArtCirvis text and a call number before each run. What
        // is left of them afterwards shows how much a stopped run has already cleared.
        m_ara.Conceptos()->Agrega(QStringLiteral("999"), Decimal(1), Decimal(1),
                                  QStringLiteral("P"), Decimal(1), QString(), Decimal(1));
        m_ara.MsgsDeclarante().MsgGrl()->Agrega(QStringLiteral("M"), QString(), QString());
        m_ara.CArtCirvis = QStringLiteral("antes");
        m_ara.CallNumber = 7;
        EXPECT_FALSE(m_ara.PresupuestarItem());
        // The refusing event is part of the expected prefix, since the handler records its name
        // before it refuses. With i = 2 the list ends at LoadVentajas.
        EXPECT_EQ(m_eventos, EventosDeUnaCorrida.mid(0, i + 1));
        // The 7 planted above is reset even when the very first event refuses, so a stopped run
        // doesn't keep an earlier call number.
        EXPECT_EQ(m_ara.CallNumber, 0);
        // Unlike the lists, this field survives a stopped run at whichever event it stops.
        EXPECT_EQ(m_ara.CArtCirvis, u"antes");
        // LoadTotals is the one event raised before the old results are emptied. From LoadInfoCpl
        // on, both lists must be found empty.
        if (i == 0) {
            // Stopped before the control: the earlier results stay.
            EXPECT_GE(m_ara.Conceptos()->Cantidad(), 1);
            EXPECT_EQ(m_ara.MsgsDeclarante().MsgGrl()->Cantidad(), i + 1);
        } else {
            EXPECT_EQ(m_ara.Conceptos()->Cantidad(), 0);
            EXPECT_EQ(m_ara.MsgsDeclarante().MsgGrl()->Cantidad(), 0);
        }
    }
}

TEST_P(PresupuestarItemTest, EachFailureOfTheRunNamesItsStep)
{
    // The simulator counts from its start, so the expected totals are built on the count found
    // here.
    const int antes = m_sim.server().requestCount(QStringLiteral("arasrv"));
    struct Caso
    {
        const char *nombre;
        QString posicion;
        std::function<void()> prepara;
        // Undoes prepara so that the next case starts from a working setup. It is null where the
        // position alone causes the failure.
        std::function<void()> deshace;
        int numero;
        QString fuente;
        QString descripcion; // the start of it
        // Tells how far the run got: 0 means it failed before LoadTotals, 1 means right after it,
        // and 8 means that the input was complete.
        int eventos;         // events answered before the failure
        // The refused item and the three quotas are the two cases that reach the service, the
        // first failing on its answer and the second on reading the results.
        int pedidos;         // requests to the calculation service
    };
    const Caso casos[] = {
        {"no taxable moment", PosicionSimple,
         [&] { db().Execute(QStringLiteral("UPDATE STR SET CSTRFECIMP = 'Z'")); },
         [&] { db().Execute(QStringLiteral("UPDATE STR SET CSTRFECIMP = 'B'")); }, 2217,
         QStringLiteral("MontosArancel - CAraCall.PresupuestarItem"),
         QStringLiteral("No se pudo determinar el momento imponible"), 0, 0},
        {"marks not valid", PosicionSimple, [] { Constantes::gMarcasOk = false; },
         [] { Constantes::gMarcasOk = true; }, -9999,
         QStringLiteral("Marcas despacho - CAraCall.ExecArancel - CAraCall.PresupuestarItem"),
         QStringLiteral("Error de Vigencias de MARCAS"), 8, 0},
        {"no server for the control", PosicionSimple,
         [&] { db().Execute(QStringLiteral("DELETE FROM SRV")); },
         [&] { m_sim.routeServices(db(), Constantes::gMainHost); }, 14,
         QStringLiteral(
             "InitArancel - CAraCall.FillAraMem - CAraCall.ExecArancel - CAraCall.PresupuestarItem"),
         QString(), 1, 0},
        {"the control refuses the item", QStringLiteral("9999.99.99.9999"), nullptr, nullptr,
         -9999, QStringLiteral("ExecAra - CAraCall.ExecArancel - CAraCall.PresupuestarItem"),
         QStringLiteral("Posición arancelaria sin tratamiento"), 8, 1},
        {"three quotas", QStringLiteral("3456.90.11.0000A"), nullptr, nullptr, -9999,
         QStringLiteral("Cupos - CAraCall.GetAraMem - CAraCall.PresupuestarItem"),
         QStringLiteral("Se superaron la cantidad de cupos permitido, verifique en aduana."), 8, 1},
    };
    int pedidos = antes;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        item(c.posicion);
        m_eventos.clear();
        // Set to S beforehand so that the check at the end of the loop can tell an emptied flag
        // from one that was never set.
        m_ara.LMan = QStringLiteral("S");
        m_ara.LiqM = QStringLiteral("S");
        if (c.prepara)
            c.prepara();
        try {
            m_ara.PresupuestarItem();
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.numero);
            EXPECT_EQ(e.source(), c.fuente);
            EXPECT_TRUE(e.description().startsWith(c.descripcion)) << e.description().toStdString();
        }
        // Runs outside the try block, so the setup is restored whether or not the expected error
        // came. After the SRV rows are deleted, this is what routes the services again.
        if (c.deshace)
            c.deshace();
        EXPECT_EQ(m_eventos.size(), c.eventos);
        // Adds up over the cases, so the total expected after the last one is two above the
        // starting count.
        pedidos += c.pedidos;
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("arasrv")), pedidos);
        if (c.eventos == 8) {
            // The run emptied the manual-liquidation flags before the control.
            EXPECT_TRUE(m_ara.LMan.isEmpty());
            EXPECT_TRUE(m_ara.LiqM.isEmpty());
        }
    }
}

TEST_P(PresupuestarItemTest, TheSuffixCheckIsSkippedForSubitemsAndPositionsWithoutSuffixes)
{
    item(PosicionSimple);
    // Each of the first two cases meets one of the two conditions that skip the check, which shows
    // that either is enough. The third meets neither, so the text is checked and refused.
    const struct
    {
        const char *nombre;
        bool subitems;
        bool tieneSuf;
        bool falla;
    } casos[] = {
        {"sub-items", true, true, false},
        {"no suffixes", false, false, false},
        {"checked", false, true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_ara.CArtSBItem = c.subitems ? Constantes::gSi : Constantes::gNo;
        m_ara.PosTieneSuf = c.tieneSuf;
        // Set again for each case, so that the comparison after a skipped check shows that the run
        // left the text as it was entered.
        m_ara.SufijosIng = QStringLiteral("ZZ(99)");
        m_eventos.clear();
        if (c.falla) {
            // The position has no suffix definitions: the checker refuses the text.
            try {
                m_ara.PresupuestarItem();
                ADD_FAILURE() << "no error";
            } catch (const ZelError &e) {
                // Compares the end of the source, so the names added by the checker's inner steps
                // can change without breaking this test.
                EXPECT_TRUE(e.source().endsWith(
                    QStringLiteral("ItemDB.CheckSuf0000 - CAraCall.PresupuestarItem")))
                    << e.source().toStdString();
            }
            // The suffix check comes before LoadTotals, so its failure leaves no event behind.
            EXPECT_TRUE(m_eventos.isEmpty());
        } else {
            EXPECT_TRUE(m_ara.PresupuestarItem());
            EXPECT_EQ(m_ara.SufijosIng, u"ZZ(99)");
        }
    }
}

TEST_P(PresupuestarItemTest, AnItemWithoutFobSendsNoAmountsOfAnEarlierItem)
{
    // The fixture stores the amounts in the settlement currency. Changing them to dollars makes
    // the conversion ask for quotes, which can then be counted.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTDEVFOB = 'DOL', CDDTDEVFLE = 'DOL', "
                                "CDDTDEVASS = 'DOL'"));
    item(PosicionSimple);
    const int cotizaciones = pedidos("sd_impco");
    ASSERT_TRUE(m_ara.PresupuestarItem());
    EXPECT_GT(pedidos("sd_impco"), cotizaciones);
    EXPECT_NE(enviado(QStringLiteral("MARTFOB")), u"0.00");

    const int conFob = pedidos("sd_impco");
    // Just the FOB is cleared. Freight, insurance and both adjustments still hold their values
    // from item(), yet they must go out as 0.00 as well.
    m_ara.MARTFOB = Decimal(0);
    ASSERT_TRUE(m_ara.PresupuestarItem());
    EXPECT_EQ(pedidos("sd_impco"), conFob) << "nothing to convert";
    for (const char *clave : {"MARTFOB", "MARTFLE", "MARTASS", "MARTAJUINC", "MARTAJUDED"})
        EXPECT_EQ(enviado(QString::fromLatin1(clave)), u"0.00") << clave;
    // The first run left a converted freight here, so a zero shows that the second run cleared it.
    EXPECT_TRUE(m_ara.ConvMARTFLE.toDecimal().isZero());
}

TEST_P(PresupuestarItemTest, TheQuotaCheckFollowsItsSwitch)
{
    // Two quotas (the most a run may bring), both answered by the quota service.
    item(QStringLiteral("2345.10.00.0100A"));
    const struct
    {
        const char *nombre;
        // Null leaves CTRCUPO without a row, which is an error and not the same as a switch set to
        // N.
        const char *fila; // CTRCUPO option 1, nullptr: no row
        bool consulta;
    } casos[] = {
        {"no switch row: the reading fails", nullptr, false},
        {"switch N: off", "N", false},
        {"switch S: on", "S", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the row left by the fixture or by the previous case, so the reading finds this
        // case's row or none.
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'CTRCUPO'"));
        if (c.fila)
            ptr("CTRCUPO", 1, c.fila);
        // Marks both results with a known text, because with the check off the run must leave them
        // untouched.
        m_ara.CupoV = QStringLiteral("antes");
        m_ara.CupoL = QStringLiteral("antes");
        m_eventos.clear();
        m_avance.clear();
        const int consultas = pedidos("sd_valcupos");
        if (c.fila) {
            ASSERT_TRUE(m_ara.PresupuestarItem());
        } else {
            // The run has read the control's results, then ends with the error of reading a
            // switch row that is not there: no quota is checked, no model runs.
            try {
                m_ara.PresupuestarItem();
                ADD_FAILURE() << "the run went on without the quota switch";
            } catch (const ZelError &e) {
                EXPECT_EQ(e.number(), 3021);
                EXPECT_TRUE(e.source().endsWith(
                    QStringLiteral(" - CAraCall.ControlaCuposItem - CAraCall.PresupuestarItem")))
                    << e.source().toStdString();
            }
            EXPECT_EQ(m_eventos, EventosDeUnaCorrida);
            EXPECT_EQ(m_avance.last(), 40) << "the reading of the results was the last step";
        }
        EXPECT_EQ(m_ara.Cupos()->Cantidad(), 2);
        // One request covers both quotas: the list holds 2, but the count goes up by 1.
        EXPECT_EQ(pedidos("sd_valcupos"), consultas + (c.consulta ? 1 : 0));
        EXPECT_EQ(m_ara.CupoV, c.consulta ? QStringLiteral("CU02") : QStringLiteral("antes"));
        EXPECT_EQ(m_ara.CupoL, c.consulta ? QStringLiteral("CU03") : QStringLiteral("antes"));
    }
}

} // namespace

namespace {

// The control's verdict that an item is settled by hand stays in the object for the manual
// liquidation that ends the budget.
TEST_P(PresupuestarItemTest, TheManualLiquidationFlagsOfTheControlReachTheObject)
{
    // The order of the cases is part of the test. item() doesn't reset the two flags, so the S
    // that the first position leaves in LiqM has to be gone after the second, and the S in LMan
    // after the third.
    const struct
    {
        const char *posicion;
        const char *liqM;
        const char *lMan;
    } casos[] = {
        {"1234.56.78.9002A", "S", ""},
        {"2345.10.00.0100A", "", "S"},
        {"4501.10.00.0000A", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.posicion);
        item(QString::fromLatin1(c.posicion));
        ASSERT_TRUE(m_ara.PresupuestarItem());
        EXPECT_EQ(m_ara.LiqM, QString::fromLatin1(c.liqM));
        EXPECT_EQ(m_ara.LMan, QString::fromLatin1(c.lMan));
    }
}

} // namespace
