#pragma once

#include <QByteArray>
#include <QString>

// The transport of the request grid: one HTTP/1.1 POST on a connection of its own. It never
// sends a request twice: a connection that drops is a failure for the caller to report.
namespace ZelSock {

// Numbers of the errors the transport and the grid raise (the socket library's own range).
namespace Err {
inline constexpr int Base = -2147221504;       // the platform's first number for a library's errors
inline constexpr int Address = Base + 1001;    // no usable server address
inline constexpr int Request = Base + 1002;    // the request cannot be sent as it stands
// Connect, Tls, NotSent, Address and Request come before the request went out; the others after.
inline constexpr int Connect = Base + 1003;    // refused, unknown host, unreachable, too slow
inline constexpr int Timeout = Base + 1004;    // the request went out, no complete reply in time
inline constexpr int Closed = Base + 1005;     // the connection dropped or broke before the reply
inline constexpr int Tls = Base + 1006;        // no verified secure connection
inline constexpr int HttpStatus = Base + 1007; // the server answered with another status than 200
inline constexpr int Reply = Base + 1008;      // the reply is not a grid, or is too large
inline constexpr int Cancelled = Base + 1009;  // the user stopped waiting after the request went
inline constexpr int NotSent = Base + 1010;    // the user stopped before the request went out
} // namespace Err

// Where one service is asked: scheme, host, port and path.
struct Endpoint
{
    bool tls = false;
    QString host; // name or address, without brackets
    quint16 port = 0;
    QByteArray path; // percent-encoded, from "/"
    QString service;

    QString authority() const; // host[:port] as written in a URL
    QString url() const;
};

// The endpoint of a service from the server of its SRV row, which may carry a scheme, a port
// and a path ("velna.example:8443", "https://velna.example/gw"). Without a scheme, loopback
// addresses are spoken to in http and every other host in https. Raises Err::Address.
Endpoint endpointFor(const QString &host, const QString &instance, const QString &service);

struct ExchangeOptions
{
    int timeoutMs = 120000;
    QString caFile; // further trusted certificates (PEM) for a private central system
    // A reply slower than this shows the wait (Dialogs::beginWait), which the user may stop.
    int waitShownAfterMs = 400;
};

// Sends the body and waits for the reply in a local event loop that leaves user input events
// alone, so the windows repaint but no command can start meanwhile; once the wait shows, only
// its own window takes input. Returns the body of a 200 reply; any other outcome raises a
// ZelError with one of the numbers above and a description that says what happened and where.
QByteArray post(const Endpoint &endpoint, const QByteArray &body, const ExchangeOptions &options);

} // namespace ZelSock
