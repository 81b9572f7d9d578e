#include "Vorn.h"

#include "ArchivoAcotado.h"
#include "Registry.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

namespace {

const QString IdKey = QStringLiteral("Orlek/IdInstalacion");
constexpr int FileAccessNumber = 75;
constexpr int LockWaitMs = 10000;

[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw ZelError(FileAccessNumber, QStringLiteral("%1 \"%2\"").arg(what, path),
                   QStringLiteral("Vorn.IdInstalacion"));
}

// The identifier as the file writes it: the value of the last "IdInstalacion=" line of a
// section "[Orlek]", blanks around it and one pair of quotes around the whole dropped; empty
// when the file has none.
QString escrito(const QString &texto)
{
    QString seccion, valor;
    static const QRegularExpression finDeLinea(QStringLiteral("[\r\n]"));
    for (const QString &linea : texto.split(finDeLinea)) {
        const QStringView l = QStringView(linea).trimmed();
        if (l.startsWith(u'[')) {
            const qsizetype fin = l.indexOf(u']');
            seccion = l.mid(1, fin < 0 ? -1 : fin - 1).trimmed().toString();
            continue;
        }
        const qsizetype igual = l.indexOf(u'=');
        if (seccion == u"Orlek" && igual > 0 && l.left(igual).trimmed() == u"IdInstalacion")
            valor = l.mid(igual + 1).trimmed().toString();
    }
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"') &&
        valor.count(u'"') == 2)
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

// Whether the settings file read the identifier exactly as it is written in it.
bool leidoComoEscrito(const QVariant &leido, const QString &ruta)
{
    QFile archivo(ruta);
    QByteArray bytes;
    if (archivo.open(QIODevice::ReadOnly))
        bytes = archivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    if (utf8.hasError())
        return false;
    const QString comoEsta = escrito(texto).trimmed();
    if (!leido.isValid())
        return comoEsta.isEmpty();
    return leido.typeId() == QMetaType::QString && leido.toString().trimmed() == comoEsta;
}

// A rewrite keeps only what the settings file reads: a new identifier goes only into a file it
// reads whole, which a copy tells before the file itself is touched.
bool seLeeEntero(const QString &ruta)
{
    if (!QFileInfo::exists(ruta))
        return true;
    const QTemporaryDir carpeta;
    const QString copia = carpeta.filePath(QStringLiteral("orlek.ini"));
    if (!carpeta.isValid() || !QFile::copy(ruta, copia))
        return false;
    QSettings prueba(copia, QSettings::IniFormat);
    prueba.setValue(IdKey, QStringLiteral("0"));
    prueba.sync();
    return prueba.status() == QSettings::NoError;
}

} // namespace

Vorn::Vorn(QString settingsPath) : m_settingsPath(std::move(settingsPath)) {}

Vorn::~Vorn() = default;

QString Vorn::defaultSettingsPath()
{
    return QFileInfo(Registry::settingsFilePath()).absolutePath() + QStringLiteral("/orlek.ini");
}

QString Vorn::IdInstalacion()
{
    if (!m_idInstalacion.isEmpty())
        return m_idInstalacion;

    if (!QDir().mkpath(QFileInfo(m_settingsPath).absolutePath()))
        fail(QStringLiteral("No se puede crear la carpeta de"), m_settingsPath);
    // Two programs starting at once on a new installation must agree on one identifier. (The
    // settings file takes "<file>.lock" for itself while it writes.)
    QLockFile lock(m_settingsPath + QStringLiteral(".id.lock"));
    if (!lock.tryLock(LockWaitMs)) {
        const QString folder = QFileInfo(m_settingsPath).absolutePath();
        switch (lock.error()) {
        case QLockFile::PermissionError:
            fail(QStringLiteral("No hay permiso de escritura en la carpeta \"%1\" para bloquear")
                     .arg(folder),
                 m_settingsPath);
        case QLockFile::LockFailedError:
            fail(QStringLiteral("Otro programa tiene bloqueado"), m_settingsPath);
        default:
            fail(QStringLiteral("La carpeta \"%1\" no admite archivos; no se puede bloquear")
                     .arg(folder),
                 m_settingsPath);
        }
    }

    // The settings reader takes the whole file into memory: a wrong file is told unread.
    if (const QString excede =
            ArchivoAcotado::Excede(m_settingsPath, ArchivoAcotado::MaxConfiguracion);
        !excede.isEmpty())
        throw ZelError(FileAccessNumber, excede, QStringLiteral("Vorn.IdInstalacion"));
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        fail(QStringLiteral("No se puede leer"), m_settingsPath);
    const QVariant leido = settings.value(IdKey);
    // Changed by hand into something the settings file reads otherwise than it is written (a
    // comma makes a list, a ";" starts a comment, quotes and "\" are taken away), or into
    // something no lock column or request holds: told, never replaced nor cut, since the row
    // locks taken under the old identifier would be orphaned.
    if (!leidoComoEscrito(leido, m_settingsPath))
        fail(QStringLiteral("El identificador de instalación (%1) no es válido: el archivo no "
                            "lo guarda tal como está escrito (una coma, un punto y coma, "
                            "comillas o \"\\\" le cambian el sentido); corríjalo en")
                 .arg(IdKey),
             m_settingsPath);
    QString id = leido.toString().trimmed();
    if (id.size() > MaxIdInstalacion ||
        std::any_of(id.cbegin(), id.cend(), [](QChar c) { return !c.isPrint(); }))
        fail(QStringLiteral("El identificador de instalación (%1) no es válido: a lo sumo %2 "
                            "caracteres visibles, en")
                 .arg(IdKey)
                 .arg(MaxIdInstalacion),
             m_settingsPath);
    if (id.isEmpty()) {
        if (!seLeeEntero(m_settingsPath))
            fail(QStringLiteral("Hay líneas que no se pueden leer en el archivo del identificador "
                                "de instalación; corríjalas, o borre el archivo para que se cree "
                                "un identificador nuevo:"),
                 m_settingsPath);
        id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        settings.setValue(IdKey, id);
        settings.sync();
        // An identifier that is not kept would change at the next start and orphan the row
        // locks taken under it.
        if (settings.status() != QSettings::NoError)
            fail(QStringLiteral("No se puede guardar el identificador de instalación en"),
                 m_settingsPath);
    }
    m_idInstalacion = id;
    return m_idInstalacion;
}
