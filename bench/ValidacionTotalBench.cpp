#include "Aim.h"
#include "AjustesAsentados.h"
#include "AraCallFnc.h"
#include "BatchFncTotal.h"
#include "BatchFncVerif.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CaratulaDb.h"
#include "Decimal.h"
#include "DocsPresup.h"
#include "Globals.h"
#include "LecturasDeCorrida.h"
#include "OficStore.h"
#include "RatioReporter.h"
#include "Recordset.h"
#include "SesionEnvio.h"
#include "SimBench.h"
#include "SimServer.h"
#include "Telecarga.h"
#include "ValidacionDb.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmBatch.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

// The total validation of a 999-item declaration against velna-sim, per item: the run in its
// window (progress, cancel points, log) against the very steps it runs for an item (the checks,
// the calculation object made and loaded, the budget, the store and the send), called directly.
// The items are of the position with two models, whose budget needs three calculations.

namespace {

constexpr int Items = 999;
const QString D = QStringLiteral("24001IC04000101@");
SimServer *gSim = nullptr;

QString nart(int i)
{
    return QString::number(i).rightJustified(4, u'0');
}

// Every item invalid again, as "&Almacenar" leaves them.
void invalida(CDataBase &db)
{
    db.Execute(QStringLiteral("UPDATE ART SET CARTETA = ?, CARTSTUDEV = ? WHERE IDDT = ?"),
               {Constantes::gInvalido, Constantes::gInvalido, D});
}

bool fill(CDataBase &db)
{
    CaratulaDb::Cabecera c;
    c.iddt = D;
    c.nueva = true;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.lddtnomioe = QStringLiteral("ACME SA");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    c.mddtfob = Decimal(300 * Items);
    c.mddtfle = Decimal(Items);
    c.mddtass = Decimal(Items);
    c.presencia = Constantes::gNo;
    CaratulaDb::GrabaCaratula(c);
    Transaction t(db);
    for (int i = 1; i <= Items; ++i)
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                  "CARTPAYORI, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, QARTKGRNET, "
                                  "MARTFOB, MARTFLE, MARTASS, CARTETA, CARTSTUDEV) VALUES "
                                  "(?, ?, ?, 'N', '8504.40.10.000T', '203', '07', 3, 3, 9, "
                                  "300, 1, 1, ?, ?)"),
                   {D, nart(i), nart(i), Constantes::gInvalido, Constantes::gInvalido});
    t.commit();
    QString err = QStringLiteral("0");
    return ZelOfic::EnviaOficializacion(D, QStringLiteral("0000"), ZelOfic::OficDeclaracion,
                                        QStringLiteral("usuario1"), err, false, true);
}

// The window of the run; a list of errors would stop the measure.
class Ventana : public frmBatch
{
public:
    void MuestraErrores() override { errores = true; }
    bool errores = false;
};

void RunPerItem(benchmark::State &state)
{
    CDataBase &db = *Inicio::gDataBase;
    for (auto _ : state) {
        state.PauseTiming();
        invalida(db);
        Ventana ventana;
        ventana.gIdRed = QStringLiteral("usuario1");
        state.ResumeTiming();
        BatchFnc::ValidacionTotal(ventana);
        if (ventana.errores) {
            state.SkipWithError("the run logged a failure");
            return;
        }
    }
}
BENCHMARK(RunPerItem)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the run does for one item, called directly: its field-rule row, the field, list and
// sub-item checks, the calculation object made and loaded, the budget and the other agencies'
// check, the item's row, the store, its documents and the send; without the run's window,
// progress, title, cancel points and log. Under the same kept reference rows as the run.
void BudgetStoreSend(benchmark::State &state)
{
    CDataBase &db = *Inicio::gDataBase;
    for (auto _ : state) {
        state.PauseTiming();
        invalida(db);
        // The object of the run's window, made afresh as the run's is.
        Ventana ventana;
        Recordset items;
        state.ResumeTiming();
        const LecturasDeCorrida referencias(db);
        db.GetRs(QStringLiteral("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ? ORDER BY "
                                "NARTEXT"),
                 {D, Constantes::gInvalido}, items, CDataBase::Updatable);
        bool primero = true;
        for (; !items.eof(); items.moveNext()) {
            CAraCall &ara = ventana.NuevoAraCall();
            const QString n = items.value(QStringLiteral("NART")).toText();
            QString err = QStringLiteral("0");
            Recordset nox;
            const bool hecho =
                ara.InitItem(D) && (ara.Nart = n, true) &&
                ValidacionDb::FilaNox(Constantes::gIstaActual,
                                      items.value(QStringLiteral("CARTTYP")).toText(), nox) &&
                !BatchFnc::VerificaItem(ventana, items, nox, ara) &&
                (BatchFnc::LoadAraProperties(items, ara, ventana.AraPresup, 0), true) &&
                ara.PresupuestarItem() && AraCallFnc::CheckSito_DB(ara) &&
                (items.setValue(QStringLiteral("martcoefic"), ara.Martcoefic), items.update(),
                 items.updateBatch(), true) &&
                BatchFnc::GuardaItemPresupuestado(ara, n, err) && BatchFnc::GuardaDocsPresup(ara) &&
                !BatchFnc::TieneDocs(n) &&
                BatchFnc::EnviaItemServidor(n, QStringLiteral("usuario1"), err, primero);
            if (!hecho) {
                state.SkipWithError("an item failed");
                return;
            }
            primero = false;
        }
    }
}
BENCHMARK(BudgetStoreSend)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    carpetaDeCorrida(dir);
    Constantes::gArchivoBatchLog = dir.filePath(QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoPresupDoc = dir.filePath(QStringLiteral("PRESUPDOC.ZEL"));
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    CDataBase db;
    if (!abreBaseEnSim(db, sim.listen(0), QStringLiteral("15/03/2005")))
        return 1;
    gSim = &sim;
    const SesionEnvio sesion;
    if (!descargaReferencias())
        return 1;
    declaracionDescargada(D);
    if (!fill(db)) {
        std::fprintf(stderr, "the header was not sent\n");
        return 1;
    }

    esperaAjustesAsentados();
    // A run takes seconds, and a busy machine moves one by a third: seven of each side, shuffled
    // among each other, give medians that three did not.
    Interleaved args(argc, argv, 7);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double run = reporter.time("RunPerItem");
    const double bare = reporter.time("BudgetStoreSend");
    Recordset validos;
    db.GetRs(QStringLiteral("SELECT COUNT(*) FROM ART WHERE IDDT = ? AND CARTSTUDEV = 'V'"), {D},
             validos);
    if (validos.value(0).toInt() != Items) {
        std::fprintf(stderr, "%lld items valid of %d\n", qlonglong(validos.value(0).toInt()),
                     Items);
        return 1;
    }
    Aim::report("total validation per item (999 items: budgeted, stored, sent) / the same steps "
                "called without the run",
                bare > 0 ? run / bare : 0.0, 1.1, Aim::AtMost);
    Aim::report("total validation of 999 items, the whole run (aim on an idle 8-core machine)",
                run / 1000.0, 10, Aim::AtMost, " s");
    // The slowest run too: the aim holds for every run, not only for the middle one.
    const std::vector<double> &runs = reporter.runsOf("RunPerItem");
    Aim::report("total validation of 999 items, the slowest of its runs",
                runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end()) / 1000.0, 10,
                Aim::AtMost, " s");
    benchmark::Shutdown();
    Inicio::gDataBase = nullptr;
    return 0;
}
