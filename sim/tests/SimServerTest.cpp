#include "SimServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray post(quint16 port, const QString &path, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray out = reply->readAll();
    reply->deleteLater();
    return out;
}

TEST(SimServer, AnswersGridsByServiceName)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    server.setHandler(QStringLiteral("sd_eco"), [](const QString &instance, const SimServer::Grid &g) {
        return SimServer::Grid{{QStringLiteral("OK"), instance}, g.value(0)};
    });

    SimServer::Grid reply;
    ASSERT_TRUE(SimServer::parseGrid(post(server.port(), QStringLiteral("/PRUEBA/SD_ECO"),
                                          R"([["a","ñ"],["b"]])"),
                                     reply));
    EXPECT_EQ(reply, (SimServer::Grid{{"OK", "PRUEBA"}, {"a", "ñ"}}));

    ASSERT_TRUE(SimServer::parseGrid(post(server.port(), QStringLiteral("/PRUEBA/sd_nada"), "[]"), reply));
    EXPECT_EQ(reply.value(0).value(0), u"ERR");
    ASSERT_TRUE(SimServer::parseGrid(post(server.port(), QStringLiteral("/PRUEBA/sd_eco"), "{}"), reply));
    EXPECT_EQ(reply.value(0), (QStringList{"ERR", "Pedido mal formado"}));
}

TEST(SimServer, GridParserRefusesWhatIsNotAGridOfTexts)
{
    SimServer::Grid g;
    for (const char *bad : {"", "{}", "[1]", "[[1]]", "[[\"a\"], 2]", "[[\"a\"", "[[null]]"})
        EXPECT_FALSE(SimServer::parseGrid(bad, g)) << bad;
    EXPECT_TRUE(SimServer::parseGrid("[]", g));
    EXPECT_TRUE(g.isEmpty());
}

} // namespace
