#include "Registry.h"

#include "ArchivoAcotado.h"
#include "Dialogs.h"
#include "Globals.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Registry {
namespace {

enum class WriteResult { Written, Refused, Failed };

// The key as stored when one exists that differs only in case, else the name itself.
QString storedKey(QSettings &settings, const QString &name)
{
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return name;
}

bool openForReading(QSettings &settings)
{
    return settings.status() == QSettings::NoError;
}

WriteResult write(const QString &app, const QString &name, const QString &value)
{
    const QString path = settingsFilePath();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return WriteResult::Refused;
    if (!settingsFileRefused().isEmpty())
        return WriteResult::Failed;
    QSettings settings(path, QSettings::IniFormat);
    // A file that cannot be read or parsed is left alone rather than replaced.
    if (settings.status() != QSettings::NoError)
        return WriteResult::Failed;
    settings.beginGroup(app);
    settings.setValue(storedKey(settings, name), value);
    settings.endGroup();
    settings.sync();
    switch (settings.status()) {
    case QSettings::NoError:
        // The file may hold the database password in clear: for its owner only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return WriteResult::Written;
    case QSettings::AccessError:
        return WriteResult::Refused;
    default:
        return WriteResult::Failed;
    }
}

QString trimmedValue(const QString &app, const QString &name)
{
    return RegGetValor(app, name).trimmed();
}

} // namespace

QString settingsFilePath()
{
    const QString fromEnv = qEnvironmentVariable("ZEL_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZelVelna/settings.ini");
}

QString settingsFileRefused()
{
    return ArchivoAcotado::Excede(settingsFilePath(), ArchivoAcotado::MaxConfiguracion);
}

QString RegGetValor(const QString &app, const QString &name)
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path) || !settingsFileRefused().isEmpty())
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    if (!openForReading(settings))
        return QString();
    settings.beginGroup(app);
    const QVariant value = settings.value(storedKey(settings, name));
    // Values are text; a list (a comma in an unquoted value) reads back joined as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool RegSetValor(const QString &app, const QString &name, const QString &value)
{
    switch (write(app, name, value)) {
    case WriteResult::Written:
        return true;
    case WriteResult::Refused:
        Dialogs::message(StringTable::text(946), StringTable::text(100), Dialogs::Icon::Critical);
        return false;
    case WriteResult::Failed:
        return false;
    }
    return false;
}

bool RegExisteValor(const QString &app, const QString &name)
{
    return !trimmedValue(app, name).isEmpty();
}

bool RegGetGenInter(const QString &app)
{
    return trimmedValue(app, QStringLiteral("GenInter")) == u"S";
}

QString RegGetBak(const QString &app)
{
    return trimmedValue(app, QStringLiteral("BAK"));
}

QString RegGetDebug(const QString &app)
{
    return trimmedValue(app, QStringLiteral("DEBUG"));
}

QString RegGetExe(const QString &app)
{
    return trimmedValue(app, QStringLiteral("EXE"));
}

QString RegGetZelOut(const QString &app)
{
    return trimmedValue(app, QStringLiteral("ZELOUT"));
}

} // namespace Registry

namespace Paths {

QString workFolder()
{
    QString folder = Registry::RegGetExe(QString::fromUtf16(ApplicationName));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/ZelVelna");
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QDir().mkpath(folder);
    return folder;
}

QString workFile(const QString &name)
{
    return workFolder() + name;
}

QString dataFile(const QString &setting, const char *environment, const QString &fileName)
{
    const QString value =
        Registry::RegGetValor(QString::fromUtf16(ApplicationName), setting).trimmed();
    if (!value.isEmpty())
        return value;
    const QString fromEnvironment = qEnvironmentVariable(environment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ZelVelna/") + fileName;
}

QString outFolder()
{
    QString folder = Registry::RegGetZelOut(QString::fromUtf16(ApplicationName));
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/ZelVelna/ZelOut");
    else if (QDir::isRelativePath(folder))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La carpeta de salida \"%1\" (configuración \"ZelOut\") no "
                                      "es una ruta completa.")
                           .arg(folder),
                       QStringLiteral("Paths.outFolder"));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QDir().mkpath(folder);
    return folder;
}

void instalaCarpetaSalida()
{
    const QString app = QString::fromUtf16(ApplicationName);
    if (Registry::RegGetZelOut(app).isEmpty())
        Registry::RegSetValor(app, QStringLiteral("ZelOut"), outFolder());
}

} // namespace Paths
