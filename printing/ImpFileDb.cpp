/*
 * Keeps the register of print files in IMP_FILE and, in IMP_FILE_BAJA, the replaced files still to
 * be removed. AnotaBaja notes a file, Bajas lists what is pending in a folder and Baja drops the
 * note. No function opens a transaction, so the caller sets which of these steps commit together.
 */
#include "ImpFileDb.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ImpFileDb {

QList<Archivo> Archivos(CDataBase &db, const QString &iddt, const QString &path)
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT IDDT, NOMBRE FROM IMP_FILE WHERE IDDT = ? AND PATH = ?"),
             {iddt, path}, rs);
    QList<Archivo> out;
    for (; !rs.eof(); rs.moveNext())
        out.append({UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1))});
    return out;
}

void Borra(CDataBase &db, const QString &iddt, const QString &path)
{
    db.Execute(QStringLiteral("DELETE FROM IMP_FILE WHERE IDDT = ? AND PATH = ?"), {iddt, path});
}

void Registra(CDataBase &db, const QString &iddt, const QString &tipo, const QString &nombre,
              const QString &path, const QString &descri)
{
    // Without a column list the values go in by the table's column order, so a change to its
    // columns must be matched here.
    db.Execute(QStringLiteral("INSERT INTO IMP_FILE VALUES (?, ?, ?, ?, ?)"),
               {iddt, tipo, nombre, path, descri});
}

void AnotaBaja(CDataBase &db, const QString &path, const QString &nombre)
{
    // Clearing an earlier note first leaves one row per file, however often it is noted.
    db.Execute(QStringLiteral("DELETE FROM IMP_FILE_BAJA WHERE PATH = ? AND NOMBRE = ?"),
               {path, nombre});
    db.Execute(QStringLiteral("INSERT INTO IMP_FILE_BAJA (PATH, NOMBRE) VALUES (?, ?)"),
               {path, nombre});
}

void Baja(CDataBase &db, const QString &path, const QString &nombre)
{
    db.Execute(QStringLiteral("DELETE FROM IMP_FILE_BAJA WHERE PATH = ? AND NOMBRE = ?"),
               {path, nombre});
}

QStringList Bajas(CDataBase &db, const QString &path)
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT NOMBRE FROM IMP_FILE_BAJA WHERE PATH = ? ORDER BY NOMBRE"),
             {path}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << UtilFnc::LeeCampoTexto(rs.value(0));
    return out;
}

// The declaration is not part of the test: a file registered by any of them under this folder and
// name counts.
bool Registrado(CDataBase &db, const QString &path, const QString &nombre)
{
    Recordset rs;
    return db.GetRs(QStringLiteral("SELECT NOMBRE FROM IMP_FILE WHERE PATH = ? AND NOMBRE = ?"),
                    {path, nombre}, rs);
}

} // namespace ImpFileDb
