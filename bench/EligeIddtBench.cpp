#include "Aim.h"
#include "CDataBase.h"
#include "FEligeIddt.h"
#include "FMain.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Recordset.h"
#include "Registry.h"
#include "UtilFnc.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>

// The declaration picker opened for modification on an office with 10,000 declarations of
// the broker (list filled, shown modally, closed), beside the bare query of the same rows
// read to the end, every selected value of each.

namespace {

constexpr int Declaraciones = 10000;
const QString Cuit = QStringLiteral("20314567898");

void abrePicker()
{
    FEligeIddt &picker = FEligeIddt::Carga();
    QTimer::singleShot(0, &picker, [&picker] {
        if (picker.LVDdt->model()->rowCount() != Declaraciones)
            std::fputs("the picker does not list every declaration\n", stderr);
        picker.BCancel_Click();
    });
    FEligeIddt::gModo = 1;
    picker.InitForm();
}

void PickerFillAndShow(benchmark::State &state)
{
    for (auto _ : state)
        abrePicker();
}

void leeFilas()
{
    Recordset rs;
    Inicio::gDataBase->GetRs(QStringLiteral("SELECT IDDTEXT, NDDTIMMIOE, LDDTNOMFOD, IEXT, "
                                            "CDDTIMPEXP FROM DDT WHERE CDDTAGR = ? AND "
                                            "CDDTBUR = ? AND CDDTETA IS NULL ORDER BY IDDTEXT"),
                             {Cuit, QStringLiteral("001")}, rs);
    // Every selected value read as the text it shows, as the picker must to list it.
    qsizetype caracteres = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            caracteres += UtilFnc::LeeCampoTexto(rs.value(c)).size();
    benchmark::DoNotOptimize(caracteres);
}

void BareQuery(benchmark::State &state)
{
    for (auto _ : state)
        leeFilas();
}

void seed(CDataBase &db)
{
    Transaction t(db);
    for (int n = 1; n <= Declaraciones; ++n) {
        const QString id = QStringLiteral("05001IC04%1X").arg(n, 6, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTAGR, CDDTBUR, NDDTIMMIOE, "
                                  "LDDTNOMFOD, IEXT, CDDTIMPEXP) VALUES (?, ?, ?, '001', ?, ?, ?, "
                                  "'I')"),
                   {id, id, Cuit, QStringLiteral("3050%1").arg(n * 7919 % 1000003, 7, 10, QLatin1Char('0')),
                    QStringLiteral("Proveedor %1").arg(n % 97), QStringLiteral("EXT-%1").arg(n)});
    }
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("ZEL_CONFIG", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), settings.path());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    db.setOperDate(QStringLiteral("30/12/3000"));
    Inicio::gDataBase = &db;
    Inicio::gCuit = Cuit;
    Constantes::gAduana = QStringLiteral("001");
    seed(db);
    FMain::Carga().show();
    // Whichever side ran first paid for warming the process (the database's page cache, the
    // allocator settling on the sizes of these reads, the window's first showing), and the
    // other ran warm: both sides are timed warm.
    for (int i = 0; i < 5; ++i) {
        leeFilas();
        abrePicker();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PickerFillAndShow", PickerFillAndShow)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BareQuery", BareQuery)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Aim::report("declaration picker of 10,000 declarations, filled and shown / bare query",
                reporter.ratio("PickerFillAndShow/iterations:10/real_time",
                               "BareQuery/iterations:10/real_time"),
                1.5, Aim::AtMost);
    benchmark::Shutdown();
    delete FMain::instance();
    Inicio::gDataBase = nullptr;
    return 0;
}
