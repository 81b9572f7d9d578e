#include "CDataBase.h"
#include "Globals.h"
#include "HttpExchange.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "SimServer.h"
#include "ZelSrv.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Round trips of a small request grid to velna-sim on loopback, beside bare POSTs of the same
// body: through the grid's own transport (a connection per exchange, never resent) and through
// Qt's pooled client, so the cost of the grid and of the fresh connection can be told apart.
// The last line is the whole client path: the server looked up in table SRV (embedded
// database), the exchange, and the status check.

namespace {

SimServer *gSim = nullptr;

QString host()
{
    return QStringLiteral("127.0.0.1:%1").arg(gSim->port());
}

std::unique_ptr<MensajeSrv> request()
{
    auto grid = std::make_unique<MensajeSrv>();
    grid->setHost(host());
    grid->setInstancia(QStringLiteral("PRUEBA"));
    grid->setServicio(QStringLiteral("sd_eco"));
    grid->PoneCelda(0, 0, QStringLiteral("24001IC04000101S"));
    grid->PoneCelda(0, 1, QStringLiteral("30701234568"));
    grid->PoneCelda(0, 2, QStringLiteral("001"));
    return grid;
}

void GridRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        auto grid = request();
        grid->Ejecuta();
        benchmark::DoNotOptimize(grid->Filas());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GridRoundTrip)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ClientWithServerLookUp(benchmark::State &state)
{
    for (auto _ : state) {
        auto grid = request();
        QString err = QStringLiteral("0");
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_eco"), grid, 2100, 15, err))
            state.SkipWithError("the service failed");
        benchmark::DoNotOptimize(grid);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClientWithServerLookUp)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BarePostSameTransport(benchmark::State &state)
{
    const QByteArray body = request()->Texto().toUtf8();
    const ZelSock::Endpoint endpoint =
        ZelSock::endpointFor(host(), QStringLiteral("PRUEBA"), QStringLiteral("sd_eco"));
    const ZelSock::ExchangeOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(ZelSock::post(endpoint, body, options));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BarePostSameTransport)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BarePostQtPooledClient(benchmark::State &state)
{
    const QByteArray body = request()->Texto().toUtf8();
    QNetworkAccessManager manager;
    QNetworkRequest req(QUrl(QStringLiteral("http://%1/PRUEBA/sd_eco").arg(host())));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (auto _ : state) {
        QNetworkReply *reply = manager.post(req, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BarePostQtPooledClient)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The grid reads its time-out from the settings: a throw-away file, never the user's.
    QTemporaryDir settings;
    qputenv("ZEL_CONFIG", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    sim.setHandler(QStringLiteral("sd_eco"), [](const QString &, const SimServer::Grid &g) {
        SimServer::Grid reply{{QStringLiteral("OK")}};
        reply.append(g);
        return reply;
    });
    if (sim.listen(0) == 0)
        return 1;
    gSim = &sim;

    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), settings.path());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODOB', 'default', ?, '', 'PRUEBA')"),
               {host()});
    Inicio::gDataBase = &db;
    Constantes::gMainHost = QStringLiteral("NODOB");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Inicio::gDataBase = nullptr;
    return 0;
}
