// Reading and checking a declaration exchange file of 999 items (syntax, tables, repeated
// records), beside reading the same bytes and splitting the lines bare.
#include "LeeArchivo.h"
#include "RatioReporter.h"
#include "Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A header with its tables and 999 items of ten field lines each, as other broker software
// writes them.
QByteArray archivo999()
{
    QByteArray b = "[DDT]\r\nCDDTBUR=001\r\nISTA=A\r\nNDDTIMMIOE=12345678\r\nCDDTAGR=AG01\r\n"
                   "MDDTFOB=1500.25\r\nLDDTOBS=Despacho de prueba con observaciones largas\r\n"
                   "[CIB]\r\nNCIB=901-123456-7\r\n[BUL]\r\nCBULEXT=CAJ\r\nNBULLIG=1\r\n"
                   "[TRC]\r\nCTRCTIPDOC=80\r\nCTRCNUMDOC=20123456789\r\n";
    // The number n ties an item to its dependent records: for i = 7 all of them carry NART=0007,
    // and the amount is 70.50. Each item opens with a line break of its own, which leaves an empty
    // line before it.
    for (int i = 1; i <= 999; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
        b += "\r\n[ART]\r\nNART=" + n +
             "\r\nCPOSARA=8471.30.12.000J\r\nMARTFOB=" + QByteArray::number(i * 10) +
             ".50\r\nLARTDES=Computadora portatil modelo " + n +
             "\r\n[CPL]\r\nCCPL=OTRO\r\nNART=" + n + "\r\n[DVD]\r\nCDVDDOC=FACT\r\nLDVDREFDOC=A-" +
             n + "\r\nNART=" + n + "\r\n[SBT]\r\nNART=" + n + "\r\nISBT=1\r\n";
    }
    return b;
}

// Owns the generated file and its temporary directory. dir must stay declared before ruta, whose
// initializer uses it, since members are initialized in order of declaration.
struct Archivo
{
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("D999.TXT"));
    Archivo()
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(archivo999()) < 0)
            std::abort();
    }
};

const Archivo &archivo()
{
    // Written on the first call and shared afterwards, so both benchmarks read the same bytes.
    // They call this before their loops, which keeps the writing out of the time.
    static const Archivo a;
    return a;
}

void LecturaYControles(benchmark::State &state)
{
    const QString ruta = archivo().ruta;
    for (auto _ : state) {
        Recordset rs;
        // The order matters: the syntax check is the one given the path, and the other two work on
        // the recordset it was handed. The first failure skips the rest.
        const bool ok = LeeArchivo::VerificaSintaxis(ruta, rs) && LeeArchivo::VerificaTablas(rs) &&
                        LeeArchivo::VerificaClaves(rs);
        if (!ok)
            state.SkipWithError("the file did not pass");
        benchmark::DoNotOptimize(rs);
    }
}
BENCHMARK(LecturaYControles)->Unit(benchmark::kMillisecond)->UseRealTime();

void LecturaBase(benchmark::State &state)
{
    const QString ruta = archivo().ruta;
    for (auto _ : state) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("unreadable");
        // Splitting at the line feed leaves the carriage return on each line; the baseline does no
        // trimming or interpreting.
        const QList<QByteArray> lineas = f.readAll().split('\n');
        benchmark::DoNotOptimize(lineas);
    }
}
BENCHMARK(LecturaBase)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The /real_time suffix is part of each name because both benchmarks are registered with
    // UseRealTime; without it the lookup would not match.
    std::printf("[ratio] reading and checking 999 items / reading and splitting: %.1fx\n",
                reporter.ratio("LecturaYControles/real_time", "LecturaBase/real_time"));
    benchmark::Shutdown();
    return 0;
}
