#pragma once

#include <QList>
#include <QString>

class CDataBase;

// Every statement on table IMP_FILE, the register of stored print files. Failures raise.
namespace ImpFileDb {

struct Archivo
{
    QString iddt;
    QString nombre;
};

// The files of the declaration registered in the folder, of any kind.
QList<Archivo> Archivos(CDataBase &db, const QString &iddt, const QString &path);
// Removes the rows of the declaration in the folder.
void Borra(CDataBase &db, const QString &iddt, const QString &path);
// Registers one file; the columns in the table's order.
void Registra(CDataBase &db, const QString &iddt, const QString &tipo, const QString &nombre,
              const QString &path, const QString &descri);

} // namespace ImpFileDb
