/*
 * Recognises a declaration file by the size and SHA-256 of its content, so that an import can tell
 * whether the same content was stored before. DeArchivo computes the pair, DeclaracionCargada
 * looks it up and Registra writes it. The file name is stored with it but takes no part in the
 * match.
 */
#include "CargasDb.h"

#include "ArchivoAcotado.h"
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
    // No further than it measured: a file still growing is no content yet.
    const ArchivoAcotado::Medida medida = ArchivoAcotado::Mide(f);
    if (medida.tamano < 0)
        return {};
    QCryptographicHash suma(QCryptographicHash::Sha256);
    QByteArray pieza(64 * 1024, Qt::Uninitialized);
    // At most 64 KB a turn: 150000 bytes go as 65536, 65536 and 18928 when each read comes back
    // full. An empty file skips the loop and gets a valid huella of size 0.
    for (qint64 falta = medida.tamano; falta > 0;) {
        const qint64 n = f.read(pieza.data(), std::min<qint64>(falta, pieza.size()));
        if (n <= 0)
            return {};
        suma.addData(QByteArrayView(pieza.constData(), n));
        falta -= n;
    }
    if (ArchivoAcotado::Mide(f) != medida)
        return {};
    return {medida.tamano, QString::fromLatin1(suma.result().toHex())};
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
    // Deleted first so that one content keeps one row; DeclaracionCargada reads only the first row
    // it gets.
    db.Execute(QStringLiteral("DELETE FROM ARCHIVO_CARGADO WHERE SUMA = ? AND TAMANO = ?"),
               {huella.suma, huella.tamano});
    db.Execute(QStringLiteral("INSERT INTO ARCHIVO_CARGADO (SUMA, TAMANO, ARCHIVO, IDDT, FECHA) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {huella.suma, huella.tamano, archivo, iddt, QDateTime::currentDateTime()});
}

} // namespace CargasDb
