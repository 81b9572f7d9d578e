#include "ArchivoAcotado.h"

#include "ZelError.h"

#include <QFile>
#include <QFileInfo>

namespace ArchivoAcotado {
namespace {

// `tamano` negative when the file does not say its size (a device, a file still growing).
QString texto(const QString &ruta, qint64 tamano, qint64 limite)
{
    const QString medida = tamano < 0 ? QStringLiteral("pasa de")
                                      : QStringLiteral("mide %1 bytes, más de").arg(tamano);
    return QStringLiteral("El archivo \"%1\" %2 los %3 bytes que puede tener; no se leyó ni se "
                          "cambió nada.")
        .arg(ruta, medida)
        .arg(limite);
}

[[noreturn]] void rechaza(const QString &motivo, const QString &fuente)
{
    throw ZelError(ZelError::DomainNumber, motivo, fuente);
}

} // namespace

QString Excede(const QString &ruta, qint64 limite)
{
    const QFileInfo info(ruta);
    if (!info.exists() || info.size() <= limite)
        return QString();
    return texto(ruta, info.size(), limite);
}

void Verifica(const QString &ruta, qint64 limite, const QString &fuente)
{
    if (const QString motivo = Excede(ruta, limite); !motivo.isEmpty())
        rechaza(motivo, fuente);
}

QByteArray Lee(QFile &abierto, qint64 limite, const QString &fuente)
{
    QByteArray bytes;
    if (!abierto.isSequential()) {
        if (abierto.size() > limite)
            rechaza(texto(abierto.fileName(), abierto.size(), limite), fuente);
        bytes = abierto.read(abierto.size());
    }
    // Whatever comes past the size the file declared, in small pieces: never more than the
    // limit is held.
    char trozo[16 * 1024];
    for (qint64 n; (n = abierto.read(trozo, sizeof trozo)) > 0;) {
        if (bytes.size() + n > limite)
            rechaza(texto(abierto.fileName(), -1, limite), fuente);
        bytes.append(trozo, n);
    }
    return bytes;
}

} // namespace ArchivoAcotado
