#include "Convert.h"

#include "ArchivoAcotado.h"
#include "CDataBase.h"
#include "Cp1252.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Fuente = QStringLiteral("Convert.Genera");

[[noreturn]] void lanza(int numero, const QString &texto)
{
    throw ZelError(numero, texto, Fuente);
}

// The tables written after the header, by the column that holds the declaration's identifier.
struct Tabla
{
    const char *nombre;
    const char *clave;
    const char *orden;
};
constexpr Tabla Tablas[] = {
    {"ART", "IDDT", "NART"},
    {"SBT", "IDDT", "NART, ISBT"},
    {"BUL", "IDDT", "NBULLIG"},
    {"LIQ", "ILIQ", "ILIQ"},
    {"LIT", "ILIQ", "CLITTAX, CLITTYP"},
    {"LQA", "ILIQ", "NART, CLQATAX"},
};

QString texto(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Empty:
    case Value::Type::Null:
        return QString();
    case Value::Type::Decimal:
    case Value::Type::Double: {
        // Without trailing zeros, so that both back ends write the same text.
        QString t = v.toDecimal().toDotString();
        if (t.contains(u'.')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u'.'))
                t.chop(1);
        }
        return t;
    }
    case Value::Type::Date:
        return v.toText();
    case Value::Type::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    QString t = v.toText();
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
}

void seccion(QString &salida, const QString &nombre, const Recordset &rs)
{
    salida += u'[' + nombre + QStringLiteral("]\r\n");
    for (int i = 0; i < rs.fieldCount(); ++i)
        salida += rs.fieldInfo(i).name.toUpper() + u'=' + texto(rs.value(i)) + QStringLiteral("\r\n");
}

void escribe(const QString &ruta, const QString &contenido)
{
    const std::string bytes = Cp1252::fromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t *>(contenido.utf16()),
                            contenido.size()));
    QString motivo;
    if (!ArchivoAcotado::Reemplaza(ruta, bytes, &motivo))
        lanza(75, QStringLiteral("No se puede escribir el archivo de interfaz %1: %2")
                      .arg(QDir::toNativeSeparators(ruta), motivo));
}

} // namespace

QString Convert::archivo(const QString &dir, const QString &nroOficial)
{
    return QDir(dir).filePath(nroOficial + QStringLiteral(".TXT"));
}

void Convert::Genera(QString &pRamo)
{
    if (!m_db)
        lanza(91, QStringLiteral("El generador de archivos de interfaz no tiene base de datos."));
    // The number names the files: a reply must not be able to steer them out of the folder.
    static const QRegularExpression numero(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!numero.match(m_nroOficial).hasMatch())
        lanza(5, QStringLiteral("Número oficial inválido para el archivo de interfaz: \"%1\"")
                     .arg(m_nroOficial));
    if (m_dirSalida.trimmed().isEmpty())
        lanza(76, QStringLiteral("No se indicó la carpeta de los archivos de interfaz (ZelOut)."));
    if (!QFileInfo(m_dirSalida).isDir())
        lanza(76, QStringLiteral("No existe la carpeta de los archivos de interfaz: %1")
                      .arg(QDir::toNativeSeparators(m_dirSalida)));

    Recordset ddt;
    if (!m_db->GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDTEXT = ?"), {m_declaracion}, ddt))
        lanza(ZelError::DomainNumber,
              QStringLiteral("La declaración %1 no está en las tablas locales.").arg(m_declaracion));
    const QString iddt = ddt.value(QStringLiteral("IDDT")).toText();

    QString salida = QStringLiteral("[OFICIALIZACION]\r\n");
    const QList<std::pair<const char *, QString>> datos = {
        {"DECLARACION", m_declaracion}, {"NROOFICIAL", m_nroOficial},
        {"FECHAOFICIAL", m_fechaOficial}, {"CANAL", m_canal},
        {"RAMO", pRamo},                 {"OPCION", QString::number(m_opcion)}};
    for (const auto &[clave, valor] : datos)
        salida += QString::fromLatin1(clave) + u'=' + valor + QStringLiteral("\r\n");
    seccion(salida, QStringLiteral("DDT"), ddt);
    for (const Tabla &t : Tablas) {
        Recordset rs;
        m_db->GetRs(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                        .arg(QLatin1String(t.nombre), QLatin1String(t.clave),
                             QLatin1String(t.orden)),
                    {iddt}, rs);
        for (; !rs.eof(); rs.moveNext())
            seccion(salida, QString::fromLatin1(t.nombre), rs);
    }

    const QString txt = archivo(m_dirSalida, m_nroOficial);
    escribe(txt, salida);
    escribe(QDir(m_dirSalida).filePath(m_nroOficial + QStringLiteral(".RET")),
            QStringLiteral("ESTADO=OK\r\nARCHIVO=%1\r\nGENERADO=%2\r\n")
                .arg(QFileInfo(txt).fileName(),
                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
}
