#include "InstanciaUnica.h"

#include <QStandardPaths>

InstanciaUnica::InstanciaUnica(const QString &path) : m_lock(path)
{
    // A running copy holds the lock however long it runs; only a dead holder makes it stale.
    m_lock.setStaleLockTime(0);
}

QString InstanciaUnica::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/ZelVelna.lock");
}

bool InstanciaUnica::tomar()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    return m_lock.error() != QLockFile::LockFailedError;
}
