#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files from outside (the broker's, another program's, a card, a backup) are read only within
// the size a genuine one can have: a larger or endless file is refused before it is read, so
// that a wrong file gets a message rather than filling the memory. A file is read only as far
// as it measured when it was opened, and one that changes meanwhile (cut short or grown by
// another program or a network share) is refused rather than read half old, half new. What the
// program writes to read back later is refused before it is written when it would pass the
// limit it is read with.
namespace ArchivoAcotado {

inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MiB = 1024 * KiB;

// An INI file of settings (settings, installation identifier, component registry): a few
// dozen short lines; the bound leaves room for any comments a person writes.
inline constexpr qint64 MaxConfiguracion = 1 * MiB;
// A PEM file of keys and certificates (the chip card, the public key of the sign-in site): a
// 16384-bit key with its certificate chain fits in a fraction of it.
inline constexpr qint64 MaxClavesPem = 256 * KiB;
// A PEM file of trusted certificates for the central system: an authority's chain, or even a
// whole system bundle (a few hundred certificates, well under a megabyte).
inline constexpr qint64 MaxCertificados = 4 * MiB;
// A print file: the PDF pages of one declaration's forms, text with subsets of the bundled
// fonts; the longest declaration's prints are a few megabytes.
inline constexpr qint64 MaxImpresion = 256 * MiB;
// A record set saved to a file (a table of a backup, the program's own temporary lists): as
// large as a table of an office's database can grow, far beyond any real one.
inline constexpr qint64 MaxConjunto = qint64(1) << 30;

// The limit in force for one of the limits above: the limit itself, unless a test lowered it.
qint64 Vigente(qint64 limite);

// A test seam, nothing more: while it lives, the limit stands at `rebajado` for its readers and
// writers alike, so that a test tries a file past it without writing a gigabyte.
class Rebaja
{
public:
    Rebaja(qint64 limite, qint64 rebajado);
    ~Rebaja();
    Rebaja(const Rebaja &) = delete;
    Rebaja &operator=(const Rebaja &) = delete;

private:
    qint64 m_limite;
    qint64 m_anterior;
};

// Why the file is refused: its name, its size and the limit. Empty when it is within the limit
// or cannot be measured (missing: its reader says so).
QString Excede(const QString &ruta, qint64 limite);
// Raises (domain number, the text above, `fuente`) when the file is larger than the limit.
void Verifica(const QString &ruta, qint64 limite, const QString &fuente);
// The whole of an open file, read only when it is within the limit; a file that is larger, or
// that runs past the limit while read (a device, a file still growing), raises as above. A file
// that says its size is read up to that size and no further; one that is cut short or has
// grown by the end raises with what it measured and what it measures now.
QByteArray Lee(QFile &abierto, qint64 limite, const QString &fuente);
// What an open file measures: its size and the times of its last change.
struct Medida
{
    qint64 tamano = -1; // -1: it cannot be measured
    qint64 modificado = 0;
    qint64 cambiado = 0;
    bool operator==(const Medida &) const = default;
};
Medida Mide(const QFile &abierto);
// Raises (domain number) when the open file no longer measures what it measured before it was
// read: another program changed it meanwhile.
void VerificaSinCambios(const QFile &abierto, const Medida &antes, const QString &fuente);
// Copies the file to `destino` (created or replaced) within the limit and no further than it
// measured when opened; raises as Lee does, and then leaves no `destino`.
void Copia(const QString &origen, const QString &destino, qint64 limite, const QString &fuente);
// The same from a file already open.
void Copia(QFile &abierto, const QString &destino, qint64 limite, const QString &fuente);
// The refusal of a file changed while it was read: the size it had, the size it has now (-1:
// it cannot be measured any more).
QString Cambiado(const QString &ruta, qint64 medido, qint64 ahora);
// Why what the program is about to write cannot be written: its size (or the part of it made so
// far) passes the limit it is read back with. Empty when it fits.
QString NoCabe(const QString &ruta, qint64 tamano, qint64 limite);
// Raises (domain number, the text above) when it does not fit.
void VerificaEscritura(const QString &ruta, qint64 tamano, qint64 limite, const QString &fuente);

// Replaces the file by the bytes as a whole (QSaveFile): a reader never sees half of it. False
// when any part fails (a full disk, a file size limit), with *motivo the system's reason in the
// program's language; the file is then as it was and no part of the new one is left beside it.
bool Reemplaza(const QString &ruta, QByteArrayView bytes, QString *motivo = nullptr);

} // namespace ArchivoAcotado
