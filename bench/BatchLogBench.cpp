// GrabaErrorLog re-reads and re-writes the whole log on every call: the time of one more call
// into a log that already holds N entries.
#include "BCompartidoLog.h"
#include "Globals.h"
#include "Recordset.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_GrabaErrorLog(benchmark::State &state)
{
    QTemporaryDir dir;
    Constantes::gArchivoBatchLog = dir.filePath(QStringLiteral("BATCHLOG.LOG"));
    const QString texto = QStringLiteral("La posición arancelaria no existe en la nomenclatura.");
    // The log of N entries: the first through the routine itself, the rest added at once.
    BCompartido::GrabaErrorLog(QStringLiteral("0"), QStringLiteral("Validando"),
                               QStringLiteral("-9999"), texto);
    {
        Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
        for (int i = 1; i < state.range(0); ++i) {
            rs.addNew();
            rs.setValue(0, QString::number(i));
            rs.setValue(1, QStringLiteral("Validando"));
            rs.setValue(2, QStringLiteral("-9999"));
            rs.setValue(3, texto);
            rs.update();
        }
        rs.updateBatch();
        rs.save(Constantes::gArchivoBatchLog);
    }
    for (auto _ : state) {
        // One more entry, then back to N so that every iteration meets the same log.
        state.PauseTiming();
        QFile::copy(Constantes::gArchivoBatchLog, Constantes::gArchivoBatchLog + ".n");
        state.ResumeTiming();
        BCompartido::GrabaErrorLog(QStringLiteral("0001|x"), QStringLiteral("Validando"),
                                   QStringLiteral("-9999"), texto);
        state.PauseTiming();
        QFile::remove(Constantes::gArchivoBatchLog);
        QFile::rename(Constantes::gArchivoBatchLog + ".n", Constantes::gArchivoBatchLog);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(state.range(0));
}
BENCHMARK(BM_GrabaErrorLog)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
