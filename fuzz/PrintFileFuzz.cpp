// The stored print files over any bytes: a file is printed whole, every page of it one page of
// the output, or refused with an error and nothing printed.
#include "FuzzSupport.h"
#include "MotorInforme.h"
#include "PaginasGuardadas.h"
#include "ZelError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zel-fuzz";
        static char *argv[] = {name, nullptr};
        // Kept to the end of the process: Qt's routines run after the statics.
        new QGuiApplication(argc, argv);
    }
    const QString archivo = QDir(dir.path()).filePath(QStringLiteral("D0001.imp"));
    {
        QFile f(archivo);
        Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          f.write(reinterpret_cast<const char *>(data), qint64(size)) ==
                              qint64(size),
                      "the file is written");
    }
    QBuffer salidaPdf;
    salidaPdf.open(QIODevice::WriteOnly);
    MotorInforme::Salida salida([&] { return std::make_unique<QPdfWriter>(&salidaPdf); });
    try {
        const int paginas = PaginasGuardadas::Imprime(archivo, salida);
        salida.Termina();
        Fuzz::require(paginas >= 1 && paginas == salida.Paginas(),
                      "every page of the file is one page printed");
    } catch (const ZelError &) {
        Fuzz::require(salida.Paginas() == 0, "a refused file prints nothing");
    }
    return 0;
}
