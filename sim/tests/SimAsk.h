#pragma once

#include "SimRequest.h"

// Sends one request grid to a service of a simulator on loopback and returns the reply grid.
inline SimServer::Grid askSim(quint16 port, const QString &service, const SimServer::Grid &request)
{
    return grid(post(port, QStringLiteral("/PRUEBA/%1").arg(service), SimServer::renderGrid(request)));
}
