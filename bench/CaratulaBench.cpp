#include "CDataBase.h"
#include "FCaratula.h"
#include "FMain.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimBench.h"
#include "SimServer.h"
#include "Telecarga.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

// Opening the header form for a new declaration (load, controls set up, mode 0, shown modally
// over the main window, closed) on a database holding every reference table of velna-sim,
// beside a bare dialog with the same number of widgets opened and closed the same way.

namespace {

int gWidgets = 0;

// Closes the modal window once it is up.
void closeWhenShown()
{
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
}

void HeaderFormMode0(benchmark::State &state)
{
    for (auto _ : state) {
        closeWhenShown();
        FCaratula &form = FCaratula::Carga();
        form.gModo = 0;
        form.InitForm();
        delete FCaratula::instance();
    }
}

void BareDialog(benchmark::State &state)
{
    for (auto _ : state) {
        closeWhenShown();
        QDialog dialog(FMain::instance());
        auto *grid = new QGridLayout(&dialog);
        for (int i = 0; i < gWidgets - 1; ++i)
            grid->addWidget(new QLabel(QStringLiteral("Campo %1").arg(i)), i / 8, i % 8);
        dialog.exec();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());

    Dialogs::install(std::make_shared<PrintedDialogs>());
    SimServer sim(QStringLiteral(VELNA_SIM_DATA));
    const quint16 port = sim.listen(0);
    if (port == 0)
        return 1;
    CDataBase db;
    db.setOperDate(QStringLiteral("30/12/3000"));
    if (!db.OpenDB(QString()))
        return 1;
    conectaSim(db, port);
    // The download replaces SRV with velna-sim's rows, which name the offices' own hosts.
    Constantes::gMainHost = QStringLiteral("NODO2");
    NoPanel panel;
    if (!Telecarga::DescargaTablas(panel)) {
        std::fprintf(stderr, "the reference download from velna-sim failed\n");
        return 1;
    }
    db.setOperDate(QStringLiteral("15/03/2024"));

    FMain &main = FMain::Carga();
    main.show();
    gWidgets = int(FCaratula::Carga().findChildren<QWidget *>().size()) + 1;
    delete FCaratula::instance();

    RatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("HeaderFormMode0", HeaderFormMode0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BareDialog", BareDialog)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const double r = reporter.ratio("HeaderFormMode0/real_time", "BareDialog/real_time"); r > 0)
        std::printf("header form, mode 0: %.1fx a bare dialog of %d widgets\n", r, gWidgets);
    delete FMain::instance();
    Inicio::gDataBase = nullptr;
    return 0;
}
