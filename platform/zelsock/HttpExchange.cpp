/*
 * Sends one request body to a service by HTTP POST and waits for the answer while events keep
 * running. endpointFor turns the configured server text, the instance and the service into an
 * address; post opens a plain or TLS socket to it, writes the request once the connection is ready
 * and feeds what arrives to an HttpResponse. The socket handlers, the deadline and the user's
 * cancel settle the outcome through one function, where the first to come wins. Failures are
 * thrown as ZelError, and their number separates a request that was never sent from one the server
 * may have carried out.
 */
#include "HttpExchange.h"

#include "ArchivoAcotado.h"
#include "Dialogs.h"
#include "GridJson.h"
#include "HttpResponse.h"
#include "ZelError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace ZelSock {
namespace {

const QString Source = QStringLiteral("MensajeSrv.Ejecuta");

[[noreturn]] void raise(int number, const QString &description)
{
    throw ZelError(number, description, Source);
}

bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The texts go on from "El servidor ... (servicio ...)", so each starts with the verb and has no
// full stop.
QString socketFailure(QAbstractSocket::SocketError error, const QString &detail)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("rechazó la conexión");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("no se encontró en la red");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("no se pudo alcanzar por la red (%1)").arg(detail);
    default:
        return QStringLiteral("no se pudo conectar (%1)").arg(detail);
    }
}

} // namespace

// An IPv6 host is stored without brackets and gets them back here; the port is written only when
// it isn't the usual one for the scheme. Host ::1 with port 8080 gives [::1]:8080, and port 443
// with TLS is left out.
QString Endpoint::authority() const
{
    QString h = host.contains(u':') ? u'[' + host + u']' : host;
    if (port != (tls ? 443 : 80))
        h += u':' + QString::number(port);
    return h;
}

QString Endpoint::url() const
{
    return (tls ? QStringLiteral("https://") : QStringLiteral("http://")) + authority() +
           QString::fromLatin1(path);
}

Endpoint endpointFor(const QString &host, const QString &instance, const QString &service)
{
    const QString text = host.trimmed();
    if (text.isEmpty())
        raise(
            Err::Address,
            QStringLiteral("El servicio %1 no tiene servidor: revise la tabla SRV.").arg(service));
    if (service.trimmed().isEmpty() || instance.trimmed().isEmpty())
        raise(Err::Address, QStringLiteral("Falta el nombre del servicio o su instancia."));

    const bool explicitScheme = text.contains(QStringLiteral("://"));
    QString written = text;
    // A bare IPv6 address has colons of its own and no port.
    if (!explicitScheme && text.count(u':') > 1 && !text.startsWith(u'['))
        written = u'[' + text + u']';
    const QUrl url(explicitScheme ? written : QStringLiteral("http://") + written,
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool usable = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                        !url.hasQuery() && !url.hasFragment() &&
                        (scheme == u"http" || scheme == u"https") &&
                        (explicitScheme || url.path().isEmpty());
    if (!usable)
        raise(Err::Address,
              QStringLiteral("La dirección \"%1\" del servidor del servicio %2 no es válida: "
                             "revise la tabla SRV.")
                  .arg(text, service));

    Endpoint e;
    e.tls = explicitScheme ? scheme == u"https" : !isLoopback(url.host());
    e.host = url.host();
    e.port = quint16(url.port(e.tls ? 443 : 80));
    e.service = service;
    QByteArray base = url.path(QUrl::FullyEncoded).toLatin1();
    while (base.endsWith('/'))
        base.chop(1);
    e.path =
        base + '/' + QUrl::toPercentEncoding(instance) + '/' + QUrl::toPercentEncoding(service);
    return e;
}

// Blocks its caller until the exchange ends, but runs event loops meanwhile, so timers and other
// handlers of the program can run before it returns. It gives back the body of a reply with status
// 200 and throws in any other case.
QByteArray post(const Endpoint &endpoint, const QByteArray &body, const ExchangeOptions &options)
{
    const QString where =
        QStringLiteral("El servidor %1 (servicio %2)").arg(endpoint.authority(), endpoint.service);
    // The event loops and timers below need an application object.
    if (!QCoreApplication::instance())
        raise(Err::Connect, QStringLiteral("No hay una aplicación en marcha para comunicarse."));

    std::unique_ptr<QTcpSocket> socket;
    QSslSocket *ssl = nullptr;
    if (endpoint.tls) {
        if (!QSslSocket::supportsSsl())
            raise(Err::Tls, QStringLiteral("Este equipo no tiene la biblioteca de conexiones "
                                           "seguras que pide el servidor %1.")
                                .arg(endpoint.authority()));
        auto s = std::make_unique<QSslSocket>();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!options.caFile.isEmpty()) {
            // Read within its limit and no further than it measured: a wrong file is told
            // unread, one that changes while read is told too.
            QByteArray pem;
            QFile archivo(options.caFile);
            if (archivo.open(QIODevice::ReadOnly)) {
                try {
                    pem = ArchivoAcotado::Lee(archivo, ArchivoAcotado::MaxCertificados,
                                              QStringLiteral("ZelSock"));
                } catch (const ZelError &e) {
                    raise(Err::Tls, e.description());
                }
            }
            // A file that couldn't be opened leaves pem empty and so yields no certificates, which
            // is why one message covers both a missing file and one without certificates.
            const QList<QSslCertificate> extra = QSslCertificate::fromData(pem, QSsl::Pem);
            if (extra.isEmpty())
                raise(Err::Tls, QStringLiteral("El archivo de certificados \"%1\" no existe o no "
                                               "contiene certificados.")
                                    .arg(options.caFile));
            // Added to the authorities already in the configuration, not put in their place, so
            // servers with public certificates still verify.
            conf.addCaCertificates(extra);
        }
        s->setSslConfiguration(conf);
        s->setPeerVerifyName(endpoint.host);
        // Kept for the TLS signals and calls. The object stays the same when its ownership moves
        // to socket, and a null ssl means a plain connection from here on.
        ssl = s.get();
        socket = std::move(s);
    } else {
        socket = std::make_unique<QTcpSocket>();
    }

    QByteArray request;
    request.reserve(body.size() + 256);
    // The length is that of the body in bytes, not in characters. Connection: close asks the
    // server to close after its reply, as the socket is not used again.
    request += "POST " + endpoint.path + " HTTP/1.1\r\nHost: " + endpoint.authority().toUtf8() +
               "\r\nContent-Type: application/json; charset=utf-8\r\nAccept: application/json"
               "\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n";
    request += body;

    HttpResponse response(MaxBodyBytes);
    QEventLoop loop;
    bool finished = false;
    int failNumber = 0;
    QString failText;
    QStringList tlsProblems;
    // The first call fixes the result and later ones do nothing, since one break can bring several
    // signals. Number 0 means success. Quitting has no effect on a loop that isn't running yet, so
    // finished is tested before each loop starts.
    auto finish = [&](int number, const QString &text) {
        if (finished)
            return;
        finished = true;
        failNumber = number;
        failText = text;
        loop.quit();
    };
    // Any other state means more bytes are to come, and the wait goes on. A reply beyond the size
    // limit is told as a bad reply, other failures as a connection closed too soon.
    auto settle = [&](HttpResponse::State state) {
        if (state == HttpResponse::State::Complete)
            finish(0, QString());
        else if (state == HttpResponse::State::Failed)
            finish(response.tooLarge() ? Err::Reply : Err::Closed,
                   where + u' ' + response.error() + u'.');
    };

    QTcpSocket *s = socket.get();
    bool sent = false;
    // Set as soon as the request is handed to the socket, which may not have put it on the network
    // yet. From then on it has to be assumed that the server got it.
    auto send = [&] {
        if (finished)
            return;
        s->write(request);
        sent = true;
    };
    if (ssl) {
        QObject::connect(ssl, &QSslSocket::encrypted, s, send);
        // Only collects the texts. The errors are not ignored, so the handshake fails next and
        // errorOccurred reports them.
        QObject::connect(ssl, &QSslSocket::sslErrors, s, [&](const QList<QSslError> &errors) {
            for (const QSslError &e : errors)
                tlsProblems.append(e.errorString());
        });
    } else {
        QObject::connect(s, &QTcpSocket::connected, s, send);
    }
    QObject::connect(s, &QTcpSocket::readyRead, s, [&] {
        if (!finished)
            settle(response.feed(s->readAll()));
    });
    // Whatever breaks once the request went out (a reset, a record that does not decrypt, a
    // network error) comes after the server may have done it: the answer's failure, never the
    // connection's. Only what ends the exchange before the send is known to have asked nothing.
    auto brokenBeforeSending = [&](const QString &what) {
        finish(Err::Connect, where + u' ' + what +
                                 QStringLiteral(". Verifique que esté en marcha y que la tabla "
                                                "SRV tenga su dirección correcta."));
    };
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [&](QAbstractSocket::SocketError error) {
        if (finished)
            return;
        if (sent) {
            // Takes in the bytes still waiting in the socket before the end is judged.
            response.feed(s->readAll());
            // The server closing is the normal end of a reply here, so the response itself says
            // whether it was complete; other errors count as a failure.
            if (error == QAbstractSocket::RemoteHostClosedError)
                settle(response.closed());
            else
                finish(Err::Closed, where + QStringLiteral(": la conexión falló antes de terminar "
                                                           "la respuesta (%1).")
                                                .arg(s->errorString()));
            return;
        }
        // Collected certificate problems mark the failure as one of TLS even when the socket
        // reports it under another error.
        if (ssl && (error == QAbstractSocket::SslHandshakeFailedError || !tlsProblems.isEmpty())) {
            finish(Err::Tls,
                   QStringLiteral("No se pudo verificar la identidad del servidor %1: %2. Si el "
                                  "sistema central usa certificados propios, indique el archivo "
                                  "de su autoridad en la configuración \"VelnaCA\".")
                       .arg(endpoint.authority(), tlsProblems.isEmpty()
                                                      ? s->errorString()
                                                      : tlsProblems.join(QStringLiteral("; "))));
            return;
        }
        brokenBeforeSending(error == QAbstractSocket::RemoteHostClosedError
                                ? QStringLiteral("cerró la conexión antes de recibir el pedido")
                                : socketFailure(error, s->errorString()));
    });
    // Covers a close that comes without an error. When errorOccurred has already settled the
    // exchange, this does nothing.
    QObject::connect(s, &QTcpSocket::disconnected, s, [&] {
        if (finished)
            return;
        if (!sent) {
            brokenBeforeSending(QStringLiteral("cerró la conexión antes de recibir el pedido"));
            return;
        }
        response.feed(s->readAll());
        settle(response.closed());
    });

    // One limit for the whole exchange, connection included: arriving data doesn't extend it, and
    // it keeps running while the wait is shown. A limit of 1500 ms reads as 1.5 seconds in the
    // message.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        const QString seconds = QString::number(options.timeoutMs / 1000.0);
        // A connection never made carried no request: nothing was asked of the server.
        if (!sent)
            finish(Err::Connect, where + QStringLiteral(" no aceptó la conexión en %1 segundos. "
                                                        "Verifique que esté en marcha y que la "
                                                        "tabla SRV tenga su dirección correcta.")
                                             .arg(seconds));
        else
            finish(Err::Timeout,
                   where + QStringLiteral(" no respondió en %1 segundos.").arg(seconds));
    });
    deadline.start(qMax(1, options.timeoutMs));

    // A reply that is slow to come shows the wait; from then on the wait's window is the one
    // that takes input (the others are blocked while it shows).
    bool waitDue = false;
    QTimer waitTimer;
    waitTimer.setSingleShot(true);
    // Leaves the first loop without settling anything: the exchange goes on, and waitDue tells the
    // code below why the loop ended.
    QObject::connect(&waitTimer, &QTimer::timeout, &loop, [&] {
        waitDue = true;
        loop.quit();
    });
    waitTimer.start(qMax(0, options.waitShownAfterMs));

    // Started only now, with handlers and timers in place, so that no signal is missed.
    if (ssl)
        ssl->connectToHostEncrypted(endpoint.host, endpoint.port);
    else
        s->connectToHost(endpoint.host, endpoint.port);
    // The connection call itself may already have failed and settled the result; a loop started
    // then would have nothing left to end it. User input is held back during this first stretch,
    // so that the program isn't used while its caller waits.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished && waitDue) {
        Dialogs::Backend &dialogs = Dialogs::current();
        dialogs.beginWait(
            {QStringLiteral("Esperando la respuesta del sistema central (servicio %1 en %2).\n"
                            "Se espera hasta %3 segundos.")
                 .arg(endpoint.service, endpoint.authority(),
                      QString::number(options.timeoutMs / 1000.0)),
             QStringLiteral("Sistema central")},
            [&] {
                // Once sent, the server may still do the work although nobody waits for it; before
                // that, it was asked nothing. The two numbers let the caller tell them apart.
                if (sent)
                    finish(Err::Cancelled,
                           where + QStringLiteral(": se dejó de esperar la respuesta."));
                else
                    finish(Err::NotSent,
                           where + QStringLiteral(": se canceló el pedido antes de enviarlo."));
            });
        // The wait may have been cancelled, or the exchange settled, while its window was being
        // opened. This loop lets input through, or the cancel could not be used.
        if (!finished)
            loop.exec(QEventLoop::AllEvents);
        dialogs.endWait();
    }
    waitTimer.stop();

    // The connection served this exchange only.
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    // The handlers are cut off first because aborting can emit disconnected, and because they
    // refer to locals that are destroyed before the socket, which was declared ahead of them.
    s->abort();

    // Thrown here and not in the handlers, since Qt doesn't support exceptions that pass through
    // its signals and event loop.
    if (failNumber != 0)
        raise(failNumber, failText);
    // Only 200 counts as an answer; even another success status such as 204 is raised as an error.
    // The server's reason is added when there is one: "HTTP 503 Service Unavailable", or just
    // "HTTP 503".
    if (response.status() != 200) {
        QString reason = QString::fromLatin1(response.reason());
        raise(Err::HttpStatus, where + QStringLiteral(" respondió con el estado HTTP %1%2.")
                                           .arg(response.status())
                                           .arg(reason.isEmpty() ? QString() : u' ' + reason));
    }
    return response.body();
}

} // namespace ZelSock
