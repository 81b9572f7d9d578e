#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// The files a registration replaces, noted in its transaction to be removed after the commit;
// Baja forgets one once removed, Bajas lists those of a folder still noted.
void AnotaBaja(CDataBase &db, const QString &path, const QString &nombre);
void Baja(CDataBase &db, const QString &path, const QString &nombre);
QStringList Bajas(CDataBase &db, const QString &path);
// Whether a file is registered.
bool Registrado(CDataBase &db, const QString &path, const QString &nombre);

} // namespace ImpFileDb
