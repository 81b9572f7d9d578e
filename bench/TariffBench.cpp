/*
 * Measures how much time a tariff run adds to its HTTP exchange, over a whole declaration. main()
 * starts a local SimServer and runs every item once untimed, keeping the request each one sent.
 * The benchmarks then time the full runs and the bare posts of those kept requests against the
 * same server. The capture has to finish before the benchmarks start, because the bare side sends
 * only what it finds in gBodies.
 */
#include "HttpExchange.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimServer.h"
#include "Tarvel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// The budget of a declaration of 999 items, one tariff run each against velna-sim, beside 999
// bare round trips of the very request bodies those runs sent: the share of the run that is
// not the exchange (the lists, the request grid, the engine, the reading of the reply).

namespace {

constexpr int Items = 999;

SimServer *gSim = nullptr;
// One body for each item, in item order; main() fills it and the bare side only reads it.
QList<QByteArray> gBodies;

QString host()
{
    return QStringLiteral("127.0.0.1:%1").arg(gSim->port());
}

// Adds the pairs in the order given, with the third argument of Agrega() left empty.
QuelobListaRef listOf(const QList<std::pair<QString, QString>> &entries)
{
    auto list = QuelobLista::nueva();
    for (const auto &[key, value] : entries)
        list->Agrega(key, value, QString());
    return list;
}

// One item of the declaration, its inputs as the loaders give them.
bool runItem(Tarvel &tarvel, int item)
{
    static const QString positions[] = {
        QStringLiteral("1234.56.78.9001"), QStringLiteral("1234.56.78.9002"),
        QStringLiteral("2345.10.00.0100"), QStringLiteral("4567.21.00.0011"),
    };
    // The same Tarvel serves item after item, so it is cleared first and then given all its inputs
    // again, server and instance included.
    tarvel.Limpia();
    tarvel.setServer(host());
    tarvel.setInstancia(QStringLiteral("PRUEBA"));
    tarvel.setOnline(true);
    tarvel.setInfoCplEntrada(listOf({{"CPL05", "ABC"}}));
    tarvel.setSufijosEntrada(listOf({{"SUF1", "AB"}}));
    tarvel.AgregaClave(QStringLiteral("AC01"));
    tarvel.setDatosCaratula(listOf({{"CSTAREGARA", "IC"},
                                    {"CDDTBUR", "001"},
                                    {"ISTA", "IC04"},
                                    {"DDDTOFICIA", "05032004"},
                                    {"MDDTFOB", "999000.00"}}));
    // The FOB differs for each item, from 100.00 for item 0 to 1098.00 for item 998, so no two
    // items have the same inputs. The position repeats every four: item 5 takes index 1,
    // 1234.56.78.9002.
    const QString fob = QString::number(100 + item) + QStringLiteral(".00");
    tarvel.setDatosItem(listOf({{"CSTAREGARA", "IC"},     {"NIVEL", "I"},
                                {"DDDTOFICIA", "05032004"}, {"IESPNCE", positions[item % 4]},
                                {"IESPNALGAT", ""},        {"CARTACU", "*"},
                                {"SLLAMA", "1"},           {"MODELO", "0"},
                                {"CARTPAYORI", "203"},     {"CARTUSO", "N"},
                                {"CARTPAYPRC", "203"},     {"QARTUNTDCL", "10.00"},
                                {"CARTUNTDCL", "07"},      {"QARTKGRNET", "12.5000"},
                                {"MARTFOB", fob},          {"MARTASS", "1.00"},
                                {"MARTFLE", "10.00"},      {"MARTAJUDED", "0.00"},
                                {"MARTAJUINC", "0.00"},    {"QARTVALPST", "10.0000"},
                                {"QARTVALDST", "10.0000"}, {"TOTFOBST", "0.00"},
                                {"FOBVELNA", "0.00"},      {"INDVALARA", "N"},
                                {"MARTCOEFIC", "1.0000"},  {"MARTUNITAR", "10.0000"},
                                {"QARTDE", "10.0000"},     {"QARTUNTEST", "10.00"},
                                {"NARTPRDFIN", ""},        {"CARTTYP", "N"},
                                {"CARTUNTEST", "07"},      {"CARTUNDE", "01"},
                                {"CARTSBITEM", "N"},       {"LAPI", "N"},
                                {"CARTCATAL", "N"},        {"CARTCODEAN", "*"},
                                {"IBINSCR", ""},           {"MARTINSTMP", "0.00"},
                                {"MARTINSCON", "0.00"},    {"INDNCM", "N"}}));
    qint32 hWnd = 0;
    // A run that succeeds but yields no concepts counts as failed too; the concepts are looked at
    // only after Ejecuta() returns true.
    return tarvel.Ejecuta(hWnd) && tarvel.Conceptos()->Cantidad() > 0;
}

void ItemRuns(benchmark::State &state)
{
    Tarvel tarvel;
    for (auto _ : state) {
        for (int item = 0; item < Items; ++item) {
            if (!runItem(tarvel, item)) {
                state.SkipWithError("a run failed");
                return;
            }
        }
    }
    // Three iterations of 999 items make 2997, from which the library works out a rate per item.
    // The bare side counts the same way.
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(ItemRuns)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRoundTrips(benchmark::State &state)
{
    // Server, instance and service have to be those the item runs reach, or the two times would
    // not cover the same exchange.
    const ZelSock::Endpoint endpoint =
        ZelSock::endpointFor(host(), QStringLiteral("PRUEBA"), QStringLiteral("arasrv"));
    const ZelSock::ExchangeOptions options;
    for (auto _ : state) {
        for (const QByteArray &body : std::as_const(gBodies))
            benchmark::DoNotOptimize(ZelSock::post(endpoint, body, options));
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
// As with ItemRuns, the iteration count and the real-time setting are part of the name main() asks
// the reporter for.
BENCHMARK(BareRoundTrips)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The grid reads its time-out from the settings: a throw-away file, never the user's.
    QTemporaryDir settings;
    qputenv("ZEL_CONFIG", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    if (sim.listen(0) == 0)
        return 1;
    // Set before the first runItem(), which reads the port through host().
    gSim = &sim;

    // The bodies of the bare round trips: those the runs send.
    Tarvel tarvel;
    // This untimed pass also shows that every item can be run: the first failure ends the program
    // with its number and message, before anything is measured.
    for (int item = 0; item < Items; ++item) {
        if (!runItem(tarvel, item)) {
            std::fprintf(stderr, "item %d: %s\n", item, qPrintable(tarvel.MensajeError()));
            return 1;
        }
        // Read straight after its own run, because the next request to arasrv takes its place as
        // the last one. The rows the server received are rendered into a body again.
        gBodies.append(SimServer::renderGrid(sim.lastRequest(QStringLiteral("arasrv"))));
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both sides cover 999 exchanges, so the ratio also holds for one item: 1.25 would mean a run
    // takes a quarter longer than its bare post.
    std::printf("999 item runs / 999 bare round trips: %.2f\n",
                reporter.ratio("ItemRuns/iterations:3/real_time",
                               "BareRoundTrips/iterations:3/real_time"));
    benchmark::Shutdown();
    return 0;
}
