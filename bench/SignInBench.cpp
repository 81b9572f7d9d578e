/*
 * Times the program's sign-in against the two HTTP exchanges underneath it and prints the ratio.
 * main() starts a local SimServer, points the SRV table at its port and fills the globals, then
 * runs both benchmarks in this one process. One side drives the form and the steps after it; the
 * other posts ready-made bodies straight to the same server. Server, database and globals have to
 * be in place before the first run, because the benchmark functions take no arguments of their
 * own.
 */
#include "BMainLookups.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "FConexion.h"
#include "FMain.h"
#include "Globals.h"
#include "HttpExchange.h"
#include "Inicio.h"
#include "InicioSesion.h"
#include "MenuFnc.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimServer.h"
#include "Version.h"
#include "ZelInfo.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// A sign-in from the OK of the sign-in form to the connected state, the reference download
// left out (it has its own benchmark), against velna-sim on loopback, beside the two bare
// round trips it cannot do without: the login of the connection component and the sign-in
// service. The rest is the bookkeeping in the embedded database (VER, PRM) and the menus.

namespace {

SimServer *gSim = nullptr;

QString host()
{
    return QStringLiteral("127.0.0.1:%1").arg(gSim->port());
}

QByteArray body(const QStringList &row)
{
    return SimServer::renderGrid({row});
}

void SignInFormToConnected(benchmark::State &state)
{
    FMain &main = FMain::Carga();
    for (auto _ : state) {
        // A new form for each pass, so that gOk cannot carry over from the one before; building it
        // is part of the time.
        FConexion form(Inicio::PasosIngreso(), &main);
        form.AcAduana->setText(QStringLiteral("001"));
        form.BOk_Click();
        if (!form.gOk)
            state.SkipWithError("the sign-in failed");
        BMain::CargaCodigosTabon();
        Inicio::ArmaCaption(main);
        MenuFnc::HabilitaMenuConexion();
    }
}
// Wall time, since waiting on the socket uses no CPU time. The count of 300 is part of the name
// main() looks up, so the two change together.
BENCHMARK(SignInFormToConnected)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRoundTrips(benchmark::State &state)
{
    const ZelSock::ExchangeOptions options;
    const auto login = ZelSock::endpointFor(host(), QStringLiteral("PRUEBA"),
                                            QStringLiteral("or_ingreso"));
    const auto service = ZelSock::endpointFor(host(), QStringLiteral("PRUEBA"),
                                              QStringLiteral("sg_desmsg"));
    // Built before the loop, so only the posts are timed. Office 001 is the one the form side
    // types in.
    const QByteArray loginBody =
        body({Inicio::gCuit, Inicio::gIdUsuario, Constantes::gVersion, "DESP", "001",
              ZelInfo::GetZelId()});
    const QByteArray serviceBody = body({Inicio::gCuit});
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZelSock::post(login, loginBody, options));
        benchmark::DoNotOptimize(ZelSock::post(service, serviceBody, options));
    }
}
BENCHMARK(BareRoundTrips)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("ZEL_CONFIG", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    if (sim.listen(0) == 0)
        return 1;
    gSim = &sim;

    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), settings.path());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    db.setOperDate(QStringLiteral("30/12/3000"));
    db.Execute(QStringLiteral("DELETE FROM SRV"));
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('NODO2', 'default', ?, '', 'PRUEBA')"),
               {host()});
    Inicio::gDataBase = &db;
    Inicio::gCuit = QStringLiteral("20314567898");
    Inicio::gIdUsuario = QStringLiteral("USR1");
    Constantes::gConTarjeta = true;
    Constantes::gVersion = Version::ObtieneVersion();
    FMain::Carga();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("sign-in / bare round trips: %.2fx\n",
                reporter.ratio("SignInFormToConnected/iterations:300/real_time",
                               "BareRoundTrips/iterations:300/real_time"));
    benchmark::Shutdown();
    // The window goes while the application object and the database, both locals of main(), still
    // exist.
    delete FMain::instance();
    Inicio::gDataBase = nullptr;
    return 0;
}
