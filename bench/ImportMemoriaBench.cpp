// The reading passes of an import (syntax, tables, fields, data, repeated records) over a
// declaration file of 999 items of 300 sub-items each, some 50 MB: the peak memory they take
// as a multiple of the file's size, and their time.
#include "Aim.h"
#include "CDataBase.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "LeeArchivoPasos.h"
#include "Recordset.h"
#include "Registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// A header, then 999 items, each with its description, document, complementary datum and
// 300 sub-items, as other broker software writes them. Written a piece at a time, so that
// the file never stands whole in this process's memory.
bool escribeArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\nNDDTIMMIOE=12345678\r\nCDDTAGR=AG01\r\n"
            "MDDTFOB=1500.25\r\nLDDTTXT=Despacho de prueba con observaciones largas\r\n"
            "[BUL]\r\nCBULEXT=CAJ\r\nQBULDECLAR=10\r\n");
    for (int i = 1; i <= 999; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
        QByteArray b = "[ART]\r\nNARTEXT=" + n + "\r\nCARTTYP=N\r\nIESPNCE=8471.30.12.000J\r\n"
                       "MARTFOB=" + QByteArray::number(i * 10) + ".50\r\nQARTKGRNET=12.5\r\n"
                       "LARTTXT=Computadora portatil modelo " + n + "\r\n"
                       "[DSN]\r\nNART=" + n + "\r\nISBT=0000\r\nNDSNBLQ=1\r\n"
                       "CDSNDSC=Computadora portatil de 14 pulgadas con procesador de cuatro "
                       "nucleos, memoria de 16 GB y disco de estado solido de 512 GB\r\n"
                       "[DVD]\r\nNART=" + n + "\r\nCDVDDOC=FACT\r\nLDVDREFDOC=A-0001-" + n +
                       "\r\n[CPL]\r\nNART=" + n + "\r\nCCPL=OTRO\r\nMCPL=Sin observaciones\r\n";
        for (int s = 1; s <= 300; ++s) {
            const QByteArray m = QByteArray::number(s).rightJustified(4, '0');
            b += "[SBT]\r\nNART=" + n + "\r\nISBT=" + m + "\r\nQSBTUNTDCL=" +
                 QByteArray::number(s % 17 + 1) + ".00\r\nMSBTFOB=" + QByteArray::number(s * 3) +
                 ".25\r\nQSBTUNTEST=" + QByteArray::number(s % 17 + 1) +
                 "\r\nCSBTCODEAN=779" + QByteArray::number(1000000000 + i * 1000 + s) +
                 "\r\nCSBTSVL=AA(01)BB(02)\r\nQSBTVALST=" + QByteArray::number(s * 7) +
                 ".5678\r\nLSBTMARCA=Marca " + m + "\r\n";
        }
        if (f.write(b) != b.size())
            return false;
    }
    return true;
}

// The most memory the process has held since the mark was last cleared, and the clearing.
qint64 kbDe(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n')) {
        if (linea.startsWith(campo))
            return linea.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
bool limpiaPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct Medida
{
    double veces = 0;    // peak memory of the passes / file size
    double segundos = 0; // their time
};

// The passes once over the file: a second run would find the allocator already grown.
void LecturaDeArchivoGrande(benchmark::State &state, const QString &ruta, Medida &medida)
{
    const qint64 bytes = QFileInfo(ruta).size();
    for (auto _ : state) {
        // What the process holds before the passes is not theirs.
        const bool pico = limpiaPico();
        const qint64 antes = kbDe("VmRSS:");
        QElapsedTimer reloj;
        reloj.start();
        Recordset rs;
        // Where the peak is reached and the time goes, pass by pass.
        const auto marca = [&](const char *paso, bool bien) {
            std::printf("after the %s pass: %.1fx the file, %d rows, %.1f s%s\n", paso,
                        double(kbDe("VmHWM:") - antes) * 1024.0 / double(bytes), rs.recordCount(),
                        reloj.elapsed() / 1000.0, bien ? "" : " (with findings)");
            return bien;
        };
        const bool ok = marca("syntax", LeeArchivo::VerificaSintaxis(ruta, rs)) &&
                        marca("table", LeeArchivo::VerificaTablas(rs)) &&
                        marca("field", LeeArchivo::VerificaCampos(rs)) &&
                        marca("data", LeeArchivo::VerificaDatos(rs));
        marca("repeated-record", LeeArchivo::VerificaClaves(rs));
        medida.segundos = reloj.elapsed() / 1000.0;
        const qint64 despues = kbDe("VmHWM:");
        if (pico && antes > 0 && despues > antes)
            medida.veces = double(despues - antes) * 1024.0 / double(bytes);
        state.counters["rows"] = rs.recordCount();
        state.counters["peak_x_file"] = medida.veces;
        if (!ok)
            std::printf("the passes recorded findings; the figures still stand\n");
        LeeArchivo::gRsErrores.reset();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    QApplication app(argc, argv);
    Constantes::gAplicacion = QStringLiteral("ZelBench");
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), dir.path());
    CDataBase db;
    if (!db.OpenDB(QString()))
        return 1;
    Inicio::gDataBase = &db;
    const QString ruta = dir.filePath(QStringLiteral("D999X300.TXT"));
    if (!escribeArchivo(ruta))
        return 1;
    std::printf("file: %.1f MB; the largest a declaration can be: %.1f MB\n",
                QFileInfo(ruta).size() / 1e6,
                LeeArchivo::TamanoMaximoArchivo(db.CatalogoColumnas()) / 1e6);

    benchmark::Initialize(&argc, argv);
    Medida medida;
    benchmark::RegisterBenchmark("LecturaDeArchivoGrande", LecturaDeArchivoGrande, ruta,
                                 std::ref(medida))
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    Aim::report("reading passes of a 50 MB declaration file: peak memory / file size",
                medida.veces, 4.0, Aim::AtMost);
    Aim::report("reading passes of a 50 MB declaration file: time", medida.segundos, 30.0,
                Aim::AtMost, " s");
    benchmark::Shutdown();
    Inicio::gDataBase = nullptr;
    return 0;
}
