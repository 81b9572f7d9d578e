#pragma once

#include <QString>

class CDataBase;

// Every statement on table ARCHIVO_CARGADO, the record of the declaration files an import
// stored. Failures raise.
namespace CargasDb {

// What tells one file's content from another's.
struct Huella
{
    qint64 tamano = -1;
    QString suma; // SHA-256, hex
    bool operator==(const Huella &) const = default;
};

// The huella of a file as it stands on disk, of the bytes it measured when opened; tamano -1
// when it cannot be read, or changes while it is read.
Huella DeArchivo(const QString &archivo);

// The external number of the declaration the same content became, while that declaration is
// still in the database; empty otherwise.
QString DeclaracionCargada(CDataBase &db, const Huella &huella);

// Records the content as stored under `iddt`, in the caller's transaction; an earlier record of
// the same content (whose declaration has gone) is replaced.
void Registra(CDataBase &db, const Huella &huella, const QString &archivo, const QString &iddt);

} // namespace CargasDb
