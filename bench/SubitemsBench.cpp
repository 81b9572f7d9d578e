/*
 * Measures the item form's work on a full list of sub-items and compares it with plain SQL reads
 * of the same rows. main() seeds one declaration with one item in a throw-away database, builds a
 * single form on it and loads the list once. The form benchmarks share that form through a global,
 * so each has to leave the list fit for the next, in whatever order they run. The reporter turns
 * the times into ratios, and the one for the totals is held against an aim.
 */
#include "Aim.h"
#include "AjustesAsentados.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "Entrel.h"
#include "FItem.h"
#include "Globals.h"
#include "PrintedDialogs.h"
#include "RatioReporter.h"
#include "Recordset.h"
#include "Registry.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

// An item with 300 sub-items (the most an item takes), each with a description block and a
// label: loading them into the item form's list, the running totals over every row, and the
// checks before a budget; beside the bare queries the load runs, read row by row.

namespace {

const QString IdSbt = QStringLiteral("04001IC04000001A");
const QString NartSbt = QStringLiteral("0001");
constexpr int SubitemsBench = 300;

FItem *formSbt = nullptr;

void SubitemsLoad(benchmark::State &state)
{
    for (auto _ : state)
        if (!formSbt->CargoSubItm())
            state.SkipWithError("load failed");
    // The same list is loaded again and again: a load that added to the rows already there would
    // leave 600 after a second pass and fail here.
    if (formSbt->LVSItem->topLevelItemCount() != SubitemsBench)
        state.SkipWithError("wrong row count");
}
BENCHMARK(SubitemsLoad)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void SubitemsTotals(benchmark::State &state)
{
    for (auto _ : state) {
        // Every row goes through with -1 and then again with 1, so a pass of 600 calls ends with
        // the totals where they began and the next pass starts from the same state.
        for (int i = 0; i < SubitemsBench; ++i)
            formSbt->ActSumas(formSbt->LVSItem->topLevelItem(i), -1);
        for (int i = 0; i < SubitemsBench; ++i)
            formSbt->ActSumas(formSbt->LVSItem->topLevelItem(i), 1);
        benchmark::DoNotOptimize(formSbt->GetCantEstSBT());
    }
}
BENCHMARK(SubitemsTotals)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Passing depends on what main() and seedSbt() set up: the declaration's FOB, the item type N and
// the rule rows. A refused item is reported as an error, not timed as a success.
void SubitemsChecksBeforeBudget(benchmark::State &state)
{
    for (auto _ : state)
        if (!formSbt->ValidaSubitems())
            state.SkipWithError("the checks refused the item");
}
BENCHMARK(SubitemsChecksBeforeBudget)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void SubitemsBareQueries(benchmark::State &state)
{
    CDataBase &db = *Inicio::gDataBase;
    for (auto _ : state) {
        Recordset rs;
        // Sub-item '0000' is left out; the seeded ones start at '0001', so all 300 come back.
        db.GetRs(QStringLiteral("SELECT CSBTSVL, MSBTUNITAR, QSBTUNTDCL, MSBTFOB, QSBTDE, IEXT, "
                                "ISBTREF, MSBTFOBDOL, QSBTUNTEST, QSBTVALST, CSBTCODEAN, ISBT "
                                "FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' "
                                "ORDER BY ISBT"),
                 {IdSbt, NartSbt}, rs);
        // Two more queries for each sub-item, so a pass makes 1 + 2 x 300 = 601. Column 11, the
        // last of the twelve selected, is the key that ties them to the row.
        for (; !rs.eof(); rs.moveNext()) {
            const Value isbt = rs.value(11);
            Recordset dsn;
            db.GetRs(QStringLiteral("SELECT CDSNDSC FROM DSN WHERE IDDT = ? AND NART = ? "
                                    "AND ISBT = ? ORDER BY NDSNBLQ"),
                     {IdSbt, NartSbt, isbt}, dsn);
            Recordset rtl;
            db.GetRs(QStringLiteral("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? "
                                    "AND NART = ? AND ISBT = ?"),
                     {IdSbt, NartSbt, isbt}, rtl);
            benchmark::DoNotOptimize(dsn.value(0));
        }
    }
}
BENCHMARK(SubitemsBareQueries)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void seedSbt(CDataBase &db)
{
    // A span wide enough to hold the operation date main() sets, 30/12/3000.
    const QDate desde(2000, 1, 1), hasta(3999, 1, 1);
    for (const auto &[ctpt, aptr, code] : {std::tuple{"TABON", 1, "S"}, {"TABON", 2, "N"}})
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(code)});
    // R001 is the label code every seeded sub-item carries in RTL, under the same subregime IC04
    // that main() makes current.
    db.Execute(QStringLiteral("INSERT INTO RSR (ISTA, CRSRROT, DRSREFF, DRSRFIN, CRSRDROT) "
                              "VALUES ('IC04', 'R001', ?, ?, 'MARCA')"),
               {Value(desde), Value(hasta)});
    // Type 'N' has to match the CARTTYP of the ART row below and the text main() puts in the form.
    db.Execute(QStringLiteral("INSERT INTO NOX (ISTA, CARTTYP, DNOXEFF, DNOXFIN, CNOXDESC, "
                              "CNOXQBLQ, CNOXROTU) VALUES ('IC04', 'N', ?, ?, 'S', 2, 'S')"),
               {Value(desde), Value(hasta)});
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, MDDTFOB) VALUES (?, ?, 1000000)"),
               {IdSbt, IdSbt});
    db.Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {IdSbt});
    db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP) "
                              "VALUES (?, ?, ?, 'N')"),
               {IdSbt, NartSbt, NartSbt});
    // One transaction around the 900 inserts, three for each sub-item, so they are committed
    // together and not one by one.
    Transaction t(db);
    for (int n = 1; n <= SubitemsBench; ++n) {
        // Padded to four digits, 7 gives "0007" and 300 gives "0300", so the text order of ORDER
        // BY ISBT is also the numeric order.
        const QString isbt = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        // The amounts agree with each other: sub-item 150 has unit price 150, quantity 2 and FOB
        // 300. All 300 FOBs add up to 90300, well within the declaration's 1000000.
        db.Execute(QStringLiteral("INSERT INTO SBT (IDDT, NART, ISBT, CSBTSVL, MSBTUNITAR, "
                                  "QSBTUNTDCL, MSBTFOB, QSBTUNTEST, MSBTFOBDOL, QSBTVALST) "
                                  "VALUES (?, ?, ?, 'AA-', ?, 2, ?, 2, 1, 1)"),
                   {IdSbt, NartSbt, isbt, n, 2 * n});
        db.Execute(QStringLiteral("INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC) "
                                  "VALUES (?, ?, ?, 1, ?)"),
                   {IdSbt, NartSbt, isbt, QStringLiteral("Mercadería %1").arg(n)});
        db.Execute(QStringLiteral("INSERT INTO RTL (IDDT, NART, ISBT, CRTLROT, CRTLVALOR) "
                                  "VALUES (?, ?, ?, 'R001', 'X')"),
                   {IdSbt, NartSbt, isbt});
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
    Dialogs::install(std::make_shared<PrintedDialogs>());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    db.setOperDate(QStringLiteral("30/12/3000"));
    Inicio::gDataBase = &db;
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gIddtActual = IdSbt;
    Constantes::gIstaActual = QStringLiteral("IC04");
    // The rows go in before the form is made, since its first load has to find all 300.
    seedSbt(db);

    FItem form;
    form.gAraCall->Nart = NartSbt;
    // The declaration's FOB, as the form reads it with the item: the sub-items' totals stay
    // within it, so their checks pass as a broker's do.
    form.gAraCall->MDDTFOB = Value(Decimal(1000000));
    form.AcCarttyp->setText(QStringLiteral("N"));
    form.AcNartext->setText(QStringLiteral("0001"));
    formSbt = &form;
    // The totals and the checks work on the loaded list, whichever side runs first.
    if (!form.CargoSubItm() || form.LVSItem->topLevelItemCount() != SubitemsBench)
        return 1;

    // Each side's runs shuffled among the others', so a busy moment falls on both.
    esperaAjustesAsentados();
    Interleaved args(argc, argv, 9);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string bare = "SubitemsBareQueries";
    std::printf("300 sub-items / bare queries, medians of 9 interleaved runs: load %.2fx, "
                "totals %.2fx, checks %.2fx\n",
                reporter.ratio("SubitemsLoad", bare), reporter.ratio("SubitemsTotals", bare),
                reporter.ratio("SubitemsChecksBeforeBudget", bare));
    // Only the totals have a limit: 1.50 would meet the aim of 2, 2.50 would miss it. The load and
    // check ratios are just printed.
    Aim::report("sub-items of one item: 300 sub-item totals / bare queries",
                reporter.ratio("SubitemsTotals", bare), 2, Aim::AtMost);
    benchmark::Shutdown();
    // Both globals point at locals of main(), so they are cleared before those go out of scope.
    formSbt = nullptr;
    Inicio::gDataBase = nullptr;
    return 0;
}
