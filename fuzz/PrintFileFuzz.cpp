// The stored print files over any bytes: a file that is printed again is read for its pages
// first, and refused with an error when poppler cannot read it.
#include "FuzzSupport.h"
#include "PaginasGuardadas.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    Fuzz::offscreenApplication<QGuiApplication>();
    const QString archivo = QDir(dir.path()).filePath(QStringLiteral("D0001.imp"));
    {
        QFile f(archivo);
        Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          f.write(reinterpret_cast<const char *>(data), qint64(size)) ==
                              qint64(size),
                      "the file is written");
    }
    try {
        Fuzz::require(PaginasGuardadas::Paginas(archivo) >= 1, "a readable file has pages");
    } catch (const ZelError &) {
        // A file poppler cannot read is refused with an error, never printed.
    }
    return 0;
}
