#include "SimServer.h"

#include <QHostAddress>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>

SimServer::SimServer(QString dataDir, QObject *parent)
    : QObject(parent), m_dataDir(std::move(dataDir))
{
    m_server.route(QStringLiteral("/<arg>/<arg>"), QHttpServerRequest::Method::Post,
                   [this](const QString &instance, const QString &service,
                          const QHttpServerRequest &request) {
                       return QHttpServerResponse(QByteArrayLiteral("application/json"),
                                                  answer(instance, service, request.body()));
                   });
}

quint16 SimServer::listen(quint16 port)
{
    const int bound = m_server.listen(QHostAddress::LocalHost, port);
    m_port = bound > 0 ? quint16(bound) : 0;
    return m_port;
}

void SimServer::setHandler(const QString &service, Handler handler)
{
    m_handlers[service.toLower()] = std::move(handler);
}

bool SimServer::parseGrid(const QByteArray &body, Grid &grid)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    Grid parsed;
    for (const QJsonValue &row : doc.array()) {
        if (!row.isArray())
            return false;
        QStringList cells;
        for (const QJsonValue &cell : row.toArray()) {
            if (!cell.isString())
                return false;
            cells.append(cell.toString());
        }
        parsed.append(cells);
    }
    grid = parsed;
    return true;
}

QByteArray SimServer::renderGrid(const Grid &grid)
{
    QJsonArray rows;
    for (const QStringList &row : grid)
        rows.append(QJsonArray::fromStringList(row));
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

QByteArray SimServer::answer(const QString &instance, const QString &service,
                             const QByteArray &body)
{
    Grid request;
    if (!parseGrid(body, request))
        return renderGrid({{QStringLiteral("ERR"), QStringLiteral("Pedido mal formado")}});
    const auto it = m_handlers.find(service.toLower());
    if (it == m_handlers.end())
        return renderGrid(
            {{QStringLiteral("ERR"), QStringLiteral("Servicio inexistente: ") + service}});
    return renderGrid(it->second(instance, request));
}
