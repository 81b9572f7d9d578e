#include "Cupos.h"

#include "DbTest.h"
#include "Globals.h"
#include "SimFixture.h"
#include "ZelError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each output starts as "x", which no test expects, so an empty string afterwards proves that
// ControlCupos cleared it and did not merely leave it alone.
struct ResultadoCupos
{
    QString cupoV = QStringLiteral("x"), descV = QStringLiteral("x"), cupoL = QStringLiteral("x"),
            descL = QStringLiteral("x"), acu = QStringLiteral("x"), acuV = QStringLiteral("x");
    // Ordered like the expected tables, the V group and then the L group. The parameters of
    // ControlCupos run differently: there acu comes before acuV.
    QStringList todos() const { return {cupoV, descV, acuV, cupoL, descL, acu}; }
};

// The quota check against velna-sim's quota data (data/cupos.txt).
class CuposTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The failure cases below expect these texts: 15 when a refusal brings no text of its own,
        // 16 when the server cannot be reached.
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (15, ?), (16, ?)"),
                     {QStringLiteral("El servicio no devolvió datos"),
                      QStringLiteral("No se pudo enviar el pedido")});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // The defaults serve the tests in which the amounts do not matter; only the wire format test
    // passes its own.
    bool controla(const QuelobLista &cupos, ResultadoCupos &r, const Value &cantidad = Decimal(10),
                  const Value &fob = Decimal(1000), const QString &posicion = PosicionCupo)
    {
        return Cupos::ControlCupos(cupos, r.cupoV, r.descV, r.cupoL, r.descL, r.acu, r.acuV,
                                   QStringLiteral("07"), cantidad, fob,
                                   QStringLiteral("20123456786"), QStringLiteral("20987654321"),
                                   posicion, QStringLiteral("I"));
    }

    // Keeps the order of the entries, which decides the output group each quota can fill. Callers
    // dereference the returned temporary inside the call to controla, and it lives until that full
    // expression ends.
    static QuelobListaRef lista(const QList<std::pair<QString, QString>> &entradas)
    {
        auto l = QuelobLista::nueva();
        for (const auto &[clave, valor] : entradas)
            l->Agrega(clave, valor, QString());
        return l;
    }

    // Static because a default argument, as in controla, cannot name a non-static member.
    static inline const QString PosicionCupo = QStringLiteral("1234.56.78.9001");
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(CuposTest);

// Without quotas the call succeeds and sends no request, but the six "x" must still become empty.
TEST_P(CuposTest, AnEmptyListSendsNothingAndClearsTheResults)
{
    ResultadoCupos r;
    EXPECT_TRUE(controla(QuelobLista(), r));
    EXPECT_EQ(r.todos(), QStringList(6, QString()));
    EXPECT_TRUE(m_sim.server().lastRequest(QStringLiteral("sd_valcupos")).isEmpty());
}

// Outputs follow the position in the list. In the third case CU01 is asked for under AC09 and does
// not apply, so the V group stays empty and CU02, the second entry, fills the L group without
// moving up.
TEST_P(CuposTest, RepliesFillTheRowsOfTheQuotasThatApply)
{
    const struct
    {
        const char *nombre;
        QList<std::pair<QString, QString>> cupos;
        QStringList esperado; // CupoV, DescCupoV, CodAcuV, CupoL, DescCupoL, CodAcu
    } casos[] = {
        {"one quota that applies",
         {{"CU01", "AC01"}},
         {"CU01", "Cupo de prueba", "AC01", "", "", ""}},
        {"two quotas",
         {{"CU02", "AC02"}, {"CU03", "AC02"}},
         {"CU02", "Cupo semillas", "AC02", "CU03", "Cupo semillas bis", "AC02"}},
        {"a quota of another agreement does not apply",
         {{"CU01", "AC09"}, {"CU02", "AC02"}},
         {"", "", "", "CU02", "Cupo semillas", "AC02"}},
    };
    for (const auto &c : casos) {
        ResultadoCupos r;
        ASSERT_TRUE(controla(*lista(c.cupos), r)) << c.nombre;
        EXPECT_EQ(r.todos(), c.esperado) << c.nombre;
    }
}

// Amounts travel with a dot and two decimals, sign included: 1234.5 becomes 1234.50 and -1000
// becomes -1000.00. With a single quota the third and fourth cells are empty.
TEST_P(CuposTest, SendsTheRequestCellsInTheirWireForm)
{
    ResultadoCupos r;
    ASSERT_TRUE(controla(*lista({{"CU01", "AC01"}}), r, Decimal::parseDot(QStringLiteral("1234.5")).value(),
                         Decimal(-1000)));
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_valcupos"));
    // Ends the test before pedido[0] would index an empty grid.
    ASSERT_FALSE(pedido.isEmpty());
    EXPECT_EQ(pedido[0], (QStringList{"CU01", "AC01", "", "", "07", "1234.50", "-1000.00",
                                       "20123456786", "20987654321", PosicionCupo, "I"}));
}

TEST_P(CuposTest, FailuresRaiseAndLeaveTheResultsEmpty)
{
    const struct
    {
        const char *nombre;
        std::function<void(SimFixture &)> prepara;
        int numero;
        QString texto;
    } casos[] = {
        {"refusal with a text",
         [](SimFixture &sim) {
             sim.server().setHandler(QStringLiteral("sd_valcupos"), [](auto &, auto &) {
                 return SimServer::Grid{{QStringLiteral("!OK"), QStringLiteral("Cupo agotado")}};
             });
         },
         -9999, QStringLiteral("Cupo agotado")},
        {"refusal with the status alone",
         [](SimFixture &sim) {
             sim.server().setHandler(QStringLiteral("sd_valcupos"), [](auto &, auto &) {
                 // One cell and no text after it, so the error has to show the sentence stored
                 // under number 15.
                 return SimServer::Grid{{QString()}};
             });
         },
         -9999, QStringLiteral("El servicio no devolvió datos")},
        {"server not there", [](SimFixture &sim) { sim.stop(); }, 16,
         QStringLiteral("No se pudo enviar el pedido")},
    };
    for (const auto &c : casos) {
        // Each round begins with a restarted simulator, and SRV is emptied before routing so that
        // no rows of the previous round remain.
        m_sim.restart();
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        c.prepara(m_sim);
        // Declared outside the try block so that the outputs can be examined after the exception.
        ResultadoCupos r;
        try {
            controla(*lista({{"CU01", "AC01"}}), r);
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), c.numero) << c.nombre;
            EXPECT_TRUE(e.description().contains(c.texto)) << c.nombre << e.description().toStdString();
            EXPECT_EQ(e.source(), QStringLiteral("Cupos.EsdCallSrv - Cupos.ControlCupos")) << c.nombre;
        }
        EXPECT_EQ(r.todos(), QStringList(6, QString())) << c.nombre;
    }
}

// The status "ERR" raises nothing, and the row after it is used. The outputs come from the reply
// and not from the request: CU01 is asked for and CU09 is what the caller receives.
TEST_P(CuposTest, AnErrStatusIsReadAsAnAcceptance)
{
    m_sim.server().setHandler(QStringLiteral("sd_valcupos"), [](auto &, auto &) {
        return SimServer::Grid{{QStringLiteral("ERR")}, {"CU09", "Otro", "AC09"}};
    });
    ResultadoCupos r;
    ASSERT_TRUE(controla(*lista({{"CU01", "AC01"}}), r));
    EXPECT_EQ(r.todos(), (QStringList{"CU09", "Otro", "AC09", "", "", ""}));
}

} // namespace
