/*
 * Runs a simulated server inside the test process and copies its data for tests that change it.
 * The constructor starts it through restart(). stop() keeps the port number, so host() still names
 * the old address and renew() can return to it; server() must not be used again until one of the
 * two has run.
 */
#include "SimFixture.h"

#include "CDataBase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

SimFixture::SimFixture(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? QStringLiteral(VELNA_SIM_DATA) : dataDir)
{
    restart();
}

SimFixture::~SimFixture() = default;

// QFile::copy does not overwrite, so a target that already holds one of these files makes this
// throw.
QString SimFixture::copyData(const QString &target, const QDate &operationDate)
{
    const QDir source(QStringLiteral(VELNA_SIM_DATA));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // What a velna-sim started on the shipped data received (make run's, say) is no data,
        // and its journal comes and goes while it writes.
        if (it.fileName().startsWith(QStringLiteral("recibidas.sqlite")))
            continue;
        const QString copy = target + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).path());
        if (!QFile::copy(file, copy))
            throw std::runtime_error("velna-sim: cannot copy " + copy.toStdString());
    }
    // The settings file is replaced whole: the header line and one row, such as "fecha_operacion |
    // 15/05/2025".
    if (operationDate.isValid()) {
        QFile settings(target + QStringLiteral("/sistema.txt"));
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("velna-sim: cannot write sistema.txt");
        settings.write("nombre | valor\nfecha_operacion | " +
                       operationDate.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + '\n');
    }
    return target;
}

QString SimFixture::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// The port cell stays empty because host() already carries the port. The row does not follow a
// restart() to its new port.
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
    // Port 0 asks the system for a free one.
    m_port = m_server->listen(0);
    if (m_port == 0)
        throw std::runtime_error("velna-sim: no free loopback port");
}

void SimFixture::renew()
{
    m_server.reset();
    m_server = std::make_unique<SimServer>(m_dataDir);
    if (m_server->listen(m_port) != m_port)
        throw std::runtime_error("velna-sim: its port was taken meanwhile");
}
