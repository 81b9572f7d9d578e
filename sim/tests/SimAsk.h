#pragma once

#include "SimServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

// Sends one request grid to a service of a simulator on loopback and returns the reply grid.
inline SimServer::Grid askSim(quint16 port, const QString &service, const SimServer::Grid &request)
{
    QNetworkAccessManager manager;
    QNetworkRequest r(QUrl(QStringLiteral("http://127.0.0.1:%1/PRUEBA/%2").arg(port).arg(service)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(r, SimServer::renderGrid(request));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    SimServer::Grid grid;
    EXPECT_TRUE(SimServer::parseGrid(reply->readAll(), grid));
    delete reply;
    return grid;
}
