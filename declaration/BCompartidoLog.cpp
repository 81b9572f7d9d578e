#include "BCompartidoLog.h"

#include "ArchivoAcotado.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace BCompartido {
namespace {

// A validation writes thousands of entries one call at a time. Reading and rewriting the whole
// file on every call grows with the log, so a call whose log is still as this routine left it
// adds the new row in place; any other log is read whole first, as before. The change time
// is kept beside the modification time because a tool that copies or restores a file can put
// the latter back, never the former. A change by another program within one tick of the file
// system's clock that keeps size and inode goes unnoticed.
struct Huella
{
    QString ruta;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = -1;
    timespec modificado{};
    timespec cambiado{};
};

Huella gUltimoLog;

bool huellaDe(int fd, Huella &h)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    h.dispositivo = st.st_dev;
    h.nodo = st.st_ino;
    h.tamano = st.st_size;
    h.modificado = st.st_mtim;
    h.cambiado = st.st_ctim;
    return true;
}

bool mismaHuella(const Huella &a, const Huella &b)
{
    return a.ruta == b.ruta && a.dispositivo == b.dispositivo && a.nodo == b.nodo &&
           a.tamano == b.tamano && a.modificado.tv_sec == b.modificado.tv_sec &&
           a.modificado.tv_nsec == b.modificado.tv_nsec && a.cambiado.tv_sec == b.cambiado.tv_sec &&
           a.cambiado.tv_nsec == b.cambiado.tv_nsec;
}

Recordset logVacio()
{
    Recordset rs;
    rs.appendField(QStringLiteral("ID"), AdType::BSTR, 16);
    rs.appendField(QStringLiteral("OPERAC"), AdType::BSTR, 50);
    rs.appendField(QStringLiteral("ERRNRO"), AdType::BSTR, 6);
    rs.appendField(QStringLiteral("ERRDESC"), AdType::BSTR, 150);
    rs.open();
    return rs;
}

void agrega(Recordset &rs, const QStringList &fila)
{
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), fila[0]);
    rs.setValue(QStringLiteral("OPERAC"), fila[1]);
    rs.setValue(QStringLiteral("ERRNRO"), fila[2]);
    rs.setValue(QStringLiteral("ERRDESC"), fila[3]);
    rs.update();
    rs.updateBatch();
}

bool mismosCampos(const Recordset &a, const Recordset &b)
{
    if (a.fieldCount() != b.fieldCount())
        return false;
    for (int i = 0; i < a.fieldCount(); ++i)
        if (a.fieldInfo(i).name != b.fieldInfo(i).name ||
            a.fieldInfo(i).type != b.fieldInfo(i).type ||
            a.fieldInfo(i).definedSize != b.fieldInfo(i).definedSize)
            return false;
    return true;
}

// Whether every value of the log is a text or null: then reopening the file and saving it
// again gives the same bytes, and a row added in place gives the file a whole rewrite would.
bool soloTextos(Recordset &rs)
{
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const Value v = rs.value(i);
            if (v.type() != Value::Type::Text && !v.isNull())
                return false;
        }
    return true;
}

// The whole log read, the row added, the whole log written through a temporary file.
void reescribe(const QString &ruta, const QStringList &fila)
{
    gUltimoLog = Huella();
    const Recordset vacio = logVacio();
    Recordset rs = QFileInfo::exists(ruta) ? Recordset::openFile(ruta) : logVacio();
    agrega(rs, fila);
    rs.save(ruta);
    if (!mismosCampos(rs, vacio) || !soloTextos(rs))
        return;
    QFile file(ruta);
    Huella h;
    h.ruta = ruta;
    if (file.open(QIODevice::ReadOnly) && huellaDe(file.handle(), h))
        gUltimoLog = h;
}

// The row written in place into the log this routine last left. False when the log is not
// that one any more (nothing written); raises when the log cannot take the row, leaving it as
// it was.
bool agregaEnSuLugar(const QString &ruta, const QStringList &fila)
{
    if (gUltimoLog.ruta != ruta)
        return false;
    QFile file(ruta);
    // Unbuffered: a write that fails is known at once, and nothing is left to flush later.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    Huella h;
    h.ruta = ruta;
    if (!huellaDe(file.handle(), h) || !mismaHuella(h, gUltimoLog))
        return false;

    // The file is the fields, the rows and a closing tail; the new row goes before the tail,
    // written as Recordset::save writes a row of texts that is stored as it stands.
    const QByteArray cola = QByteArrayLiteral("],\"zelRecordset\":1}");
    QJsonArray celdas;
    for (const QString &c : fila)
        celdas.append(c);
    const QByteArray entreCorchetes =
        QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("s"), QStringLiteral("U")},
                                             {QStringLiteral("v"), celdas},
                                             {QStringLiteral("o"), celdas}}})
            .toJson(QJsonDocument::Compact);
    QByteArray nuevaFila = entreCorchetes.mid(1, entreCorchetes.size() - 2);
    // As Recordset::save writes it: a byte-order mark travels escaped.
    nuevaFila.replace("\xEF\xBB\xBF", "\\ufeff");

    const qint64 tamano = h.tamano;
    const qint64 inicioCola = tamano - cola.size();
    if (inicioCola < 0 || !file.seek(inicioCola) || file.read(cola.size()) != cola)
        return false;
    // The log this routine left holds at least one row.
    const QByteArray agregado = ',' + nuevaFila + cola;
    const auto noSeEscribe = [&] {
        gUltimoLog = Huella();
        return ZelError(3004, QStringLiteral("No se puede escribir el archivo '%1'.").arg(ruta),
                        QStringLiteral("Zel"));
    };
    // A log its readers would refuse is not grown: the row is refused as a full disk is.
    ArchivoAcotado::VerificaEscritura(ruta, tamano + agregado.size() - cola.size(),
                                      ArchivoAcotado::MaxConjunto, QStringLiteral("Zel"));
    // Room first, as blanks after the closing brace, which a reader passes over: a log that
    // cannot grow is cut back and keeps what it had.
    const QByteArray blancos(agregado.size() - cola.size(), ' ');
    if (!file.seek(tamano) || file.write(blancos) != blancos.size()) {
        file.resize(tamano);
        throw noSeEscribe();
    }
    if (!file.seek(inicioCola) || file.write(agregado) != agregado.size()) {
        if (file.seek(inicioCola))
            file.write(cola);
        file.resize(tamano);
        throw noSeEscribe();
    }
    if (!huellaDe(file.handle(), h))
        h = Huella();
    gUltimoLog = h;
    return true;
}

} // namespace

void GrabaErrorLog(const QString &pId, const QString &pOperac, const QString &pErrNro,
                   const QString &pErrDesc, const QString &pCarpeta, const QString &pArchivo)
{
    QString ruta = (pCarpeta + pArchivo).trimmed();
    if (ruta.isEmpty())
        ruta = Constantes::gArchivoBatchLog;

    const qsizetype barra = pId.indexOf(u'|');
    const QStringList fila = {barra < 0 ? pId : pId.left(barra), pOperac, pErrNro, pErrDesc};
    if (!agregaEnSuLugar(ruta, fila))
        reescribe(ruta, fila);
}

QString TextoAntesDeBarra(const QString &pTexto)
{
    const qsizetype barra = pTexto.indexOf(u'|');
    if (barra <= 0)
        return QString();
    qsizetype inicio = barra;
    while (inicio > 0 && pTexto[inicio - 1] != u'\r' && pTexto[inicio - 1] != u'\n')
        --inicio;
    return pTexto.mid(inicio, barra - inicio);
}

} // namespace BCompartido
