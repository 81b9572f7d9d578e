#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// The one running copy of the program: a lock file in the user's runtime folder (the settings
// folder when there is none), and, once the settings are read, a second one in the work folder,
// which the copies that share that folder and its database share whatever their runtime folder
// (a roaming home on two stations, another XDG_RUNTIME_DIR). Both are held while the program
// runs and removed however it ends. A copy that died without removing a lock leaves it stale,
// and the next start on the same station takes it over. The running copy also listens beside
// each lock, so that a refused copy can ask it to come forward.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString &path = defaultPath());
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica &) = delete;
    InstanciaUnica &operator=(const InstanciaUnica &) = delete;

    static QString defaultPath();
    // The lock of a work folder (ending in "/").
    static QString pathEnCarpeta(const QString &carpeta);

    // True when this copy holds the lock: it is then held until this object dies or the
    // program ends. False when another copy holds it, and also when no lock can be made at
    // all: then nothing could tell two copies apart (problema() says why).
    bool tomar();
    // The same for the work folder's lock, after tomar. False with an empty problema() when
    // another copy holds it; detalle() then says which and what to do.
    bool tomarCarpeta(const QString &carpeta);
    // After a failed tomar or tomarCarpeta: empty when another copy holds the lock, else what
    // went wrong.
    QString problema() const { return m_problema; }
    // After a failed tomarCarpeta: the folder, the copy that holds it and what to do.
    QString detalle() const { return m_detalle; }

    // The running copy calls pidePaso when another copy asked it to come forward.
    void alPedirPaso(std::function<void()> pidePaso);
    // From a refused copy: asks the running one to come forward, through the lock that refused
    // it. False when it did not answer.
    bool pidePaso() const;

private:
    struct Cerrojo
    {
        explicit Cerrojo(const QString &path);
        QString path;
        QLockFile lock;
        std::unique_ptr<QLocalServer> server;
    };

    bool toma(Cerrojo &cerrojo);
    void escucha(Cerrojo &cerrojo);

    Cerrojo m_runtime;
    std::unique_ptr<Cerrojo> m_carpeta;
    // The lock that refused this copy, whose holder pidePaso asks.
    QString m_rechazo;
    QString m_problema;
    QString m_detalle;
    int m_endKey = 0;
    std::function<void()> m_pidePaso;
};
