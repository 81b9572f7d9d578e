#pragma once

#include "ArchivoAcotado.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// The backup archive: a standard .zip written with libzip, every entry deflated at level 9.
// Reading is bounded: an entry whose declared size no entry of ours can have, or whose data
// does not match what the archive declares, is refused.
namespace ResguardoZip {

// The largest entry a backup can hold: the largest table file the record-set reader takes.
inline quint64 MaxEntrada()
{
    return quint64(ArchivoAcotado::Vigente(ArchivoAcotado::MaxConjunto));
}
// Deflate cannot shrink data more than about 1032 to 1.
inline constexpr quint64 MaxRazon = 1100;

// Writes the archive from files on disk (entry name, path of the file), in the order given.
// An earlier archive of that path is replaced only by a complete new one. Raises on failure.
void Escribe(const QString &archivo, const QList<std::pair<QString, QString>> &entradas);

struct Entrada
{
    QString nombre;      // as the archive names it
    quint64 tamano = 0;  // declared size once unpacked
    quint64 comprimido = 0;
    bool legible = true; // a compression and encryption of ours (deflate or stored, no password)
};

// An archive opened for reading; raises when the file cannot be opened or is not a .zip.
class Lector
{
public:
    explicit Lector(const QString &archivo);
    ~Lector();
    Lector(const Lector &) = delete;
    Lector &operator=(const Lector &) = delete;

    // Every entry, in archive order.
    const QList<Entrada> &entradas() const { return m_entradas; }
    // Unpacks entry i into the file. Raises when the entry declares a size beyond MaxEntrada
    // or beyond what its compressed data can hold, when its data runs past the declared size
    // or fails its check, or when the file cannot be written.
    void extrae(int i, const QString &destino) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    QList<Entrada> m_entradas;
};

// Why an entry's declared size cannot be believed; empty when it can.
QString TamanoAbsurdo(const Entrada &entrada);

} // namespace ResguardoZip
