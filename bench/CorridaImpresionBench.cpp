/*
 * Times a provisional print of a large declaration to PDF, then the rendering of its staged rows
 * alone, and reports the sheets per second and the ratio between the two. ProvisionalPrint loads
 * the declaration into a CImpresion, prints its two layouts and leaves the staged run, the last
 * cover sheet and the sheet count in globals. BareRendering reads those globals, so it must run
 * second in the same process. main sets up the directory, the database, the constants and the
 * fonts before either starts.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "CImpresion.h"
#include "FuentesImpresion.h"
#include "Globals.h"
#include "InformeImp.h"
#include "MotorInforme.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Registry.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Items = 999;
const QString Iddt = QStringLiteral("24001IC04000123@");
QTemporaryDir *gDir = nullptr;
// The image the provisional print staged last, and its sheets: what the bare rendering prints.
ImpCorrida gCorrida;
// Both stay 0 until a provisional print has gone through; BareRendering takes 0 sheets to mean
// that there is nothing to print.
int gCaratulaHasta = 0;
int gHojas = 0;

// The PDF printer's file, asked for every print job, is always the same one.
class DialogsDeBanco : public PrintedDialogs
{
public:
    // Answers at once, so the print does not wait for a person, and keeps the output in the
    // temporary directory. gDir must be set before the first print.
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override
    {
        return gDir->filePath(QStringLiteral("impresora.pdf"));
    }
};

// A declaration of 999 items and twenty third parties.
void declaracion(CDataBase &db)
{
    Transaction tx(db);
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTBUR, CDDTIMPEXP) "
                              "VALUES (?, ?, 'IC04', '001', 'I')"),
               {Iddt, Iddt});
    for (int n = 1; n <= Items; ++n) {
        const QString nart = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, CARTSBITEM) "
                                  "VALUES (?, ?, ?, '8471.30.12.000X', 'N')"),
                   {Iddt, nart, nart});
    }
    // The document numbers differ only in their last four digits: 20123450001 for the first,
    // 20123450020 for the last.
    for (int i = 1; i <= 20; ++i)
        db.Execute(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC, LTRCNOMBRE, "
                                  "LTRCDOMIC) VALUES (?, '80', ?, 'Tercero SA', 'Calle 1')"),
                   {Iddt, QStringLiteral("2012345%1").arg(i, 4, 10, QLatin1Char('0'))});
    tx.commit();
}

// Staging and printing on the PDF printer, as the print dialog runs a provisional print.
void ProvisionalPrint(benchmark::State &state)
{
    for (auto _ : state) {
        CImpresion imp(QStringLiteral("ZEL-BENCH"));
        imp.gTipoOperacion = 0;
        imp.gIddtext_Int = Iddt;
        imp.gPres_General = true;
        imp.DefineRotulo(0, QString(), QString());
        if (!imp.CargarCampos(Iddt, QString(), Inicio::gDataBase->OperDate())) {
            state.SkipWithError("the declaration was not found");
            return;
        }
        imp.gTipo_Impresion = 1;
        imp.Copias = 1;
        imp.gImpresora = QStringLiteral("PDF");
        // The count is read once the declaration is loaded. It is narrowed to 16 bits, so a run
        // must stay within 32,767 sheets.
        const qint16 hasta = qint16(imp.gNro_Hojas);
        // Both layouts get the whole range of sheets; the second is printed only when the first
        // reports success.
        if (imp.PrintCaratulaLaser(1, hasta))
            imp.PrintSubItemLaser(1, hasta);
        // Kept in globals because imp ends with the iteration.
        gCorrida = imp.Corrida();
        gCaratulaHasta = imp.gCaratula_Hasta;
        gHojas = int(imp.gNro_Hojas);
    }
    // A rate divides the value by the benchmark's time. The count is that of one print, so the
    // rate is right for a single iteration only; several would need the sum of their sheets.
    state.counters["sheets"] = benchmark::Counter(gHojas, benchmark::Counter::kIsRate);
}

// The same staged rows through the same two layouts onto a PDF file, without the staging.
void BareRendering(benchmark::State &state)
{
    // Happens when the provisional print failed, or when a filter on the command line left it out.
    if (gHojas == 0) {
        state.SkipWithError("nothing staged");
        return;
    }
    // The whole of the staged run, from sheet 1 to the last, described once before the loop so
    // that only the rendering is timed.
    RangoImpresion rango;
    rango.adcDesde = QStringLiteral("1");
    rango.adcHasta = QString::number(gHojas);
    rango.caratulaHasta = gCaratulaHasta;
    rango.corrida = gCorrida;
    for (auto _ : state) {
        int paginas = 0;
        for (const char *diseno : {"CaratulaLaser", "SubItemLaser"}) {
            MotorInforme::Salida salida(
                MotorInforme::Pdf(gDir->filePath(QLatin1String(diseno) + QStringLiteral(".pdf"))));
            // One copy, as in the provisional print. Each layout goes to its own file, and
            // finishing that file is part of the time.
            paginas += MotorInforme::ImprimeCopias(QLatin1String(diseno), rango, 1, salida);
            salida.Termina();
        }
        // The sheets of the two layouts must add up to those of the provisional print, or the two
        // times would not be for the same work.
        if (paginas != gHojas)
            state.SkipWithError("the layouts did not print every sheet");
    }
    state.counters["sheets"] = benchmark::Counter(gHojas, benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when the QApplication is made, so this comes first. One already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    gDir = &dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    Dialogs::install(std::make_shared<DialogsDeBanco>());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    db.setOperDate(QStringLiteral("15/03/2024"));
    Constantes::gOrigenImp = QStringLiteral("B");
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    declaracion(db);
    // Loaded here, ahead of the benchmarks, so that this step is not charged to the first print.
    FuentesImpresion::Carga();

    // One iteration each: a run is seconds long, and the second needs the first's image.
    benchmark::RegisterBenchmark("ProvisionalPrint999Items", ProvisionalPrint)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // Google Benchmark runs these in the order of registration, which puts the rendering after the
    // print it depends on.
    benchmark::RegisterBenchmark("BareRendering999Items", BareRendering)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The time is in milliseconds: 300 sheets in 10,000 ms are 30 a second, which meets the aim of
    // 20. Without a time the figure is 0, which misses it.
    Aim::report("provisional print of 999 items to PDF, sheets per second",
                reporter.time("ProvisionalPrint999Items/iterations:1") > 0
                    ? gHojas * 1000.0 / reporter.time("ProvisionalPrint999Items/iterations:1")
                    : 0,
                20, Aim::AtLeast, "");
    Aim::report("provisional print of 999 items / rendering its image bare",
                reporter.ratio("ProvisionalPrint999Items/iterations:1",
                               "BareRendering999Items/iterations:1"),
                3, Aim::AtMost);
    Inicio::gDataBase = nullptr;
    return 0;
}
