#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDataBase;

// The register of stored print files, table IMP_FILE, as the stored-print-files window reads
// and deletes it. Every value travels bound; failures raise.
namespace ImpArchivoDb {

struct Registro
{
    QString iddt;
    QString tipo;
    QString nombre;
    QString path;
    QString descri;
};

// The rows registered under the folder, by name (their key order).
QList<Registro> DeCarpeta(CDataBase &db, const QString &path);
// The rows of the declaration of any of the kinds, whatever their folder.
QList<Registro> DeDeclaracion(CDataBase &db, const QString &iddt, const QStringList &tipos);
// Deletes the declaration's rows of the kinds, whatever their folder; the number deleted.
int Borra(CDataBase &db, const QString &iddt, const QStringList &tipos);

} // namespace ImpArchivoDb
