#pragma once

#include "SimServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

// One request to a simulator on loopback, waited for, as a client of the tests sends it.
struct Reply
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status line arrived; error then tells why.
    int status = 0;
    QByteArray body;
};

inline Reply post(quint16 port, const QString &path, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Ends a stalled transfer, which still emits finished; otherwise the loop below could wait
    // forever.
    request.setTransferTimeout(5000);
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Copied out now, as the manager owns the reply and dies on return.
    Reply out{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
              reply->readAll()};
    reply->deleteLater();
    return out;
}

inline SimServer::Grid grid(const Reply &reply)
{
    SimServer::Grid g;
    // A failed parse marks the test failed but still returns, so callers check sizes before
    // indexing.
    EXPECT_TRUE(SimServer::parseGrid(reply.body, g)) << reply.body.left(200).constData();
    return g;
}
