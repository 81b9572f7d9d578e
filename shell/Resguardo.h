#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CDataBase;
class Recordset;

namespace ResguardoZip {
class Lector;
}

// The backup of the declaration data to one archive, and its restore.
namespace Resguardo {

// The tables of the backup, in order.
QStringList TablasResguardo();

// The work folders of a backup and of a restore, made in the work folder under these names
// followed by six characters, and removed when they end.
inline constexpr auto CarpetaResguardo = u"resguardo-";
inline constexpr auto CarpetaRecuperacion = u"recuperacion-";
// A work folder of a backup or of a restore in the folder (named as above).
QString CarpetaDeTrabajo(const QString &carpeta, QStringView prefijo);
// Removes what a backup or restore that was killed midway left in the work folder: whole
// copies of the declaration tables. Only at start-up, when no other copy can be using it.
void BorraCarpetasAbandonadas(const QString &carpeta);

// Invalidates the states of every item and header (of declarations and of models), saves
// every table of the backup list that has rows and packs them into folder/name.zip, all in one
// transaction that is committed once the archive is complete: a backup that fails changes
// nothing. Raises on failure.
void Guarda(CDataBase &db, const QString &carpeta, const QString &nombre);
// Guarda, answering True on success and False on any failure, whose reason goes to `motivo`.
bool GuardarResguardo(const QString &carpeta, const QString &nombre, QString *motivo = nullptr);

// The tables named by the entries of an open archive, in archive order. Every entry is checked
// first, and the archive refused (raising, nothing changed) when an entry is not named like a
// table of the backup list (a folder, an absolute path, "..", any other name), names a table
// twice, or declares a size that cannot be believed.
QStringList ListarArchivosResguardo(const ResguardoZip::Lector &archivo);
// Unpacks every entry into the folder, each file named after its table.
void ExtraeArchivosResguardo(const ResguardoZip::Lector &archivo, const QStringList &tablas,
                             const QString &carpeta);

// What the restore tells while it works.
struct Avance
{
    std::function<void(const QString &tabla, int porcentaje)> tabla; // before each table
    std::function<void(qint64 filas)> filas;                          // after each row copied
};

// Empties and refills each table from its file in the folder, then marks every declaration
// and item not validated, in one transaction. On failure the message "[number] description"
// is shown, everything is rolled back and the answer is False.
bool RecuperarTablas(CDataBase &db, const QStringList &tablas, const QString &carpeta,
                     const Avance &avance = {});
// Copies the saved rows into the table, leaving out the saved columns that it no longer has.
void ColumnasAusentes(CDataBase &db, Recordset &filas, const QString &tabla,
                      const Avance &avance = {});
// Copies every saved row into the table, leaving out the columns named in `omitir`.
void InsertoEnTabla(CDataBase &db, Recordset &filas, const QString &tabla,
                    const QStringList &omitir, const Avance &avance = {});
// True when the name, trimmed and in capitals, equals an entry of the list treated alike.
bool ExisteEnColeccion(const QStringList &lista, const QString &nombre);
// Deletes the unpacked files of the tables.
void BorrarArchivosResguardo(const QStringList &tablas, const QString &carpeta);

} // namespace Resguardo
