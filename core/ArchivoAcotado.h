#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files from outside (the broker's, another program's, a card, a backup) are read only within
// the size a genuine one can have: a larger or endless file is refused before it is read, so
// that a wrong file gets a message rather than filling the memory.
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

// Why the file is refused: its name, its size and the limit. Empty when it is within the limit
// or cannot be measured (missing: its reader says so).
QString Excede(const QString &ruta, qint64 limite);
// Raises (domain number, the text above, `fuente`) when the file is larger than the limit.
void Verifica(const QString &ruta, qint64 limite, const QString &fuente);
// The whole of an open file, read only when it is within the limit; a file that is larger, or
// that runs past the limit while read (a device, a file still growing), raises as above.
QByteArray Lee(QFile &abierto, qint64 limite, const QString &fuente);

} // namespace ArchivoAcotado
