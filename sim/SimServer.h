#pragma once

#include <QHttpServer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>

// Serves the request-grid protocol on loopback: POST /<instance>/<service> with a JSON body
// (an array of rows, each an array of text cells), answered with a grid of the same form whose
// row 0 is the status row.
class SimServer : public QObject
{
    Q_OBJECT
public:
    using Grid = QList<QStringList>;
    using Handler = std::function<Grid(const QString &instance, const Grid &request)>;

    explicit SimServer(QString dataDir, QObject *parent = nullptr);

    // Listens on 127.0.0.1; port 0 takes any free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }

    void setHandler(const QString &service, Handler handler);

    const QString &dataDir() const { return m_dataDir; }

    static bool parseGrid(const QByteArray &body, Grid &grid);
    static QByteArray renderGrid(const Grid &grid);

private:
    QByteArray answer(const QString &instance, const QString &service, const QByteArray &body);

    QString m_dataDir;
    QHttpServer m_server;
    quint16 m_port = 0;
    std::map<QString, Handler> m_handlers;
};
