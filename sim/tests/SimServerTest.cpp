/*
 * Runs the server against real HTTP requests on the loopback interface and checks its answers, its
 * injected failures, its behaviour while an answer is held back, and its grid reader and writer.
 * The HTTP tests start a server on a system-chosen port over an empty temporary folder, register
 * small handlers where they need them, and compare the reply with an expected grid. The parser and
 * writer tests call the static functions directly, without a server.
 */
#include "SimRequest.h"
#include "SimServer.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The handler is registered in lower case and called as SD_ECO, so names must match whatever their
// case, while the instance reaches the handler as written in the path.
TEST(SimServer, AnswersGridsByServiceName)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    server.setHandler(QStringLiteral("sd_eco"),
                      [](const QString &instance, const SimServer::Grid &g) {
                          return SimServer::Grid{{QStringLiteral("OK"), instance}, g.value(0)};
                      });

    // Two rows go in and the handler echoes the first; lastRequest below must still hold both.
    EXPECT_EQ(grid(post(server.port(), QStringLiteral("/PRUEBA/SD_ECO"), R"([["a","ñ"],["b"]])")),
              (SimServer::Grid{{"OK", "PRUEBA"}, {"a", "ñ"}}));
    EXPECT_EQ(server.requestCount(QStringLiteral("sd_eco")), 1);
    EXPECT_EQ(server.lastRequest(QStringLiteral("sd_eco")), (SimServer::Grid{{"a", "ñ"}, {"b"}}));

    EXPECT_EQ(grid(post(server.port(), QStringLiteral("/PRUEBA/sd_nada"), "[]")).value(0).value(0),
              u"ERR");
    // An object is valid JSON but no grid, so the answer is the malformed-request error although
    // the service exists.
    EXPECT_EQ(grid(post(server.port(), QStringLiteral("/PRUEBA/sd_eco"), "{}")).value(0),
              (QStringList{"ERR", "Pedido mal formado"}));
}

TEST(SimServer, AFaultInItsDataIsAnErrAnswerNotACrash)
{
    // An empty data folder: every service that reads a table answers "ERR" with the reason.
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    // The test registers no handler for sd_ddt: the server brings its own, and the answer's second
    // cell must name the table file it could not read.
    const SimServer::Grid reply =
        grid(post(server.port(), QStringLiteral("/PRUEBA/sd_ddt"), R"([["24001IC04000101S"]])"));
    EXPECT_EQ(reply.value(0).value(0), u"ERR");
    EXPECT_TRUE(reply.value(0).value(1).contains(u"declaraciones.txt"));
}

// Each injected failure is followed by one request, so its effect is seen alone. The first
// injection uses the upper-case name and must still hit the service registered in lower case.
TEST(SimServer, FailuresOnDemand)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    server.setHandler(QStringLiteral("sd_eco"), [](const QString &, const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK")}};
    });
    const QString path = QStringLiteral("/PRUEBA/sd_eco");
    using F = SimServer::Failure;

    server.injectFailure(QStringLiteral("SD_ECO"), F::Err, QStringLiteral("no"));
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), (SimServer::Grid{{"ERR", "no"}}));
    server.injectFailure(QStringLiteral("sd_eco"), F::NotOk, QStringLiteral("nada"));
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), (SimServer::Grid{{"!OK", "nada"}}));
    server.injectFailure(QStringLiteral("sd_eco"), F::EmptyStatus);
    // A status row of empty texts differs from the next case, where the grid has no row at all.
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), (SimServer::Grid{{"", ""}}));
    server.injectFailure(QStringLiteral("sd_eco"), F::NoStatusRow);
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), SimServer::Grid());

    SimServer::Grid g;
    server.injectFailure(QStringLiteral("sd_eco"), F::Malformed);
    // The raw body goes to the parser here, because the expected result is that it cannot be read
    // as a grid.
    EXPECT_FALSE(SimServer::parseGrid(post(server.port(), path, "[[\"x\"]]").body, g));
    server.injectFailure(QStringLiteral("sd_eco"), F::NotGrid);
    EXPECT_FALSE(SimServer::parseGrid(post(server.port(), path, "[[\"x\"]]").body, g));
    server.injectFailure(QStringLiteral("sd_eco"), F::Huge);
    // The body must exceed 64 MiB, that is 67,108,864 bytes.
    EXPECT_GT(post(server.port(), path, "[[\"x\"]]").body.size(), 64 * 1024 * 1024);
    server.injectFailure(QStringLiteral("sd_eco"), F::HttpError);
    EXPECT_EQ(post(server.port(), path, "[[\"x\"]]").status, 500);
    server.injectFailure(QStringLiteral("sd_eco"), F::Drop);
    EXPECT_NE(post(server.port(), path, "[[\"x\"]]").error, QNetworkReply::NoError);

    // A slow answer changes when the reply comes, not what it says.
    server.injectFailure(QStringLiteral("sd_eco"), F::Slow, QString(), 50);
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), (SimServer::Grid{{"OK"}}));

    server.clearFailures();
    EXPECT_EQ(grid(post(server.port(), path, "[[\"x\"]]")), (SimServer::Grid{{"OK"}}));
}

// A slow service keeps the server free: a request that comes after it is answered before it.
TEST(SimServer, ASlowAnswerDoesNotHoldUpTheNextRequest)
{
    QTemporaryDir data;
    SimServer server(data.path());
    ASSERT_NE(server.listen(0), 0);
    const auto ok = [](const QString &, const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK")}};
    };
    server.setHandler(QStringLiteral("sd_lento"), ok);
    server.setHandler(QStringLiteral("sd_eco"), ok);
    // Held far longer than the fast request takes on a loaded machine; a server that held up its
    // thread for it would keep the fast one waiting as long.
    server.injectFailure(QStringLiteral("sd_lento"), SimServer::Failure::Slow, QString(), 60000);

    // Both requests must be open at once, so they are sent here without waiting for either.
    QNetworkAccessManager manager;
    auto send = [&](const char *service) {
        QNetworkRequest request(QUrl(
            QStringLiteral("http://127.0.0.1:%1/PRUEBA/%2").arg(server.port()).arg(service)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setTransferTimeout(20000);
        return manager.post(request, QByteArrayLiteral("[[\"x\"]]"));
    };
    QStringList finished;
    QEventLoop loop;
    QNetworkReply *slow = send("sd_lento");
    QObject::connect(slow, &QNetworkReply::finished, [&] { finished.append(QStringLiteral("lento")); });
    // The fast request leaves once the slow one has reached the server.
    QNetworkReply *fast = nullptr;
    // If the held answer comes due first, the loop ends without "eco" in the list and the test
    // fails instead of hanging.
    QObject::connect(&server, &SimServer::delayedAnswerDue, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The count reaches 1 when the slow request has been received, though it is still
        // unanswered. The timer fires every 5 ms, so the check on fast keeps it from being sent
        // twice.
        if (server.requestCount(QStringLiteral("sd_lento")) == 1 && !fast) {
            fast = send("sd_eco");
            QObject::connect(fast, &QNetworkReply::finished, [&] {
                finished.append(QStringLiteral("eco"));
                loop.quit();
            });
        }
    });
    poll.start(5);
    loop.exec();
    poll.stop();

    // Exactly one entry: the fast reply finished and the slow one is still open.
    EXPECT_EQ(finished, QStringList{QStringLiteral("eco")});
    ASSERT_NE(fast, nullptr);
    // The 200 is filled in by hand, not read from the reply; what counts here is the body.
    EXPECT_EQ(grid(Reply{fast->error(), 200, fast->readAll()}), (SimServer::Grid{{"OK"}}));
    // Aborting emits finished, which appends "lento" to the list, so this has to follow the
    // comparison. The replies are deleted here because their manager outlives the list, and a
    // later signal would reach a lambda whose list is gone.
    slow->abort();
    delete slow;
    delete fast;
}

TEST(SimServer, GridParserRefusesWhatIsNotAGridOfTexts)
{
    SimServer::Grid g;
    // In order: no JSON, an object, a row that is no array, a number as cell, a bad row after a
    // good one, a cut-off text and a null cell.
    for (const char *bad : {"", "{}", "[1]", "[[1]]", "[[\"a\"], 2]", "[[\"a\"", "[[null]]"})
        EXPECT_FALSE(SimServer::parseGrid(bad, g)) << bad;
    EXPECT_TRUE(SimServer::parseGrid("[]", g));
    EXPECT_TRUE(g.isEmpty());
}

// The grid writer is the wire: whatever a cell holds, it writes what QJsonDocument writes.
TEST(SimServer, GridWriterWritesWhatQJsonDocumentWrites)
{
    const struct
    {
        const char *what;
        QString cell;
    } cases[] = {
        {"plain", QStringLiteral("A1@uno@")},
        {"empty", QString()},
        {"quote and backslash", QStringLiteral("di \"sí\" \\ no")},
        {"short escapes", QStringLiteral("a\bb\fc\nd\re\tf")},
        {"other control characters", QString(QChar(1)) + QChar(0x1f) + QChar(0) + u'x'},
        {"delete and slash", QStringLiteral("\x7f/")},
        {"two-byte UTF-8", QStringLiteral("Descripción ñ ü")},
        {"three-byte UTF-8", QStringLiteral("€ \u20ac \uffff")},
        {"surrogate pair", QString::fromUcs4(U"\U0001F600 fin")},
        {"lone high surrogate", QString(QChar(0xd83d)) + u'x'},
        {"lone low surrogate at the end", QStringLiteral("x") + QChar(0xde00)},
        {"swapped pair", QString(QChar(0xde00)) + QChar(0xd83d)},
    };
    for (const auto &c : cases) {
        // The cell stands after another, alone in its row, and before an empty row, which covers
        // the separators too: the empty cell gives [["OK",""],[""],[]].
        const SimServer::Grid grid{{QStringLiteral("OK"), c.cell}, {c.cell}, {}};
        QJsonArray rows;
        for (const QStringList &row : grid)
            rows.append(QJsonArray::fromStringList(row));
        EXPECT_EQ(SimServer::renderGrid(grid), QJsonDocument(rows).toJson(QJsonDocument::Compact))
            << c.what;
    }
    EXPECT_EQ(SimServer::renderGrid({}), QByteArray("[]"));
    SimServer::Grid back;
    // Round trip of 3000 rows with non-ASCII and empty cells; a null QString equals the empty text
    // read back.
    const SimServer::Grid big(3000, QStringList{QStringLiteral("fila@con@ñ@"), QString()});
    ASSERT_TRUE(SimServer::parseGrid(SimServer::renderGrid(big), back));
    EXPECT_EQ(back, big);
}

} // namespace
