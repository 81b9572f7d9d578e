#pragma once

#include <QString>

// Our stand-in of the customs service's manual-settlement control. So far the members that the
// set-up gives it; the settlement itself comes with the manual liquidation. The numbers are the
// control's member numbers, by which the program addresses them.
class Mandro
{
public:
    // 2: the server of the settlement service.
    void setServer(const QString &server) { m_server = server; }
    const QString &server() const { return m_server; }
    // 1: the service it asks there.
    void setService(const QString &service) { m_service = service; }
    const QString &service() const { return m_service; }
    // 3: the debug trace switch; 4: the file of the trace.
    void setDebug(bool debug) { m_debug = debug; }
    bool debug() const { return m_debug; }
    void setDebugPath(const QString &path) { m_debugPath = path; }
    const QString &debugPath() const { return m_debugPath; }

private:
    QString m_server;
    QString m_service;
    bool m_debug = false;
    QString m_debugPath;
};
