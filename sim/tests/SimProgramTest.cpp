#include "SimRequest.h"
#include "SimServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// velna-sim as the program it is: its options, its first line, its exit code.
class SimProgramTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            m_sim.waitForFinished(10000);
        }
    }

    // Its store in a folder of the test's own: by default it is written into the shipped data,
    // which other tests copy while this one runs.
    void start(QStringList arguments)
    {
        if (!arguments.contains(QStringLiteral("--store")))
            arguments << QStringLiteral("--store") << m_store.filePath(QStringLiteral("recibidas.sqlite"));
        m_sim.setProgram(QStringLiteral(VELNA_SIM_PATH));
        m_sim.setArguments(arguments);
        m_sim.start();
        ASSERT_TRUE(m_sim.waitForStarted(10000)) << m_sim.errorString().toStdString();
    }

    // The port of the line it prints once it listens.
    quint16 listeningPort()
    {
        while (!m_sim.canReadLine() && m_sim.state() == QProcess::Running)
            m_sim.waitForReadyRead(30000);
        const QString line = QString::fromUtf8(m_sim.readLine()).trimmed();
        static const QRegularExpression listening(
            QStringLiteral("^velna-sim listening on 127\\.0\\.0\\.1:(\\d+)$"));
        const auto m = listening.match(line);
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        return quint16(m.captured(1).toUInt());
    }

    static SimServer::Grid ask(quint16 port, const QString &service, const QByteArray &body)
    {
        return grid(post(port, QStringLiteral("/PRUEBA/") + service, body));
    }

    QTemporaryDir m_store;
    QProcess m_sim;
};

TEST_F(SimProgramTest, ListensOnTheFreePortItPrintsAndAnswersFromItsOwnData)
{
    start({QStringLiteral("--port"), QStringLiteral("0")});
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0);
    // The sign-in of the simulator's own data: its operation date, dd/mm/yyyy.
    const SimServer::Grid reply = ask(port, QStringLiteral("sg_desmsg"), R"([["20314567898"]])");
    ASSERT_GE(reply.size(), 2);
    EXPECT_EQ(reply[0].value(0), u"OK");
    EXPECT_TRUE(QDate::fromString(reply[1].value(0), QStringLiteral("dd/MM/yyyy")).isValid())
        << reply[1].value(0).toStdString();

    // The test declarants of the future-date prompt sign in, though their check digit is off;
    // a number nobody holds with a wrong check digit is still refused.
    const struct
    {
        const char *cuit;
        const char *status;
    } cases[] = {{"20864013572", "OK"}, {"27059316480", "OK"}, {"20314567890", "ERR"}};
    for (const auto &c : cases) {
        const QString body = QStringLiteral(R"([["%1"]])").arg(QLatin1String(c.cuit));
        EXPECT_EQ(ask(port, QStringLiteral("sg_desmsg"), body.toUtf8()).value(0).value(0),
                  QLatin1String(c.status))
            << c.cuit;
    }
}

TEST_F(SimProgramTest, TheDataOptionNamesTheFolderItAnswersFrom)
{
    QTemporaryDir empty;
    start({QStringLiteral("--data"), empty.path()});
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0);
    const SimServer::Grid reply = ask(port, QStringLiteral("sd_ddt"), R"([["24001IC04000101S"]])");
    EXPECT_EQ(reply.value(0).value(0), u"ERR");
    EXPECT_TRUE(reply.value(0).value(1).contains(u"declaraciones.txt"));
}

// A tester loses the answer of one request from the command line: the next request to the
// service meets the loss, the ones after it are answered; a kind it does not know ends it.
TEST_F(SimProgramTest, LoseAnswerLosesTheNextAnswerOfItsServiceOnly)
{
    QTemporaryDir store;
    const QString file = store.filePath(QStringLiteral("recibidas.sqlite"));
    start({QStringLiteral("--store"), file, QStringLiteral("--lose-answer"),
           QStringLiteral("sg_desmsg:502"), QStringLiteral("--lose-answer"),
           QStringLiteral("sd_ddt:cut")});
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0);
    const QString desmsg = QStringLiteral("/PRUEBA/sg_desmsg");
    EXPECT_EQ(post(port, desmsg, R"([["20314567898"]])").status, 502);
    EXPECT_EQ(ask(port, QStringLiteral("sg_desmsg"), R"([["20314567898"]])").value(0).value(0),
              u"OK");
    SimServer::Grid cortada;
    EXPECT_FALSE(SimServer::parseGrid(
        post(port, QStringLiteral("/PRUEBA/sd_ddt"), R"([["24001IC04000101S"]])").body, cortada));
    EXPECT_EQ(ask(port, QStringLiteral("sd_ddt"), R"([["24001IC04000101S"]])").value(0).value(0),
              u"OK");
    m_sim.terminate();
    m_sim.waitForFinished(10000);

    // "empty": the work done, and "OK" alone in place of the answer's rows.
    start({QStringLiteral("--store"), file, QStringLiteral("--lose-answer"),
           QStringLiteral("sd_ddt:empty")});
    const quint16 again = listeningPort();
    ASSERT_NE(again, 0);
    EXPECT_EQ(ask(again, QStringLiteral("sd_ddt"), R"([["24001IC04000101S"]])"),
              (SimServer::Grid{{"OK"}}));
    EXPECT_GE(ask(again, QStringLiteral("sd_ddt"), R"([["24001IC04000101S"]])").size(), 2);
    m_sim.terminate();
    m_sim.waitForFinished(10000);

    start({QStringLiteral("--store"), file, QStringLiteral("--lose-answer"),
           QStringLiteral("sd_ddt:slowly")});
    ASSERT_TRUE(m_sim.waitForFinished(30000));
    EXPECT_EQ(m_sim.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(m_sim.readAllStandardError()).contains(u"sd_ddt:slowly"));
}

TEST_F(SimProgramTest, APortTakenEndsWithExitCodeOneAndSaysWhy)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(taken.serverPort());
    start({QStringLiteral("--port"), port});
    ASSERT_TRUE(m_sim.waitForFinished(30000));
    EXPECT_EQ(m_sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_sim.exitCode(), 1);
    const QStringList errors =
        QString::fromUtf8(m_sim.readAllStandardError()).trimmed().split(u'\n');
    EXPECT_EQ(errors.last().toStdString(), "velna-sim: cannot listen on 127.0.0.1:" + port.toStdString());
    EXPECT_TRUE(m_sim.readAllStandardOutput().isEmpty());
}

} // namespace
