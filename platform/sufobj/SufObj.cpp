/*
 * Checks the suffix answers typed for one tariff position and rewrites them in a fixed form.
 * Inicia reads the position's codes from the database, asks the central service for them when no
 * rows exist, and folds them into ordered groups. setSufijos then passes the text to normaliza,
 * which matches each dash-separated piece to a group and builds the result in group order. The
 * setters for connection, date and position must come before Inicia, and Inicia before setSufijos.
 * Failed checks leave through rechaza as a ZelError, so a result is stored only after a whole text
 * has passed.
 */
#include "SufObj.h"

#include "CDataBase.h"
#include "CatalogoServidor.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "SufValDb.h"
#include "ZelError.h"

#include <QDate>
#include <QRegularExpression>

namespace {

constexpr int Numero = ZelError::DomainNumber;
const QString Origen = QStringLiteral("SufObj");

// Does not return, so callers can carry on after a failed check without an else or a return.
[[noreturn]] void rechaza(const QString &descripcion)
{
    throw ZelError(Numero, descripcion, Origen);
}

enum class Clase { Codificado, Texto, Numerico };

// Expects the prefix in capitals, as normaliza passes it: the comparison is case-sensitive, and
// "ad" would be taken for a coded group.
Clase claseDe(const QString &prefijo)
{
    if (prefijo.startsWith(u'A'))
        return Clase::Texto;
    if (prefijo.startsWith(u'Z'))
        return Clase::Numerico;
    return Clase::Codificado;
}

// The answer inside the parentheses of a text or numeric suffix: "AD(ROJO)" gives "ROJO".
QString contenido(const QString &pieza, const QString &prefijo)
{
    // Four characters are the two of the prefix plus both parentheses, so "AD()" passes here with
    // an empty answer and the caller must judge it. "AD00" fails on its third character.
    if (pieza.size() < 4 || pieza.at(2) != u'(' || !pieza.endsWith(u')'))
        rechaza(QStringLiteral("El sufijo %1 debe escribirse %2(valor).").arg(pieza, prefijo));
    return pieza.mid(3, pieza.size() - 4);
}

} // namespace

SufObj::SufObj() = default;
// Defined here, where CDataBase is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete m_propia.
SufObj::~SufObj() = default;

void SufObj::setClaveHost(const QString &clave)
{
    m_claveHost = clave;
}

void SufObj::setConexion(const QString &conexion)
{
    if (conexion.trimmed().isEmpty())
        rechaza(QStringLiteral("Falta la conexión a la base de datos."));
    m_conexion = conexion;
}

void SufObj::setFecha(const QString &fecha)
{
    // The pattern fixes the length and the digits, the QDate conversion the calendar: "3000123"
    // fails the first, "30001232" passes it and fails the second.
    static const QRegularExpression ocho(QStringLiteral("^\\d{8}$"));
    if (!ocho.match(fecha).hasMatch() ||
        !QDate::fromString(fecha, QStringLiteral("yyyyMMdd")).isValid())
        rechaza(QStringLiteral("Fecha inválida para los sufijos: '%1' (se espera aaaammdd).")
                    .arg(fecha));
    m_fecha = fecha;
}

void SufObj::setPosicion(const QString &posicion)
{
    if (posicion.trimmed().isEmpty())
        rechaza(QStringLiteral("Falta la posición arancelaria."));
    // Stored untrimmed, because the rows of SUFVAL are matched to this exact text.
    m_posicion = posicion;
    m_posicionDada = true;
}

CDataBase &SufObj::db()
{
    // Once opened, the own connection serves each later call until Libera drops it.
    if (m_propia)
        return *m_propia;
    CDataBase *programa = Inicio::gDataBase;
    // The program's connection is borrowed only when it is open and its connection text equals
    // m_conexion exactly; it is never stored in m_propia, so Libera does not close it.
    if (programa && programa->isOpen() &&
        programa->GetSConnectAdo(QString(), QString(), QString(), QString()) == m_conexion)
        return *programa;
    auto propia = std::make_unique<CDataBase>();
    if (programa)
        propia->setOperDate(programa->OperDate());
    if (!propia->OpenDB(m_conexion))
        rechaza(QStringLiteral("No se pudo abrir la base de datos de los sufijos."));
    // Kept only after a successful open. When OpenDB fails, the local pointer destroys the object
    // and the next call tries again.
    m_propia = std::move(propia);
    return *m_propia;
}

void SufObj::cargaDelServicio()
{
    QString host;
    QString instancia;
    QString port;
    if (!Catalogo::BuscaServidor(db(), m_claveHost, QStringLiteral("sg_sufval"), host, instancia,
                                 port))
        rechaza(QStringLiteral("No hay servidor para el servicio sg_sufval del nodo '%1'.")
                    .arg(m_claveHost));
    MensajeSrv msg;
    msg.setHost(host);
    msg.setInstancia(instancia);
    msg.setServicio(QStringLiteral("sg_sufval"));
    // The request is a single row: position, then date.
    msg.PoneCelda(0, 0, m_posicion);
    msg.PoneCelda(0, 1, m_fecha);
    msg.Ejecuta();
    // Row 0 of the reply is the status, with the reason for a refusal in its second cell; the
    // suffixes start at row 1. An empty status counts as a failure too.
    const QString estado = msg.Celda(0, 0);
    if (estado.isEmpty() || estado == u"!OK" || estado == u"ERR") {
        const QString motivo = msg.Celda(0, 1).trimmed();
        rechaza(
            !motivo.isEmpty()
                ? motivo
                : QStringLiteral("El sistema central no devolvió los sufijos de la posición %1.")
                      .arg(m_posicion));
    }
    QList<SufValDb::Sufijo> sufijos;
    for (int i = 1; i < msg.Filas(); ++i) {
        const QString codigo = msg.Celda(i, 0).trimmed();
        // The first two characters name the group, so a shorter code could not be placed in one.
        if (codigo.size() < 2)
            rechaza(QStringLiteral("El sistema central devolvió un sufijo inválido ('%1') para "
                                   "la posición %2.")
                        .arg(codigo, m_posicion));
        sufijos.append({codigo, msg.Celda(i, 1)});
    }
    // Reached only when every row has passed, so a bad reply leaves the stored rows untouched.
    SufValDb::Reemplaza(db(), m_posicion, sufijos);
}

void SufObj::Inicia(QString &pInfo)
{
    if (m_conexion.isEmpty() || m_fecha.isEmpty() || !m_posicionDada)
        rechaza(QStringLiteral("El verificador de sufijos necesita la conexión, la fecha y la "
                               "posición antes de iniciarse."));
    // Cleared before anything can fail: after a failed load setSufijos refuses to work instead of
    // checking against the groups of an earlier position.
    m_grupos.clear();
    m_iniciado = false;
    QList<SufValDb::Sufijo> filas = SufValDb::Lee(db(), m_posicion);
    if (filas.isEmpty()) {
        cargaDelServicio();
        // Read back from the table, so both paths yield the stored order. Still no rows means zero
        // groups, and then only a text without answers passes.
        filas = SufValDb::Lee(db(), m_posicion);
    }
    for (const SufValDb::Sufijo &fila : std::as_const(filas)) {
        const QString codigo = fila.codigo.trimmed().toUpper();
        const QString prefijo = codigo.left(2);
        // Compares with the last group only, so the codes of a group must be adjacent in the
        // stored order. QB01, QB02, AD, QC01, ZE gives the four groups QB, AD, QC, ZE.
        if (m_grupos.isEmpty() || m_grupos.last().prefijo != prefijo)
            m_grupos.append({prefijo, {}});
        m_grupos.last().codigos.append(codigo);
    }
    m_iniciado = true;
    pInfo = QString::number(m_grupos.size());
}

QStringList SufObj::grupos() const
{
    QStringList out;
    for (const Grupo &g : m_grupos)
        out.append(g.prefijo);
    return out;
}

QString SufObj::normaliza(const QString &sufijos) const
{
    // One slot per group. An accepted answer is never empty, so an empty slot means the group is
    // still unanswered.
    QStringList respuestas(m_grupos.size());
    // The split comes before parentheses are looked at, so a text cannot hold a dash: "AD(A-B)"
    // breaks into "AD(A" and "B)", and the first piece is refused.
    const QStringList piezas = sufijos.split(u'-');
    for (const QString &cruda : piezas) {
        const QString pieza = cruda.trimmed();
        if (pieza.isEmpty())
            continue;
        const QString prefijo = pieza.left(2).toUpper();
        qsizetype g = 0;
        while (g < m_grupos.size() && m_grupos.at(g).prefijo != prefijo)
            ++g;
        if (pieza.size() < 2 || g == m_grupos.size())
            rechaza(QStringLiteral("El sufijo %1 no corresponde a la posición %2.")
                        .arg(pieza, m_posicion));
        if (!respuestas.at(g).isEmpty())
            rechaza(
                QStringLiteral("El grupo de sufijos %1 tiene más de una respuesta.").arg(prefijo));
        const Grupo &grupo = m_grupos.at(g);
        QString respuesta;
        switch (claseDe(prefijo)) {
        case Clase::Texto: {
            const QString texto = contenido(pieza, prefijo);
            // The length is taken with inner blanks included and the text is kept as typed, while
            // a text of blanks alone is refused.
            if (texto.trimmed().isEmpty() || texto.size() > 20 || texto.contains(u'(') ||
                texto.contains(u')'))
                rechaza(QStringLiteral("El texto del sufijo %1 debe tener de 1 a 20 caracteres, "
                                       "sin paréntesis ni guiones.")
                            .arg(prefijo));
            respuesta = prefijo + u'(' + texto + u')';
            break;
        }
        case Clase::Numerico: {
            static const QRegularExpression numero(QStringLiteral("^\\d+(\\.\\d+)?$"));
            const QString valor = contenido(pieza, prefijo).trimmed();
            // The decimal point counts towards the six characters: "1234.5" fits, "12345.6" does
            // not.
            if (valor.size() > 6 || !numero.match(valor).hasMatch())
                rechaza(QStringLiteral("El valor del sufijo %1 debe ser un número de hasta 6 "
                                       "caracteres.")
                            .arg(prefijo));
            respuesta = prefijo + u'(' + valor + u')';
            break;
        }
        case Clase::Codificado: {
            const QString codigo = pieza.toUpper();
            // The "00" answer is accepted without being among the group's codes: "QC00" passes
            // where only QC01 is stored.
            if (codigo != prefijo + QStringLiteral("00") && !grupo.codigos.contains(codigo))
                rechaza(QStringLiteral("El sufijo %1 no corresponde a la posición %2.")
                            .arg(pieza, m_posicion));
            respuesta = codigo;
            break;
        }
        }
        respuestas[g] = respuesta;
    }
    QStringList faltan;
    QString texto;
    // Walks the groups, not the pieces, so the output order is independent of the typed one, and
    // one error names all the missing groups.
    for (qsizetype g = 0; g < m_grupos.size(); ++g) {
        if (respuestas.at(g).isEmpty())
            faltan.append(m_grupos.at(g).prefijo);
        else
            texto += respuestas.at(g) + u'-';
    }
    if (!faltan.isEmpty())
        rechaza(QStringLiteral("Faltan los sufijos de los grupos %1 de la posición %2.")
                    .arg(faltan.join(QStringLiteral(", ")), m_posicion));
    return texto;
}

void SufObj::setSufijos(const QString &sufijos)
{
    if (!m_iniciado)
        rechaza(QStringLiteral("El verificador de sufijos no fue iniciado."));
    // Throws before either member is assigned, so a refused text leaves the previous result
    // readable.
    const QString texto = normaliza(sufijos);
    m_resultado = texto;
    m_sufijo0000 = texto;
}

void SufObj::Libera()
{
    m_grupos.clear();
    m_iniciado = false;
    // The settings and the last result stay; Inicia can be called again and reopens a connection
    // if it needs one.
    m_propia.reset();
}
