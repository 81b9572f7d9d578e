#pragma once

#include <QString>
#include <QStringList>

class CDataBase;

// Print files that survive a crash whole: written beside their place, flushed to the disk,
// and only then renamed over it, so that a name always holds a complete file.
namespace ArchivoDurable {

// The name a file is written under until it is complete.
QString Provisorio(const QString &destino);

// Flushes the written file `provisorio` to the disk and renames it to `destino`, replacing
// what was there in one step; the folder's entry is flushed too. Raises on any failure,
// leaving `destino` as it was.
void Instala(const QString &provisorio, const QString &destino);

// Removes the files a run interrupted before their rename left in the folder; returns their
// names.
QStringList DescartaProvisorios(const QString &carpeta);

// Removes the replaced files of the folder that a committed registration noted and a crash
// kept from going (unless registered again since), and forgets them.
void TerminaBajas(CDataBase &db, const QString &carpeta);

} // namespace ArchivoDurable
