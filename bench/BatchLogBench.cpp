// GrabaErrorLog as a validation calls it: one entry after another into a log that already
// holds N entries (the time per call; the log grows by the calls measured, a few percent).
// Beside it, the first call of a run into a log of N entries that another run wrote, which
// reads the whole file once.
#include "Aim.h"
#include "BCompartidoLog.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Recordset.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString Texto = QStringLiteral("La posición arancelaria no existe en la nomenclatura.");

// A log of n entries written whole, as another run leaves it.
void escribeLog(const QString &ruta, int n)
{
    QFile::remove(ruta);
    BCompartido::GrabaErrorLog(QStringLiteral("0"), QStringLiteral("Validando"),
                               QStringLiteral("-9999"), Texto, QString(), ruta);
    Recordset rs = Recordset::openFile(ruta);
    for (int i = 1; i < n; ++i) {
        rs.addNew();
        rs.setValue(0, QString::number(i));
        rs.setValue(1, QStringLiteral("Validando"));
        rs.setValue(2, QStringLiteral("-9999"));
        rs.setValue(3, Texto);
        rs.update();
    }
    rs.updateBatch();
    rs.save(ruta);
}

void GrabaErrorLog(benchmark::State &state)
{
    QTemporaryDir dir;
    Constantes::gArchivoBatchLog = dir.filePath(QStringLiteral("BATCHLOG.LOG"));
    escribeLog(Constantes::gArchivoBatchLog, int(state.range(0)));
    // The first call of the run reads the log whole; the ones measured follow it.
    BCompartido::GrabaErrorLog(QStringLiteral("0001|x"), QStringLiteral("Validando"),
                               QStringLiteral("-9999"), Texto);
    for (auto _ : state)
        BCompartido::GrabaErrorLog(QStringLiteral("0001|x"), QStringLiteral("Validando"),
                                   QStringLiteral("-9999"), Texto);
    state.counters["entries"] = double(state.range(0));
}
BENCHMARK(GrabaErrorLog)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FirstCallOfARun(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("BATCHLOG.LOG"));
    const QString otra = dir.filePath(QStringLiteral("OTRO.LOG"));
    escribeLog(ruta, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Another log in between, so that this one is not the log last written.
        BCompartido::GrabaErrorLog(QStringLiteral("1"), QStringLiteral("op"), QStringLiteral("1"),
                                   QStringLiteral("d"), QString(), otra);
        state.ResumeTiming();
        BCompartido::GrabaErrorLog(QStringLiteral("0001|x"), QStringLiteral("Validando"),
                                   QStringLiteral("-9999"), Texto, QString(), ruta);
    }
}
BENCHMARK(FirstCallOfARun)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Aim::report("GrabaErrorLog, one call into a log of 10,000 entries",
                reporter.time("GrabaErrorLog/10000/iterations:300/real_time"), 1.0, Aim::AtMost,
                " ms");
    benchmark::Shutdown();
    return 0;
}
