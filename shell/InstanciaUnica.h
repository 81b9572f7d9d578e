#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// The one running copy of the program for this user: a lock file in the user's runtime
// folder (the settings folder when there is none), held while the program runs and removed
// however it ends. A copy that died without removing it leaves a stale lock, which the next
// start takes over. The running copy also listens beside the lock, so that a refused copy can
// ask it to come forward.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString &path = defaultPath());
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica &) = delete;
    InstanciaUnica &operator=(const InstanciaUnica &) = delete;

    static QString defaultPath();

    // True when this copy holds the lock: it is then held until this object dies or the
    // program ends. False when another copy holds it, and also when no lock can be made at
    // all: then nothing could tell two copies apart (problema() says why).
    bool tomar();
    // After a failed tomar: empty when another copy holds the lock, else what went wrong.
    QString problema() const { return m_problema; }

    // The running copy calls pidePaso when another copy asked it to come forward.
    void alPedirPaso(std::function<void()> pidePaso);
    // From a refused copy: asks the running one to come forward. False when it did not answer.
    bool pidePaso() const;

private:
    void escucha();

    QString m_path;
    QLockFile m_lock;
    QString m_problema;
    int m_endKey = 0;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_pidePaso;
};
