#pragma once

#include "CDataBase.h"
#include "FuzzGrid.h"
#include "Globals.h"
#include "SimServer.h"

#include <initializer_list>

// A velna-sim of the run's own on loopback whose services named all answer the one reply the
// input holds, with the program's service table pointed at it. For the drivers that read
// replies through the program's own calls to the central system.
namespace Fuzz {

inline SimServer::Grid &respuesta()
{
    static SimServer::Grid grid;
    return grid;
}

// The replies in turn, for a driver whose call asks several times (tomaTurnos): the n-th
// request answered by the n-th, the last answering every later one. Empty: respuesta() answers.
struct Turnos
{
    QList<SimServer::Grid> replies;
    int next = 0;
};

inline Turnos &turnos()
{
    static Turnos t;
    return t;
}

inline SimServer::Grid siguiente()
{
    Turnos &t = turnos();
    if (t.replies.isEmpty())
        return respuesta();
    return t.replies[qMin(t.next++, int(t.replies.size()) - 1)];
}

// Once per process, the database already open.
inline void sirveRespuesta(CDataBase &db, std::initializer_list<const char *> servicios)
{
    // Kept to the end of the process, like the database.
    auto *sim = new SimServer(QStringLiteral(VELNA_SIM_DATA));
    const quint16 puerto = sim->listen(0);
    require(puerto != 0, "the simulator listens");
    for (const char *servicio : servicios)
        sim->setHandler(QLatin1String(servicio),
                        [](const QString &, const SimServer::Grid &) { return siguiente(); });
    Constantes::gMainHost = QStringLiteral("FUZZ");
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('FUZZ', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(puerto)});
}

inline SimServer::Grid comoFilas(const MensajeSrv &grid)
{
    SimServer::Grid filas;
    for (int f = 0; f < grid.Filas(); ++f) {
        QStringList fila;
        for (int c = 0; c < 120; ++c)
            fila.append(grid.Celda(f, c));
        while (!fila.isEmpty() && fila.last().isEmpty())
            fila.removeLast();
        filas.append(fila);
    }
    return filas;
}

// The input's bytes as the reply the services answer next.
inline void tomaRespuesta(const uint8_t *data, size_t size)
{
    turnos() = Turnos();
    respuesta() = comoFilas(grilla(data, size));
}

// The input's bytes as the replies in turn, one per part between form feeds; respuesta() is the
// first.
inline void tomaTurnos(const uint8_t *data, size_t size)
{
    Turnos t;
    const auto *inicio = data, *fin = data + size;
    for (const uint8_t *p = data;; ++p) {
        if (p == fin || *p == '\f') {
            t.replies.append(comoFilas(grilla(inicio, size_t(p - inicio))));
            if (p == fin)
                break;
            inicio = p + 1;
        }
    }
    respuesta() = t.replies.first();
    turnos() = t;
}

// The rows of the n-th turn's reply (the last one past the end).
inline int filasDe(int turno)
{
    const QList<SimServer::Grid> &r = turnos().replies;
    return r.isEmpty() ? 0 : int(r[qMin(turno, int(r.size()) - 1)].size());
}

// The reply of the n-th turn (the last one past the end).
inline QString celdaDe(int turno, int fila, int columna)
{
    const QList<SimServer::Grid> &r = turnos().replies;
    if (r.isEmpty())
        return QString();
    const SimServer::Grid &g = r[qMin(turno, int(r.size()) - 1)];
    return fila < g.size() && columna < g[fila].size() ? g[fila][columna] : QString();
}

inline QString celda(int fila, int columna)
{
    const SimServer::Grid &filas = respuesta();
    return fila < filas.size() && columna < filas[fila].size() ? filas[fila][columna] : QString();
}

inline int filas()
{
    return int(respuesta().size());
}

} // namespace Fuzz
