/*
 * Checks over loopback HTTP that a request to a service name without a handler leaves no trace in
 * the server, and that a body one byte over the limit is turned away before the handler runs. Each
 * test starts its own server on a port the system picks, posts through postGrid, and then asks the
 * server what it counted and kept. postGrid waits in a local event loop, so the thread goes on
 * serving events until the reply is finished.
 */
#include "SimServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A timeout also emits finished, so the loop ends after a stalled transfer; the body then fails to
// parse and the expectation reports it.
SimServer::Grid postGrid(quint16 port, const QString &path, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(20000);
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    SimServer::Grid grid;
    EXPECT_TRUE(SimServer::parseGrid(reply->readAll(), grid));
    reply->deleteLater();
    return grid;
}

// A grid of one row whose one cell makes the body `bytes` long.
QByteArray bodyOf(qsizetype bytes)
{
    QByteArray body("[[\"");
    // The brackets and quotes take 6 bytes, so bodyOf(1000) holds a cell of 994; bytes must be at
    // least 6.
    body.append(bytes - 6, 'x');
    body.append("\"]]");
    return body;
}

// What the server keeps of its requests stays bounded, whatever the clients send.
TEST(SimServerLimits, RequestsToUnknownServicesLeaveNothingBehind)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    for (int i = 0; i < 5; ++i) {
        const QString service = QStringLiteral("sd_inventado_%1").arg(i);
        EXPECT_EQ(postGrid(server.port(), QStringLiteral("/PRUEBA/") + service, bodyOf(1000)).value(0).value(0),
                  u"ERR");
        EXPECT_EQ(server.requestCount(service), 0);
        EXPECT_TRUE(server.lastRequest(service).isEmpty());
    }
}

TEST(SimServerLimits, ABodyOverTheLimitIsRefusedUnreadAndNotKept)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    int handled = 0;
    server.setHandler(QStringLiteral("sd_eco"), [&](const QString &, const SimServer::Grid &g) {
        ++handled;
        return SimServer::Grid{{QStringLiteral("OK")}, g.value(0)};
    });

    // Just at the limit: served and kept as the last request.
    const SimServer::Grid atLimit =
        postGrid(server.port(), QStringLiteral("/PRUEBA/sd_eco"), bodyOf(SimServer::MaxRequestBytes));
    EXPECT_EQ(atLimit.value(0).value(0), u"OK");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("sd_eco")), 1);

    const SimServer::Grid over = postGrid(server.port(), QStringLiteral("/PRUEBA/sd_eco"),
                                          bodyOf(SimServer::MaxRequestBytes + 1));
    EXPECT_EQ(over, (SimServer::Grid{{"ERR", "Pedido demasiado grande"}}));
    EXPECT_EQ(handled, 1) << "the service never saw it";
    EXPECT_EQ(server.requestCount(QStringLiteral("sd_eco")), 1);
    // The refused body's cell would be one byte longer, so this size tells the two requests apart.
    EXPECT_EQ(server.lastRequest(QStringLiteral("sd_eco")).value(0).value(0).size(),
              SimServer::MaxRequestBytes - 6)
        << "the last request kept is the one served";
}

} // namespace
