#include "SimFixture.h"

#include "CDataBase.h"

#include <stdexcept>

SimFixture::SimFixture(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? QStringLiteral(VELNA_SIM_DATA) : dataDir)
{
    restart();
}

SimFixture::~SimFixture() = default;

QString SimFixture::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void SimFixture::routeServices(CDataBase &db, const QString &mainHost) const
{
    db.Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                              "VALUES (?, 'default', ?, '', 'PRUEBA')"),
               {mainHost, host()});
}

void SimFixture::stop()
{
    m_server.reset();
}

void SimFixture::restart()
{
    m_server.reset();
    m_server = std::make_unique<SimServer>(m_dataDir);
    m_port = m_server->listen(0);
    if (m_port == 0)
        throw std::runtime_error("velna-sim: no free loopback port");
}
