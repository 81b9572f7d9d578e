#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDataBase;

// The maintenance of local tables: the fixed catalogue of each maintenance kind, the run that
// restores, marks for download or copies the chosen tables, and the reset of the open
// declaration's validation states by area.
namespace RestTablas {

// One table of a catalogue.
struct Tabla
{
    QString codigo;
    QString descripcion;
    QString telecarga;          // "T": a restore (kind "R") or a forced download deletes its INI row
    QStringList dependientes;   // emptied, in this order, before the table itself
};
using CatalogoTablas = QList<Tabla>;

// The catalogue of kind "A", "R", "T" or "C" (compared exactly). Any other kind leaves the
// caller's catalogue as it was.
void CargaTablas(const QString &tipo, CatalogoTablas &tablas);

// Marks the validation states of the open declaration (Constantes::gIddtActual) invalid for
// an area: "A", "IB", "I", "G", "B" or "P", compared exactly; any other area changes nothing.
// A statement that fails raises: a reset that did not happen must not pass for one.
void InvalidaEstados(const QString &area);

// Told before step k (1 to n) treats the catalogue entry `indice`.
using Progreso = std::function<void(int indice, int paso, int total)>;

// A restore (kinds "A", "R") or a forced download (kind "T") of the chosen catalogue entries,
// in one transaction: each table's dependents and the table itself are emptied, the default
// rows of VER, SRV and BUR put back, INI rows deleted for the flagged entries; kind "A" ends
// with the state reset of area "A". A table the local database does not have holds nothing to
// empty and is passed over; any statement that fails rolls the whole run back and raises.
void RestauraTablas(CDataBase &db, const QString &tipo, const CatalogoTablas &catalogo,
                    const QList<int> &elegidas, const Progreso &progreso);

// A chosen table that had no rows, and the earlier copy it left as it was, if any.
struct TablaSinFilas
{
    QString codigo;
    QString archivoAnterior; // empty when there was none
};

// Copies each chosen table to the file folder + code + ".txt" (joined as they stand), one line
// per row: "@", then each value as text followed by "@"; CR LF; Windows-1252. A table without
// rows writes no file and leaves an earlier one as it was: such tables are answered, so that
// the copy is not told as done for them. A value holding "@" or a line break cannot be written
// so that the line still splits: the table is refused with a message and its file is left as
// it was. Files of tables copied before a failure stay written.
QList<TablaSinFilas> CopiaTablas(CDataBase &db, const CatalogoTablas &catalogo,
                                 const QList<int> &elegidas, const QString &carpeta,
                                 const Progreso &progreso);
// What the end of a copy tells: the folder, and each table without rows with what became of
// its file. Empty when nothing was chosen.
QString MensajeCopia(int copiadas, const QString &carpeta, const QList<TablaSinFilas> &sinFilas);

} // namespace RestTablas
