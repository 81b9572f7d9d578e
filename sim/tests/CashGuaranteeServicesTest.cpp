#include "SimAsk.h"
#include "SimFixture.h"
#include "SimServer.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The importer and declarant of velna-sim's guarantees (garantias.txt).
const QString Imp = QStringLiteral("30701234568");
const QString Desp = QStringLiteral("20314567898");

// Row 0 of sd_cge at office 001: a constitution without a number, or a change (deletion with
// "S") of the guarantee with its number's parts as sd_gar2 gives them.
QStringList fila0(const QString &numero = QString(), const QString &importe = "1000",
                  const QString &baja = "N", const QString &motivo = "03",
                  const QString &clase = "I")
{
    const bool alta = numero.isEmpty();
    return {alta ? "" : numero.left(2),
            "001",
            alta ? "" : QString::number(numero.mid(6).toInt()),
            alta ? "" : numero.mid(5, 1),
            Imp,
            "IE",
            Desp,
            clase,
            "EFE",
            motivo,
            importe,
            "DOL",
            "15-12-2026",
            "VIG",
            "15-12-2026",
            "N",
            baja,
            numero};
}

SimServer::Grid pedido(const QStringList &fila, const QList<QStringList> &depositos)
{
    SimServer::Grid g{fila, {"RGE"}};
    g.append(depositos);
    g.append({"RGE"});
    g.append({"INST-1"});
    return g;
}

class CashGuaranteeServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.listen(0), 0); }

    SimServer::Grid ask(const QString &servicio, const SimServer::Grid &request)
    {
        return askSim(m_server.port(), servicio, request);
    }
    // The pending balance sd_cma gives a deposit now.
    QString saldo(const QString &deposito)
    {
        const SimServer::Grid r = ask(QStringLiteral("sd_cma"), {{deposito, Imp, Desp}});
        return r.size() > 1 ? r[1].value(4) : QStringLiteral("?");
    }

    // The last day of a year: a new guarantee is numbered in the operation date's year.
    static inline const QDate Operacion{2026, 12, 31};
    QTemporaryDir m_datos;
    SimServer m_server{SimFixture::copyData(m_datos.path(), Operacion)};
};

// A guarantee with its deposits between the two "RGE" rows; one without deposits has an empty
// block; an unknown number has the status row alone.
TEST_F(CashGuaranteeServices, ReadGivesTheGuaranteeWithItsDeposits)
{
    const SimServer::Grid r = ask(QStringLiteral("sd_gar2"), {{"24001G000002"}});
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(r[1], (QStringList{"24", "001", "2", "G", Imp, "IE", Desp, "I", "EFE", "01",
                                 "1500.50", "0.00", "Banco Ficticio del Plata", "DOL", "15/01/2024",
                                 "VIG", "15/01/2024", "N", "00012002"}));
    EXPECT_EQ(r[2], QStringList{"RGE"});
    EXPECT_EQ(r[3], (QStringList{"23000DOL01000012351", "DOL", "1000.00", "0.00"}));
    EXPECT_EQ(r[4], (QStringList{"23000DOL02000012352", "DOL", "500.50", "99.50"}));
    EXPECT_EQ(r[5], QStringList{"RGE"});

    const SimServer::Grid sin = ask(QStringLiteral("sd_gar2"), {{"24001G000010"}});
    ASSERT_EQ(sin.size(), 4);
    EXPECT_EQ(sin[1][17], u"S") << "the transfer flag";
    EXPECT_EQ(sin[2], sin[3]);
    EXPECT_EQ(ask(QStringLiteral("sd_gar2"), {{"24001G000099"}}), (SimServer::Grid{{"OK"}}));
}

// A constitution gets the next number of the year and office and takes the deposits' balances;
// the queries see it; a change gives the old amounts back before it takes the new ones; a
// deletion gives them back and cancels the guarantee.
TEST_F(CashGuaranteeServices, ConstitutionChangeAndDeletionMoveTheDepositBalances)
{
    const QString nuevo = QStringLiteral("26001G000001");
    SimServer::Grid r =
        ask(QStringLiteral("sd_cge"),
            pedido(fila0(QString(), "1000"), {{"24000DOL01000012345", "DOL", "900.5"},
                                              {"23000DOL02000012352", "DOL", "99.5"}}));
    ASSERT_EQ(r, (SimServer::Grid{{"OK"}, {nuevo}}));
    EXPECT_EQ(saldo("24000DOL01000012345"), u"14330.25");
    EXPECT_EQ(saldo("23000DOL02000012352"), u"0.00");
    r = ask(QStringLiteral("sd_gar2"), {{nuevo}});
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(r[1].value(10), u"1000.00");
    EXPECT_EQ(r[3], (QStringList{"24000DOL01000012345", "DOL", "900.50", "14330.25"}));
    r = ask(QStringLiteral("sd_gar"), {{nuevo}});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].value(4), u"1000.00");

    // The change keeps one deposit with a smaller amount.
    r = ask(QStringLiteral("sd_cge"),
            pedido(fila0(nuevo, "500"), {{"24000DOL01000012345", "DOL", "500"}}));
    ASSERT_EQ(r, (SimServer::Grid{{"OK"}, {nuevo}}));
    EXPECT_EQ(saldo("24000DOL01000012345"), u"14730.75");
    EXPECT_EQ(saldo("23000DOL02000012352"), u"99.50");

    r = ask(QStringLiteral("sd_cge"),
            pedido(fila0(nuevo, "500", "S"), {{"24000DOL01000012345", "DOL", "500"}}));
    ASSERT_EQ(r, (SimServer::Grid{{"OK"}, {nuevo}}));
    EXPECT_EQ(saldo("24000DOL01000012345"), u"15230.75");
    r = ask(QStringLiteral("sd_gar2"), {{nuevo}});
    EXPECT_EQ(r[1].value(15), u"CAN");
    EXPECT_EQ(r.size(), 4) << "no deposits left";

    // A registered guarantee changed with its deposits as read.
    r = ask(QStringLiteral("sd_cge"),
            pedido(fila0("24001G000002", "1500.5"), {{"23000DOL01000012351", "DOL", "1000"},
                                                     {"23000DOL02000012352", "DOL", "500.5"}}));
    EXPECT_EQ(r, (SimServer::Grid{{"OK"}, {"24001G000002"}}));
    EXPECT_EQ(saldo("23000DOL02000012352"), u"99.50");
}

// What the program refuses before sending, the central system refuses too: the status row with
// the reason and nothing changed.
TEST_F(CashGuaranteeServices, RefusesWhatTheProgramRefuses)
{
    const QList<QStringList> dos = {{"24000DOL01000012345", "DOL", "900.5"},
                                    {"23000DOL02000012352", "DOL", "99.5"}};
    const struct
    {
        const char *caso;
        SimServer::Grid pedido;
        QString razon;
    } casos[] = {
        {"deposits short of the amount", pedido(fila0(QString(), "1000.01"), dos), "7019 - "},
        {"more than a deposit's balance",
         pedido(fila0(QString(), "200"), {{"23000DOL02000012352", "DOL", "200"}}), "7002 - "},
        {"a deposit of another importer",
         pedido(fila0(QString(), "10"), {{"24000PES01000012350", "DOL", "10"}}), "7016 - "},
        {"a deposit in another currency",
         pedido(fila0(QString(), "10"), {{"24000PES01000012346", "PES", "10"}}), "7017 - "},
        {"an unknown deposit",
         pedido(fila0(QString(), "10"), {{"24000DOL01000099999", "DOL", "10"}}), "7014 - "},
        {"the same deposit twice",
         pedido(fila0(QString(), "20"),
                {{"24000DOL01000012345", "DOL", "10"}, {"24000DOL01000012345", "DOL", "10"}}),
         "2001 - "},
        {"a motive the type does not admit", pedido(fila0(QString(), "1000", "N", "07"), dos),
         "7007 - "},
        {"motive 10 of a global guarantee", pedido(fila0(QString(), "1000", "N", "10", "G"), dos),
         "7020 - "},
        {"a class that does not exist", pedido(fila0(QString(), "1000", "N", "03", "X"), dos),
         "7005 - "},
        {"a guarantee marked for transfer", pedido(fila0("24001G000010", "50000"), {}), "7010 - "},
        {"a guarantee with deposits that is no longer in force",
         pedido(fila0("24001G000006", "8000"), {{"23000DOL01000012353", "DOL", "8000"}}),
         "7009 - "},
        {"a guarantee of another broker", pedido(fila0("24001G000005", "90000"), {}),
         "La garantía no corresponde al despachante."},
        {"a guarantee of another office", pedido(fila0("24008G000001", "2500"), {}),
         "La garantía no corresponde a la aduana."},
        {"an unknown guarantee", pedido(fila0("24001G000099", "10"), {}), "7003 - "},
    };
    for (const auto &c : casos) {
        const SimServer::Grid r = ask(QStringLiteral("sd_cge"), c.pedido);
        ASSERT_EQ(r.size(), 1) << c.caso;
        EXPECT_EQ(r[0].value(0), u"OK") << c.caso;
        EXPECT_TRUE(r[0].value(1).startsWith(c.razon))
            << c.caso << ": " << r[0].value(1).toStdString();
    }
    EXPECT_EQ(saldo("24000DOL01000012345"), u"15230.75");
    EXPECT_EQ(ask(QStringLiteral("sd_gar2"), {{"24001G000010"}})[1].value(15), u"VIG");

    // A request that is not one: the service's error.
    EXPECT_EQ(ask(QStringLiteral("sd_cge"), {fila0(QString(), "1000")}).value(0).value(0), u"ERR");
    EXPECT_EQ(
        ask(QStringLiteral("sd_cge"), pedido(fila0(QString(), "1.000,50"), dos)).value(0).value(0),
        u"ERR");
}

} // namespace
