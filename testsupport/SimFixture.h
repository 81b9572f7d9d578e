#pragma once

#include "SimServer.h"

#include <QDate>
#include <QString>

class CDataBase;

#include <memory>

// A velna-sim of a test's own, in this process and thread, on a free loopback port. The
// client's wait for a reply runs the event loop that serves it. Stopped when the fixture goes,
// or earlier with stop() (a server that is not there: the connection is refused).
class SimFixture
{
public:
    // The simulator's own data folder unless another is given.
    explicit SimFixture(const QString &dataDir = QString());
    ~SimFixture();

    // A copy of the simulator's own data in `target`, to change for a test; with a date, the
    // copy answers that operation date instead of today's. Returns `target`.
    static QString copyData(const QString &target, const QDate &operationDate = QDate());

    SimServer &server() { return *m_server; }
    quint16 port() const { return m_port; }
    // The server as a row of table SRV names it: "127.0.0.1:<port>".
    QString host() const;
    // Sends every service of the main host to this server: the fallback row "default" of
    // table SRV, instance "PRUEBA".
    void routeServices(CDataBase &db, const QString &mainHost) const;
    void stop();
    // A fresh server, without the handlers and failures set on the old one, on a new port.
    void restart();
    // A fresh server, with the data as it ships, on the same port: the rows of table SRV that
    // name the old one reach it.
    void renew();

private:
    QString m_dataDir;
    std::unique_ptr<SimServer> m_server;
    quint16 m_port = 0;
};
