#include "InstanciaUnica.h"

#include "ExitHook.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

constexpr int AnswerWaitMs = 1000;

const QString LockName = QStringLiteral("ZelVelna.lock");

QString serverName(const QString &lockPath)
{
    return lockPath + QStringLiteral(".sock");
}

QString lockProblem(const QString &path, QLockFile::LockError error)
{
    const QString why = error == QLockFile::PermissionError
                            ? QStringLiteral("sin permiso de escritura en la carpeta \"%1\"")
                                  .arg(QFileInfo(path).absolutePath())
                            : QStringLiteral("la carpeta \"%1\" no existe o no admite archivos")
                                  .arg(QFileInfo(path).absolutePath());
    return QStringLiteral("No se puede crear el archivo de bloqueo \"%1\" (%2), sin el cual no se "
                          "puede asegurar que sea la única copia activa de la aplicación.")
        .arg(path, why);
}

// The same file by two names (the work folder may be the runtime or the settings folder).
bool mismoArchivo(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(QFileInfo(a).absolutePath()).canonicalFilePath();
    const QString cb = QFileInfo(QFileInfo(b).absolutePath()).canonicalFilePath();
    return !ca.isEmpty() && ca == cb && QFileInfo(a).fileName() == QFileInfo(b).fileName();
}

} // namespace

InstanciaUnica::Cerrojo::Cerrojo(const QString &p) : path(p), lock(p)
{
    // A running copy holds the lock however long it runs; only a dead holder makes it stale.
    lock.setStaleLockTime(0);
}

InstanciaUnica::InstanciaUnica(const QString &path) : m_runtime(path) {}

InstanciaUnica::~InstanciaUnica()
{
    if (m_endKey)
        ExitHook::cancelOnEnd(m_endKey);
}

QString InstanciaUnica::defaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QFileInfo(Registry::settingsFilePath()).absolutePath();
    return folder + u'/' + LockName;
}

QString InstanciaUnica::pathEnCarpeta(const QString &carpeta)
{
    return QDir(carpeta).filePath(LockName);
}

bool InstanciaUnica::toma(Cerrojo &cerrojo)
{
    if (cerrojo.lock.isLocked())
        return true;
    m_problema.clear();
    m_detalle.clear();
    if (!cerrojo.lock.tryLock(0)) {
        // Running without a lock would let a second copy delete this one's work files.
        if (cerrojo.lock.error() != QLockFile::LockFailedError)
            m_problema = lockProblem(cerrojo.path, cerrojo.lock.error());
        m_rechazo = cerrojo.path;
        return false;
    }
    // The program ends without unwinding (ExitHook): the lock files go then.
    if (!m_endKey)
        m_endKey = ExitHook::onEnd([this] {
            for (Cerrojo *c : {m_carpeta.get(), &m_runtime}) {
                if (!c)
                    continue;
                c->server.reset();
                c->lock.unlock();
            }
        });
    escucha(cerrojo);
    return true;
}

bool InstanciaUnica::tomar()
{
    return toma(m_runtime);
}

bool InstanciaUnica::tomarCarpeta(const QString &carpeta)
{
    const QString path = pathEnCarpeta(carpeta);
    if (mismoArchivo(path, m_runtime.path))
        return m_runtime.lock.isLocked();
    if (!m_carpeta || m_carpeta->path != path)
        m_carpeta = std::make_unique<Cerrojo>(path);
    if (toma(*m_carpeta))
        return true;
    if (!m_problema.isEmpty())
        return false;
    qint64 pid = 0;
    QString equipo;
    QString programa;
    QString quien;
    if (m_carpeta->lock.getLockInfo(&pid, &equipo, &programa)) {
        const bool esteEquipo = equipo.isEmpty() || equipo == QSysInfo::machineHostName();
        quien = esteEquipo ? QStringLiteral(" (proceso %1 de este equipo)").arg(pid)
                           : QStringLiteral(" (proceso %1 del equipo \"%2\")").arg(pid).arg(equipo);
        m_detalle = QStringLiteral("La carpeta de trabajo \"%1\" la usa otra copia de la "
                                   "aplicación%2.")
                        .arg(QDir::toNativeSeparators(carpeta), quien);
        // A copy of this station that died leaves a lock the next start takes over; one of
        // another station can only be told apart from a running copy there.
        if (!esteEquipo)
            m_detalle += QStringLiteral(" Si en ese equipo no hay ninguna copia activa, borre el "
                                        "archivo \"%1\".")
                             .arg(QDir::toNativeSeparators(path));
    } else {
        m_detalle = QStringLiteral("La carpeta de trabajo \"%1\" la usa otra copia de la "
                                   "aplicación.")
                        .arg(QDir::toNativeSeparators(carpeta));
    }
    return false;
}

void InstanciaUnica::alPedirPaso(std::function<void()> pidePaso)
{
    m_pidePaso = std::move(pidePaso);
}

void InstanciaUnica::escucha(Cerrojo &cerrojo)
{
    cerrojo.server = std::make_unique<QLocalServer>();
    // Left behind by a copy that died: the lock is ours, so is its place.
    QLocalServer::removeServer(serverName(cerrojo.path));
    cerrojo.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!cerrojo.server->listen(serverName(cerrojo.path)))
        return; // the refused copy's box still tells the user; nothing comes forward
    QLocalServer *server = cerrojo.server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            socket->deleteLater();
            if (m_pidePaso)
                m_pidePaso();
        }
    });
}

bool InstanciaUnica::pidePaso() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_rechazo.isEmpty() ? m_runtime.path : m_rechazo));
    if (!socket.waitForConnected(AnswerWaitMs))
        return false;
    socket.disconnectFromServer();
    return true;
}
