#pragma once

#include <QString>
#include <QStringList>

class CDataBase;
class Recordset;

// The SQL of the local maintenance: the table maintenance run, the database backup and its
// restore. Table names come from the program's own lists and are checked as identifiers
// before they reach a statement's text; column names are the local table's own; every value
// is bound. Every function raises when its statement fails.
namespace MantenimientoDb {

// Whether the local database has the table.
bool ExisteTabla(CDataBase &db, const QString &tabla);
// Deletes every row of the table (inside the caller's transaction).
void VaciaTabla(CDataBase &db, const QString &tabla);
// Deletes the INI row of the table: the next reference-table download loads it again.
void BorraIni(CDataBase &db, const QString &tabla);
// Puts back the default rows of VER, SRV or BUR; nothing for any other table.
void LlenaEspeciales(CDataBase &db, const QString &tabla);
// Every row and column of the table, in the order the database returns them; True when it
// has rows.
bool LeeTabla(CDataBase &db, const QString &tabla, Recordset &rs);
// The table's columns, in order; empty when the table does not exist.
QStringList Columnas(CDataBase &db, const QString &tabla);

// ART and ART_MOD: every item marked 'X' in CARTCIRVIS and the state code in CARTSTUDEV and
// CARTETA.
void InvalidaItems(CDataBase &db, const QString &tabla, const QString &estado);
// DDT and DDT_MOD: every header marked 'X' in CDDTCIRVIS and the state code in CDDTSTUDEV.
void InvalidaDeclaraciones(CDataBase &db, const QString &tabla, const QString &estado);

// The groups of state columns that the reset by area sets invalid.
enum class Estados {
    Declaracion,    // DDT: general segment, packages, general budget
    Bultos,         // DDT: packages
    Presupuesto,    // DDT: general budget
    Items,          // ART: each item and its budget
    IngresosBrutos, // CIB: gross-income data
};
// Sets that group to 'I' for the rows of the declaration.
void InvalidaEstados(CDataBase &db, Estados estados, const QString &iddt);

} // namespace MantenimientoDb
