/*
 * Tests the services a client downloads its tables from, against small files written for the
 * purpose. SetUp fills a temporary folder and then builds the SimServer on it; the tests ask for
 * the list of tables (sd_ini), the rows of one table (sg_tele2) and the news after a sequence
 * number (sd_novara). Some of the files are malformed so that the refusals can be tested on the
 * same folder.
 */
#include "SimAsk.h"
#include "SimServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The download's services answering from a data folder of the test's own.
class DownloadServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // QFile does not create missing folders, so the writes under telecarga/ need this first.
        QDir(m_dir.path()).mkpath(QStringLiteral("telecarga"));
        write("telecarga.txt", "tabla | version | tipo | descripcion\n"
                               "ORG | 05/03/2024 | G | Organismos\n"
                               "SRV | 01/02/2024 | P | Servidores\n"
                               "PAY | 01/02/2024 | G | Países\n"
                               "BAD | 01/02/2024 | G | Con arroba\n"
                               "CORTA | 01/02/2024 | G | Fila corta\n");
        // In the file the escapes are a backslash with n and a double backslash; the service must
        // turn them into a line feed and one backslash. The blank line and those starting with #
        // are skipped, and "A2 |" has an empty second cell.
        write("telecarga/ORG.txt",
              "# Organismos\nCAGE | LAGE\nA1 | uno\\ndos \\\\ tres\n\n# fin\nA2 |\n");
        write("telecarga/SRV.txt", "MAINHOST | srvhost | port\nNODO1 | {servidor} | {puerto}\n");
        // The cell contains @, the character that ends each cell in the answer.
        write("telecarga/BAD.txt", "C | L\nX | a@b\n");
        // Row Y has one cell under two columns.
        write("telecarga/CORTA.txt", "C | L\nX | x\nY\n");
        // Written as 12, 10, 11 so that the order of the answer cannot come from the file.
        write("novedades_posiciones.txt",
              "posicion | tipo | desde | hasta | secuencia | descripcion\n"
              "P3 | A | 01/01/2000 | | 12 | tres\n"
              "P1 | A | 01/01/2000 | | 10 | uno\n"
              "P2 | A | 01/01/2000 | | 11 | dos\n");
        m_server = std::make_unique<SimServer>(m_dir.path());
        ASSERT_NE(m_server->listen(0), 0);
    }

    void write(const char *name, const char *text)
    {
        QFile f(m_dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    SimServer::Grid ask(const QString &service, const SimServer::Grid &request)
    {
        return askSim(m_server->port(), service, request);
    }

    QString port() const { return QString::number(m_server->port()); }

    // Declared before the server, so the folder is removed after the server is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server;
};

TEST_F(DownloadServices, ListsTheTablesWithTheirVersions)
{
    // Versions change from dd/mm/yyyy to yyyymmdd. PAY, BAD and CORTA are listed although their
    // rows cannot be served.
    EXPECT_EQ(ask(QStringLiteral("sd_ini"), {{QStringLiteral("Inicializacion")}}),
              (SimServer::Grid{{"OK"},
                               {"ORG", "20240305", "G", "Organismos"},
                               {"SRV", "20240201", "P", "Servidores"},
                               {"PAY", "20240201", "G", "Países"},
                               {"BAD", "20240201", "G", "Con arroba"},
                               {"CORTA", "20240201", "G", "Fila corta"}}));
    EXPECT_EQ(ask(QStringLiteral("sd_ini"), {{QStringLiteral("otra cosa")}}).value(0).value(0),
              u"ERR");
}

TEST_F(DownloadServices, ServesATableRowByRow)
{
    // A row travels as one cell with @ after each value, hence "A2@@" for the empty one.
    EXPECT_EQ(ask(QStringLiteral("sg_tele2"), {{QStringLiteral("ORG")}}),
              (SimServer::Grid{{"OK"}, {"CAGE@LAGE@"}, {"A1@uno\ndos \\ tres@"}, {"A2@@"}}));
    EXPECT_EQ(ask(QStringLiteral("sg_tele2"), {{QStringLiteral("SRV")}}),
              (SimServer::Grid{{"OK"},
                               {"MAINHOST@srvhost@port@"},
                               {QStringLiteral("NODO1@127.0.0.1:%1@%1@").arg(port())}}));
}

TEST_F(DownloadServices, RefusesWhatItCannotServe)
{
    // PAY is listed but has no file, and ZZZ is not listed. "../telecarga" would lead from the
    // tables' folder to telecarga.txt, which exists, so the code must not be used as a path.
    for (const char *code : {"PAY", "ZZZ", "../telecarga", "", "BAD", "CORTA"}) {
        const SimServer::Grid reply = ask(QStringLiteral("sg_tele2"), {{QString::fromUtf8(code)}});
        EXPECT_EQ(reply.value(0).value(0), u"ERR") << code;
        EXPECT_FALSE(reply.value(0).value(1).isEmpty()) << code;
    }
}

TEST_F(DownloadServices, NewsAfterTheNumberSentInOrder)
{
    EXPECT_EQ(ask(QStringLiteral("sd_novara"), {{"-1", "P"}}),
              (SimServer::Grid{{"OK"},
                               {"P1", "A", "01/01/2000", "", "10", "uno"},
                               {"P2", "A", "01/01/2000", "", "11", "dos"},
                               {"P3", "A", "01/01/2000", "", "12", "tres"}}));
    // Two rows are the status and P3: the number sent is itself excluded.
    EXPECT_EQ(ask(QStringLiteral("sd_novara"), {{"11", "P"}}).size(), 2);
    EXPECT_EQ(ask(QStringLiteral("sd_novara"), {{"12", "P"}}), (SimServer::Grid{{"OK"}}));
    for (const SimServer::Grid &request :
         {SimServer::Grid{{"x", "P"}}, SimServer::Grid{{"-1", "Z"}}})
        EXPECT_EQ(ask(QStringLiteral("sd_novara"), request).value(0).value(0), u"!OK");
}

} // namespace
