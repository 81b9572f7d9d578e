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
    db.Execute(QStringLiteral("INSERT INTO IMP_FILE VALUES (?, ?, ?, ?, ?)"),
               {iddt, tipo, nombre, path, descri});
}

} // namespace ImpFileDb
