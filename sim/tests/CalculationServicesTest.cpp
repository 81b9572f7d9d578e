/*
 * Tests the calculation services arasrv and mandro_shadow over HTTP, as a client meets them. Each
 * test starts a simulator on a free port, sends request grids with ask() and reads the answer by
 * its rows: the first carries the status, CON rows the concepts charged and BEN rows the benefits.
 * The first three tests use the simulator's own data folder, so their figures depend on the rates
 * kept there; the last one works on a copy that it spoils.
 */
#include "SimServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Posts the grid and waits for the answer, so a test can read as a plain sequence. The network
// access is asynchronous, hence the local event loop that runs until the reply has finished.
SimServer::Grid ask(SimServer &server, const QString &service, const SimServer::Grid &request)
{
    QNetworkAccessManager manager;
    QNetworkRequest http(
        QUrl(QStringLiteral("http://127.0.0.1:%1/PRUEBA/%2").arg(server.port()).arg(service)));
    http.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A transfer that stalls for 5 seconds is aborted, which also emits finished: the loop below
    // ends and the test fails instead of hanging.
    http.setTransferTimeout(5000);
    QNetworkReply *reply = manager.post(http, SimServer::renderGrid(request));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    SimServer::Grid grid;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. The test goes on after a failure here, so callers check that the grid has rows before
    // they take first().
    EXPECT_TRUE(SimServer::parseGrid(reply->readAll(), grid));
    reply->deleteLater();
    return grid;
}

// A request that arasrv answers with OK as it stands, so a refusal comes from the rows or the data
// a test adds. Its position must stay equal to the one in the rate row that the last test writes.
const SimServer::Grid item = {{"ARA", "S", "0"},
                              {"ITM", "NIVEL", "I", ""},
                              {"ITM", "IESPNCE", "1234.56.78.9002", ""},
                              {"ITM", "MARTFOB", "100.00", ""}};

// Used twice in one request, so that adding the two amounts goes out of range.
const QString Nines = QStringLiteral("99999999999999999999999999999999999999");
const QString Uncomputable = QStringLiteral(
    "El pedido no puede calcularse: sus importes exceden el rango de un importe (Desbordamiento)");

SimServer::Grid withItem(const SimServer::Grid &more)
{
    // Gives a new list; the shared item stays unchanged for the other cases and tests.
    return item + more;
}

// Requests the program's controls never send still get an answer that says what is wrong.
TEST(CalculationServices, MalformedRequestsAreRefusedWithTheReason)
{
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    // Port 0 takes any free port, so tests do not clash with each other or with a simulator
    // already running.
    ASSERT_NE(server.listen(0), 0);
    struct Case
    {
        const char *service;
        SimServer::Grid request;
        QStringList status;
    };
    // COE and CLA are each refused by one service though the other takes them: a list is unknown
    // to a service, not in general. Other cases break a value inside a list that is taken, such as
    // the amount "x" or an empty percentage, and the reason names the concept. The plain item,
    // answered with OK, is the control for the overflow that follows it.
    const Case cases[] = {
        {"arasrv", {}, {"ERR", "Cabecera de cálculo inválida"}},
        {"arasrv", {{"MANDRO"}}, {"ERR", "Cabecera de cálculo inválida"}},
        {"arasrv", {{"ARA"}, {"COE", "010", "1"}}, {"ERR", "Lista de entrada desconocida: COE"}},
        {"mandro_shadow", {{"MANDRO"}, {"CLA", "*"}}, {"ERR", "Lista de entrada desconocida: CLA"}},
        {"mandro_shadow",
         {{"MANDRO"}, {"CAR", "A", "1"}, {"ITM", "B", "2"}, {"COE", "010", "x"}},
         {"ERR", "Importe inválido en el concepto 010"}},
        {"mandro_shadow",
         {{"MANDRO"}, {"CAR", "A", "1"}, {"ITM", "B", "2"}, {"BEE", "010", ""}},
         {"ERR", "Porcentaje inválido en el beneficio 010"}},
        {"arasrv", item, {"OK"}},
        // Amounts whose sum no amount holds: the request's fault, not the simulator's.
        {"arasrv", withItem({{"ITM", "MARTFLE", Nines, ""}, {"ITM", "MARTASS", Nines, ""}}),
         {"ERR", Uncomputable}},
        {"mandro_shadow",
         {{"MANDRO"}, {"CAR", "A", "1"}, {"ITM", "MARTFOB", Nines}, {"ITM", "MARTFLE", Nines}},
         {"ERR", Uncomputable}},
        {"mandro_shadow",
         {{"MANDRO"}, {"CAR", "A", "1"}, {"ITM", "B", "2"}, {"BEE", "", "50"}},
         {"ERR", "Falta el código del concepto de un beneficio"}},
    };
    for (const Case &c : cases) {
        const SimServer::Grid reply = ask(server, QString::fromUtf8(c.service), c.request);
        ASSERT_FALSE(reply.isEmpty());
        // The whole status row is compared, so the exact wording of a reason is part of the test;
        // rows after it are not looked at.
        EXPECT_EQ(reply.first(), c.status) << c.service << " " << c.status.join(u' ').toStdString();
    }
}

// Chapter 45's duty (5%) is charged on the item's customs value: an import's FOB, freight,
// insurance and adjustments; an export's FOB and adjustments less the inputs imported
// temporarily, times its coefficient (0 counts as 1), as the program reckons its taxable base.
// An import owes it as the import duty (PTR CODTAX option 1, 010), an export as the export duty
// (option 15, 020); the freight's guarantee 031 is the same on both.
TEST(CalculationServices, TheDutyIsChargedOnTheCustomsValue)
{
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    ASSERT_NE(server.listen(0), 0);
    // Every amount is present in all the cases, so each base also shows what is left out: the
    // import's 1140 ignores the 30 of MARTINSTMP, and the export's 1000 ignores the 100 of freight
    // and the 10 of insurance.
    const SimServer::Grid pedido = {{"ARA", "S", "0"},
                                    {"ITM", "NIVEL", "I", ""},
                                    {"ITM", "IESPNCE", "4501.10.00.0000", ""},
                                    {"ITM", "MARTFOB", "1000.00", ""},
                                    {"ITM", "MARTFLE", "100.00", ""},
                                    {"ITM", "MARTASS", "10.00", ""},
                                    {"ITM", "MARTAJUINC", "50.00", ""},
                                    {"ITM", "MARTAJUDED", "20.00", ""},
                                    {"ITM", "MARTINSTMP", "30.00", ""}};
    const struct
    {
        const char *caso;
        SimServer::Grid mas;
        // The duty's concept, its base and its amount, in that order; the CON rows carry the
        // amount before the base. At coefficient 0.5 the base is 1000 * 0.5 = 500 and the duty 5%
        // of it, 25.00.
        const char *derecho, *base, *monto;
    } casos[] = {
        {"an import: 1000 + 100 + 10 + 50 - 20",
         {{"CAR", "CDDTIMPEXP", "I", ""}, {"ITM", "MARTCOEFIC", "1.000000", ""}},
         "010",
         "1140.00",
         "57.00"},
        {"no indicator, as an import", {}, "010", "1140.00", "57.00"},
        {"an export: 1000 + 50 - 20 - 30",
         {{"CAR", "CDDTIMPEXP", "E", ""}, {"ITM", "MARTCOEFIC", "1.000000", ""}},
         "020",
         "1000.00",
         "50.00"},
        {"an export at coefficient 0.5",
         {{"CAR", "CDDTIMPEXP", "E", ""}, {"ITM", "MARTCOEFIC", "0.500000", ""}},
         "020",
         "500.00",
         "25.00"},
        {"an export at coefficient 0",
         {{"CAR", "CDDTIMPEXP", "E", ""}, {"ITM", "MARTCOEFIC", "0.000000", ""}},
         "020",
         "1000.00",
         "50.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh copy for each case, or the indicator and coefficient of one case would stay in
        // the next.
        SimServer::Grid request = pedido;
        request.append(c.mas);
        const SimServer::Grid reply = ask(server, QStringLiteral("arasrv"), request);
        ASSERT_FALSE(reply.isEmpty());
        ASSERT_EQ(reply.first().value(0), u"OK") << reply.first().join(u' ').toStdString();
        // Each CON row is reduced to concept, amount and base, as in "010 57.00 1140.00".
        // Comparing the full list also fixes the order of the concepts and fails on an extra one.
        QStringList conceptos;
        for (const QStringList &row : reply)
            if (row.value(0) == u"CON")
                conceptos.append(row.mid(1, 3).join(u' '));
        // The freight's guarantee: 10% of the 100 of freight.
        EXPECT_EQ(conceptos, (QStringList{QLatin1String(c.derecho) + u' ' +
                                              QLatin1String(c.monto) + u' ' +
                                              QLatin1String(c.base),
                                          QStringLiteral("031 10.00 100.00")}));
    }
}

// A benefit of the import duty relieves the duty an export owes in its place: the free-zone
// advantage ZF1 frees chapter 45's whole duty, 010 on an import and 020 on an export.
TEST(CalculationServices, ABenefitOfTheDutyFollowsTheDeclarationsKind)
{
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    ASSERT_NE(server.listen(0), 0);
    const SimServer::Grid pedido = {{"ARA", "S", "0"},
                                    {"ITM", "NIVEL", "I", ""},
                                    {"ITM", "IESPNCE", "4501.10.00.0000", ""},
                                    {"ITM", "MARTFOB", "200.00", ""},
                                    {"CLA", "ZF1"}};
    // The same request goes out twice and differs only in the indicator, so the change of concept
    // can come from nothing else.
    for (const auto &[indicador, derecho] : {std::pair{"I", "010"}, std::pair{"E", "020"}}) {
        SCOPED_TRACE(indicador);
        SimServer::Grid request = pedido;
        request.append({"CAR", "CDDTIMPEXP", indicador, ""});
        const SimServer::Grid reply = ask(server, QStringLiteral("arasrv"), request);
        ASSERT_FALSE(reply.isEmpty());
        ASSERT_EQ(reply.first().value(0), u"OK") << reply.first().join(u' ').toStdString();
        QStringList beneficios;
        for (const QStringList &row : reply)
            if (row.value(0) == u"BEN")
                beneficios.append(row.mid(1, 3).join(u' '));
        // 5% of the FOB 200 is 10, all of it relieved.
        EXPECT_EQ(beneficios, QStringList{QLatin1String(derecho) + QStringLiteral(" 10.00 10.00")});
    }
}

// Sends the item that the untouched data answers with OK, after adding a rate row for its position
// whose last cell is a word. The answer must blame the simulator, so that a client does not look
// for the fault in its request.
TEST(CalculationServices, AFaultInTheDataIsTheSimulatorsNotTheClients)
{
    QTemporaryDir dir;
    const QDir source(QStringLiteral(VELNA_SIM_DATA));
    for (const QString &name : source.entryList({QStringLiteral("*.txt")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), dir.filePath(name)));
    QFile rates(dir.filePath(QStringLiteral("arancel_conceptos.txt")));
    ASSERT_TRUE(rates.open(QIODevice::Append));
    rates.write("1234.56.78.9002 | *      | 012      | P    | FOB  | doce  |\n");
    // Closing writes the buffered row to disk before the server below can read the file.
    rates.close();

    SimServer server(dir.path());
    ASSERT_NE(server.listen(0), 0);
    const SimServer::Grid reply = ask(server, QStringLiteral("arasrv"), item);
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_EQ(reply.first().value(0), u"ERR");
    // Only the start is compared, as the rest of the message is detail.
    EXPECT_TRUE(reply.first().value(1).startsWith(u"Falla del simulador"))
        << reply.first().value(1).toStdString();
}

} // namespace
