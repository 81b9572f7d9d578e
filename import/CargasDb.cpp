#include "CargasDb.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

namespace CargasDb {

Huella DeArchivo(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&f))
        return {};
    return {f.size(), QString::fromLatin1(suma.result().toHex())};
}

QString DeclaracionCargada(CDataBase &db, const Huella &huella)
{
    if (huella.tamano < 0)
        return QString();
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT DDT.IDDTEXT FROM ARCHIVO_CARGADO, DDT "
                            "WHERE ARCHIVO_CARGADO.SUMA = ? AND ARCHIVO_CARGADO.TAMANO = ? "
                            "AND DDT.IDDT = ARCHIVO_CARGADO.IDDT"),
             {huella.suma, huella.tamano}, rs);
    return rs.eof() ? QString() : UtilFnc::LeeCampoTexto(rs.value(0));
}

void Registra(CDataBase &db, const Huella &huella, const QString &archivo, const QString &iddt)
{
    db.Execute(QStringLiteral("DELETE FROM ARCHIVO_CARGADO WHERE SUMA = ? AND TAMANO = ?"),
               {huella.suma, huella.tamano});
    db.Execute(QStringLiteral("INSERT INTO ARCHIVO_CARGADO (SUMA, TAMANO, ARCHIVO, IDDT, FECHA) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {huella.suma, huella.tamano, archivo, iddt, QDateTime::currentDateTime()});
}

} // namespace CargasDb
