#include "Vorn.h"

#include "ArchivoAcotado.h"
#include "IniText.h"
#include "Registry.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>

namespace {

const std::string Seccion = "Orlek";
const std::string Clave = "IdInstalacion";
const QString IdKey = QStringLiteral("Orlek/IdInstalacion");
constexpr int FileAccessNumber = 75;
constexpr int LockWaitMs = 10000;

[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw ZelError(FileAccessNumber, QStringLiteral("%1 \"%2\"").arg(what, path),
                   QStringLiteral("Vorn.IdInstalacion"));
}

[[noreturn]] void failAs(const QString &description)
{
    throw ZelError(FileAccessNumber, description, QStringLiteral("Vorn.IdInstalacion"));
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

    const std::string ruta = QFile::encodeName(m_settingsPath).toStdString();
    std::string bytes, error;
    bool existe = true;
    // A file that cannot be read (a link to nothing, a path through a file) is told before
    // anything is made beside it.
    if (!Ini::readFile(ruta, bytes, ArchivoAcotado::MaxConfiguracion, &existe, &error) &&
        errno != EFBIG)
        failAs(QStringLiteral("No se puede leer \"%1\": %2.")
                   .arg(m_settingsPath, QString::fromStdString(error)));
    if (!QDir().mkpath(QFileInfo(m_settingsPath).absolutePath()))
        fail(QStringLiteral("No se puede crear la carpeta de"), m_settingsPath);
    // Two programs starting at once on a new installation must agree on one identifier.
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

    // Read again under the lock, whole into memory: a file larger than any identifier's file
    // is told unread.
    if (!Ini::readFile(ruta, bytes, ArchivoAcotado::MaxConfiguracion, &existe, &error)) {
        if (errno == EFBIG)
            failAs(QString::fromStdString(error));
        failAs(QStringLiteral("No se puede leer \"%1\": %2.")
                   .arg(m_settingsPath, QString::fromStdString(error)));
    }
    // A file that reads otherwise than it is written (a comma makes a list, a ";" starts a
    // comment, quotes and a "\" before a letter are taken away) is told, never replaced nor
    // cut: the row locks taken under the identifier would be orphaned, and the broker's lines
    // lost.
    Ini::Document archivo(Ini::Reading::Settings);
    if (!archivo.parse(bytes))
        failAs(QString::fromStdString(Ini::describe(*archivo.problem(), m_settingsPath.toStdString())) +
               QStringLiteral(" El identificador de instalación no es válido; corrija el archivo, "
                              "o bórrelo para que se cree un identificador nuevo."));
    QString id = QString::fromStdString(archivo.value(Seccion, Clave).value_or(std::string()))
                     .trimmed();
    if (id.size() > MaxIdInstalacion ||
        std::any_of(id.cbegin(), id.cend(), [](QChar c) { return !c.isPrint(); }))
        fail(QStringLiteral("El identificador de instalación (%1) no es válido: a lo sumo %2 "
                            "caracteres visibles, en")
                 .arg(IdKey)
                 .arg(MaxIdInstalacion),
             m_settingsPath);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        // An identifier that is not kept would change at the next start and orphan the row
        // locks taken under it. Only its line is written.
        if (!archivo.setValue(Seccion, Clave, id.toStdString(), &error))
            failAs(QStringLiteral("No se puede guardar el identificador de instalación en \"%1\": "
                                  "%2.")
                       .arg(m_settingsPath, QString::fromStdString(error)));
        // Not past the size the file is read with: the next start would refuse it.
        if (const QString noCabe = ArchivoAcotado::NoCabe(
                m_settingsPath, qint64(archivo.text().size()), ArchivoAcotado::MaxConfiguracion);
            !noCabe.isEmpty())
            failAs(noCabe);
        if (!Ini::writeFile(ruta, archivo.text(), 0644, false, &error))
            failAs(QStringLiteral("No se puede guardar el identificador de instalación en \"%1\": "
                                  "%2.")
                       .arg(m_settingsPath, QString::fromStdString(error)));
    }
    m_idInstalacion = id;
    return m_idInstalacion;
}
