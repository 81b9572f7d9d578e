// The work record set of an import and the syntax pass that fills it from the file.
#include "LeeArchivo.h"

#include "ArchivoAcotado.h"
#include "CargasDb.h"
#include "Cp1252.h"
#include "LeeArchivoPasos.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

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
bool conByteInvalido(const QByteArray &bytes)
{
    for (const char b : {'\x00', '\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        if (std::memchr(bytes.constData(), b, std::size_t(bytes.size())))
            return true;
    }
    return false;
}

// Whether every byte satisfies a test made on eight bytes at once: a file's bytes are
// looked at one by one only where a line needs it.
template<typename Palabra>
bool todos(const QByteArray &bytes, Palabra palabra, bool (*byte)(unsigned char))
{
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (!palabra(w))
            return false;
    }
    for (; i < n; ++i) {
        if (!byte(static_cast<unsigned char>(p[i])))
            return false;
    }
    return true;
}

bool enAscii(const QByteArray &bytes)
{
    return todos(
        bytes, [](quint64 w) { return (w & 0x8080808080808080ULL) == 0; },
        [](unsigned char b) { return b < 0x80; });
}

// Blank: empty or only spaces (a tab is no space), tested before the line is decoded; the code
// page gives a space only for the byte 0x20.
bool enBlanco(const QByteArray &bytes)
{
    return todos(
        bytes, [](quint64 w) { return w == 0x2020202020202020ULL; },
        [](unsigned char b) { return b == 0x20; });
}

QString decodifica(const QByteArray &bytes)
{
    if (enAscii(bytes))
        return QString::fromLatin1(bytes);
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

LectorLineas::LectorLineas(QIODevice &device, qsizetype tamPieza, qint64 tope,
                           QCryptographicHash *suma)
    : m_device(device), m_tamPieza(tamPieza), m_tope(tope), m_suma(suma)
{
}

bool LectorLineas::siguiente(QByteArray &linea)
{
    for (;;) {
        // A long line is searched once: the search goes on where the last one stopped.
        const qsizetype cr = m_buffer.indexOf('\r', std::max(m_pos, m_buscado));
        // A CR at the end of what was read may still be followed by its LF.
        if (cr >= 0 && (cr + 1 < m_buffer.size() || m_fin)) {
            linea = m_buffer.mid(m_pos, cr - m_pos);
            m_pos = m_buscado = cr + 1;
            if (m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
                ++m_pos;
            return true;
        }
        if (m_fin) {
            if (m_pos >= m_buffer.size())
                return false;
            linea = m_buffer.mid(m_pos);
            m_pos = m_buffer.size();
            return true;
        }
        m_buscado = cr >= 0 ? cr : m_buffer.size();
        m_buffer.remove(0, m_pos);
        m_buscado -= m_pos;
        m_pos = 0;
        const qint64 pide = m_tope < 0 ? m_tamPieza : std::min<qint64>(m_tamPieza, m_tope - m_leidos);
        const QByteArray pieza = pide > 0 ? m_device.read(pide) : QByteArray();
        if (pieza.isEmpty()) {
            m_fin = true;
            m_fallo = pide > 0 && !m_device.atEnd();
        }
        m_leidos += pieza.size();
        if (m_suma)
            m_suma->addData(pieza);
        m_buffer += pieza;
    }
}

QList<QByteArray> SeparaLineas(const QByteArray &bytes)
{
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    LectorLineas lector(buffer);
    QList<QByteArray> lineas;
    QByteArray linea;
    while (lector.siguiente(linea))
        lineas.append(linea);
    return lineas;
}

namespace {

// Names and many values (codes, item numbers) recur line after line: the rows share one copy
// of each text rather than each holding its own. A file of values all different stops adding
// to the table once it is large.
class Textos
{
public:
    QString comun(const QString &texto)
    {
        const auto it = m_vistos.constFind(texto);
        if (it != m_vistos.cend())
            return *it;
        if (m_vistos.size() < MaxComunes)
            m_vistos.insert(texto, texto);
        return texto;
    }

private:
    static constexpr qsizetype MaxComunes = 1 << 16;
    QHash<QString, QString> m_vistos;
};

bool verificaLineas(LectorLineas &lector, Recordset &rs, const Paso &paso)
{
    int nroLinea = 0;
    int bloque = 0;
    int item = 0;
    QString tabla;
    bool filaNueva = true;
    bool hayError = false;
    bool conFilas = false;
    Textos textos;
    QList<Value> fila(rs.fieldCount());

    QByteArray crudo;
    for (;;) {
        if (gCancelar)
            return false;
        if (!lector.siguiente(crudo))
            break;
        if (paso)
            paso();
        ++nroLinea;

        if (conByteInvalido(crudo)) {
            AgregaError(QString(), FuenteSintaxis(), QString(),
                        QStringLiteral("Carácter no válido en el archivo.") + lineaNro(nroLinea));
            hayError = true;
            continue;
        }
        if (enBlanco(crudo))
            continue;
        QString linea = decodifica(crudo);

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
            tabla = textos.comun(Recorta(nombre, TamTabla));
            if (nombre == u"ART")
                ++item;
            if (filaNueva)
                ++bloque;
            filaNueva = false;
            continue;
        }
        if (nombre != u"CDDTIMPEXP") {
            controlaTamano(nombre, TamCampo, QString(), nroLinea, hayError);
            controlaTamano(valor, TamValor, nombre, nroLinea, hayError);
            // The rows are accepted as they come: the pass ends by accepting them all anyway.
            fila[0] = tabla;
            fila[1] = textos.comun(Recorta(nombre, TamCampo));
            fila[2] = textos.comun(Recorta(valor, TamValor));
            fila[3] = QString::number(nroLinea);
            fila[4] = bloque;
            fila[5] = item;
            fila[6] = 0;
            rs.appendAccepted(fila);
            conFilas = true;
        }
        filaNueva = true;
    }

    if (!Constantes::gArchivoBatchLog.isEmpty() && QFileInfo::exists(Constantes::gArchivoBatchLog))
        return false;
    if (!conFilas) {
        AgregaError(QString(), FuenteSintaxis(), QString(), StringTable::text(956));
        return false;
    }
    return !hayError;
}

} // namespace

bool VerificaSintaxis(const QString &archivo, Recordset &rs, const Paso &paso,
                      CargasDb::Huella *leido, qint64 medido)
{
    const QString fuente = QStringLiteral("LeeArchivo.VerificaSintaxis");
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        throw ZelError(53, QStringLiteral("No se puede leer el archivo: ") + file.errorString(),
                       fuente);
    const auto cambiado = [&](qint64 antes, qint64 ahora) {
        return ZelError(ZelError::DomainNumber, ArchivoCambiado(antes, ahora), fuente);
    };
    CreaEstructura(rs);
    const ArchivoAcotado::Medida medida = ArchivoAcotado::Mide(file);
    if (medido < 0)
        medido = medida.tamano;
    else if (medida.tamano != medido)
        throw cambiado(medido, medida.tamano);
    QCryptographicHash suma(QCryptographicHash::Sha256);
    LectorLineas lector(file, LectorLineas::TamPieza, std::max<qint64>(medido, 0), &suma);
    const bool bien = verificaLineas(lector, rs, paso);
    if (file.error() != QFileDevice::NoError)
        throw ZelError(57, QStringLiteral("Error al leer el archivo: ") + file.errorString(),
                       fuente);
    if (gCancelar)
        return bien;
    // A file cut short or still growing is refused whole: its rows are no declaration anyone
    // wrote.
    const ArchivoAcotado::Medida despues = ArchivoAcotado::Mide(file);
    if (lector.leidos() != medido || despues != medida)
        throw cambiado(medido, despues.tamano);
    if (leido)
        *leido = {medido, QString::fromLatin1(suma.result().toHex())};
    return bien;
}

bool VerificaSintaxisBytes(const QByteArray &bytes, Recordset &rs, const Paso &paso)
{
    CreaEstructura(rs);
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    LectorLineas lector(buffer);
    return verificaLineas(lector, rs, paso);
}

bool EsUtf8(const QByteArray &bytes)
{
    if (enAscii(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return !utf8.hasError() && !texto.isEmpty();
}

bool ArchivoEnUtf8(const QString &archivo, qint64 medido)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Taken a line at a time: a CR is never part of a UTF-8 sequence, so the file reads as
    // UTF-8 throughout exactly when each of its lines does.
    LectorLineas lector(file, LectorLineas::TamPieza,
                        medido < 0 ? std::max<qint64>(ArchivoAcotado::Mide(file).tamano, 0)
                                   : medido);
    QByteArray linea;
    bool fueraDeAscii = false;
    bool conTexto = false;
    int lineas = 0;
    while (lector.siguiente(linea)) {
        ++lineas;
        if (enAscii(linea)) {
            conTexto = conTexto || !linea.isEmpty();
            continue;
        }
        fueraDeAscii = true;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8.decode(linea);
        if (utf8.hasError())
            return false;
        conTexto = conTexto || !texto.isEmpty();
    }
    return fueraDeAscii && (conTexto || lineas > 1) && !lector.fallo();
}

} // namespace LeeArchivo
