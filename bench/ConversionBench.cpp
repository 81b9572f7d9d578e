/*
 * Times LAPI::ConvierteDeclaracion against a handful of plain statements over the same rows, and
 * holds the ratio to an aim of at most 3. main prepares a database in a temporary directory, with
 * the date, the globals and the GEN row for the target code, and hands it to the benchmarks
 * through gDb. A conversion moves the rows to another key, so both sides call descarga before each
 * iteration, with the timer paused, to put them back.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "Globals.h"
#include "LAPI.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The conversion of a downloaded 999-item declaration (each item with its item-level sub-item
// row, a document and a complementary datum) into a definitive one, with its cancellation
// lines, beside the bare re-keying statements it cannot do without, run with Qt SQL in one
// transaction. Each run starts from a fresh download.

namespace {

constexpr int Items = 999;
// The rows are stored under Descargada, while Origen stands only in IDDTEXT of the DDT row. The
// conversion is asked for by Origen, and the bare side writes it into the links back to the
// source.
const QString Origen = QStringLiteral("24001IC04000101S");
const QString Descargada = QStringLiteral("24001IC04000777@");

CDataBase *gDb = nullptr;

// Empties the tables whole, not by key, because the run before left its rows under a new one. DCN
// is emptied but not filled: its lines are a product of the conversion. GEN is left alone, so the
// row main adds serves every run.
void descarga(CDataBase &db)
{
    QSqlDatabase c = db.Connection();
    c.transaction();
    for (const char *t : {"DELETE FROM DDT", "DELETE FROM ART", "DELETE FROM SBT", "DELETE FROM DVD",
                          "DELETE FROM CPL", "DELETE FROM DCN"})
        QSqlQuery(c).exec(QString::fromLatin1(t));
    QSqlQuery ddt(c), art(c), sbt(c), dvd(c), cpl(c);
    ddt.prepare(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, ISTA, CDDTETA) VALUES "
                               "(?, ?, '001', 'IC04', 'OFIC')"));
    ddt.addBindValue(Descargada);
    ddt.addBindValue(Origen);
    ddt.exec();
    art.prepare(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, IESPNCE, CARTSBITEM, "
                               "QARTUNTDSP, CARTETA) VALUES (?, ?, ?, '4501.10.00.000A', 'N', "
                               "'10.5', 'V')"));
    sbt.prepare(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, QSBTUNTDSP) VALUES (?, ?, "
                               "'0000', '10.5')"));
    dvd.prepare(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) VALUES (?, ?, "
                               "'FACT', 'A-1')"));
    cpl.prepare(QStringLiteral("INSERT INTO CPL (ICPL, NART, CCPL, MCPL) VALUES (?, ?, 'DATO1', "
                               "'X')"));
    for (int i = 1; i <= Items; ++i) {
        const QString nart = QString::number(i).rightJustified(4, u'0');
        // Values are bound by position and start again at the first placeholder after each exec.
        // Only the ART statement has a third one, NARTEXT, which takes the same number as NART.
        for (QSqlQuery *q : {&art, &sbt, &dvd, &cpl}) {
            q->addBindValue(Descargada);
            q->addBindValue(nart);
            if (q == &art)
                q->addBindValue(nart);
            q->exec();
        }
    }
    c.commit();
}

// The new identifier comes back in nuevo and is not used further. A failed conversion ends the
// benchmark with an error, so no time is reported for work that was not done.
void Conversion(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        descarga(*gDb);
        state.ResumeTiming();
        QString nuevo;
        if (!LAPI::ConvierteDeclaracion(Origen, QStringLiteral("EC01"), nuevo, true)) {
            state.SkipWithError("conversion failed");
            return;
        }
    }
}
BENCHMARK(Conversion)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareReKeying(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        descarga(*gDb);
        state.ResumeTiming();
        // A fixed identifier can serve every iteration, since descarga has just removed the rows
        // that held it.
        const QString nuevo = QStringLiteral("26001EC01000001@");
        QSqlDatabase c = gDb->Connection();
        c.transaction();
        // Prepares and runs one statement, its values in the order of the question marks. Each
        // UPDATE moves all the rows of its table at once, not item by item.
        const auto ejecuta = [&](const char *sql, const QVariantList &valores) {
            QSqlQuery q(c);
            q.prepare(QString::fromLatin1(sql));
            for (const QVariant &v : valores)
                q.addBindValue(v);
            q.exec();
        };
        ejecuta("UPDATE DDT SET IDDT = ?, IDDTEXT = ?, ISTA = 'EC01', CDDTETA = NULL WHERE IDDT = ?",
                {nuevo, nuevo, Descargada});
        ejecuta("UPDATE ART SET IDDT = ?, IDDTAPU = ?, NARTAPU = NART WHERE IDDT = ?",
                {nuevo, Origen, Descargada});
        ejecuta("UPDATE SBT SET IDDT = ?, ISBTREF = ISBT WHERE IDDT = ?", {nuevo, Descargada});
        ejecuta("UPDATE CPL SET ICPL = ? WHERE ICPL = ?", {nuevo, Descargada});
        ejecuta("UPDATE DVD SET IDVD = ? WHERE IDVD = ?", {nuevo, Descargada});
        ejecuta("UPDATE SRG SET ISRG = ? WHERE ISRG = ?", {nuevo, Descargada});
        // Reads ART under the new key, so it must follow the UPDATE of ART. Origen fills the
        // question mark in the select list and nuevo the one in the WHERE. Every item has
        // CARTSBITEM 'N', which gives 999 lines: item 12 yields one from "0012" of the new
        // declaration to "0012" of Origen, with quantity 10.5.
        ejecuta("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, "
                "QDCNAPU) SELECT IDDT, NART, ?, NARTEXT, '0000', IESPNCE, QARTUNTDSP FROM ART "
                "WHERE IDDT = ? AND CARTSBITEM = 'N'",
                {Origen, nuevo});
        c.commit();
    }
}
BENCHMARK(BareReKeying)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    Dialogs::install(std::make_shared<PrintedDialogs>());

    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    gDb = &db;
    db.setOperDate(QStringLiteral("15/12/2026"));
    Constantes::gAduana = QStringLiteral("001");
    Inicio::gCuit = QStringLiteral("20314567898");
    // The conversion targets EC01, and this row's dates take in the operation date set above,
    // 15/12/2026.
    QSqlQuery(db.Connection())
        .exec(QStringLiteral("INSERT INTO GEN (ISTA, DGENEFF, DGENFIN, CDDTPRD) VALUES ('EC01', "
                             "'1995-01-01 00:00:00', '3000-12-31 00:00:00', '2')"));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both names must match the registrations, the iterations included. With 900 ms against 300
    // the ratio is 3.00 and still meets the aim.
    Aim::report("conversion of a downloaded 999-item declaration / bare re-keying statements",
                reporter.ratio("Conversion/iterations:5/real_time",
                               "BareReKeying/iterations:5/real_time"),
                3, Aim::AtMost);
    benchmark::Shutdown();
    Inicio::gDataBase = nullptr;
    return 0;
}
