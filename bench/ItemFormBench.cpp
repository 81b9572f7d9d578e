/*
 * Measures how long the item form takes to open in modify mode and close again, as a multiple of
 * the time for a bare dialog with the same widgets. main opens and seeds a database, sets the
 * global constants and runs both benchmarks. Each of them queues a zero-delay timer before it
 * enters a modal loop, and the timer's handler closes the window from inside that loop.
 */
#include "CDataBase.h"
#include "Entrel.h"
#include "FItem.h"
#include "Globals.h"
#include "RatioReporter.h"
#include "Registry.h"
#include "ui_FItem.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

// The item form opened in modify mode from the menu's entry point on a declaration of 999
// items: load and control set-up, clearing, the declaration read by the tariff object, the
// modify set-up, the item's number taken, its opening for change and the item type's
// indicator rules, shown modally and unloaded; beside a bare dialog with the same widgets
// shown and closed the same way.

namespace {

const QString Id = QStringLiteral("04001IC04000001A");

void ItemFormModifyOpening(benchmark::State &state)
{
    for (auto _ : state) {
        // Asked for anew in each iteration, because the form of the previous one has been
        // unloaded.
        FItem &form = FItem::Default();
        form.gModo = 1;
        // Queued before InitForm, which blocks while the form is shown. The handler runs inside
        // that modal loop, fills in what a user would type and unloads the form so that InitForm
        // can return. Item 0500 is among those that seed writes, with the same padding.
        QTimer::singleShot(0, &form, [&form] {
            form.AcNartext->setText(QStringLiteral("0500"));
            form.HabilitaModif();
            form.AcCarttyp->setText(QStringLiteral("N"));
            if (!form.AplicaTipoItem())
                std::fputs("no NOX row\n", stderr);
            form.Form_Unload();
        });
        form.InitForm();
        // No outer event loop runs between iterations, so objects released with deleteLater would
        // pile up. Deleting them here also counts their destruction, as the bare dialog's is
        // counted when it leaves scope.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(ItemFormModifyOpening)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareDialogSameWidgets(benchmark::State &state)
{
    for (auto _ : state) {
        QDialog dialog;
        Ui::FItem ui;
        ui.setupUi(&dialog);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(0); });
        dialog.exec();
    }
}
BENCHMARK(BareDialogSameWidgets)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seeds the codes, one state, one NOX row for item type N, the declaration and its 999 items. The
// validity dates run from 2000 to 3999 and so include the operation date of 30/12/3000 set in
// main.
void seed(CDataBase &db)
{
    const QDate desde(2000, 1, 1), hasta(3999, 1, 1);
    for (const auto &[ctpt, aptr, code] :
         {std::tuple{"TABON", 1, "S"}, {"TABON", 2, "N"}, {"STADDT", 1, "V"},
          {"STADDT", 2, "X"}, {"FP", 2, "NP"}, {"IMPEXP", 0, "I"}, {"ESN", 3, "DB"}})
        db.Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(ctpt), aptr, QString::fromLatin1(code),
                    QString::fromLatin1(code)});
    db.Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTARCTC, CSTAENT) "
                              "VALUES ('IC04', ?, ?, 'S', 'S')"),
               {Value(desde), Value(hasta)});
    db.Execute(QStringLiteral("INSERT INTO NOX (ISTA, CARTTYP, DNOXEFF, DNOXFIN, IESPNCE, "
                              "MARTFOB, CARTCODEAN, CNOXDESC) "
                              "VALUES ('IC04', 'N', ?, ?, 'O', 'O', 'F', 'S')"),
               {Value(desde), Value(hasta)});
    db.Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES (?, ?)"), {Id, Id});
    db.Execute(QStringLiteral("INSERT INTO TPR (IDDT) VALUES (?)"), {Id});
    // Groups the 999 inserts under one commit, which keeps the seeding short.
    Transaction t(db);
    for (int n = 1; n <= 999; ++n)
        db.Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, CARTETA, "
                                  "CARTSTUDEV) VALUES (?, ?, ?, 'N', 'V', 'V')"),
                   {Id, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')),
                    QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))});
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
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("X");
    Constantes::gIddtActual = Id;
    seed(db);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These are the full names that the library builds from the function, its iteration count and
    // the real-time option. Changing either count or UseRealTime means changing the strings too.
    std::printf("item form opened in modify mode / bare dialog: %.2fx\n",
                reporter.ratio("ItemFormModifyOpening/iterations:100/real_time",
                               "BareDialogSameWidgets/iterations:100/real_time"));
    benchmark::Shutdown();
    // Cleared while db still exists, so that the global never points to a destroyed database.
    Inicio::gDataBase = nullptr;
    return 0;
}
