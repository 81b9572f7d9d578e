#pragma once

#include <QString>

// Our stand-in of the customs service's tariff calculation control. So far the members that
// the set-up gives it before a calculation; the calculation itself comes with the tariff
// bridge. The numbers are the control's member numbers, by which the program addresses them.
class Tarvel
{
public:
    // 26: forgets the server and the trace settings.
    void clear();

    // 1: the server of the tariff service.
    void setServer(const QString &server) { m_server = server; }
    const QString &server() const { return m_server; }
    // 3: its port.
    void setPort(const QString &port) { m_port = port; }
    const QString &port() const { return m_port; }
    // 5: calculate with the server's data (the set-up switches it on).
    void setOnline(bool online) { m_online = online; }
    bool online() const { return m_online; }
    // 6: calculation mode (the set-up gives 0).
    void setMode(qint16 mode) { m_mode = mode; }
    qint16 mode() const { return m_mode; }
    // 2: the debug trace switch; 4: the file or folder of the trace.
    void setDebug(bool debug) { m_debug = debug; }
    bool debug() const { return m_debug; }
    void setDebugPath(const QString &path) { m_debugPath = path; }
    const QString &debugPath() const { return m_debugPath; }

private:
    QString m_server;
    QString m_port;
    bool m_online = false;
    qint16 m_mode = 0;
    bool m_debug = false;
    QString m_debugPath;
};
