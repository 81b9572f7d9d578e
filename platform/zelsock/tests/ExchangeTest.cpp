#include "HttpExchange.h"
#include "MensajeSrv.h"

#include "ArchivoSinMedida.h"
#include "Globals.h"
#include "Registry.h"
#include "SimFixture.h"
#include "TestEnvironment.h"
#include "UnPedidoLento.h"
#include "ZelError.h"

#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <sys/socket.h>

namespace {

using Failure = SimServer::Failure;

// The grid against a velna-sim of the test's own, with an echo service that answers "OK",
// the instance, and the request rows.
class ExchangeTest : public ZelTest
{
protected:
    void SetUp() override
    {
        ZelTest::SetUp();
        m_sim.server().setHandler(QStringLiteral("sd_eco"),
                                  [](const QString &instance, const SimServer::Grid &request) {
                                      SimServer::Grid reply{{QStringLiteral("OK"), instance}};
                                      reply.append(request);
                                      return reply;
                                  });
    }

    void setting(const char16_t *name, const QString &value)
    {
        ASSERT_TRUE(
            Registry::RegSetValor(Constantes::gAplicacion, QString::fromUtf16(name), value));
    }

    MensajeSrv request(const QString &service = QStringLiteral("sd_eco"))
    {
        MensajeSrv grid;
        grid.setHost(m_sim.host());
        grid.setInstancia(QStringLiteral("PRUEBA"));
        grid.setServicio(service);
        grid.PoneCelda(0, 0, QStringLiteral("pedido"));
        grid.PoneCelda(0, 1, QStringLiteral("ñ €"));
        return grid;
    }

    // Runs the exchange and gives the error it raised (number 0 when none).
    static ZelError failureOf(MensajeSrv &grid)
    {
        try {
            grid.Ejecuta();
        } catch (const ZelError &e) {
            return e;
        }
        return ZelError(0, QString());
    }

    SimFixture m_sim;
};

TEST_F(ExchangeTest, TheReplyReplacesTheRequest)
{
    MensajeSrv grid = request();
    grid.Ejecuta();
    EXPECT_EQ(grid.grid(), (ZelSock::Grid{{"OK", "PRUEBA"}, {"pedido", "ñ €"}}));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_eco")),
              (SimServer::Grid{{"pedido", "ñ €"}}));

    // The same grid, emptied and refilled, serves a further request.
    grid.Limpia();
    grid.PoneCelda(0, 0, QStringLiteral("otra"));
    grid.Ejecuta();
    EXPECT_EQ(grid.Celda(1, 0), u"otra");
    EXPECT_EQ(grid.Filas(), 2);
}

TEST_F(ExchangeTest, StatusRepliesAreRepliesForTheGrid)
{
    // "ERR", "!OK" and an empty status are the caller's to judge: the exchange worked.
    const struct
    {
        Failure failure;
        const char *status;
    } cases[] = {{Failure::Err, "ERR"}, {Failure::NotOk, "!OK"}, {Failure::EmptyStatus, ""}};
    for (const auto &c : cases) {
        m_sim.server().injectFailure(QStringLiteral("sd_eco"), c.failure, QStringLiteral("texto"));
        MensajeSrv grid = request();
        grid.Ejecuta();
        EXPECT_EQ(grid.grid(), (ZelSock::Grid{{c.status, "texto"}})) << c.status;
    }
    // So is a reply of no rows at all: the grid is left empty, and its status reads empty.
    m_sim.server().injectFailure(QStringLiteral("sd_eco"), Failure::NoStatusRow);
    MensajeSrv grid = request();
    grid.Ejecuta();
    EXPECT_EQ(grid.Filas(), 0);
    EXPECT_EQ(grid.Celda(0, 0), QString());
}

TEST_F(ExchangeTest, AFailedExchangeRaisesAndKeepsTheRequest)
{
    const struct
    {
        const char *name;
        Failure failure;
        int number;
        const char *says;
    } cases[] = {
        {"not JSON", Failure::Malformed, ZelSock::Err::Reply, "no es JSON"},
        {"not a grid", Failure::NotGrid, ZelSock::Err::Reply, "no es una lista de celdas"},
        {"huge body", Failure::Huge, ZelSock::Err::Reply, "admitidos"},
        {"server error", Failure::HttpError, ZelSock::Err::HttpStatus, "estado HTTP 500"},
        {"dropped connection", Failure::Drop, ZelSock::Err::Closed, "cerró la conexión"},
        {"slower than the time-out", Failure::Slow, ZelSock::Err::Timeout,
         "no respondió en 2 segundos"},
    };
    for (const auto &c : cases) {
        std::optional<UnPedidoLento> lento;
        if (c.failure == Failure::Slow)
            lento.emplace(m_sim.server(), QStringLiteral("sd_eco"));
        else
            m_sim.server().injectFailure(QStringLiteral("sd_eco"), c.failure);
        const int before = m_sim.server().requestCount(QStringLiteral("sd_eco"));
        MensajeSrv grid = request();
        const ZelError e = failureOf(grid);
        EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.what();
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says)))
            << c.name << ": " << e.what();
        EXPECT_TRUE(e.description().contains(m_sim.host())) << c.name << ": " << e.what();
        EXPECT_EQ(e.source(), u"MensajeSrv.Ejecuta") << c.name;
        EXPECT_EQ(grid.grid(), (ZelSock::Grid{{"pedido", "ñ €"}})) << c.name;
        // Nothing is sent twice, whatever happened to the first attempt.
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_eco")), before + 1) << c.name;
    }
}

TEST_F(ExchangeTest, ASlowReplyWithinTheTimeOutArrives)
{
    // The time-out only bounds a fault here.
    setting(MensajeSrv::TimeoutSetting, QStringLiteral("60"));
    m_sim.server().injectFailure(QStringLiteral("sd_eco"), Failure::Slow, QString(), 300);
    MensajeSrv grid = request();
    grid.Ejecuta();
    EXPECT_EQ(grid.Celda(0, 0), u"OK");
}

// A reply slower than a moment shows the wait, which ends with the exchange; the user who
// stops waiting gets a failure that says so, and for a send that its outcome is unknown and
// what to check, as for a time-out; a watch of its scope sees such a send.
TEST_F(ExchangeTest, ASlowReplyShowsTheWaitWhichTheUserMayStop)
{
    SimServer &sim = m_sim.server();
    const QString eco = QStringLiteral("sd_eco");
    const struct
    {
        const char *what;
        bool cancel;
        bool advice;
        int number;
        bool unknown;
    } cases[] = {
        {"time-out of a query", false, false, ZelSock::Err::Timeout, false},
        {"time-out of a send", false, true, ZelSock::Err::Timeout, true},
        {"a query cancelled", true, false, ZelSock::Err::Cancelled, false},
        {"a send cancelled", true, true, ZelSock::Err::Cancelled, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype waits = m_dialogs->waits().size();
        std::optional<UnPedidoLento> lento;
        if (c.cancel) {
            // An answer that does not come while the user waits, who stops once it went out.
            const int before = sim.requestCount(eco);
            sim.injectFailureOnce(eco, Failure::Slow, 10 * 60 * 1000);
            m_dialogs->cancelNextWait([&sim, eco, before] { return sim.requestCount(eco) > before; });
        } else {
            lento.emplace(sim, eco);
        }
        MensajeSrv grid = request();
        if (c.advice)
            grid.setUnknownOutcomeAdvice(QStringLiteral("consulte el pedido."));
        const MensajeSrv::UnknownOutcomeWatch watch;
        const ZelError e = failureOf(grid);
        EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
        ASSERT_EQ(m_dialogs->waits().size(), waits + 1);
        EXPECT_TRUE(m_dialogs->waits().last().text.contains(QStringLiteral("sd_eco")));
        EXPECT_FALSE(m_dialogs->waiting()) << "the wait ends with the exchange";
        EXPECT_EQ(watch.seen(), c.unknown) << "only a send's outcome matters";
        EXPECT_EQ(e.description().contains(QStringLiteral("No se sabe si el sistema central")),
                  c.unknown)
            << e.description().toStdString();
        if (c.unknown) {
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("consulte el pedido.")));
        }
        EXPECT_EQ(grid.Celda(0, 0), u"pedido") << "the grid keeps the request";
    }
    // A refused connection is known not to have been done.
    m_sim.stop();
    MensajeSrv refused = request();
    refused.setUnknownOutcomeAdvice(QStringLiteral("consulte el pedido."));
    const MensajeSrv::UnknownOutcomeWatch watch;
    EXPECT_EQ(failureOf(refused).number(), ZelSock::Err::Connect);
    EXPECT_FALSE(watch.seen());
}

// A send whose answer is lost or cannot be read after it went out may have been done: with its
// advice it says that the outcome is unknown and what to check, and a watch sees it; the same
// failure of a query stays a plain failure. An answer that is whole and says "ERR" or "!OK" is
// the caller's refusal to judge.
TEST_F(ExchangeTest, ASendWhoseAnswerIsLostOrUnreadableHasAnUnknownOutcome)
{
    int done = 0;
    m_sim.server().setHandler(QStringLiteral("sd_alta"),
                              [&done](const QString &, const SimServer::Grid &) {
                                  ++done;
                                  return SimServer::Grid{{QStringLiteral("OK"),
                                                          QStringLiteral("ALTA-%1").arg(done)}};
                              });
    const struct
    {
        const char *name;
        Failure failure;
        int number;
        bool worked; // the central system did the work before the failure
    } cases[] = {
        {"connection dropped after the work", Failure::DropAfterWork, ZelSock::Err::Closed, true},
        {"answer cut after the work", Failure::CutAfterWork, ZelSock::Err::Reply, true},
        {"proxy error after the work", Failure::BadGatewayAfterWork, ZelSock::Err::HttpStatus,
         true},
        {"no answer in time after the work", Failure::Slow, ZelSock::Err::Timeout, true},
        {"connection dropped", Failure::Drop, ZelSock::Err::Closed, false},
        {"server error", Failure::HttpError, ZelSock::Err::HttpStatus, false},
        {"not JSON", Failure::Malformed, ZelSock::Err::Reply, false},
        {"not a grid", Failure::NotGrid, ZelSock::Err::Reply, false},
        {"huge body", Failure::Huge, ZelSock::Err::Reply, false},
    };
    for (const auto &c : cases) {
        for (const bool send : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (send ? ", send" : ", query"));
            std::optional<UnPedidoLento> lento;
            if (c.failure == Failure::Slow)
                lento.emplace(m_sim.server(), QStringLiteral("sd_alta"));
            else
                m_sim.server().injectFailure(QStringLiteral("sd_alta"), c.failure);
            const int before = done;
            MensajeSrv grid = request(QStringLiteral("sd_alta"));
            if (send)
                grid.setUnknownOutcomeAdvice(QStringLiteral("consulte las altas."));
            const MensajeSrv::UnknownOutcomeWatch watch;
            const ZelError e = failureOf(grid);
            EXPECT_EQ(e.number(), c.number) << e.what();
            EXPECT_EQ(watch.seen(), send);
            EXPECT_EQ(e.description().contains(QStringLiteral("No se sabe si el sistema central "
                                                              "hizo lo pedido: consulte las "
                                                              "altas.")),
                      send)
                << e.what();
            EXPECT_EQ(done, before + (c.worked ? 1 : 0)) << "done once, or not at all";
            EXPECT_EQ(grid.Celda(0, 0), u"pedido") << "the grid keeps the request";
        }
    }
    for (const Failure refusal : {Failure::Err, Failure::NotOk}) {
        m_sim.server().injectFailure(QStringLiteral("sd_alta"), refusal, QStringLiteral("no"));
        MensajeSrv grid = request(QStringLiteral("sd_alta"));
        grid.setUnknownOutcomeAdvice(QStringLiteral("consulte las altas."));
        const MensajeSrv::UnknownOutcomeWatch watch;
        grid.Ejecuta();
        EXPECT_EQ(grid.Celda(0, 1), u"no");
        EXPECT_FALSE(watch.seen());
    }
}

// A connection that is never made in time carried no request: a plain failure, also for a send.
TEST_F(ExchangeTest, AConnectionNotMadeInTimeSentNothing)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    // Takes the connection but never speaks TLS: the request never goes out.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 0));
    setting(MensajeSrv::TimeoutSetting, QStringLiteral("0,5"));
    MensajeSrv grid = request();
    grid.setHost(QStringLiteral("https://127.0.0.1:%1").arg(mute.serverPort()));
    grid.setUnknownOutcomeAdvice(QStringLiteral("consulte el pedido."));
    const MensajeSrv::UnknownOutcomeWatch watch;
    const ZelError e = failureOf(grid);
    EXPECT_EQ(e.number(), ZelSock::Err::Connect) << e.what();
    EXPECT_TRUE(e.description().contains(u"no aceptó la conexión en 0.5 segundos")) << e.what();
    EXPECT_FALSE(watch.seen());
}

TEST_F(ExchangeTest, TheServerGoneAfterATimeOutStillAnswersTheNext)
{
    {
        const UnPedidoLento lento(m_sim.server(), QStringLiteral("sd_eco"),
                                  2 * UnPedidoLento::Segundos * 1000);
        MensajeSrv slow = request();
        EXPECT_EQ(failureOf(slow).number(), ZelSock::Err::Timeout);
    }
    // Let the late answer come due while nobody waits for it any longer.
    QSignalSpy late(&m_sim.server(), &SimServer::delayedAnswerDue);
    ASSERT_TRUE(late.wait(10000));
    MensajeSrv grid = request();
    grid.Ejecuta();
    EXPECT_EQ(grid.Celda(0, 0), u"OK");
}

TEST_F(ExchangeTest, ARefusedConnectionSaysWhereAndWhatToCheck)
{
    const QString host = m_sim.host();
    m_sim.stop();
    MensajeSrv grid;
    grid.setHost(host);
    grid.setInstancia(QStringLiteral("PRUEBA"));
    grid.setServicio(QStringLiteral("sd_ddt"));
    grid.PoneCelda(0, 0, QStringLiteral("x"));
    const ZelError e = failureOf(grid);
    EXPECT_EQ(e.number(), ZelSock::Err::Connect);
    EXPECT_TRUE(e.description().contains(u"rechazó la conexión")) << e.what();
    EXPECT_TRUE(e.description().contains(host)) << e.what();
    EXPECT_TRUE(e.description().contains(u"sd_ddt")) << e.what();
    EXPECT_TRUE(e.description().contains(u"SRV")) << e.what();
}

TEST_F(ExchangeTest, NothingIsSentWithoutAnAddressOrARequest)
{
    MensajeSrv noHost = request();
    noHost.setHost(QString());
    EXPECT_EQ(failureOf(noHost).number(), ZelSock::Err::Address);

    MensajeSrv empty = request();
    empty.Limpia();
    EXPECT_EQ(failureOf(empty).number(), ZelSock::Err::Request);
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_eco")), 0);
}

TEST_F(ExchangeTest, TheTimeOutSettingFallsBackTo120Seconds)
{
    // A time-out that cannot be read must not become "no wait at all", nor days.
    struct Case
    {
        const char *text;
        int ms;
    };
    for (const Case &c : {Case{"", 120000}, Case{"abc", 120000}, Case{"0", 120000},
                          Case{"-5", 120000}, Case{"1e9", 120000}, Case{"nan", 120000},
                          Case{"inf", 120000}, Case{"0,5", 500}, Case{" 2.25 ", 2250},
                          Case{"86400", 86400000}, Case{"0.0001", 1}}) {
        setting(MensajeSrv::TimeoutSetting, QString::fromUtf8(c.text));
        EXPECT_EQ(MensajeSrv::timeoutMs(), c.ms) << '"' << c.text << '"';
    }
}

// A server that answers every connection with fixed bytes once the request has arrived:
// what velna-sim never sends (chunked bodies, TLS with a private authority).
class RawServer
{
public:
    explicit RawServer(QByteArray answer, QTcpServer *server = nullptr,
                       const QHostAddress &address = QHostAddress::LocalHost)
        : m_server(server ? server : new QTcpServer), m_answer(std::move(answer))
    {
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(),
                         [this] { accept(); });
        EXPECT_TRUE(m_server->listen(address, 0));
    }
    quint16 port() const { return m_server->serverPort(); }

private:
    void accept()
    {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            auto *buffer = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                buffer->append(s->readAll());
                const qsizetype head = buffer->indexOf("\r\n\r\n");
                const qsizetype length = buffer->mid(buffer->indexOf("Content-Length: ") + 16)
                                             .split('\r')
                                             .value(0)
                                             .toLongLong();
                if (head >= 0 && buffer->size() >= head + 4 + length) {
                    s->write(m_answer);
                    s->disconnectFromHost();
                }
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                delete buffer;
                s->deleteLater();
            });
        }
    }

    std::unique_ptr<QTcpServer> m_server;
    QByteArray m_answer;
};

TEST_F(ExchangeTest, ReadsAChunkedReply)
{
    RawServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "6\r\n[[\"OK\"\r\n7\r\n,\"x\"]]\r\n0\r\n\r\n");
    MensajeSrv grid = request();
    grid.setHost(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    grid.Ejecuta();
    EXPECT_EQ(grid.grid(), (ZelSock::Grid{{"OK", "x"}}));
}

// The test authority's server certificate for 127.0.0.1 and localhost.
QSslConfiguration serverTls()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(
        QSslCertificate::fromPath(QStringLiteral(ZELSOCK_TEST_DATA "/server.pem")).value(0));
    QFile key(QStringLiteral(ZELSOCK_TEST_DATA "/server-key.pem"));
    EXPECT_TRUE(key.open(QIODevice::ReadOnly));
    conf.setPrivateKey(QSslKey(&key, QSsl::Rsa));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    return conf;
}

QSslServer *tlsServer()
{
    auto *server = new QSslServer;
    server->setSslConfiguration(serverTls());
    return server;
}

TEST_F(ExchangeTest, HttpsVerifiesTheServerAgainstTheTrustedAuthorities)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n[[\"OK\",\"s\"]]", tlsServer());
    const QString host = QStringLiteral("https://127.0.0.1:%1").arg(server.port());

    // Signed by an authority nobody told us about: refused, with the way out named.
    MensajeSrv untrusted = request();
    untrusted.setHost(host);
    const ZelError e = failureOf(untrusted);
    EXPECT_EQ(e.number(), ZelSock::Err::Tls) << e.what();
    EXPECT_TRUE(e.description().contains(u"VelnaCA")) << e.what();

    setting(MensajeSrv::CaFileSetting, QStringLiteral(ZELSOCK_TEST_DATA "/ca.pem"));
    MensajeSrv trusted = request();
    trusted.setHost(host);
    trusted.Ejecuta();
    EXPECT_EQ(trusted.grid(), (ZelSock::Grid{{"OK", "s"}}));

    // The certificate names 127.0.0.1 and localhost, not another address of the same machine.
    RawServer other("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n[[\"OK\",\"s\"]]", tlsServer(),
                    QHostAddress(QStringLiteral("127.0.0.2")));
    MensajeSrv wrongName = request();
    wrongName.setHost(QStringLiteral("https://127.0.0.2:%1").arg(other.port()));
    EXPECT_EQ(failureOf(wrongName).number(), ZelSock::Err::Tls);

    setting(MensajeSrv::CaFileSetting, tempPath(QStringLiteral("no-existe.pem")));
    MensajeSrv missingCa = request();
    missingCa.setHost(host);
    const ZelError m = failureOf(missingCa);
    EXPECT_EQ(m.number(), ZelSock::Err::Tls);
    EXPECT_TRUE(m.description().contains(u"no-existe.pem")) << m.what();
}

// The file of trusted authorities is read no further than it measured when opened: one that
// gives more than it measured (here a file that measures nothing and gives the whole authority)
// trusts nothing it did not measure.
TEST_F(ExchangeTest, TheAuthoritiesFileIsReadNoFurtherThanItMeasured)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n[[\"OK\",\"s\"]]", tlsServer());
    QFile ca(QStringLiteral(ZELSOCK_TEST_DATA "/ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    const ArchivoSinMedida sinMedida(ca.readAll());
    setting(MensajeSrv::CaFileSetting, sinMedida.ruta());
    MensajeSrv grid = request();
    grid.setHost(QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    const ZelError e = failureOf(grid);
    EXPECT_EQ(e.number(), ZelSock::Err::Tls) << e.what();
    EXPECT_TRUE(e.description().contains(sinMedida.ruta()) &&
                e.description().contains(u"no contiene certificados"))
        << e.what();
}

// The central system behind TLS, signed by the test authority: it takes the connection and
// passes it on to velna-sim in plain HTTP. It speaks TLS 1.2, whose session ticket is part of the
// handshake, so that the server's first application-data record is the answer's (in 1.3 the
// tickets come in such records before it, and Qt cannot keep a server from sending them).
class TlsFront
{
public:
    explicit TlsFront(quint16 backend) : m_backend(backend)
    {
        QSslConfiguration conf = serverTls();
        conf.setProtocol(QSsl::TlsV1_2);
        m_server.setSslConfiguration(conf);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server,
                         [this] { accept(); });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void accept()
    {
        while (auto *tls = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
            auto *backend = new QTcpSocket(tls);
            QObject::connect(tls, &QTcpSocket::readyRead, backend,
                             [tls, backend] { backend->write(tls->readAll()); });
            QObject::connect(backend, &QTcpSocket::readyRead, tls,
                             [tls, backend] { tls->write(backend->readAll()); });
            QObject::connect(backend, &QTcpSocket::disconnected, tls,
                             [tls] { tls->disconnectFromHost(); });
            QObject::connect(tls, &QTcpSocket::disconnected, backend,
                             [backend] { backend->disconnectFromHost(); });
            backend->connectToHost(QHostAddress::LocalHost, m_backend);
            backend->write(tls->readAll());
        }
    }

    QSslServer m_server;
    quint16 m_backend;
};

// A loopback proxy in front of a server: it passes the request on and does to the server's
// answer what a network or a proxy can. Over TLS 1.2 the answer is what the server sends after
// the client's first application-data record, its request.
class FaultProxy
{
public:
    enum class Way {
        Pass,          // everything passed on
        Refuse,        // nobody listens
        CloseOnAccept, // the connection closed as soon as it is taken
        Reset,         // a reset instead of the answer
        FlipHeader,    // the first byte of the answer's first record flipped
        FlipSealed,    // a byte of the content of that record flipped
        Cut,           // half of the first piece of the answer, then the connection closed
        Stall,         // the answer held back
    };

    FaultProxy(quint16 upstream, bool tls, Way way) : m_upstream(upstream), m_tls(tls), m_way(way)
    {
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server,
                         [this] { accept(); });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_port = m_server.serverPort();
        if (way == Way::Refuse)
            m_server.close();
    }
    quint16 port() const { return m_port; }

private:
    struct Link
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *server = nullptr;
        QByteArray clientHead; // the client's bytes until its first application-data record
        qint64 fromServer = 0;
        qint64 answerAt = -1; // where the server's answer starts in what it sent
        bool over = false;    // the answer was dropped, cut or held: nothing more goes on
    };

    static bool hasApplicationRecord(const QByteArray &head)
    {
        for (qsizetype at = 0; at + 5 <= head.size();
             at += 5 + (quint8(head[at + 3]) << 8 | quint8(head[at + 4]))) {
            if (head[at] == 23)
                return true;
        }
        return false;
    }

    static void reset(QTcpSocket *socket)
    {
        const linger now{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
    }

    void accept()
    {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            if (m_way == Way::CloseOnAccept) {
                client->disconnectFromHost();
                continue;
            }
            auto link = std::make_shared<Link>();
            link->client = client;
            link->server = new QTcpSocket(client);
            link->answerAt = m_tls ? -1 : 0;
            QObject::connect(client, &QTcpSocket::readyRead, client, [link] {
                const QByteArray bytes = link->client->readAll();
                if (link->answerAt < 0) {
                    link->clientHead += bytes;
                    if (hasApplicationRecord(link->clientHead))
                        link->answerAt = link->fromServer;
                }
                link->server->write(bytes);
            });
            QObject::connect(client, &QTcpSocket::disconnected, link->server,
                             [link] { link->server->disconnectFromHost(); });
            QObject::connect(link->server, &QTcpSocket::readyRead, client,
                             [this, link] { passAnswer(*link); });
            QObject::connect(link->server, &QTcpSocket::disconnected, client, [link] {
                if (!link->over)
                    link->client->disconnectFromHost();
            });
            link->server->connectToHost(QHostAddress::LocalHost, m_upstream);
        }
    }

    void passAnswer(Link &link)
    {
        QByteArray bytes = link.server->readAll();
        const qint64 at = link.fromServer;
        link.fromServer += bytes.size();
        if (link.over)
            return;
        if (link.answerAt < 0 || link.fromServer <= link.answerAt) {
            link.client->write(bytes);
            return;
        }
        const qint64 before = qMax<qint64>(0, link.answerAt - at);
        link.client->write(bytes.left(before));
        bytes.remove(0, before);
        const qint64 answerOffset = at + before - link.answerAt;
        switch (m_way) {
        case Way::Pass:
        case Way::Refuse:
        case Way::CloseOnAccept:
            link.client->write(bytes);
            break;
        case Way::FlipHeader:
        case Way::FlipSealed: {
            // A record's header is its first five bytes.
            const qint64 i = (m_way == Way::FlipHeader ? 0 : 5) - answerOffset;
            if (i >= 0 && i < bytes.size())
                bytes[i] = char(bytes[i] ^ 0xff);
            link.client->write(bytes);
            break;
        }
        case Way::Reset:
            link.over = true;
            reset(link.client);
            break;
        case Way::Cut:
            link.over = true;
            link.client->write(bytes.left(bytes.size() / 2));
            link.client->disconnectFromHost();
            break;
        case Way::Stall:
            link.over = true;
            break;
        }
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    quint16 m_upstream;
    bool m_tls;
    Way m_way;
};

// Over plain HTTP and over TLS alike, a send that reached a central system that did the work,
// whatever then happened to its answer (a reset, a damaged or undecryptable record, an answer cut
// on the wire or by the server, none in time, a proxy's 502), has an unknown outcome; only what
// ends before the request went out is known not to have been sent.
TEST_F(ExchangeTest, EveryFailureAfterTheSendIsAnUnknownOutcomeOnEitherTransport)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    int done = 0;
    m_sim.server().setHandler(
        QStringLiteral("sd_alta"), [&done](const QString &, const SimServer::Grid &) {
            ++done;
            return SimServer::Grid{{QStringLiteral("OK"), QStringLiteral("ALTA-%1").arg(done)}};
        });
    setting(MensajeSrv::CaFileSetting, QStringLiteral(ZELSOCK_TEST_DATA "/ca.pem"));
    using Way = FaultProxy::Way;
    const struct
    {
        const char *name;
        Way way;
        std::optional<Failure> server; // what velna-sim itself does
        bool unknownOverHttp;          // false: known not to have been sent
        bool unknownOverTls;
        bool worked; // the central system did the work
    } cases[] = {
        {"the answer passed on whole", Way::Pass, {}, false, false, true},
        {"refused before anything was sent", Way::Refuse, {}, false, false, false},
        // Plain HTTP wrote the request into the connection; TLS never ended its handshake.
        {"the connection closed as soon as taken", Way::CloseOnAccept, {}, true, false, false},
        {"a reset in place of the answer", Way::Reset, {}, true, true, true},
        {"the header of the answer's first record damaged", Way::FlipHeader, {}, true, true, true},
        {"the content of the answer's first record damaged", Way::FlipSealed, {}, true, true, true},
        {"the answer cut on the wire", Way::Cut, {}, true, true, true},
        {"no answer within the time-out", Way::Stall, {}, true, true, true},
        {"the connection closed by the server after the work", Way::Pass, Failure::DropAfterWork,
         true, true, true},
        {"the answer cut short by the server", Way::Pass, Failure::CutAfterWork, true, true, true},
        {"a proxy's 502 after the work", Way::Pass, Failure::BadGatewayAfterWork, true, true, true},
    };
    for (const auto &c : cases) {
        for (const bool tls : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tls ? ", https" : ", http"));
            // Only the held answer meets the time-out; the rest of the exchange, a handshake
            // included, has time enough on a loaded machine.
            setting(MensajeSrv::TimeoutSetting,
                    c.way == Way::Stall ? QString::number(UnPedidoLento::Segundos)
                                        : QStringLiteral("60"));
            if (c.server)
                m_sim.server().injectFailure(QStringLiteral("sd_alta"), *c.server);
            std::optional<TlsFront> front;
            if (tls)
                front.emplace(m_sim.port());
            const FaultProxy proxy(tls ? front->port() : m_sim.port(), tls, c.way);
            const int before = done;
            MensajeSrv grid = request(QStringLiteral("sd_alta"));
            grid.setHost(
                (tls ? QStringLiteral("https://127.0.0.1:%1") : QStringLiteral("127.0.0.1:%1"))
                    .arg(proxy.port()));
            grid.setUnknownOutcomeAdvice(QStringLiteral("consulte las altas."));
            const MensajeSrv::UnknownOutcomeWatch watch;
            const ZelError e = failureOf(grid);
            m_sim.server().clearFailures();
            EXPECT_EQ(done, before + (c.worked ? 1 : 0)) << "done once, or not at all";
            if (c.way == Way::Pass && !c.server) {
                EXPECT_EQ(e.number(), 0) << e.what();
                EXPECT_EQ(grid.grid(),
                          (ZelSock::Grid{{"OK", QStringLiteral("ALTA-%1").arg(done)}}));
                continue;
            }
            const bool unknown = tls ? c.unknownOverTls : c.unknownOverHttp;
            EXPECT_EQ(watch.seen(), unknown) << e.what();
            if (unknown) {
                EXPECT_NE(e.number(), ZelSock::Err::Connect) << e.what();
                EXPECT_NE(e.number(), ZelSock::Err::Tls) << e.what();
                EXPECT_TRUE(e.description().endsWith(
                    QStringLiteral(" No se sabe si el sistema central hizo lo pedido: consulte "
                                   "las altas.")))
                    << e.what();
            } else {
                EXPECT_EQ(e.number(), ZelSock::Err::Connect) << e.what();
                EXPECT_TRUE(e.description().contains(u"Verifique que esté en marcha")) << e.what();
                EXPECT_FALSE(e.description().contains(u"No se sabe")) << e.what();
            }
            EXPECT_TRUE(e.description().contains(QString::number(proxy.port()))) << e.what();
            EXPECT_EQ(grid.Celda(0, 0), u"pedido") << "the grid keeps the request";
        }
    }
}

} // namespace
