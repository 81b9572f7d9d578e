/*
 * Times the application's backup and restore against hand-written Qt SQL and libzip code doing
 * comparable work, and reports each pair as a ratio. The main function opens a database in a
 * temporary folder, fills it and takes one backup before any timing starts. That archive is what
 * both reading benchmarks open, and its unpacked entries are what the bare zipping compresses
 * again. The benchmarks reach the database, the folder and those entries through globals, so these
 * must be set before the run starts.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "Resguardo.h"
#include "ResguardoZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <vector>

// The backup and the restore of 100 declarations of 100 items with their sub-items, settlement
// lines and documents, beside what they cannot do without: reading (or writing) the same rows
// with bare Qt SQL in one transaction, plus zipping (or unzipping) the same bytes with libzip.

namespace {

// With the item count below this gives 100 DDT rows, 10,000 each in ART, SBT and DVD, and 20,000
// in LQA: 50,100 rows in all.
constexpr int Declaraciones = 100;
constexpr int Items = 100;
// The tables the bare benchmarks read and rewrite; they are the same five that the fill writes, so
// a table added there must be added here to be counted.
const QStringList Tablas = {"ART", "DVD", "LQA", "SBT", "DDT"};

// Not owned: it points at the database local to main, which outlives the benchmark run.
CDataBase *gDb = nullptr;
QString gCarpeta;
// The record-set files of one backup, as the archive holds them.
std::vector<std::pair<QByteArray, QByteArray>> gArchivos;

// Only inserts, so the five tables must already exist when it is called. One transaction spans the
// whole fill, which spares a commit per row.
void llena(CDataBase &db)
{
    QSqlDatabase c = db.Connection();
    c.transaction();
    QSqlQuery ddt(c), art(c), sbt(c), lqa(c), dvd(c);
    ddt.prepare(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, CDDTSTUDEV) VALUES (?, ?, '001', 'V')"));
    art.prepare(QStringLiteral("INSERT INTO ART (IDDT, NART, IESPNCE, MARTFOB, QARTKGRNET, CARTETA) "
                               "VALUES (?, ?, '1234.56.78.9001A', '1234.56', '10.5', 'V')"));
    sbt.prepare(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB) VALUES (?, ?, '0000', '1234.56')"));
    lqa.prepare(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABAS) VALUES "
                               "(?, ?, ?, 'PAG', '123.45', '1234.56')"));
    dvd.prepare(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, CDVDPRSDOC) VALUES "
                               "(?, ?, 'FACT', 'A-1', 'S')"));
    for (int d = 1; d <= Declaraciones; ++d) {
        // Padded to six digits, so every key has the same length: 1 gives 24001IC04000001@ and 100
        // gives 24001IC04000100@.
        const QString id = QStringLiteral("24001IC04%1@").arg(d, 6, 10, QLatin1Char('0'));
        ddt.addBindValue(id);
        ddt.addBindValue(id);
        ddt.exec();
        for (int i = 1; i <= Items; ++i) {
            const QString nart = QString::number(i).rightJustified(4, u'0');
            // These three statements take the same two parameters in the same order, so one loop
            // binds them; LQA needs a third and is handled apart.
            for (QSqlQuery *q : {&art, &sbt, &dvd}) {
                q->addBindValue(id);
                q->addBindValue(nart);
                q->exec();
            }
            for (const char *tax : {"010", "011"}) {
                lqa.addBindValue(id);
                lqa.addBindValue(nart);
                lqa.addBindValue(QString::fromLatin1(tax));
                lqa.exec();
            }
        }
    }
    c.commit();
}

void Backup(benchmark::State &state)
{
    for (auto _ : state)
        Resguardo::Guarda(*gDb, gCarpeta, QStringLiteral("Bench"));
}
// The iteration count and the real-time setting become part of the reported name,
// Backup/iterations:3/real_time. The ratios in main look up that exact text and come out as 0 if
// it no longer matches.
BENCHMARK(Backup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareReadAndZip(benchmark::State &state)
{
    const QString ruta = QDir(gCarpeta).filePath(QStringLiteral("Bare.zip"));
    for (auto _ : state) {
        QSqlDatabase c = gDb->Connection();
        c.transaction();
        std::vector<QVariantList> filas;
        for (const QString &t : Tablas) {
            QSqlQuery q(c);
            // Forward-only reading lets Qt avoid caching rows already passed; they are kept in the
            // list here instead.
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT * FROM ") + t);
            const int n = q.record().count();
            while (q.next()) {
                QVariantList fila;
                fila.reserve(n);
                for (int i = 0; i < n; ++i)
                    fila.append(q.value(i));
                filas.push_back(std::move(fila));
            }
        }
        c.commit();
        int error = 0;
        // Truncating makes each iteration start from an empty archive rather than add to the
        // previous one.
        zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto &[nombre, datos] : gArchivos) {
            // The final 0 leaves the buffer with its owner: libzip reads it later, so the global
            // entries must stay unchanged until the archive is closed.
            zip_source_t *src = zip_source_buffer(za, datos.constData(), zip_uint64_t(datos.size()), 0);
            const zip_int64_t i = zip_file_add(za, nombre.constData(), src, 0);
            zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
        }
        // The compression and the writing happen here, not when the entries are added, so this
        // call must stay inside the timed loop.
        zip_close(za);
        benchmark::DoNotOptimize(filas.size());
    }
}
BENCHMARK(BareReadAndZip)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Restore(benchmark::State &state)
{
    const QString archivo = QDir(gCarpeta).filePath(QStringLiteral("Bench.zip"));
    for (auto _ : state) {
        const ResguardoZip::Lector lector(archivo);
        const QStringList tablas = Resguardo::ListarArchivosResguardo(lector);
        // A new folder for each iteration, deleted at the end of the loop body, so its creation
        // and removal are timed too.
        QTemporaryDir destino(QDir(gCarpeta).filePath(QStringLiteral("rest-XXXXXX")));
        Resguardo::ExtraeArchivosResguardo(lector, tablas, destino.path());
        if (!Resguardo::RecuperarTablas(*gDb, tablas, destino.path())) {
            state.SkipWithError("restore failed");
            return;
        }
    }
}
BENCHMARK(Restore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareUnzipAndWrite(benchmark::State &state)
{
    // The rows as bare Qt SQL reads them, ready to be written back.
    std::vector<std::pair<QString, std::vector<QVariantList>>> contenido;
    // The rows are loaded before the timed loop, so only unzipping and writing are measured.
    QSqlDatabase c = gDb->Connection();
    for (const QString &t : Tablas) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT * FROM ") + t);
        std::vector<QVariantList> filas;
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < q.record().count(); ++i)
                fila.append(q.value(i));
            filas.push_back(fila);
        }
        contenido.emplace_back(t, std::move(filas));
    }
    const QString archivo = QDir(gCarpeta).filePath(QStringLiteral("Bench.zip"));
    for (auto _ : state) {
        int error = 0;
        zip_t *za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
        qint64 bytes = 0;
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(za, zip_uint64_t(i), 0, &st);
            // The size is the uncompressed one, so a single read can take the whole entry.
            QByteArray datos(qsizetype(st.size), Qt::Uninitialized);
            zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
            bytes += zip_fread(f, datos.data(), st.size);
            zip_fclose(f);
        }
        // Closes the archive without writing, as nothing in it was changed.
        zip_discard(za);
        c.transaction();
        for (const auto &[tabla, filas] : contenido) {
            // Emptying the table in the same transaction keeps its size constant: LQA goes back to
            // 20,000 rows each time instead of growing.
            QSqlQuery(c).exec(QStringLiteral("DELETE FROM ") + tabla);
            if (filas.empty())
                continue;
            QStringList marcas;
            for (qsizetype i = 0; i < filas.front().size(); ++i)
                marcas.append(QStringLiteral("?"));
            QSqlQuery q(c);
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, marcas.join(u',')));
            for (const QVariantList &fila : filas) {
                // Values are bound by position in the column order of the SELECT, which the INSERT
                // without column names relies on.
                for (qsizetype i = 0; i < fila.size(); ++i)
                    q.bindValue(int(i), fila[i]);
                q.exec();
            }
        }
        c.commit();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BareUnzipAndWrite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Declared before the database, so the folder is removed only after the database object is
    // destroyed.
    QTemporaryDir dir;
    // Must come before the first registry call, so that the setting written below lands in the
    // temporary folder.
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    gCarpeta = dir.path();

    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    gDb = &db;
    llena(db);

    // The bytes the archive holds, for the bare zipping.
    Resguardo::Guarda(db, gCarpeta, QStringLiteral("Bench"));
    {
        // The block ends the reader's life before the benchmarks write the same archive again.
        const ResguardoZip::Lector lector(QDir(gCarpeta).filePath(QStringLiteral("Bench.zip")));
        for (int i = 0; i < lector.entradas().size(); ++i) {
            // Each entry passes through the same scratch file and is read whole into memory before
            // the next.
            const QString f = dir.filePath(QStringLiteral("entrada"));
            lector.extrae(i, f);
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            gArchivos.emplace_back(lector.entradas()[i].nombre.toUtf8(), file.readAll());
        }
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are per iteration, so 300 ms against 200 ms gives 1.5, within the limit of 2.
    Aim::report("backup of 100 declarations x 100 items / bare reading and zipping",
                reporter.ratio("Backup/iterations:3/real_time",
                               "BareReadAndZip/iterations:3/real_time"),
                2, Aim::AtMost);
    Aim::report("restore of the same / bare unzipping and writing",
                reporter.ratio("Restore/iterations:3/real_time",
                               "BareUnzipAndWrite/iterations:3/real_time"),
                2, Aim::AtMost);
    benchmark::Shutdown();
    // Cleared before the local database is destroyed, so the global never points at a dead object.
    Inicio::gDataBase = nullptr;
    return 0;
}
