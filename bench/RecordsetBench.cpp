#include "Aim.h"
#include "CDataBase.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <thread>

// The record set against bare Qt SQL on the embedded database: fetching 100,000 rows and
// writing 10,000 changed rows back, with the ratio of the two and the memory the rows take, at
// the end and at the peak of the fetch.

namespace {

constexpr int Rows = 100000;
constexpr int Changed = 10000;

CDataBase *gDb = nullptr;

void fill(CDataBase &db)
{
    db.Execute(QStringLiteral("CREATE TABLE BENCH (K INTEGER PRIMARY KEY, C VARCHAR(10), "
                              "L VARCHAR(40), M NUMERIC(18,2), D DATETIME)"));
    Transaction t(db);
    QSqlQuery q(db.Connection());
    q.prepare(QStringLiteral("INSERT INTO BENCH VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < Rows; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("C%1").arg(i % 997, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Descripción de la fila número %1").arg(i));
        q.addBindValue(QStringLiteral("%1.%2").arg(i).arg(i % 100, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2024-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        q.exec();
    }
    t.commit();
}

void RecordsetFetch(benchmark::State &state)
{
    for (auto _ : state) {
        Recordset rs;
        gDb->GetRs(QStringLiteral("SELECT * FROM BENCH"), rs);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BareFetch(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(gDb->Connection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM BENCH"));
        QList<QList<QVariant>> rows;
        while (q.next()) {
            QList<QVariant> row;
            for (int i = 0; i < 5; ++i)
                row.append(q.value(i));
            rows.append(row);
        }
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The rounds of both write-backs count on: every round writes a text the rows do not hold yet,
// whatever ran before it, so the record set always has every row to write.
int gRound = 0;

void RecordsetUpdateBatch(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Recordset rs;
        gDb->GetRs(QStringLiteral("SELECT * FROM BENCH WHERE K < ?"), {Changed}, rs, CDataBase::Updatable);
        const QString text = QStringLiteral("Cambiada %1").arg(++gRound);
        state.ResumeTiming();
        for (; !rs.eof(); rs.moveNext())
            rs.setValue(2, text);
        rs.updateBatch();
    }
    state.SetItemsProcessed(state.iterations() * Changed);
}

void BareUpdate(benchmark::State &state)
{
    for (auto _ : state) {
        const QString text = QStringLiteral("Cambiada %1").arg(++gRound);
        QSqlDatabase c = gDb->Connection();
        QSqlQuery(c).exec(QStringLiteral("BEGIN"));
        QSqlQuery q(c);
        q.prepare(QStringLiteral("UPDATE BENCH SET L = ? WHERE K = ?"));
        for (int k = 0; k < Changed; ++k) {
            q.addBindValue(text);
            q.addBindValue(k);
            q.exec();
        }
        QSqlQuery(c).exec(QStringLiteral("COMMIT"));
    }
    state.SetItemsProcessed(state.iterations() * Changed);
}

// Heap in use: unlike the resident size it does not hide memory the allocator reuses.
long heapKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

// The highest heap in use while `work` runs, sampled by a second thread: a fetch may hold more
// on its way (the driver's buffers, lists growing) than it keeps at the end.
template<typename Work>
long peakHeapKiB(Work work)
{
    std::atomic<bool> done = false;
    std::atomic<long> peak = heapKiB();
    std::thread sampler([&] {
        while (!done.load()) {
            const long now = heapKiB();
            if (now > peak.load())
                peak.store(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done.store(true);
    sampler.join();
    return std::max(peak.load(), heapKiB());
}

void reportMemory()
{
    const long before = heapKiB();
    Recordset rs;
    const long peak =
        peakHeapKiB([&] { gDb->GetRs(QStringLiteral("SELECT * FROM BENCH"), rs); }) - before;
    const long after = heapKiB() - before;
    qint64 raw = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        raw += 8 + 8 + 8; // key, amount, date
        raw += rs.value(1).toText().toUtf8().size() + rs.value(2).toText().toUtf8().size();
    }
    std::printf("memory: %d rows take %ld KiB of heap in a record set (peak %ld KiB while "
                "fetching); their raw size is %lld KiB\n",
                rs.recordCount(), after, peak, raw / 1024);
    Aim::report("record set memory / raw size", double(after) * 1024 / raw, 3, Aim::AtMost);
    Aim::report("record set peak memory while fetching / raw size", double(peak) * 1024 / raw, 3,
                Aim::AtMost);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    CDataBase db;
    db.OpenDB(QString());
    gDb = &db;
    fill(db);

    benchmark::RegisterBenchmark("RecordsetFetch100k", RecordsetFetch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareFetch100k", BareFetch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecordsetUpdateBatch10k", RecordsetUpdateBatch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareUpdate10k", BareUpdate)->Unit(benchmark::kMillisecond);
    // Each side's runs shuffled among the other's, so that a busy moment falls on both and the
    // medians tell the code.
    Interleaved args(argc, argv, 9);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Aim::report("record set fetch of 100,000 rows / bare",
                reporter.ratio("RecordsetFetch100k", "BareFetch100k"), 1.5, Aim::AtMost);
    Aim::report("record set write-back of 10,000 rows / bare",
                reporter.ratio("RecordsetUpdateBatch10k", "BareUpdate10k"), 1.5, Aim::AtMost);
    reportMemory();
    return 0;
}
