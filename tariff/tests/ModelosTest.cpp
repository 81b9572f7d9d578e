/*
 * Covers the model runs of a budget, in which a tariff control names further models and the item
 * is calculated again for each of them. The first tests take the steps one by one: FindNextModel
 * picks the next number, LoadInfoModel changes the inputs in place, and CalcLiqModelos merges the
 * concepts of a run with those held before it, guided by the KSCA relations. The last ones run
 * PresupuestarItem against a simulated service and check the whole chain: the inputs sent, the
 * number of calls, the merged concepts and the error path.
 */
#include "AraCallFnc.h"
#include "CAraCall.h"
#include "CMarcarDesp.h"

#include "CDataBase.h"
#include "DbTest.h"
#include "Globals.h"
#include "PresupuestoFixture.h"
#include "ZelError.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Republishes inherited members so that the tests can call each step alone. The using declarations
// need them accessible to a derived class; making them private in CAraCall would break this build.
class ModelosProbe : public CAraCall
{
public:
    using CAraCall::CalcLiqModelos;
    using CAraCall::FindNextModel;
    using CAraCall::LoadInfoModel;
    using CAraCall::TratarModelos;
};

// Writes each concept as code=amount/type/motive with two decimals, such as "010=100.00/P/" when
// there is no motive. The list order is kept, so comparing the texts also checks the order.
QStringList conceptosTexto(const QuelobConceptos &lista)
{
    QStringList out;
    for (const QuelobConceptoRef &c : lista)
        out.append(QStringLiteral("%1=%2/%3/%4")
                       .arg(c->Codigo(), c->Monto().toDotString(2), c->Tipo(),
                            c->MotivoGarantia()));
    return out;
}

// Writes key=value pairs in list order, so a changed position fails a comparison as much as a
// changed value.
QStringList entradasTexto(const QuelobLista &lista)
{
    QStringList out;
    for (const QuelobItemRef &item : lista)
        out.append(item->Clave() + u'=' + item->Valor());
    return out;
}

// Shared by the merge tests and the full budgets, which both work with the concept types P, G and
// X.
void tiposDeConcepto(CDataBase &db)
{
    db.Execute(QStringLiteral(
        "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES ('TIPTAX', 0, 'P', 'A pagar'), "
        "('TIPTAX', 1, 'G', 'A garantizar'), ('TIPTAX', 4, 'X', 'Excluido')"));
}

// The next model after each number, whatever the order of the list.
TEST(ModelosTest, TheNextModelIsTheSmallestNumberAboveTheCurrentOne)
{
    // The search is for the smallest number strictly above the current one. From 0 the list 2, 4,
    // 2, 4 gives 2, then 4, then nothing, so repeats drop out without being removed from the list,
    // and 0 or -2 can never be reached.
    const struct
    {
        const char *nombre;
        QStringList modelos;
        QList<int> recorrido; // the numbers found one after the other from 0
    } casos[] = {
        {"out of order", {"3", "1", "2"}, {1, 2, 3}},
        {"repeated numbers", {"2", "4", "2", "4"}, {2, 4}},
        {"0 and below never", {"0", "-2", "5"}, {5}},
        {"none", {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ModelosProbe ara;
        for (const QString &m : c.modelos)
            ara.Modelos()->Agrega(m, QStringLiteral("motivo ") + m, QString());
        QList<int> recorrido;
        qint16 n = 0;
        // A null reference ends the walk. The number found becomes the next starting point;
        // without that step the same model would come back forever.
        for (QuelobItemRef m = ara.FindNextModel(n); m; m = ara.FindNextModel(n)) {
            n = AraCallFnc::NumeroModelo(m->Clave());
            recorrido.append(n);
            EXPECT_EQ(m->Valor(), QStringLiteral("motivo ") + m->Clave());
        }
        EXPECT_EQ(recorrido, c.recorrido);
    }

    ModelosProbe ara;
    // A key that is no number raises error 13, a type mismatch, instead of being passed over.
    ara.Modelos()->Agrega(QStringLiteral("uno"), QString(), QString());
    qint16 n = 0;
    try {
        ara.FindNextModel(n);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_EQ(e.source(), u"Zel - CAraCall.FindNextModel");
    }
}

// The item inputs of each model, changed in place on the control's list.
TEST(ModelosTest, EachModelChangesItsInputsInPlace)
{
    // The order matters: existing inputs are changed where they stand, and new ones are appended
    // at the end.
    const QStringList base = {"CARTACU=AC01", "CARTPAYORI=203", "MARTFOB=1000.00",
                              "MARTASS=10.00", "MARTFLE=20.00", "SLLAMA=1", "MODELO=0"};
    // Model 2 scales insurance and freight by the new FOB over the old: 1500 / 1000 = 1.5, so 10
    // becomes 15 and 20 becomes 30. With an old FOB of zero there is no ratio and both stay. A
    // missing CARTACU is added, but a missing MARTFOB is not. Model 7 leaves even SLLAMA and
    // MODELO alone and still returns true.
    const struct
    {
        const char *nombre;
        int modelo;
        QStringList entradas;
        QStringList esperadas;
    } casos[] = {
        {"1: no agreement", 1, base,
         {"CARTACU=*", "CARTPAYORI=203", "MARTFOB=1000.00", "MARTASS=10.00", "MARTFLE=20.00",
          "SLLAMA=4", "MODELO=1"}},
        {"4: the agreement added when missing", 4, {"MARTFOB=1000.00"},
         {"MARTFOB=1000.00", "CARTACU=*", "SLLAMA=4", "MODELO=4"}},
        {"2: statistical FOB, freight and insurance in proportion", 2, base,
         {"CARTACU=AC01", "CARTPAYORI=203", "MARTFOB=1500.00", "MARTASS=15.0000",
          "MARTFLE=30.0000", "SLLAMA=4", "MODELO=2"}},
        {"2 without FOB: freight and insurance stay", 2,
         {"MARTFOB=0.00", "MARTASS=10.00", "MARTFLE=20.00"},
         {"MARTFOB=1500.00", "MARTASS=10.00", "MARTFLE=20.00", "SLLAMA=4", "MODELO=2"}},
        {"2 without an FOB input", 2, {"MARTASS=10.00"},
         {"MARTASS=10.00", "SLLAMA=4", "MODELO=2"}},
        {"3: statistical FOB only", 3, base,
         {"CARTACU=AC01", "CARTPAYORI=203", "MARTFOB=1500.00", "MARTASS=10.00", "MARTFLE=20.00",
          "SLLAMA=4", "MODELO=3"}},
        {"5: no agreement and no origin", 5, base,
         {"CARTACU=*", "CARTPAYORI=*", "MARTFOB=1000.00", "MARTASS=10.00", "MARTFLE=20.00",
          "SLLAMA=4", "MODELO=5"}},
        {"7: nothing at all", 7, base, base},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Tarvel tarvel;
        auto lista = QuelobLista::nueva();
        for (const QString &e : c.entradas)
            lista->Agrega(e.section(u'=', 0, 0), e.section(u'=', 1), QString());
        tarvel.setDatosItem(lista);
        ModelosProbe ara;
        ara.AraObj = &tarvel;
        // SLLAMA is sent as the number of the coming call, one above the calls made so far, hence
        // the 4 in the expected lists.
        ara.CallNumber = 3;
        ara.MontoFOBEstadistico = Decimal(1500);
        EXPECT_TRUE(ara.LoadInfoModel(qint16(c.modelo)));
        EXPECT_EQ(tarvel.DatosItem(), lista) << "changed in place";
        EXPECT_EQ(entradasTexto(*lista), c.esperadas);
        // AraObj points at the local tarvel, so the link is cut before the two objects go out of
        // scope.
        ara.AraObj = nullptr;
    }
}

// The merge of a model run's concepts with those held before it.
class CalcLiqModelosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gSi = QStringLiteral("S");
        // The merge tests hand this date to CalcLiqModelos, where it decides which KSCA rows are
        // in force.
        db().setOperDate(QStringLiteral("15/06/2024"));
        tiposDeConcepto(db());
        db().Execute(QStringLiteral(
            "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES ('TYPREL', 1, 'A', 'Mayor'), "
            "('TYPREL', 2, 'B', 'Menor'), ('TYPREL', 3, 'C', 'Igual'), "
            "('TYPREL', 4, 'D', 'Mayor o igual'), ('TYPREL', 5, 'E', 'Menor o igual')"));
    }

    // Rows "toc1 toc2 rel dif [hal marca]" for model 2, valid from 2020 to 2030 unless given.
    void relacion(const char *toc1, const char *toc2, const char *rel, const Value &dif,
                  const char *hal = "N", const char *marca = "",
                  const QDate &desde = QDate(2020, 1, 1), const QDate &hasta = QDate(2030, 1, 1))
    {
        // Every row is for model 2, the model number the tests pass to the merge. A start date
        // equal to the operation date is in force, an end date equal to it no longer is.
        db().Execute(QStringLiteral("INSERT INTO KSCA (KSCAMOD, KSCATOC1, KSCATOC2, KSCAREL, "
                                    "KSCADIF, KSCAHAL, KSCAMARCA, KSCADEBEFF, KSCAFINEFF) "
                                    "VALUES ('2', ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(toc1), QString::fromLatin1(toc2),
                      QString::fromLatin1(rel), dif, QString::fromLatin1(hal),
                      QString::fromLatin1(marca), Value(desde), Value(hasta)});
    }

    // "code amount type [motive]" concepts; base 1000, coefficient 5 and second amount 7.
    static QuelobConceptosRef lista(const QStringList &conceptos)
    {
        // The amount is dereferenced without a check, so it must be a valid number with a decimal
        // point. The motive may be missing: p.value(3) then gives an empty string, where p[3]
        // would run past the end.
        auto out = QuelobConceptos::nueva();
        for (const QString &c : conceptos) {
            const QStringList p = c.split(u' ');
            out->Agrega(p[0], *Decimal::parseDot(p[1]), Decimal(1000), p[2], Decimal(5),
                        p.value(3), Decimal(7));
        }
        return out;
    }
};
ZEL_DB_TEST_SUITE(CalcLiqModelosTest);

TEST_P(CalcLiqModelosTest, ConceptsAreMergedByTheRelationsOfTheModel)
{
    struct Caso
    {
        const char *nombre;
        // A null function means that KSCA stays empty and the defaults of the merge apply.
        std::function<void()> relaciones;
        // The concepts held before the model run; the next field has those the run itself
        // returned.
        QStringList antes;
        QStringList modelo;
        QStringList resultado;
    };
    // Without relations a larger amount in the model run adds the difference as a guarantee: 200 -
    // 100 gives 100 of type G with motive 09, placed ahead of the concept already held. Equal
    // amounts keep a P but drop a G, a new concept enters as a guarantee, and a concept gone from
    // the run is kept as it was.
    const Caso casos[] = {
        {"same amount, type P, no relations: kept", nullptr, {"010 100 P"}, {"010 100 P"},
         {"010=100.00/P/"}},
        {"same amount, type G, no relations: dropped", nullptr, {"010 100 G 01"},
         {"010 100 G 01"}, {}},
        {"model 100 above, no relations: a guarantee for the difference", nullptr,
         {"010 100 P"}, {"010 200 P"}, {"010=100.00/G/09", "010=100.00/P/"}},
        {"model below, relation A (B > M) to G: nothing added",
         [this] { relacion("P", "P", "1", QStringLiteral("G")); }, {"010 200 P"},
         {"010 100 P"}, {"010=200.00/P/"}},
        {"equal, relations A then D: D holds and the concept is kept",
         [this] {
             // For 100 against 100 the first relation, strictly greater, does not hold, so the
             // walk goes on to the second, greater or equal, which does.
             relacion("G", "G", "1", QStringLiteral("P"));
             relacion("G", "G", "4", QStringLiteral("P"));
         },
         {"010 100 G 01"}, {"010 100 G 01"}, {"010=100.00/G/01"}},
        {"only in the model run, no relations: a guarantee with the model's motive", nullptr,
         {}, {"020 30 P"}, {"020=30.00/G/09"}},
        {"only in the model run, a relation for new concepts",
         [this] { relacion("-", "P", "1", QStringLiteral("P")); }, {}, {"020 30 P"},
         {"020=30.00/P/"}},
        {"gone in the model run, no relations: kept", nullptr, {"030 40 G 01"}, {},
         {"030=40.00/G/01"}},
        {"gone in the model run, a relation: re-added with its type and motive",
         [this] { relacion("P", "-", "1", QStringLiteral("G")); }, {"030 40 G 01"}, {},
         {"030=40.00/G/01"}},
        {"gone, a relation to P: the motive goes",
         [this] { relacion("G", "-", "1", QStringLiteral("P")); }, {"030 40 G 01"}, {},
         {"030=40.00/P/"}},
        {"a row for any model type is the only one walked",
         [this] {
             // The "+" row displaces the exact P/P row: the difference of 50 is added as P, where
             // the first row would have made it G.
             relacion("P", "P", "2", QStringLiteral("G"));
             relacion("G", "+", "2", QStringLiteral("P"));
         },
         {"010 100 P"}, {"010 150 P"}, {"010=100.00/P/", "010=50.00/P/"}},
        {"type X without relations: nothing", nullptr, {"010 100 X"}, {"010 150 X"}, {}},
        {"relations ending on the operation date are not used",
         [this] {
             // The two validities meet on the operation date, so the day belongs to the second row
             // alone and the 50 is added as X, not P.
             relacion("P", "P", "2", QStringLiteral("P"), "N", "", QDate(2020, 1, 1),
                      QDate(2024, 6, 15));
             relacion("P", "P", "5", QStringLiteral("X"), "N", "", QDate(2024, 6, 15),
                      QDate(2030, 1, 1));
         },
         {"010 100 P"}, {"010 150 P"}, {"010=100.00/P/", "010=50.00/X/"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Relations of the previous case would otherwise join in, since all cases use model 2.
        db().Execute(QStringLiteral("DELETE FROM KSCA"));
        if (c.relaciones)
            c.relaciones();
        ModelosProbe ara;
        // The run's concepts are taken from the object itself, while the earlier ones come in as
        // an argument and the merged list is filled through another.
        ara.setConceptos(lista(c.modelo));
        auto resultado = QuelobConceptos::nueva();
        QString fecha = db().OperDate();
        EXPECT_TRUE(ara.CalcLiqModelos(lista(c.antes), QStringLiteral("2"), QStringLiteral("09"),
                                       resultado, fecha));
        EXPECT_EQ(conceptosTexto(*resultado).join(u" ").toStdString(), c.resultado.join(u" ").toStdString());
        EXPECT_TRUE(ara.LiqM.isEmpty());
    }
}

// A relation marked "S" stops the merge while still returning true. The caller learns of it from
// LiqM, and the relation's mark, here MK7, is added to the object's marks. Concept 011 has the
// same amount on both sides and would have been kept, so its absence shows that the walk ended at
// 010.
TEST_P(CalcLiqModelosTest, ARelationAskingForAManualLiquidationEndsTheMerge)
{
    relacion("P", "P", "1", QStringLiteral("G"), "S", "MK7");
    ModelosProbe ara;
    // Set beforehand so that the clearing of LMan can be seen.
    ara.LMan = QStringLiteral("S");
    ara.setConceptos(lista({"010 150 P", "011 20 P"}));
    auto resultado = QuelobConceptos::nueva();
    QString fecha = db().OperDate();
    EXPECT_TRUE(ara.CalcLiqModelos(lista({"005 10 P", "010 100 P", "011 20 P"}),
                                   QStringLiteral("2"), QStringLiteral("09"), resultado, fecha));
    // Only the concept gone in the model run was carried over before the walk stopped.
    EXPECT_EQ(conceptosTexto(*resultado), QStringList{QStringLiteral("005=10.00/P/")});
    EXPECT_EQ(ara.LiqM, u"S");
    EXPECT_TRUE(ara.LMan.isEmpty());
    QStringList marcas;
    for (const QuelobItemRef &m : *ara.MarcaDesp().Marcas())
        marcas.append(m->Clave() + u'=' + m->Valor() + u'/' + m->Texto());
    EXPECT_EQ(marcas, QStringList{QStringLiteral("MK7=0/0")});
}

TEST_P(CalcLiqModelosTest, ARelationThatIsNoWholeNumberFails)
{
    // KSCAREL is stored as text, so a value that is no number is only noticed when the merge
    // converts it, with error 13.
    relacion("P", "P", "uno", QStringLiteral("G"));
    ModelosProbe ara;
    ara.setConceptos(lista({"010 150 P"}));
    auto resultado = QuelobConceptos::nueva();
    QString fecha = db().OperDate();
    try {
        ara.CalcLiqModelos(lista({"010 100 P"}), QStringLiteral("2"), QStringLiteral("09"),
                           resultado, fecha);
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_EQ(e.source(), u"Zel - CAraCall.CalcLiqModelos");
    }
}

// An item whose control returns the models 3, 7, 5, 1, 4, 2 and, in the run of model 2, the
// models 2 and 4 again: every model is applied once, smallest number first.
using ModelosPresupuestoTest = PresupuestoFixture;
ZEL_DB_TEST_SUITE(ModelosPresupuestoTest);

// The control's list is unsorted and grows during the run of model 2, yet the walk stays in
// ascending order and repeats no model, because each search starts from the number just run.
TEST_P(ModelosPresupuestoTest, EveryModelRunsOnceWithItsInputsAndItsConceptsAreMerged)
{
    tiposDeConcepto(db());
    item(QStringLiteral("5678.90.12.3401A"));
    m_ara.CArtAcu = QStringLiteral("AC01");
    m_ara.MontoFOBEstadistico = Decimal(1500);
    ASSERT_TRUE(m_ara.PresupuestarItem());

    // Gives the order of the columns in the expected rows below.
    const QStringList claves = {"MODELO", "SLLAMA", "CARTACU", "CARTPAYORI",
                                "MARTFOB", "MARTASS", "MARTFLE"};
    // Joins the inputs sent in run n, counted from 0 for the item's own run.
    auto corrida = [&](int n) {
        QStringList out;
        for (const QString &k : claves)
            out.append(enviado(k, n));
        return out.join(u' ');
    };
    // Changes pile up because all runs share one input list: the "*" that model 1 puts in CARTACU
    // is still sent by model 5. Model 2 multiplies by 1500 / 1000, taking 10 to 15 and 100 to 150;
    // model 3 then finds its FOB already in place. Model 7 has no changes of its own, so its row
    // repeats the one before, MODELO 5 and SLLAMA 6 included.
    const QStringList esperadas = {
        "0 1 AC01 203 1000.00 10.00 100.00",          // the item's own run
        "1 2 * 203 1000.00 10.00 100.00",             // model 1
        "2 3 * 203 1500.00 15.0000 150.0000",         // model 2
        "3 4 * 203 1500.00 15.0000 150.0000",         // model 3
        "4 5 * 203 1500.00 15.0000 150.0000",         // model 4
        "5 6 * * 1500.00 15.0000 150.0000",           // model 5
        "5 6 * * 1500.00 15.0000 150.0000",           // model 7: unchanged
    };
    ASSERT_EQ(m_entradas.size(), esperadas.size());
    for (int n = 0; n < esperadas.size(); ++n)
        EXPECT_EQ(corrida(n), esperadas[n]) << "run " << n;
    // One call for the item itself plus six for the models 1, 2, 3, 4, 5 and 7.
    EXPECT_EQ(m_ara.CallNumber, 7);
    // The six models of the first run plus the 2 and 4 that came back in the run of model 2;
    // repeats stay in the list and are only passed over by the search.
    EXPECT_EQ(m_ara.Modelos()->Cantidad(), 8) << "the models of every run are kept";
    EXPECT_EQ(m_avance.count(42), 1);
    // Reported once per model run, while 42 appears for the item's own run alone.
    EXPECT_EQ(m_avance.count(52), 6);
    EXPECT_EQ(m_avance.last(), 100);

    // The CIF of 1140 pays 114.00; from model 2 on the CIF is 1695 and each model adds the
    // difference of 55.50 as a guarantee with its own motive.
    EXPECT_EQ(conceptosTexto(*m_ara.Conceptos()),
              (QStringList{"010=55.50/G/02", "010=55.50/G/03", "010=55.50/G/04",
                           "010=55.50/G/05", "010=55.50/G/07", "010=114.00/P/"}));
    EXPECT_TRUE(m_ara.Conceptos()->Opcion12());

    // A second budget of the same object starts the walk again from model 0.
    m_entradas.clear();
    ASSERT_TRUE(m_ara.PresupuestarItem());
    EXPECT_EQ(m_entradas.size(), esperadas.size());
    // Still 8 and not 16: the list starts empty again with each budget.
    EXPECT_EQ(m_ara.Modelos()->Cantidad(), 8);
}

// Models 2 to 5 value the item at its statistical FOB (CIF 1695); the item's customs value in
// its FOB currency stays its own run's duty base, the CIF of 1140 that its value in the
// settlement currency holds too (the declaration is in that currency).
TEST_P(ModelosPresupuestoTest, TheModelRunsLeaveTheItemsCustomsValueAsItsOwnRunGaveIt)
{
    tiposDeConcepto(db());
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('CODTAX', 1, '010', 'Derecho de importación')"));
    item(QStringLiteral("5678.90.12.3401A"));
    m_ara.MontoFOBEstadistico = Decimal(1500);
    ASSERT_TRUE(m_ara.PresupuestarItem());
    // Without this check the values below would also pass if no model had run. More than two calls
    // means at least the item's own run and models 1 and 2, the second of which changes the FOB.
    ASSERT_GT(m_ara.CallNumber, 2) << "the models ran";
    // Had the model runs written their own base, this would read 1695.
    EXPECT_EQ(m_ara.MArtBasDiv.toDecimal().toDotString(), u"1140");
    EXPECT_EQ(m_ara.MArtBasImp.toDecimal().toDotString(), u"1140");
}

// The item's own run must succeed and the first model run must fail. The failure is therefore
// injected from the progress signal, in the middle of the budget, and not before it starts.
TEST_P(ModelosPresupuestoTest, AFailedModelRunEndsTheBudgetWithTheControlsError)
{
    item(QStringLiteral("5678.90.12.3401A"));
    m_ara.MontoFOBEstadistico = Decimal(1500);
    // The service refuses from the run of model 1 on.
    bool primera = true;
    // The flag limits the injection to the first matching text. The lambda holds it by reference
    // and stays connected to m_ara, so the object must not report progress once this test body has
    // returned.
    QObject::connect(&m_ara, &CAraCall::Progress, [&](QString &texto, int &) {
        if (primera && texto == u"Llamando al Arancel") {
            primera = false;
            m_sim.server().injectFailure(QStringLiteral("arasrv"), SimServer::Failure::NotOk,
                                         QStringLiteral("Modelo rechazado"));
        }
    });
    try {
        m_ara.PresupuestarItem();
        ADD_FAILURE() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        // The names run from the innermost procedure outwards and show that the error crossed the
        // model path, PresupuestarModelo and TratarModelos, before reaching PresupuestarItem.
        EXPECT_EQ(e.source(), u"ExecAra - CAraCall.ExecArancelMod - CAraCall.PresupuestarModelo - "
                              u"CAraCall.TratarModelos - CAraCall.PresupuestarItem");
        EXPECT_TRUE(e.description().contains(QStringLiteral("Modelo rechazado")));
    }
    EXPECT_EQ(m_ara.CallNumber, 1) << "the failed model run is not counted";
}

} // namespace
