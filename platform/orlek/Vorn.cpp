#include "Vorn.h"

#include "Registry.h"
#include "ZelError.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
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

    QSettings settings(m_settingsPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        fail(QStringLiteral("No se puede leer"), m_settingsPath);
    QString id = settings.value(IdKey).toString().trimmed();
    // Changed by hand into something no lock column or request holds: told, never replaced,
    // since the row locks taken under the old identifier would be orphaned.
    if (id.size() > MaxIdInstalacion ||
        std::any_of(id.cbegin(), id.cend(), [](QChar c) { return !c.isPrint(); }))
        fail(QStringLiteral("El identificador de instalación (%1) no es válido: a lo sumo %2 "
                            "caracteres visibles, en")
                 .arg(IdKey)
                 .arg(MaxIdInstalacion),
             m_settingsPath);
    if (id.isEmpty()) {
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
