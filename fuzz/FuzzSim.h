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

// Once per process, the database already open.
inline void sirveRespuesta(CDataBase &db, std::initializer_list<const char *> servicios)
{
    // Kept to the end of the process, like the database.
    auto *sim = new SimServer(QStringLiteral(VELNA_SIM_DATA));
    const quint16 puerto = sim->listen(0);
    require(puerto != 0, "the simulator listens");
    for (const char *servicio : servicios)
        sim->setHandler(QLatin1String(servicio),
                        [](const QString &, const SimServer::Grid &) { return respuesta(); });
    Constantes::gMainHost = QStringLiteral("FUZZ");
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES ('FUZZ', 'default', ?, '', 'PRUEBA')"),
               {QStringLiteral("127.0.0.1:%1").arg(puerto)});
}

// The input's bytes as the reply the services answer next.
inline void tomaRespuesta(const uint8_t *data, size_t size)
{
    const MensajeSrv grid = grilla(data, size);
    SimServer::Grid &filas = respuesta();
    filas.clear();
    for (int f = 0; f < grid.Filas(); ++f) {
        QStringList fila;
        for (int c = 0; c < 120; ++c)
            fila.append(grid.Celda(f, c));
        while (!fila.isEmpty() && fila.last().isEmpty())
            fila.removeLast();
        filas.append(fila);
    }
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
