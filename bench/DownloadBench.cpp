/*
 * Measures how fast the table download fills the embedded database from a local simulator, as a
 * percentage of the rate of a plain prepared insert of the same rows. main writes the simulator's
 * files, starts it, creates the target tables and connects the two before the benchmarks run. Both
 * benchmarks reach the database through gDb and append a rate per run to a vector of their own;
 * main takes the medians of these and reports the percentage against a floor of 50.
 */
#include "Aim.h"
#include "AjustesAsentados.h"
#include "CDataBase.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "SimServer.h"
#include "SimBench.h"
#include "Telecarga.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

// The reference download of 20 tables with 200,000 rows in all, from velna-sim on loopback
// into the embedded database: the whole path (list, requests, replies, typed and bound
// inserts, one transaction per table, versions in INI), beside a bare bulk insert of the same
// rows through one prepared statement in one transaction.

namespace {

constexpr int Tables = 20;
constexpr int RowsPerTable = 10000;
constexpr int Rows = Tables * RowsPerTable;

QString tableName(int t)
{
    // Numbers start at 1 and are padded to two digits: t = 0 gives BENCH01 and t = 19 gives
    // BENCH20.
    return QStringLiteral("BENCH%1").arg(t + 1, 2, 10, QLatin1Char('0'));
}

// One row as the simulator's file holds it: code, validity, description, a count, an amount.
QStringList row(int t, int i)
{
    // The code must be unique within a table, because the start date, the other half of the
    // primary key, is the same in every row. For i = 1234 the code is C001234, the count 234 and
    // the amount 1234.34.
    return {QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("01/01/2000"),
            QStringLiteral("31/12/3000"),
            QStringLiteral("Descripción de la fila %1 de la tabla %2, con coma").arg(i).arg(t + 1),
            QString::number(i % 1000),
            QStringLiteral("%1.%2").arg(i).arg(i % 100, 2, 10, QLatin1Char('0'))};
}

// The order is that of the fields in row() and of the values bound by the bare insert; the same
// list is the header line of the simulator's files.
const QStringList Columns = {"CBEN", "DBENEFF", "DBENFIN", "LBEN", "QBEN", "MBEN"};

CDataBase *gDb = nullptr;
// Rows a second of each run of either side.
std::vector<double> gDownloadRates;
std::vector<double> gBareRates;

void writeSimData(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/telecarga"));
    QFile catalog(folder + QStringLiteral("/telecarga.txt"));
    catalog.open(QIODevice::WriteOnly);
    catalog.write("tabla | version | tipo | descripcion\n");
    for (int t = 0; t < Tables; ++t) {
        catalog.write(QStringLiteral("%1 | 01/03/2024 | G | Tabla de prueba %2\n")
                          .arg(tableName(t))
                          .arg(t + 1)
                          .toUtf8());
        QFile f(folder + QStringLiteral("/telecarga/") + tableName(t) + QStringLiteral(".txt"));
        f.open(QIODevice::WriteOnly);
        f.write((Columns.join(QStringLiteral(" | ")) + u'\n').toUtf8());
        for (int i = 0; i < RowsPerTable; ++i)
            f.write((row(t, i).join(QStringLiteral(" | ")) + u'\n').toUtf8());
    }
}

void createTables(CDataBase &db)
{
    for (int t = 0; t < Tables; ++t) {
        db.Execute(QStringLiteral("CREATE TABLE %1 (CBEN VARCHAR(10) COLLATE NOCASE NOT NULL, "
                                  "DBENEFF DATETIME NOT NULL, DBENFIN DATETIME, "
                                  "LBEN VARCHAR(100) COLLATE NOCASE, QBEN INTEGER, MBEN NUMERIC, "
                                  "PRIMARY KEY (CBEN, DBENEFF))")
                       .arg(tableName(t)));
    }
}

void Download(benchmark::State &state)
{
    NoPanel panel;
    QElapsedTimer timer;
    qint64 ns = 0;
    for (auto _ : state) {
        // The versions of downloaded tables are kept in INI, so they are cleared to keep one run
        // from leaving them to the next. This happens before the clock starts.
        gDb->Execute(QStringLiteral("DELETE FROM INI"));
        timer.start();
        if (!Telecarga::DescargaTablas(panel))
            state.SkipWithError("the download failed");
        ns += timer.nsecsElapsed();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    // ns holds only the time between start and nsecsElapsed, so the clearing is left out of this
    // rate. One iteration that takes 4 seconds gives 200,000 / 4 = 50,000 rows a second.
    gDownloadRates.push_back(double(state.iterations()) * Rows / (double(ns) / 1e9));
}
// With the iterations fixed at one, the function is entered once for each repetition, and so each
// run adds one rate to the vector.
BENCHMARK(Download)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareBulkInsert(benchmark::State &state)
{
    // The same rows, already typed, as the download binds them.
    QList<QList<QVariant>> rows;
    // Built before the loop so that making the strings is not timed. The rows lie table after
    // table, which the insert loop relies on to find those of table t.
    rows.reserve(Rows);
    for (int t = 0; t < Tables; ++t) {
        for (int i = 0; i < RowsPerTable; ++i) {
            const QStringList r = row(t, i);
            rows.append({r[0], QStringLiteral("2000-01-01 00:00:00"),
                         QStringLiteral("3000-12-31 00:00:00"), r[3], r[4].toLongLong(), r[5]});
        }
    }
    QSqlDatabase connection = gDb->Connection();
    QElapsedTimer timer;
    qint64 ns = 0;
    for (auto _ : state) {
        // Emptied before the clock starts: rows left by the download or by an earlier run would
        // collide with the primary key.
        for (int t = 0; t < Tables; ++t)
            gDb->Execute(QStringLiteral("DELETE FROM ") + tableName(t));
        timer.start();
        QSqlQuery q(connection);
        q.exec(QStringLiteral("BEGIN"));
        for (int t = 0; t < Tables; ++t) {
            // A table name cannot be a bound value, so the statement is prepared again for each
            // table: 20 prepares for 200,000 inserts.
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(tableName(t), Columns.join(QStringLiteral(", "))));
            // Table t owns the block of rows that starts at t * RowsPerTable: for t = 2, rows
            // 20,000 to 29,999.
            for (int i = t * RowsPerTable; i < (t + 1) * RowsPerTable; ++i) {
                for (int c = 0; c < 6; ++c)
                    q.bindValue(c, rows[i][c]);
                if (!q.exec())
                    state.SkipWithError(q.lastError().text().toUtf8().constData());
            }
        }
        q.exec(QStringLiteral("COMMIT"));
        ns += timer.nsecsElapsed();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    gBareRates.push_back(double(state.iterations()) * Rows / (double(ns) / 1e9));
}
BENCHMARK(BareBulkInsert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // Set before the first Registry call, so that the settings go to the temporary directory and
    // not to the user's own.
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());

    const QString data = dir.filePath(QStringLiteral("sim"));
    writeSimData(data);
    SimServer sim(data);
    // A result of 0 is taken as a failure to listen. The port in use is read back through
    // sim.port() when the database is connected.
    if (sim.listen(0) == 0)
        return 1;

    CDataBase db;
    db.setOperDate(QStringLiteral("30/12/3000"));
    if (!db.OpenDB(QString()))
        return 1;
    createTables(db);
    conectaSim(db, sim.port());
    gDb = &db;

    esperaAjustesAsentados();
    Interleaved args(argc, argv, 7);
    // The arguments come from Interleaved, not from argc and argv, so that the runs of both sides
    // are mixed and a slow moment of the machine does not fall on one side alone.
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double downloadRate = RatioReporter::median(gDownloadRates);
    const double bareRate = RatioReporter::median(gBareRates);
    std::printf("download %.0f rows/s, bare bulk insert %.0f rows/s (medians of %zu and %zu "
                "interleaved runs)\n",
                downloadRate, bareRate, gDownloadRates.size(), gBareRates.size());
    // A bare rate of zero gives 0 instead of a division by zero. With 60,000 against 100,000 rows
    // a second the figure is 60, above the floor.
    Aim::report("reference download of 200,000 rows, rate / bare bulk insert rate",
                bareRate > 0 ? 100.0 * downloadRate / bareRate : 0.0, 50, Aim::AtLeast, "%");
    // db is destroyed before app and sim, so the global pointer is cleared while the object it
    // refers to still exists.
    Inicio::gDataBase = nullptr;
    return 0;
}
