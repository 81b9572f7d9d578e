#include "InstanciaUnica.h"

#include "ExitHook.h"
#include "Registry.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int AnswerWaitMs = 1000;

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

} // namespace

InstanciaUnica::InstanciaUnica(const QString &path) : m_path(path), m_lock(path)
{
    // A running copy holds the lock however long it runs; only a dead holder makes it stale.
    m_lock.setStaleLockTime(0);
}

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
    return folder + QStringLiteral("/ZelVelna.lock");
}

bool InstanciaUnica::tomar()
{
    if (m_lock.isLocked())
        return true;
    m_problema.clear();
    if (!m_lock.tryLock(0)) {
        // Running without a lock would let a second copy delete this one's work files.
        if (m_lock.error() != QLockFile::LockFailedError)
            m_problema = lockProblem(m_path, m_lock.error());
        return false;
    }
    // The program ends without unwinding (ExitHook): the lock file goes then.
    m_endKey = ExitHook::onEnd([this] {
        m_server.reset();
        m_lock.unlock();
    });
    escucha();
    return true;
}

void InstanciaUnica::alPedirPaso(std::function<void()> pidePaso)
{
    m_pidePaso = std::move(pidePaso);
}

void InstanciaUnica::escucha()
{
    m_server = std::make_unique<QLocalServer>();
    // Left behind by a copy that died: the lock is ours, so is its place.
    QLocalServer::removeServer(serverName(m_path));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName(m_path)))
        return; // the refused copy's box still tells the user; nothing comes forward
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            socket->deleteLater();
            if (m_pidePaso)
                m_pidePaso();
        }
    });
}

bool InstanciaUnica::pidePaso() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_path));
    if (!socket.waitForConnected(AnswerWaitMs))
        return false;
    socket.disconnectFromServer();
    return true;
}
