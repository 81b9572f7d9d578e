#pragma once

#include <QLockFile>
#include <QString>

// The one running copy of the program for this user: a lock file in the user's runtime
// folder, held while the program runs. A copy that ended without removing it leaves a stale
// lock, which the next start takes over.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString &path = defaultPath());

    static QString defaultPath();

    // True when no other copy holds the lock; the lock is then held until this object dies.
    // A runtime folder where no lock can be made at all does not stop the program.
    bool tomar();

private:
    QLockFile m_lock;
};
