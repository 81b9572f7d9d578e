/*
 * Runs the header-level budget of a declaration through CAraCall and checks the concepts,
 * converted amounts, events and errors that come out. The fixture stores one declaration with its
 * items and a liquidation line, then connects handlers that load the input when the run raises its
 * events. Each handler leaves its name in m_eventos, which shows how far a run got, while the
 * simulator's request count shows whether the calculation was reached. The tests cover a complete
 * run, one without FOB, runs stopped by a handler, and runs that end in a ZelError.
 */
#include "AraCallFnc.h"
#include "CAraCall.h"
#include "CMarcarDesp.h"

#include "Globals.h"
#include "MontosFixture.h"
#include "Tarvel.h"
#include "Vorn.h"
#include "ZelError.h"
#include "ZelInfo.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Goes into both gIddtActual and m_ara.Iddt. The first three handlers lean on the globals and the
// marks handler on the object, so the two must name the same declaration.
const QString IdCaratula = QStringLiteral("04001IC04000011C");

// The general budget of a declaration against velna-sim's calculation engine. The declaration:
// FOB 1000 dollars (950 pesos each), freight 100 pesos, insurance without currency, arrival
// 01/02/2004 (late at 15/03/2004), two items with taxable bases 600 and 400 and one liquidation
// line of 200 to pay. velna-sim's header concepts: 011, 0.5 % of the taxable base; 090, 1 % of
// the FOB of a late declaration; 031, 10 % of the items' amounts to pay (motive 03). The owner
// answers the events as the general budget form does.
class PresupuestarCaratulaTest : public MontosFixture
{
protected:
    void SetUp() override
    {
        MontosFixture::SetUp();
        // The base SetUp may have returned early, and the rows below need the database it
        // prepares.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
        ZelInfo::setControl(m_vorn.get());
        Constantes::gMarcasOk = true;
        Constantes::gIddtActual = IdCaratula;
        Constantes::gFechaFutura.clear();
        // Later than the arrival date of 01/02/2004 stored below, which makes the declaration late
        // and brings concept 090 into the result.
        db().setOperDate(QStringLiteral("15/03/2004"));
        ptr("TABON", 1, "S");
        ptr("TABON", 2, "N");
        ptr("TIPTAX", 0, "P");
        ptr("TIPTAX", 1, "G");
        // Changes the row that the base SetUp inserted, so it must come after that call. A later
        // call to subregimen() would replace the row and drop both values.
        db().Execute(QStringLiteral("UPDATE STA SET CSTAFAC = 'N', CSTATIT = 'N' WHERE ISTA = "
                                    "'IC04'"));
        // The three currencies take different paths: the FOB in DOL needs a quote, the freight in
        // PES is already in the settlement currency, and the insurance of 50 has no currency and
        // ends up without a converted amount.
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTIMPEXP, MDDTFOB, "
                                    "MDDTFLE, MDDTASS, CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, "
                                    "DDDTARVTRN) VALUES (?, ?, 'IC04', 'I', 1000, 100, 50, 'DOL', "
                                    "'PES', NULL, ?)"),
                     {IdCaratula, IdCaratula, Value(QDate(2004, 2, 1))});
        db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, CTPRIGCO) VALUES (?, 'N')"),
                     {IdCaratula});
        // The bases add up to 600 + 400 = 1000, the total that the run is expected to leave in
        // MDdtBasImp.
        for (const auto &[nart, base] : {std::pair{"0001", 600}, std::pair{"0002", 400}})
            db().Execute(
                QStringLiteral("INSERT INTO ART (IDDT, NART, MARTBASIMP) VALUES (?, ?, ?)"),
                {IdCaratula, QString::fromLatin1(nart), base});
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES "
                                    "(?, '0001', '010', 'P', 200)"),
                     {IdCaratula});

        // What the general budget form sets before the run.
        m_ara.AraObj = &m_tarvel;
        m_ara.Nart = QStringLiteral("0000");
        m_ara.Iddt = IdCaratula;
        // Starts at zero, so a total of 1000 after the run can't be left over from the setup.
        m_ara.MDdtBasImp = Decimal(0);
        m_ara.MDDTFOB = Decimal(1000);

        // Builds a handler that refuses unless its loader succeeds. Cancel is set first and
        // cleared at the end, so a false result, a ZelError or a match with cancelaEn all leave
        // the event refused. The name is recorded before the loader is tried, so a refused event
        // still shows in m_eventos. When cancelaEn matches, the loader isn't run at all.
        auto responde = [this](const char *nombre, std::function<bool()> carga) {
            return [this, nombre, carga](bool &Cancel) {
                Cancel = true;
                m_eventos.append(QString::fromLatin1(nombre));
                try {
                    if (cancelaEn != QLatin1String(nombre) && carga())
                        Cancel = false;
                } catch (const ZelError &e) {
                    // The error stops here and its text is kept, so the run sees a refusal and not
                    // an exception.
                    m_errores.append(e.description());
                }
            };
        };
        QObject::connect(&m_ara, &CAraCall::LoadInfoCpl, responde("LoadInfoCpl", [this] {
            return AraCallFnc::AraLoadInfoCpl_DB(Constantes::gIddtActual, QStringLiteral("0000"),
                                                 m_tarvel);
        }));
        QObject::connect(&m_ara, &CAraCall::LoadVentajas, responde("LoadVentajas", [this] {
            return AraCallFnc::AraLoadVen_DB(Constantes::gIddtActual, QStringLiteral("0000"),
                                             m_tarvel);
        }));
        QObject::connect(&m_ara, &CAraCall::LoadDDTData, responde("LoadDDTData", [this] {
            return AraCallFnc::AraLoadInfoPrgn(m_ara, Constantes::gIstaActual,
                                               Constantes::gFechaFutura);
        }));
        // Differs from the handlers above: it pays no attention to cancelaEn, lets a ZelError
        // through, and leaves Cancel as it arrived when the marks can't be transferred. The marks
        // list is handed to m_tarvel after a successful transfer.
        QObject::connect(&m_ara, &CAraCall::LoadInfoMarcas, [this](bool &Cancel) {
            m_eventos.append(QStringLiteral("LoadInfoMarcas"));
            if (m_ara.MarcaDesp().TransfMarcas(m_ara.Iddt, db().OperDate())) {
                Cancel = false;
                m_tarvel.setMarcasEntrada(m_ara.MarcaDesp().Marcas());
            }
        });
    }

    void TearDown() override
    {
        // AraObj and the global control point at members of this fixture, so both are cleared
        // before those members are destroyed.
        m_ara.AraObj = nullptr;
        ZelInfo::setControl(nullptr);
        MontosFixture::TearDown();
    }

    // Gives each concept as code, type and amount with two decimals, such as "011 P 5.00", in list
    // order. Comparing the result therefore checks the order as well.
    QStringList conceptos()
    {
        QStringList out;
        for (const auto &c : *m_ara.Conceptos())
            out.append(c->Codigo() + u' ' + c->Tipo() + u' ' + c->Monto().toDotString(2));
        return out;
    }

    int corridas() { return pedidos("arasrv"); }

    std::unique_ptr<Vorn> m_vorn;
    Tarvel m_tarvel;
    CAraCall m_ara;
    QStringList m_eventos;
    QStringList m_errores; // what the answers would show
    // Holds the name of the event to refuse. While it matches none, the handlers built by responde
    // run their loaders.
    QString cancelaEn;
};
ZEL_DB_TEST_SUITE(PresupuestarCaratulaTest);

TEST_P(PresupuestarCaratulaTest, BudgetsTheDeclarationWithItsOwnConcepts)
{
    ASSERT_TRUE(m_ara.PresupuestarCaratula());
    EXPECT_EQ(m_eventos,
              QStringList({"LoadInfoCpl", "LoadVentajas", "LoadDDTData", "LoadInfoMarcas"}));
    // 0.5 % of the 1000 base gives 5.00, 10 % of the 200 to pay gives 20.00, and 1 % of the FOB
    // gives 10.00. That last one is taken on the 1000 dollars, not on the 950000 pesos.
    EXPECT_EQ(conceptos(), QStringList({"011 P 5.00", "031 G 20.00", "090 P 10.00"}));
    EXPECT_EQ(m_ara.CArtCirvis, u"R");
    EXPECT_EQ(m_ara.CallNumber, 1);
    // What the run keeps of the declaration's amounts.
    EXPECT_EQ(m_ara.MDdtBasImp.toDecimal(), Decimal(1000));
    // 1000 dollars at 950 pesos each.
    EXPECT_EQ(m_ara.ConvMDDTFOB.toDecimal(), Decimal(950000));
    EXPECT_EQ(m_ara.ConvMDDTFLE.toDecimal(), Decimal(100));
    EXPECT_TRUE(m_ara.ConvMDDTASS.isEmpty()) << "insurance without currency";
    EXPECT_EQ(m_ara.CotDivisa.toDecimal(), Decimal(950));
    // The header went as the declaration level, the marks with it.
    ASSERT_TRUE(m_tarvel.DatosCaratula());
    EXPECT_EQ(m_tarvel.DatosCaratula()->Item(QStringLiteral("NIVEL"))->Valor(), u"C");
    EXPECT_EQ(m_tarvel.DatosCaratula()->Item(QStringLiteral("MDDTBASIMP"))->Valor(), u"1000");
    EXPECT_NE(m_tarvel.MarcasEntrada(), nullptr) << "the marks answer handed its list over";
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join(u'|').toStdString();
}

TEST_P(PresupuestarCaratulaTest, WithoutFobNoAmountsAreWorkedOut)
{
    // The stored declaration keeps its FOB of 1000. Zeroing the object's field is enough to make
    // the run skip the amounts.
    m_ara.MDDTFOB = Decimal(0);
    const int cotizaciones = pedidos("sd_impco");
    ASSERT_TRUE(m_ara.PresupuestarCaratula());
    EXPECT_EQ(pedidos("sd_impco"), cotizaciones);
    EXPECT_TRUE(m_ara.MDdtBasImp.toDecimal().isZero()) << "as the owner set it";
    EXPECT_TRUE(m_ara.CotDivisa.isEmpty());
    // The concepts stay listed when their base is missing: 011 and 090 drop to 0.00, while 031
    // still takes 10 % of the liquidation line.
    EXPECT_EQ(conceptos(), QStringList({"011 P 0.00", "031 G 20.00", "090 P 0.00"}));
}

// A run that an input answer stops is a failure, never an empty budget.
TEST_P(PresupuestarCaratulaTest, AStoppedRunIsAFailureWithEmptyLists)
{
    // A complete run comes first so that the lists hold something. Otherwise the empty lists
    // checked below would prove nothing.
    ASSERT_TRUE(m_ara.PresupuestarCaratula());
    ASSERT_FALSE(m_ara.Conceptos()->Cantidad() == 0);

    const struct
    {
        const char *nombre;
        const char *cancela; // the answer that fails
        bool sinDeclaracion;
        QStringList eventos;
    } casos[] = {
        {"the declaration is gone", "", true, {"LoadInfoCpl", "LoadVentajas", "LoadDDTData"}},
        {"the complementary data answer fails", "LoadInfoCpl", false, {"LoadInfoCpl"}},
    };
    // The cases share the object and the database, and the first one deletes the declaration for
    // good. The second still works because it stops at LoadInfoCpl, before that row is asked for.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        cancelaEn = QString::fromLatin1(c.cancela);
        if (c.sinDeclaracion) {
            db().Execute(QStringLiteral("DELETE FROM DDT"));
            // With no FOB the run works out no amounts, so it gets as far as LoadDDTData before
            // the missing row stops it.
            m_ara.MDDTFOB = Decimal(0);
        }
        m_eventos.clear();
        const int antes = corridas();
        EXPECT_FALSE(m_ara.PresupuestarCaratula());
        EXPECT_EQ(m_eventos, c.eventos);
        EXPECT_EQ(corridas(), antes) << "the control is not run";
        EXPECT_EQ(m_ara.Conceptos()->Cantidad(), 0);
        EXPECT_EQ(m_ara.Beneficios()->Cantidad(), 0);
        EXPECT_EQ(m_ara.Documentos()->Cantidad(), 0);
    }
}

TEST_P(PresupuestarCaratulaTest, ErrorsReachTheCallerWithTheirSources)
{
    const struct
    {
        const char *nombre;
        std::function<void()> prepara;
        // The source grows outwards: the step that failed comes first and the public method last,
        // joined by " - ".
        const char *fuente;
    } casos[] = {
        {"a refused freight quote",
         [&] { db().Execute(QStringLiteral("UPDATE DDT SET CDDTDEVFLE = 'XXX'")); },
         "CalculoCotizacion[FLETE] - CAraCall.MontosArancelPrg - CAraCall.PresupuestarCaratula"},
        {"marks of the declaration not valid",
         [&] {
             // Puts the freight currency back first, or the quote error of the previous case would
             // come up again and hide this one.
             db().Execute(QStringLiteral("UPDATE DDT SET CDDTDEVFLE = 'PES'"));
             Constantes::gMarcasOk = false;
         },
         "Marcas despacho - CAraCall.ExecArancel - CAraCall.PresupuestarCaratula"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        const int antes = corridas();
        try {
            (void)m_ara.PresupuestarCaratula();
            ADD_FAILURE() << "no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), ZelError::DomainNumber);
            EXPECT_EQ(e.source().toStdString(), c.fuente);
        }
        // Both failures happen before the calculation service is called, so its count must not
        // move.
        EXPECT_EQ(corridas(), antes);
    }
}

} // namespace
