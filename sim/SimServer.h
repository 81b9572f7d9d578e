#pragma once

#include "SimData.h"

#include <QHttpServer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

// Serves the request-grid protocol on loopback: POST /<instance>/<service> with a JSON body
// (an array of rows, each an array of text cells), answered with a grid of the same form whose
// row 0 is the status row: "OK" with data rows, "!OK" or "ERR" with a text in cell (0,1).
class SimServer : public QObject
{
    Q_OBJECT
public:
    using Grid = QList<QStringList>;
    using Handler = std::function<Grid(const QString &instance, const Grid &request)>;

    // What a service can be made to do instead of answering, so that the client's failure
    // paths are tried against a real server. Only Slow and the *AfterWork ones do the work.
    enum class Failure {
        Err,         // status "ERR" with the text in (0,1)
        NotOk,       // status "!OK" with the text in (0,1)
        EmptyStatus, // an empty status
        NoStatusRow, // an empty grid
        Malformed,   // a body that is not JSON
        NotGrid,     // JSON that is not rows of text cells
        Huge,        // a body larger than a client accepts
        HttpError,   // HTTP status 500
        Slow,        // the normal answer (the work done), after a delay
        Drop,        // the connection closed without an answer (the work not done)
        // The work done, as by a central system whose answer is then lost on the way:
        DropAfterWork,       // the connection closed instead of the answer
        CutAfterWork,        // HTTP 200 with the answer cut in its middle
        BadGatewayAfterWork, // HTTP 502 from a proxy in front of it
        // "OK" alone, without the data rows of the answer (a refusal is answered as it is)
        EmptyOkAfterWork,
    };

    // The largest request body served; a larger one gets "ERR" and is not kept.
    static constexpr qsizetype MaxRequestBytes = 4 * 1024 * 1024;

    // A server with every service of the simulator, answering from the data folder.
    explicit SimServer(QString dataDir, QObject *parent = nullptr);

    // Listens on 127.0.0.1; port 0 takes any free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }

    void setHandler(const QString &service, Handler handler);
    // The handler a service has now; empty when it has none.
    Handler handler(const QString &service) const;
    SimData &data() { return m_data; }
    // For the services that answer pages rather than grids (the authentication site).
    QHttpServer &http() { return m_server; }
    const QString &dataDir() const { return m_data.folder(); }

    // Until cleared, every request to the service meets the failure. `text` is the text of
    // Err and NotOk; `delayMs` the delay of Slow.
    void injectFailure(const QString &service, Failure failure, const QString &text = QString(),
                       int delayMs = 0);
    // The next request to the service alone meets the failure; the ones after it are answered.
    void injectFailureOnce(const QString &service, Failure failure, int delayMs = 0);
    void clearFailures();
    // The failure set for one service only.
    void clearFailure(const QString &service);

    // What the server received, for the services it has or a test set up: requests per
    // service since start, and the last one.
    int requestCount(const QString &service) const;
    Grid lastRequest(const QString &service) const;

    static bool parseGrid(const QByteArray &body, Grid &grid);
    static QByteArray renderGrid(const Grid &grid);
    static Grid error(const QString &text) { return {{QStringLiteral("ERR"), text}}; }

Q_SIGNALS:
    // A request came for the service (lower case), before it is answered or meets its failure.
    void requestReceived(const QString &service);
    // The delayed answer of a Slow service came due: written, or dropped when the client had
    // gone.
    void delayedAnswerDue(const QString &service);

private:
    struct Injection
    {
        Failure failure;
        QString text;
        int delayMs;
        bool once = false;
    };

    QByteArray answer(const QString &instance, const QString &service,
                      const std::optional<Grid> &request);

    SimData m_data;
    QHttpServer m_server;
    quint16 m_port = 0;
    std::map<QString, Handler> m_handlers;
    std::map<QString, Injection> m_failures;
    std::map<QString, int> m_counts;
    std::map<QString, Grid> m_last;
};
