/*
 * Times a field's help list from the F4 key press until the list has painted itself, beside
 * running the same SQL straight on the connection. main fills the reference table, puts the field
 * in a shown window and answers its ListRequest signal with the query to run. Both benchmarks
 * depend on gDb and gField being set first, and the bare side builds its SQL from the same field.
 * The two times and their ratio are printed, with no limit set on them.
 */
#include "CDataBase.h"
#include "CatAyuda.h"
#include "Entrel.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

// The help list of a data-entry field filled from a 20,000-row reference table and shown,
// against a bare query of the same rows on the same connection.

namespace {

constexpr int Rows = 20000;

CDataBase *gDb = nullptr;
Entrel *gField = nullptr;

void fill(CDataBase &db)
{
    // One transaction spans all the inserts; otherwise each of the 20,000 would be committed by
    // itself.
    Transaction t(db);
    QSqlQuery q(db.Connection());
    q.prepare(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) "
                             "VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < Rows; ++i) {
        // Values are bound by position, so these calls must keep the column order of the INSERT.
        // The codes run from 000000 to 019999 and do not repeat.
        q.addBindValue(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2000-01-01 00:00:00"));
        // The validity runs from 2000 to 9999, so the operation date set in main, 30/12/3000,
        // falls inside it for every row.
        q.addBindValue(QStringLiteral("9999-12-31 00:00:00"));
        q.addBindValue(QStringLiteral("Motivo de garantía número %1").arg(i));
        q.exec();
    }
    t.commit();
}

// Has the catalogue helper write its SQL into a request made only for this. The arguments must
// stay equal to those of the ListRequest handler in main, or the two sides would read different
// rows.
QString listQuery()
{
    QString date = gDb->OperDate();
    EntrelListRequest request;
    request.columns.resize(2);
    CatAyuda::ArmaListaCatalogo(*gField, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                QStringLiteral("DMGAFIN"), request, 800, 3000, 1, 0);
    return request.sql;
}

void EntrelList(benchmark::State &state)
{
    // One event on the stack serves every iteration, because sendEvent delivers it at once and
    // does not take ownership, as postEvent would.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(gField->lineEdit(), &f4);
        QCoreApplication::processEvents(); // the list paints itself
        state.PauseTiming();
        // The check and the hiding are kept out of the time. The list must be closed here so that
        // the next F4 opens it again.
        if (!gField->listPopup() || gField->listPopup()->rows().rows.size() != Rows)
            state.SkipWithError("the list did not open with every row");
        gField->listPopup()->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BareQuery(benchmark::State &state)
{
    const QString sql = listQuery();
    for (auto _ : state) {
        QSqlQuery q(gDb->Connection());
        // Has to be set before exec; it lets the driver skip keeping rows already passed, since
        // they are read once in order.
        q.setForwardOnly(true);
        q.exec(sql);
        QVector<QStringList> rows;
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString()});
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    CDataBase db;
    db.setOperDate(QStringLiteral("30/12/3000"));
    if (!db.OpenDB(QString())) {
        std::fprintf(stderr, "the embedded database did not open\n");
        return 1;
    }
    gDb = &db;
    Inicio::gDataBase = &db;
    fill(db);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    gField = new Entrel;
    gField->setNColumns(2);
    gField->setTypeOfList(Entrel::ListCodes);
    // The layout gives the field to window, which deletes it at the end of main.
    layout->addWidget(gField);
    QObject::connect(gField, &Entrel::ListRequest, gField, [](EntrelListRequest &r) {
        QString date = gDb->OperDate();
        CatAyuda::ArmaListaCatalogo(*gField, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                    QStringLiteral("LMGAABR"), date, QStringLiteral("DMGAEFF"),
                                    QStringLiteral("DMGAFIN"), r, 800, 3000, 1, 0);
    });
    window.show();
    gField->setFocus();
    // Handles the pending show and focus events now, so that the first timed key press does not
    // pay for them.
    QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("EntrelList20k", EntrelList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareQuery20k", BareQuery)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double list = reporter.times["EntrelList20k"];
    const double bare = reporter.times["BareQuery20k"];
    // The names have no suffix here: neither benchmark fixes its iterations or asks for real time,
    // which would add one.
    const double ratio = reporter.ratio("EntrelList20k", "BareQuery20k");
    std::printf("list of %d rows filled and shown in %.1f ms; the bare query of the same rows "
                "takes %.1f ms (%.2fx)\n",
                Rows, list, bare, ratio);
    Inicio::gDataBase = nullptr;
    return 0;
}
