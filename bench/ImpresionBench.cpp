/*
 * Measures printing 100 sheets to PDF through the layout engine, beside painting the same controls
 * directly with QPainter. main opens the database, stores the texts of one run and loads the
 * fonts. Both benchmarks then build the report over the same range: the first hands it to the
 * engine, while the second collects its controls page by page before timing and only draws them in
 * the loop. The time per sheet is reported against a limit of 20 ms, and the ratio of the two
 * sides against a limit of 2.
 */
#include "Aim.h"
#include "CDataBase.h"
#include "FuentesImpresion.h"
#include "Globals.h"
#include "ImpDb.h"
#include "InformeImp.h"
#include "MotorInforme.h"
#include "RatioReporter.h"
#include "Registry.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Hojas = 100;
QTemporaryDir *gDir = nullptr;
// llena stores the texts under this run and rango asks for the same one; with different values the
// report would not be given the run that was filled.
const ImpCorrida Corrida{QStringLiteral("ZEL-BENCH"), QStringLiteral("run-1")};

// 100 sheets of the sheet-1 family, each with a text at every odd position.
void llena(CDataBase &db)
{
    Transaction tx(db);
    for (int hoja = 1; hoja <= Hojas; ++hoja) {
        ImpDb::GuardarCampo(db, Corrida, hoja, 0, QStringLiteral("c4"),
                            QStringLiteral("%1 de %2").arg(hoja).arg(Hojas));
        // The odd positions from 5 to 149 are 73 texts; with c4 that makes 74 fields a sheet and
        // 7,400 in all, stored in one transaction.
        for (int p = 5; p <= 149; p += 2)
            ImpDb::GuardarCampo(db, Corrida, hoja, 0, QStringLiteral("c%1").arg(p),
                                QStringLiteral("Texto %1 de la hoja %2").arg(p).arg(hoja));
    }
    tx.commit();
}

RangoImpresion rango()
{
    RangoImpresion r;
    r.adcDesde = QStringLiteral("1");
    r.adcHasta = QString::number(Hojas);
    r.caratulaHasta = Hojas;
    r.corrida = Corrida;
    return r;
}

void Renderer(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("motor.pdf"));
    for (auto _ : state) {
        CaratulaLaser informe(rango());
        MotorInforme::Salida salida(MotorInforme::Pdf(path));
        if (MotorInforme::Imprime(informe, salida) != Hojas)
            state.SkipWithError("the layout did not print every sheet");
        // Ending the output is inside the loop, so finishing the file counts in the time, as
        // p.end() does on the bare side.
        salida.Termina();
    }
    // The library multiplies this counter by the iterations and divides it by the time: 10
    // iterations in 5 seconds show as 10 * 100 / 5 = 200 sheets a second.
    state.counters["sheets"] =
        benchmark::Counter(Hojas, benchmark::Counter::kIsIterationInvariantRate);
}

// The same pages drawn straight onto the writer: the form's rules, boxes, grey fills and logo,
// and its texts at the same places and fonts. What the layout machinery and reading the image
// add is the difference.
void BarePdfWriter(benchmark::State &state)
{
    CaratulaLaser informe(rango());
    QList<QList<ControlDiseno>> paginas;
    // Drives the report by hand, one sheet to a pass. The test comes before the append, so the
    // pass that finds nothing more to print adds no page.
    for (;;) {
        informe.NuevaPasada();
        informe.Detail_Format();
        if (!informe.PasadaPedida())
            break;
        paginas.append(informe.Banda().controles);
    }
    const QImage logo(QStringLiteral(":/zel/printing/logo.png"));
    if (logo.isNull())
        state.SkipWithError("no logo to draw");
    const QString path = gDir->filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        // At 1440 dots an inch one unit is a twip, the unit the fonts are made in, so the
        // controls' coordinates are used unscaled. A Letter page is 12,240 by 15,840 units.
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        bool primera = true;
        for (const auto &controles : std::as_const(paginas)) {
            // The writer starts with a page already open, so a new one is asked for only between
            // sheets: 99 calls for 100 sheets. A call before the first would leave a blank page.
            if (!primera)
                writer.newPage();
            primera = false;
            for (const ControlDiseno &c : controles) {
                const QRect r(c.left, c.top, c.width, c.height);
                if (c.tipo == ControlDiseno::Tipo::Regla) {
                    // Pen widths are in twips too: 15 is about 0.26 mm.
                    p.setPen(QPen(Qt::black, 15));
                    p.drawLine(c.left, c.top, c.width, c.height);
                    continue;
                }
                if (c.tipo == ControlDiseno::Tipo::Imagen) {
                    p.drawImage(r, logo);
                    continue;
                }
                // Fill, border and text are painted in this order because each covers what lies
                // beneath it. A control without text still gets its fill and border.
                if (c.fondoGris)
                    p.fillRect(r, QColor(0xE0, 0xE0, 0xE0));
                if (c.borde) {
                    p.setPen(QPen(Qt::black, 10));
                    p.drawRect(r);
                }
                if (c.texto.isEmpty())
                    continue;
                p.setPen(Qt::black);
                p.setFont(FuentesImpresion::EnTwips(c.fuente, c.puntos, c.negrita));
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop, c.texto);
            }
        }
        p.end();
    }
    state.counters["sheets"] =
        benchmark::Counter(Hojas, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    gDir = &dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    Constantes::gOrigenImp = QStringLiteral("B");
    // Texts and fonts must be in place before the benchmarks run, and loading them here keeps that
    // work out of both times.
    llena(db);
    FuentesImpresion::Carga();

    benchmark::RegisterBenchmark("Renderer100Sheets", Renderer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePdfWriter100Sheets", BarePdfWriter)
        ->Unit(benchmark::kMillisecond);
    // Each side's runs shuffled among the other's: the medians tell the code, not the moment.
    Interleaved args(argc, argv, 9);
    benchmark::Initialize(&args.argc(), args.argv());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The time is that of a whole iteration, in the milliseconds both were registered with: 1,500
    // ms for 100 sheets is 15 ms a sheet, within the limit.
    Aim::report("print of 100 sheets to PDF, per sheet", reporter.time("Renderer100Sheets") / Hojas,
                20, Aim::AtMost, " ms");
    Aim::report("print of 100 sheets to PDF / bare PDF writer",
                reporter.ratio("Renderer100Sheets", "BarePdfWriter100Sheets"), 2, Aim::AtMost);
    // db goes before app when main returns, so the global pointer is cleared first.
    Inicio::gDataBase = nullptr;
    return 0;
}
