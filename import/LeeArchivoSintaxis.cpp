// The work record set of an import and the syntax pass that fills it from the file.
#include "LeeArchivo.h"

#include "Cp1252.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace LeeArchivo {

namespace {

QString FuenteSintaxis()
{
    return StringTable::text(954);
}

QString lineaNro(int linea)
{
    return StringTable::text(955) + QString::number(linea);
}

// Bytes the code page leaves undefined, and NUL, which no text of the file can carry.
bool byteInvalido(unsigned char byte)
{
    return byte == 0 || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
           byte == 0x9D;
}

QString decodifica(const QByteArray &bytes)
{
    const std::u16string text =
        Cp1252::toUtf16(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return QString::fromStdU16String(text);
}

// A name or value longer than its field is cut; the file then holds what the import cannot
// carry, which stops it rather than storing a cut value.
void controlaTamano(const QString &texto, int tam, const QString &item, int linea, bool &hayError)
{
    if (texto.size() <= tam)
        return;
    AgregaError(item, FuenteSintaxis(), QString(),
                QStringLiteral("Texto de más de %1 caracteres.").arg(tam) + lineaNro(linea));
    hayError = true;
}

} // namespace

void CreaEstructura(Recordset &rs)
{
    rs = Recordset();
    rs.appendField(QStringLiteral("TABLA"), AdType::VarChar, TamTabla);
    rs.appendField(QStringLiteral("CAMPO"), AdType::VarChar, TamCampo);
    rs.appendField(QStringLiteral("VALOR"), AdType::VarChar, TamValor);
    rs.appendField(QStringLiteral("LINEA"), AdType::VarChar, TamLinea);
    rs.appendField(QStringLiteral("BLOQUE"), AdType::Integer);
    rs.appendField(QStringLiteral("ITEM"), AdType::Integer);
    rs.appendField(QStringLiteral("TIPO"), AdType::Integer);
    rs.open();
}

QString Recorta(const QString &text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    return text.left(size - 1) + QChar(0x2026);
}

void AgregaRegistro(Recordset &rs, const QString &tabla, const QString &campo, const QString &valor,
                    int bloque, int item, const QString &linea, int tipo)
{
    rs.addNew();
    rs.setValue(0, Recorta(tabla, TamTabla));
    rs.setValue(1, Recorta(campo, TamCampo));
    rs.setValue(2, Recorta(valor, TamValor));
    rs.setValue(3, Recorta(linea, TamLinea));
    rs.setValue(4, bloque);
    rs.setValue(5, item);
    rs.setValue(6, tipo);
    // The row is complete; the pass that adds rows accepts them together when it ends, since
    // accepting a disconnected set walks every row.
    rs.update();
}

bool SeparaLinea(QString &linea, Clase &clase, QString &nombre, QString &valor, QString &mensaje)
{
    UtilFnc::LimpiaTexto(linea);
    nombre.clear();
    valor.clear();
    mensaje.clear();
    if (linea.contains(u'[') && linea.contains(u']')) {
        clase = Clase::Tabla;
        QString sinCorchetes = linea;
        sinCorchetes.remove(u'[').remove(u']');
        nombre = UtilFnc::TrimBlancos(sinCorchetes).toUpper();
        if (!nombre.isEmpty())
            return true;
        mensaje = StringTable::text(964);
        return false;
    }
    const qsizetype igual = linea.indexOf(u'=');
    if (igual >= 0) {
        clase = Clase::Campo;
        nombre = UtilFnc::TrimBlancos(linea.left(igual)).toUpper();
        valor = UtilFnc::TrimBlancos(linea.mid(igual + 1));
        if (!valor.isEmpty())
            return true;
        mensaje = nombre + u'-' + StringTable::text(990);
        return false;
    }
    mensaje = StringTable::text(964);
    return false;
}

QList<QByteArray> SeparaLineas(const QByteArray &bytes)
{
    QList<QByteArray> lineas;
    qsizetype inicio = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\r')
            continue;
        lineas.append(bytes.mid(inicio, i - inicio));
        if (i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        lineas.append(bytes.mid(inicio));
    return lineas;
}

bool VerificaSintaxis(const QString &archivo, Recordset &rs, const Paso &paso)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        throw ZelError(53, QStringLiteral("No se puede leer el archivo: ") + file.errorString(),
                       QStringLiteral("LeeArchivo.VerificaSintaxis"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ZelError(57, QStringLiteral("Error al leer el archivo: ") + file.errorString(),
                       QStringLiteral("LeeArchivo.VerificaSintaxis"));
    file.close();
    return VerificaSintaxisBytes(bytes, rs, paso);
}

bool EsUtf8(const QByteArray &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return (unsigned char)b < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return !utf8.hasError() && !texto.isEmpty();
}

bool ArchivoEnUtf8(const QString &archivo)
{
    QFile file(archivo);
    return file.open(QIODevice::ReadOnly) && EsUtf8(file.readAll());
}

bool VerificaSintaxisBytes(const QByteArray &bytes, Recordset &rs, const Paso &paso)
{
    CreaEstructura(rs);
    int nroLinea = 0;
    int bloque = 0;
    int item = 0;
    QString tabla;
    bool filaNueva = true;
    bool hayError = false;

    const QList<QByteArray> lineas = SeparaLineas(bytes);
    for (const QByteArray &crudo : lineas) {
        if (gCancelar)
            return false;
        if (paso)
            paso();
        ++nroLinea;

        if (std::any_of(crudo.begin(), crudo.end(),
                        [](char c) { return byteInvalido(static_cast<unsigned char>(c)); })) {
            AgregaError(QString(), FuenteSintaxis(), QString(),
                        QStringLiteral("Carácter no válido en el archivo.") + lineaNro(nroLinea));
            hayError = true;
            continue;
        }
        QString linea = decodifica(crudo);
        if (UtilFnc::TrimBlancos(linea).isEmpty())
            continue;

        Clase clase;
        QString nombre, valor, mensaje;
        if (!SeparaLinea(linea, clase, nombre, valor, mensaje)) {
            const qsizetype guion = mensaje.indexOf(u'-');
            if (guion >= 0)
                AgregaError(mensaje.left(guion), FuenteSintaxis(), QString(),
                            mensaje.mid(guion + 1) + lineaNro(nroLinea));
            else
                AgregaError(QString(), FuenteSintaxis(), QString(), mensaje + lineaNro(nroLinea));
            hayError = true;
            continue;
        }
        if (clase == Clase::Tabla) {
            controlaTamano(nombre, TamTabla, QString(), nroLinea, hayError);
            tabla = nombre;
            if (tabla == u"ART")
                ++item;
            if (filaNueva)
                ++bloque;
            filaNueva = false;
            continue;
        }
        if (nombre != u"CDDTIMPEXP") {
            controlaTamano(nombre, TamCampo, QString(), nroLinea, hayError);
            controlaTamano(valor, TamValor, nombre, nroLinea, hayError);
            AgregaRegistro(rs, tabla, nombre, valor, bloque, item, QString::number(nroLinea), 0);
        }
        filaNueva = true;
    }

    if (!Constantes::gArchivoBatchLog.isEmpty() && QFileInfo::exists(Constantes::gArchivoBatchLog))
        return false;
    if (rs.recordCount() == 0) {
        AgregaError(QString(), FuenteSintaxis(), QString(), StringTable::text(956));
        return false;
    }
    if (hayError)
        return false;
    rs.updateBatch();
    return true;
}

} // namespace LeeArchivo
