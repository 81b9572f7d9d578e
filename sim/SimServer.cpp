/*
 * Takes grid requests over HTTP and answers them through handlers kept by service name. One POST
 * route parses the body, records the request and announces it, then either runs the handler
 * through answer() or plays the failure set for that service. Handlers, failures, counts and last
 * requests are kept in maps under the lower-case name, so the spelling in the address does not
 * matter. Some failures still run the handler first, so its effects remain although the client
 * never gets the proper answer.
 */
#include "SimServer.h"

#include "SimServices.h"

#include "JsonTexto.h"

#include <QHostAddress>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

const QByteArray Json = QByteArrayLiteral("application/json");

// Larger than any client accepts (64 MiB).
constexpr qsizetype HugeBytes = 65 * 1024 * 1024;

} // namespace

// The services register in the body, once all members are built, because they reach back into this
// object for its data, its handlers and its HTTP server.
SimServer::SimServer(QString dataDir, QObject *parent) : QObject(parent), m_data(std::move(dataDir))
{
    SimServices::registerAll(*this);
    m_server.route(
        QStringLiteral("/<arg>/<arg>"), QHttpServerRequest::Method::Post,
        [this](const QString &instance, const QString &service, const QHttpServerRequest &request,
               QHttpServerResponder &&responder) {
            const QString key = service.toLower();
            // No request of the program comes near this; a larger one is refused unread.
            if (request.body().size() > MaxRequestBytes) {
                responder.write(renderGrid(error(QStringLiteral("Pedido demasiado grande"))), Json);
                return;
            }
            // Stays empty for a body that is not a grid. Such a request is still counted and can
            // still meet a failure; answer() is what turns it into an error.
            std::optional<Grid> received;
            if (Grid grid; parseGrid(request.body(), grid))
                received = std::move(grid);
            // Kept only for services that exist or that a test set up: a name made up per
            // request would otherwise grow the server for ever.
            if (m_handlers.count(key) || m_failures.count(key)) {
                ++m_counts[key];
                // A malformed request leaves the last well-formed one in place.
                if (received)
                    m_last[key] = *received;
            }

            // Emitted before the failure is looked up, so a directly connected slot can still set
            // or clear the failure this very request meets.
            Q_EMIT requestReceived(key);

            const auto it = m_failures.find(key);
            if (it == m_failures.end()) {
                responder.write(answer(instance, service, received), Json);
                return;
            }
            // A copy, because erasing a one-time failure destroys the map entry while its text and
            // delay are still needed below.
            const Injection injection = it->second;
            if (injection.once)
                m_failures.erase(it);
            switch (injection.failure) {
            case Failure::Err:
                responder.write(renderGrid({{QStringLiteral("ERR"), injection.text}}), Json);
                return;
            case Failure::NotOk:
                responder.write(renderGrid({{QStringLiteral("!OK"), injection.text}}), Json);
                return;
            case Failure::EmptyStatus:
                responder.write(renderGrid({{QString(), injection.text}}), Json);
                return;
            case Failure::NoStatusRow:
                responder.write(QByteArrayLiteral("[]"), Json);
                return;
            case Failure::Malformed:
                responder.write(QByteArrayLiteral("[[\"OK\", \"sin cerrar"), Json);
                return;
            case Failure::NotGrid:
                responder.write(QByteArrayLiteral("[[\"OK\"], {\"fila\": 1}]"), Json);
                return;
            case Failure::Huge: {
                QByteArray body("[[\"OK\",\"");
                body.append(HugeBytes, 'x');
                body.append("\"]]");
                responder.write(body, Json);
                return;
            }
            case Failure::HttpError:
                responder.write(QByteArrayLiteral("falla simulada"),
                                QByteArrayLiteral("text/plain"),
                                QHttpServerResponder::StatusCode::InternalServerError);
                return;
            case Failure::Drop:
                responder.socket()->abort();
                return;
            case Failure::DropAfterWork:
                // Called for the handler's effects alone; the reply is discarded.
                answer(instance, service, received);
                responder.socket()->abort();
                return;
            case Failure::CutAfterWork: {
                const QByteArray body = answer(instance, service, received);
                // The reply [["OK"]] has 8 bytes, so the client gets the 4 bytes [["O, a complete
                // HTTP response whose JSON does not parse.
                responder.write(body.left(body.size() / 2), Json);
                return;
            }
            case Failure::EmptyOkAfterWork: {
                const QByteArray body = answer(instance, service, received);
                Grid done;
                // The reply is parsed back to learn its status: only an "OK" loses its data rows,
                // and a refusal goes out unchanged.
                const bool ok =
                    parseGrid(body, done) && !done.isEmpty() && done.first().value(0) == u"OK";
                responder.write(ok ? renderGrid({{QStringLiteral("OK")}}) : body, Json);
                return;
            }
            case Failure::BadGatewayAfterWork:
                answer(instance, service, received);
                responder.write(QByteArrayLiteral("<html><body>502 Bad Gateway</body></html>"),
                                QByteArrayLiteral("text/html"),
                                QHttpServerResponder::StatusCode::BadGateway);
                return;
            case Failure::Slow: {
                // The thread stays free (the client may share it); the answer waits on a timer
                // and is dropped when the client has gone meanwhile.
                const QByteArray body = answer(instance, service, received);
                // Becomes null when the socket is destroyed, which is how the timer learns that
                // the client has gone.
                QPointer<QTcpSocket> socket = responder.socket();
                // The responder can only be moved, so it lives on the heap, where the timer's
                // lambda can share it after this function returns.
                auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
                // The handler has already run, so requests arriving during the delay see its
                // effects. With this object as context, the timer does not fire once the server is
                // destroyed.
                QTimer::singleShot(injection.delayMs, this, [this, pending, socket, body, service] {
                    if (socket)
                        pending->write(body, Json);
                    Q_EMIT delayedAnswerDue(service);
                });
                return;
            }
            }
        });
}

quint16 SimServer::listen(quint16 port)
{
    const int bound = m_server.listen(QHostAddress::LocalHost, port);
    // Keeps the port actually bound, which matters when port 0 was asked for; 0 afterwards means
    // not listening.
    m_port = bound > 0 ? quint16(bound) : 0;
    return m_port;
}

// Setting a name again replaces its handler, so among groups registering the same service the last
// one wins.
void SimServer::setHandler(const QString &service, Handler handler)
{
    m_handlers[service.toLower()] = std::move(handler);
}

// Returns a copy, so a caller can take the current handler, set its own in its place and still
// call the earlier one.
SimServer::Handler SimServer::handler(const QString &service) const
{
    const auto it = m_handlers.find(service.toLower());
    return it == m_handlers.end() ? Handler() : it->second;
}

void SimServer::injectFailure(const QString &service, Failure failure, const QString &text,
                              int delayMs)
{
    // Replaces any failure already set for the service. The name needs no handler; once it has a
    // failure, its requests are counted too.
    m_failures[service.toLower()] = Injection{failure, text, delayMs};
}

void SimServer::injectFailureOnce(const QString &service, Failure failure, int delayMs)
{
    // Also overwrites a lasting failure, which does not come back after this one is used up.
    m_failures[service.toLower()] = Injection{failure, QString(), delayMs, true};
}

void SimServer::clearFailures()
{
    m_failures.clear();
}

void SimServer::clearFailure(const QString &service)
{
    m_failures.erase(service.toLower());
}

int SimServer::requestCount(const QString &service) const
{
    // Searches instead of using operator[], which would add an entry for every name asked about.
    const auto it = m_counts.find(service.toLower());
    return it == m_counts.end() ? 0 : it->second;
}

SimServer::Grid SimServer::lastRequest(const QString &service) const
{
    const auto it = m_last.find(service.toLower());
    return it == m_last.end() ? Grid() : it->second;
}

// Accepts only an array of arrays of strings: [["OK",1]] is refused for its number, while [] is a
// valid empty grid. The caller's grid is written only on success.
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
    // Written straight to UTF-8: a downloaded table is a reply of thousands of rows, and going
    // through QJsonArray copies every cell twice. The text is what QJsonDocument writes in
    // compact form, byte for byte.
    qsizetype size = 2;
    for (const QStringList &row : grid) {
        // Three bytes per row are its brackets and a comma; the three per cell below are its
        // quotes and a comma. For [["OK","a"]] that makes 2 + 3 + 5 + 4 = 14.
        size += 3;
        for (const QString &cell : row)
            size += cell.size() + 3;
    }
    QByteArray out;
    // The extra eighth leaves room for escapes and characters of several UTF-8 bytes. It is only a
    // reservation; longer text makes the array grow.
    out.reserve(size + size / 8);
    out += '[';
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (r > 0)
            out += ',';
        out += '[';
        const QStringList &row = grid.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            JsonTexto::agregaCadena(out, row.at(c));
        }
        out += ']';
    }
    out += ']';
    return out;
}

// Turns every outcome, including an unknown service or an exception derived from std::exception,
// into a rendered grid, so the route has a body to send.
QByteArray SimServer::answer(const QString &instance, const QString &service,
                             const std::optional<Grid> &request)
{
    if (!request)
        return renderGrid(error(QStringLiteral("Pedido mal formado")));
    const auto it = m_handlers.find(service.toLower());
    if (it == m_handlers.end())
        return renderGrid(error(QStringLiteral("Servicio inexistente: ") + service));
    // Handlers can therefore let a SimDataError escape, for a missing file or column, and the
    // client reads its text in an "ERR" row.
    try {
        return renderGrid(it->second(instance, *request));
    } catch (const std::exception &e) {
        // A fault in the simulator's own data, told to the client as the central system would.
        return renderGrid(
            error(QStringLiteral("Falla del simulador: ") + QString::fromUtf8(e.what())));
    }
}
