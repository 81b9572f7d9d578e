#include "Registry.h"

#include "ArchivoAcotado.h"
#include "Dialogs.h"
#include "Globals.h"
#include "IniText.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <time.h>

namespace Registry {
namespace {

// The settings file as it stands, and why it cannot be taken when it cannot.
struct Archivo
{
    QString path;
    bool exists = false;
    bool readable = true;
    int readError = 0;
    QString motivo; // why it cannot be read
    Ini::Document file{Ini::Reading::Settings};
    QString problema;
};

Archivo lee()
{
    Archivo a;
    a.path = settingsFilePath();
    std::string bytes, error;
    // Read whole into memory: a file larger than any settings file is refused unread.
    if (!Ini::readFile(QFile::encodeName(a.path).toStdString(), bytes,
                       ArchivoAcotado::MaxConfiguracion, &a.exists, &error)) {
        a.readError = errno;
        a.readable = false;
        a.exists = true;
        a.motivo = QString::fromStdString(error);
        a.problema =
            a.readError == EFBIG
                ? a.motivo
                : QStringLiteral("No se puede leer el archivo de configuración \"%1\": %2.")
                      .arg(a.path, a.motivo);
    } else if (!a.file.parse(bytes)) {
        a.problema = QString::fromStdString(Ini::describe(*a.file.problem(), a.path.toStdString())) +
                     QStringLiteral(" El programa no usa ni modifica el archivo hasta que se "
                                    "corrija.");
    }
    return a;
}

// The settings file as last read, kept while it stands as it stood then: every request to the
// central system and many windows read a setting. A file changed less than two seconds before
// it was looked at is read again each time, since the kernel stamps files from a clock that
// moves in ticks: a second change so soon could leave every time of the file as it was.
std::shared_ptr<const Archivo> leeRecordado()
{
    struct Recordado
    {
        QString path;
        struct stat st = {};
        std::shared_ptr<const Archivo> archivo;
    };
    static QMutex mutex;
    static Recordado ultimo;
    const auto mismo = [](const struct stat &a, const struct stat &b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
               a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    };
    const QString path = settingsFilePath();
    struct timespec ahora = {};
    ::clock_gettime(CLOCK_REALTIME, &ahora);
    struct stat st = {};
    const bool hay = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    const bool asentado = hay && st.st_mtim.tv_sec + 2 < ahora.tv_sec &&
                          st.st_ctim.tv_sec + 2 < ahora.tv_sec;
    const QMutexLocker lock(&mutex);
    if (asentado && ultimo.archivo && ultimo.path == path && mismo(st, ultimo.st))
        return ultimo.archivo;
    auto archivo = std::make_shared<const Archivo>(lee());
    ultimo = asentado ? Recordado{path, st, archivo} : Recordado{};
    return archivo;
}

bool accessDenied(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

void refuseWrite(const QString &text)
{
    Dialogs::message(text, StringTable::text(100), Dialogs::Icon::Critical);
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

QString RegGetValor(const QString &app, const QString &name)
{
    const std::shared_ptr<const Archivo> a = leeRecordado();
    if (!a->problema.isEmpty())
        return QString();
    const std::optional<std::string> value = a->file.value(app.toStdString(), name.toStdString());
    return value ? QString::fromStdString(*value) : QString();
}

namespace {

// RegSetValor; *dicho tells a failure already shown in a box.
bool escribe(const QString &app, const QString &name, const QString &value, QString &porQue,
             bool &dicho)
{
    porQue.clear();
    dicho = false;
    const auto falla = [&](const QString &motivo, const QString &caja = QString()) {
        porQue = QStringLiteral("No se guardó la configuración \"%1\" en \"%2\": %3")
                     .arg(name, settingsFilePath(), motivo);
        if (!caja.isEmpty()) {
            refuseWrite(caja);
            dicho = true;
        }
        return false;
    };
    // Text 946 alone would leave the broker guessing which file and why.
    const auto sinPermiso = [&](const QString &motivo) {
        falla(motivo);
        refuseWrite(StringTable::text(946) + QStringLiteral("\r\n") + porQue);
        dicho = true;
        return false;
    };
    Archivo a = lee();
    // Rewritten, the file would lose what it does not say as written: it is left as it is.
    if (!a.readable && a.readError != EFBIG) {
        const QString motivo = QStringLiteral("no se puede leer (%1).").arg(a.motivo);
        return accessDenied(a.readError) ? sinPermiso(motivo) : falla(motivo);
    }
    if (!a.problema.isEmpty())
        return falla(QStringLiteral("el archivo no se lee tal como está escrito."),
                     a.problema +
                         QStringLiteral("\r\nNo se guardó la configuración \"%1\".").arg(name));
    std::string why;
    const std::string antes = a.file.text();
    if (!a.file.setValue(app.toStdString(), name.toStdString(), value.toStdString(), &why)) {
        const QString motivo = QString::fromStdString(why) + u'.';
        return falla(motivo, QStringLiteral("No se puede guardar la configuración \"%1\" en "
                                            "\"%2\": %3")
                                 .arg(name, a.path, motivo));
    }
    // A value stored as it is: nothing to write.
    if (a.exists && a.file.text() == antes)
        return true;
    if (!a.exists && !QDir().mkpath(QFileInfo(a.path).absolutePath()))
        return sinPermiso(QStringLiteral("no se puede crear la carpeta \"%1\".")
                              .arg(QFileInfo(a.path).absolutePath()));
    // The file may hold the database password in clear: for its owner only.
    if (!Ini::writeFile(QFile::encodeName(a.path).toStdString(), a.file.text(), 0600, true, &why)) {
        const int error = errno;
        const QString motivo = QString::fromStdString(why) + u'.';
        return accessDenied(error) ? sinPermiso(motivo) : falla(motivo);
    }
    return true;
}

} // namespace

bool RegSetValor(const QString &app, const QString &name, const QString &value, QString *porQue)
{
    QString motivo;
    bool dicho = false;
    const bool escrito = escribe(app, name, value, motivo, dicho);
    if (porQue)
        *porQue = motivo;
    return escrito;
}

bool RegSetValorAvisando(const QString &app, const QString &name, const QString &value)
{
    QString porQue;
    bool dicho = false;
    if (escribe(app, name, value, porQue, dicho))
        return true;
    if (!dicho)
        refuseWrite(porQue);
    return false;
}

QString problemaConfiguracion()
{
    return leeRecordado()->problema;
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
namespace {

// A setting that names a folder or a file, trimmed. A settings file that does not read as it
// is written raises, naming the file and the setting: a misreading never names a folder.
QString leido(const QString &name, const QString &source)
{
    const QString problema = Registry::problemaConfiguracion();
    if (!problema.isEmpty())
        throw ZelError(ZelError::DomainNumber, problema, source);
    return Registry::RegGetValor(QString::fromUtf16(ApplicationName), name).trimmed();
}

} // namespace

QString workFolder()
{
    QString folder = leido(QStringLiteral("EXE"), QStringLiteral("Paths.workFolder"));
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
    const QString value = leido(setting, QStringLiteral("Paths.dataFile"));
    if (!value.isEmpty())
        return value;
    const QString fromEnvironment = qEnvironmentVariable(environment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ZelVelna/") + fileName;
}

namespace {

// The output folder the setting names, or the program's own when it names none; not made.
QString carpetaSalida(const QString &source)
{
    QString folder = leido(QStringLiteral("ZELOUT"), source);
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/ZelVelna/ZelOut");
    else if (QDir::isRelativePath(folder))
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La carpeta de salida \"%1\" (configuración \"ZelOut\") no "
                                      "es una ruta completa.")
                           .arg(folder),
                       source);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString outFolder()
{
    const QString folder = carpetaSalida(QStringLiteral("Paths.outFolder"));
    QDir().mkpath(folder);
    return folder;
}

QString instalaCarpetaSalida()
{
    const QString source = QStringLiteral("Paths.instalaCarpetaSalida");
    if (!leido(QStringLiteral("ZELOUT"), source).isEmpty())
        return QString();
    // Made only once the setting names it: a folder the setting does not name is nobody's.
    const QString folder = carpetaSalida(source);
    QString porQue;
    if (!Registry::RegSetValor(QString::fromUtf16(ApplicationName), QStringLiteral("ZelOut"),
                               folder, &porQue))
        return porQue;
    QDir().mkpath(folder);
    return QString();
}

} // namespace Paths
