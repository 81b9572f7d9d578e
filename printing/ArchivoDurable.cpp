/*
 * Puts finished print files in place with a flush, a rename and a flush of the folder, and clears
 * up after interrupted runs. The writer uses the name from Provisorio and then calls Instala with
 * both names; the shared suffix is what lets DescartaProvisorios recognise leftovers.
 */
#include "ArchivoDurable.h"

#include "ImpFileDb.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ArchivoDurable {

namespace {

const QString Sufijo = QStringLiteral(".nuevo");

// Takes the reason from errno, so it must run right after the call that failed.
ZelError falla(const QString &que, const QString &archivo)
{
    return ZelError(ZelError::DomainNumber,
                    QStringLiteral("No se pudo %1 el archivo de impresión \"%2\": %3.")
                        .arg(que, archivo, QString::fromLocal8Bit(std::strerror(errno))),
                    QStringLiteral("ArchivoDurable.Instala"));
}

bool sincroniza(const QString &ruta, int modo)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), modo | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString Provisorio(const QString &destino)
{
    return destino + Sufijo;
}

void Instala(const QString &provisorio, const QString &destino)
{
    // Flushed before the rename, or a crash could leave the final name on a file with missing
    // contents.
    if (!sincroniza(provisorio, O_RDONLY))
        throw falla(QStringLiteral("guardar"), provisorio);
    if (std::rename(QFile::encodeName(provisorio).constData(),
                    QFile::encodeName(destino).constData()) != 0)
        throw falla(QStringLiteral("escribir"), destino);
    // The rename itself lives in the folder's entry.
    if (!sincroniza(QFileInfo(destino).absolutePath(), O_RDONLY | O_DIRECTORY))
        throw falla(QStringLiteral("guardar"), destino);
}

QStringList DescartaProvisorios(const QString &carpeta)
{
    QStringList descartados;
    const QDir dir(carpeta);
    for (const QString &nombre :
         dir.entryList({QStringLiteral("*") + Sufijo}, QDir::Files | QDir::Hidden))
        if (QFile::remove(dir.filePath(nombre)))
            descartados << nombre;
    return descartados;
}

void TerminaBajas(CDataBase &db, const QString &carpeta)
{
    // The folder and name are joined as they are, so carpeta must end with a slash. A note is
    // forgotten when its name holds a slash, is registered again, has no file or is removed now;
    // if removal fails, it stays for the next call.
    for (const QString &nombre : ImpFileDb::Bajas(db, carpeta)) {
        const QString ruta = carpeta + nombre;
        if (nombre.contains(u'/') || ImpFileDb::Registrado(db, carpeta, nombre) ||
            !QFileInfo::exists(ruta) || QFile::remove(ruta))
            ImpFileDb::Baja(db, carpeta, nombre);
    }
}

} // namespace ArchivoDurable
