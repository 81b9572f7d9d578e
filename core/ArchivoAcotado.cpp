/*
 * Reads, copies and writes files within a size limit, and turns each refusal into a ZelError whose
 * text names the file. Lee and Copia translate the limit through Vigente, measure the open file
 * with Mide, read no further than that size and measure again before accepting what was read.
 * NoCabe and VerificaEscritura apply the same translated limit to a size about to be written. The
 * lowered limits sit in one static table shared by the whole process, with no locking.
 */
#include "ArchivoAcotado.h"

#include "IniText.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace ArchivoAcotado {
namespace {

// `tamano` negative when the file does not say its size (a device, a file still growing).
QString texto(const QString &ruta, qint64 tamano, qint64 limite)
{
    // Both forms run on into "los N bytes" of the sentence below: 2000 against 1000 gives "mide
    // 2000 bytes, más de los 1000 bytes", an unknown size gives "pasa de los 1000 bytes".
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

// Keyed by the original limit, so two limits of equal value would share one entry. A limit with no
// entry stands as it is.
QHash<qint64, qint64> &rebajados()
{
    static QHash<qint64, qint64> limites;
    return limites;
}

qint64 nanosegundos(const timespec &t)
{
    // Widened before multiplying so the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// Expects the original limit, not one already lowered, since the lookup is by the original value.
qint64 Vigente(qint64 limite)
{
    return rebajados().value(limite, limite);
}

// m_anterior is taken before the insert below, so nested objects for one limit each remember the
// value they replaced. They must end in reverse order of creation.
Rebaja::Rebaja(qint64 limite, qint64 rebajado) : m_limite(limite), m_anterior(Vigente(limite))
{
    rebajados().insert(limite, rebajado);
}

Rebaja::~Rebaja()
{
    // With 1000 lowered to 100 and then to 10, the inner object puts 100 back; the outer one
    // remembered 1000, the limit itself, and removes the entry.
    if (m_anterior == m_limite)
        rebajados().remove(m_limite);
    else
        rebajados().insert(m_limite, m_anterior);
}

QString Excede(const QString &ruta, qint64 limite)
{
    const qint64 tope = Vigente(limite);
    const QFileInfo info(ruta);
    // A file of exactly the limit passes.
    if (!info.exists() || info.size() <= tope)
        return QString();
    return texto(ruta, info.size(), tope);
}

void Verifica(const QString &ruta, qint64 limite, const QString &fuente)
{
    if (const QString motivo = Excede(ruta, limite); !motivo.isEmpty())
        rechaza(motivo, fuente);
}

Medida Mide(const QFile &abierto)
{
    struct stat st;
    // A QFile without a descriptor has handle -1 and yields the default Medida, with size -1.
    if (abierto.handle() < 0 || fstat(abierto.handle(), &st) != 0)
        return {};
    return {qint64(st.st_size), nanosegundos(st.st_mtim), nanosegundos(st.st_ctim)};
}

QString Cambiado(const QString &ruta, qint64 medido, qint64 ahora)
{
    // Equal sizes reach this point when only the times differ, so the text speaks of a rewrite
    // instead of a new size.
    const QString despues = ahora < 0 ? QStringLiteral("ya no se puede medir")
                            : ahora == medido
                                ? QStringLiteral("fue reescrito")
                                : QStringLiteral("mide %1").arg(ahora);
    return QStringLiteral("El archivo \"%1\" cambió mientras se leía (medía %2 bytes y %3): otro "
                          "programa lo está escribiendo. No se usó nada de lo leído.")
        .arg(ruta)
        .arg(medido)
        .arg(despues);
}

void VerificaSinCambios(const QFile &abierto, const Medida &antes, const QString &fuente)
{
    const Medida ahora = Mide(abierto);
    // Two failed measurements compare equal, hence the separate test for a negative size.
    if (ahora != antes || ahora.tamano < 0)
        rechaza(Cambiado(abierto.fileName(), antes.tamano, ahora.tamano), fuente);
}

QByteArray Lee(QFile &abierto, qint64 limite, const QString &fuente)
{
    const qint64 tope = Vigente(limite);
    if (!abierto.isSequential()) {
        const Medida medida = Mide(abierto);
        // Content without a descriptor still has a size known to Qt, which bounds the read in
        // place of fstat's.
        const qint64 tamano = medida.tamano >= 0 ? medida.tamano : abierto.size();
        if (tamano > tope)
            rechaza(texto(abierto.fileName(), tamano, tope), fuente);
        // Never past what it measured: a file still growing is noticed below, not followed.
        QByteArray bytes(tamano, Qt::Uninitialized);
        qint64 leidos = 0;
        // A read may return fewer bytes than asked, so it continues from where the last one
        // stopped.
        while (leidos < tamano) {
            const qint64 n = abierto.read(bytes.data() + leidos, tamano - leidos);
            if (n < 0)
                rechaza(QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                            .arg(abierto.fileName(), abierto.errorString()),
                        fuente);
            // End of file before the measured size means the file was cut short meanwhile.
            if (n == 0)
                rechaza(Cambiado(abierto.fileName(), tamano, Mide(abierto).tamano), fuente);
            leidos += n;
        }
        // A file of no descriptor (one built into the program) changes under nobody.
        if (medida.tamano >= 0)
            VerificaSinCambios(abierto, medida, fuente);
        return bytes;
    }
    // A device says no size: whatever comes, in small pieces, never more than the limit.
    QByteArray bytes;
    char trozo[16 * 1024];
    for (qint64 n; (n = abierto.read(trozo, sizeof trozo)) > 0;) {
        // Tested before appending, so the result never passes the limit: with 20000, a first piece
        // of 16384 is kept and a second full one is refused.
        if (bytes.size() + n > tope)
            rechaza(texto(abierto.fileName(), -1, tope), fuente);
        bytes.append(trozo, n);
    }
    return bytes;
}

void Copia(const QString &origen, const QString &destino, qint64 limite, const QString &fuente)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        rechaza(QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                    .arg(origen, entrada.errorString()),
                fuente);
    Copia(entrada, destino, limite, fuente);
}

void Copia(QFile &entrada, const QString &destino, qint64 limite, const QString &fuente)
{
    const QString origen = entrada.fileName();
    const qint64 tope = Vigente(limite);
    const Medida medida = Mide(entrada);
    if (medida.tamano > tope)
        rechaza(texto(origen, medida.tamano, tope), fuente);
    QFile salida(destino);
    // For failures once the destination is open: closes and removes the partial copy, then throws,
    // so no caller continues after it.
    const auto falla = [&](const QString &motivo) {
        salida.close();
        QFile::remove(destino);
        rechaza(motivo, fuente);
    };
    // Refusals up to the opening of the destination use rechaza, because nothing has been written
    // that needs removing.
    if (entrada.isSequential() || medida.tamano < 0)
        rechaza(QStringLiteral("El archivo \"%1\" no es un archivo común.").arg(origen), fuente);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        rechaza(QStringLiteral("No se pudo escribir el archivo \"%1\": %2.")
                    .arg(destino, salida.errorString()),
                fuente);
    QByteArray pieza(64 * 1024, Qt::Uninitialized);
    // Asks for at most what remains: 150000 bytes go as 65536, 65536 and 18928.
    for (qint64 falta = medida.tamano; falta > 0;) {
        const qint64 n = entrada.read(pieza.data(), std::min<qint64>(falta, pieza.size()));
        if (n < 0)
            falla(QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                      .arg(origen, entrada.errorString()));
        if (n == 0)
            falla(Cambiado(origen, medida.tamano, Mide(entrada).tamano));
        if (salida.write(pieza.constData(), n) != n)
            falla(QStringLiteral("No se pudo escribir el archivo \"%1\": %2.")
                      .arg(destino, salida.errorString()));
        falta -= n;
    }
    if (const Medida ahora = Mide(entrada); ahora != medida)
        falla(Cambiado(origen, medida.tamano, ahora.tamano));
    // Writes are buffered, so a full disk may show only here.
    if (!salida.flush())
        falla(QStringLiteral("No se pudo escribir el archivo \"%1\": %2.")
                  .arg(destino, salida.errorString()));
}

QString NoCabe(const QString &ruta, qint64 tamano, qint64 limite)
{
    const qint64 tope = Vigente(limite);
    if (tamano <= tope)
        return QString();
    return QStringLiteral("El archivo \"%1\" mediría al menos %2 bytes, más de los %3 que el "
                          "programa lee de un archivo así; no se escribió.")
        .arg(ruta)
        .arg(tamano)
        .arg(tope);
}

void VerificaEscritura(const QString &ruta, qint64 tamano, qint64 limite, const QString &fuente)
{
    if (const QString motivo = NoCabe(ruta, tamano, limite); !motivo.isEmpty())
        rechaza(motivo, fuente);
}

bool Reemplaza(const QString &ruta, QByteArrayView bytes, QString *motivo)
{
    QSaveFile file(ruta);
    // The reason is the system's, read right after the call that failed: a write cut short by a
    // full disk or a file size limit leaves Qt's own text "Unknown error".
    const auto falla = [&] {
        // Saved first, since the calls that build the text may change errno.
        const int codigo = errno;
        if (motivo) {
            *motivo = codigo != 0 ? QString::fromStdString(Ini::errorText(codigo))
                                  : file.errorString();
        }
        return false;
    };
    // Cleared before each step so that a code left by an earlier call is not reported as this
    // one's reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return falla();
    errno = 0;
    // The explicit flush: commit() takes a buffered write that fails only as it flushes for
    // done, and would put the cut file in place.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return falla();
    errno = 0;
    // Only commit puts the new file in place; on the earlier returns the QSaveFile is destroyed
    // uncommitted and discards its temporary file.
    if (!file.commit())
        return falla();
    return true;
}

} // namespace ArchivoAcotado
