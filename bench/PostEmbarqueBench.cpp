#include "Aim.h"
#include "PermisoPost.h"
#include "RatioReporter.h"

#include <QApplication>

// The load of a 999-item shipment permit in the post-shipment form (the local copy deleted,
// the permit retrieved, checked, marked for re-validation, its sums and five snapshots taken)
// beside the bare retrieval of the same permit.

namespace {

using namespace PermisoPost;

void LoadPermit(benchmark::State &state)
{
    for (auto _ : state) {
        if (!cargaEnFormulario()) {
            state.SkipWithError("the permit did not load");
            return;
        }
        FPostCar::Descarga();
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(LoadPermit)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRetrieval(benchmark::State &state)
{
    for (auto _ : state) {
        Catalogo::BorraDetallado(Numero, QString());
        QString canal, ramo, fecha, estado;
        if (!Reimpresion::TraeDeclaracion(Numero, QStringLiteral("0"), canal, ramo, fecha, estado)) {
            state.SkipWithError("the retrieval failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BareRetrieval)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Entorno e(dir);
    if (!e.listo())
        return 1;
    // Each side once before timing, so that neither pays the process's first-time costs.
    QString canal, ramo, fecha, estado;
    if (!cargaEnFormulario())
        return 1;
    FPostCar::Descarga();
    Catalogo::BorraDetallado(Numero, QString());
    if (!Reimpresion::TraeDeclaracion(Numero, QStringLiteral("0"), canal, ramo, fecha, estado))
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("LoadPermit/iterations:3/real_time",
                                        "BareRetrieval/iterations:3/real_time");
    Aim::report("loading a 999-item permit in the post-shipment form / its bare retrieval", ratio,
                1.5, Aim::AtMost);
    benchmark::Shutdown();
    return ratio > 0 ? 0 : 1;
}
