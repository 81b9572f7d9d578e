/*
 * Tests the two operations of the service client against a simulated server. LlamaServicio finds
 * the server in table SRV and exchanges the grid; EjecutaServicio builds on it and then judges the
 * status in cell (0,0) of the reply. The caller's error text selects how failures are reported:
 * empty means boxes, "0" means a code written back into that text. The tests therefore build a
 * grid, choose the mode, make the call and compare the return value, the error text, the recorded
 * boxes and whether the grid was released. The fixture's echo handler lets the request itself
 * dictate the reply, while the failure table injects faults into the simulator instead.
 */
#include "ZelSrv.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Registry.h"
#include "Screen.h"
#include "ServiceTest.h"
#include "UnPedidoLento.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Failure = SimServer::Failure;

const QString Eco = QStringLiteral("sd_eco");

// Clients against velna-sim, whose service sd_eco answers the status and text that the
// request carries in cells (0,0) and (0,1), with one data row.
class ZelSrvTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Without a completed base SetUp the simulator may not be there to take a handler.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim.server().setHandler(Eco, [](const QString &, const SimServer::Grid &request) {
            return SimServer::Grid{{request.value(0).value(0), request.value(0).value(1)},
                                   {QStringLiteral("dato")}};
        });
    }

    // What it builds is a request: once sent to Eco, its first two cells come back as the status
    // and text of the answer.
    static std::unique_ptr<MensajeSrv> reply(const QString &status, const QString &text = {})
    {
        auto msg = grid(status);
        msg->PoneCelda(0, 1, text);
        return msg;
    }

    // An expected box. The text is matched as a part of the message shown, the title in full.
    struct Box
    {
        QString contains;
        QString title;
    };
    // Compares the boxes in the order they were shown and then forgets them, so that each call is
    // judged by its own boxes. An empty list asserts that nothing was shown.
    void expectBoxes(const QList<Box> &expected, const char *what)
    {
        const auto shown = m_dialogs->messages();
        // Guards the indexing below. A fatal failure leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(shown.size(), expected.size()) << what;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(shown[i].text.contains(expected[i].contains))
                << what << ": box " << i << " says " << shown[i].text.toStdString();
            EXPECT_EQ(shown[i].title, expected[i].title) << what << ": box " << i;
            EXPECT_EQ(shown[i].icon, Dialogs::Icon::Critical) << what;
            EXPECT_EQ(shown[i].buttons, Dialogs::Buttons::Ok) << what;
        }
        m_dialogs->clear();
    }
};
SERVICE_TEST_SQLITE_ONLY(ZelSrvTest);

// One row per line of the client's failure table, each run through both operations in both
// reporting modes.
TEST_P(ZelSrvTest, EveryFailureIsReportedInTheCallersMode)
{
    // The two operations title their boxes differently: LlamaServicio uses the application name,
    // EjecutaServicio the message whose number the caller passes, here 2100.
    const QString app = QStringLiteral("Sistema Informático VELNA");
    const QString title = mensaje(2100);
    // What EjecutaServicio shows when the exchange itself failed: message 16 followed by the name
    // of the service.
    const QString sent16 = mensaje(16) + QStringLiteral(" - ") + Eco;
    const struct Row
    {
        const char *name;
        // Runs after the server has been restarted and the SRV row added, so it can take either of
        // them away again.
        std::function<void(CDataBase &, SimFixture &)> arrange;
        // LlamaServicio: what it shows or returns, and whether the exchange took place.
        const char *llamaBox; // nullptr: no box
        // True means that the exchange took place, whatever the status says: the ERR and !OK rows
        // have true here and fail only in EjecutaServicio.
        bool llamaOk;
        // The error text after a silent call. "0" is the value it started with, so LlamaServicio
        // had nothing to report.
        const char *llamaCode;
        // EjecutaServicio in interactive mode shows the LlamaServicio box first, then this.
        QString ejecutaBox;
        QString ejecutaTitle;
        // "16" when the exchange failed, "15" when the status did. In the row without SRV data the
        // 14 of LlamaServicio is replaced by 16.
        const char *ejecutaCode;
    } rows[] = {
        {"no SRV row",
         [](CDataBase &db, SimFixture &) { db.Execute(QStringLiteral("DELETE FROM SRV")); },
         "No existen datos en la tabla SRV", false, "14", sent16, title, "16"},
        {"server not there", [](CDataBase &, SimFixture &sim) { sim.stop(); },
         "rechazó la conexión", false, "16", sent16, title, "16"},
        // Every exchange of the row is the slow one (below).
        {"time-out", [](CDataBase &, SimFixture &) {}, "no respondió en 2 segundos", false, "16",
         sent16, title, "16"},
        {"dropped connection",
         [](CDataBase &, SimFixture &sim) { sim.server().injectFailure(Eco, Failure::Drop); },
         "cerró la conexión", false, "16", sent16, title, "16"},
        {"body not JSON",
         [](CDataBase &, SimFixture &sim) { sim.server().injectFailure(Eco, Failure::Malformed); },
         "no tiene la forma esperada", false, "16", sent16, title, "16"},
        {"no rows at all, as an empty status",
         [](CDataBase &, SimFixture &sim) {
             sim.server().injectFailure(Eco, Failure::NoStatusRow);
         },
         nullptr, true, "0", mensaje(15), title, "15"},
        {"HTTP error",
         [](CDataBase &, SimFixture &sim) { sim.server().injectFailure(Eco, Failure::HttpError); },
         "estado HTTP 500", false, "16", sent16, title, "16"},
        {"empty status",
         [](CDataBase &, SimFixture &sim) {
             sim.server().injectFailure(Eco, Failure::EmptyStatus, "t");
         },
         nullptr, true, "0", mensaje(15), title, "15"},
        {"!OK",
         [](CDataBase &, SimFixture &sim) { sim.server().injectFailure(Eco, Failure::NotOk, "t"); },
         nullptr, true, "0", mensaje(15), title, "15"},
        {"ERR",
         [](CDataBase &, SimFixture &sim) {
             // With ERR the box carries the reason sent by the server in place of message 15, but
             // the silent code is still 15.
             sim.server().injectFailure(Eco, Failure::Err, QStringLiteral("Rechazado: CUIT"));
         },
         nullptr, true, "0", QStringLiteral("Rechazado: CUIT"), title, "15"},
        {"ERR without its reason",
         [](CDataBase &, SimFixture &sim) {
             // A reason made of blanks counts as no reason and gets a fixed text.
             sim.server().injectFailure(Eco, Failure::Err, QStringLiteral("  "));
         },
         nullptr, true, "0",
         QStringLiteral("El sistema central rechazó el pedido sin decir el motivo."), title,
         "15"},
    };

    for (const Row &row : rows) {
        // A fresh server and table for every row: some rows take them away.
        SCOPED_TRACE(row.name);
        m_sim.restart();
        // Set again after the restart, and simpler than the fixture's echo: a plain OK, so that a
        // failing status can only come from the injected fault.
        m_sim.server().setHandler(Eco, [](const QString &, const SimServer::Grid &) {
            return SimServer::Grid{{QStringLiteral("OK")}};
        });
        db().Execute(QStringLiteral("DELETE FROM SRV"));
        // The one SRV row is for "default". Eco has no row of its own and still reaches the
        // simulator through this one.
        addSrv(QStringLiteral("NODOT"), QStringLiteral("default"), m_sim.host(),
               QStringLiteral("1"), QStringLiteral("PRUEBA"));
        row.arrange(db(), m_sim);
        // Tied to the name in the table: renaming that row without changing this literal would
        // leave its exchanges fast, and no time-out would occur.
        const bool lento = QString::fromUtf8(row.name) == u"time-out";

        // LlamaServicio, interactive and silent.
        for (const bool silent : {false, true}) {
            // Optional, so that only the time-out row gets a slow request. It is made anew for
            // each call and lives until the end of the pass.
            std::optional<UnPedidoLento> tarde;
            if (lento)
                tarde.emplace(m_sim.server(), Eco);
            auto msg = grid();
            QString err = silent ? QStringLiteral("0") : QString();
            EXPECT_EQ(ZelSrv::LlamaServicio(Eco, msg, err), row.llamaOk) << silent;
            if (silent) {
                EXPECT_EQ(err, QString::fromUtf8(row.llamaCode));
                expectBoxes({}, row.name);
            } else {
                // In interactive mode the boxes are the whole report and the text stays empty.
                EXPECT_EQ(err, u"");
                if (row.llamaBox)
                    expectBoxes({{QString::fromUtf8(row.llamaBox), app}}, row.name);
                else
                    expectBoxes({}, row.name);
            }
            // Released only when no server was found; a failed exchange leaves the grid.
            EXPECT_EQ(msg == nullptr, QString::fromUtf8(row.name) == u"no SRV row") << silent;
        }

        // EjecutaServicio, interactive and silent: False, grid released, default pointer.
        for (const bool silent : {false, true}) {
            std::optional<UnPedidoLento> tarde;
            if (lento)
                tarde.emplace(m_sim.server(), Eco);
            auto msg = grid();
            QString err = silent ? QStringLiteral("0") : QString();
            // Set to busy first, so that finding the default pointer afterwards proves that the
            // failure path reset it.
            Screen::setMousePointer(Screen::MousePointer::Busy);
            // 2100 is the message used as the title. 15 is the message shown, or the code
            // returned, when the status means failure.
            EXPECT_FALSE(ZelSrv::EjecutaServicio(Eco, msg, 2100, 15, err)) << silent;
            EXPECT_EQ(msg, nullptr) << silent;
            EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default) << silent;
            if (silent) {
                EXPECT_EQ(err, QString::fromUtf8(row.ejecutaCode));
                expectBoxes({}, row.name);
            } else {
                EXPECT_EQ(err, u"");
                QList<Box> boxes;
                if (row.llamaBox)
                    boxes.append({QString::fromUtf8(row.llamaBox), app});
                boxes.append({row.ejecutaBox, row.ejecutaTitle});
                expectBoxes(boxes, row.name);
            }
        }
    }
}

// The status is compared as it stands, neither trimmed nor folded in case. "!ok" and "ERR " with a
// blank therefore succeed, as does an unknown word such as CONT; "!OK", "ERR" and the empty text
// fail.
TEST_P(ZelSrvTest, OnlyTheExactFailureStatusesFail)
{
    const struct
    {
        const char *status;
        bool ok;
    } cases[] = {
        {"OK", true},   {"ok", true},   {" OK", true},  {"!ok", true}, {"ERR ", true},
        {"CONT", true}, {"!OK", false}, {"ERR", false}, {"", false},
    };
    for (const auto &c : cases) {
        auto msg = reply(QString::fromUtf8(c.status));
        QString err = QStringLiteral("0");
        Screen::setMousePointer(Screen::MousePointer::Busy);
        EXPECT_EQ(ZelSrv::EjecutaServicio(Eco, msg, 2100, 15, err), c.ok) << c.status;
        if (c.ok) {
            // Fatal, since the next line dereferences the grid.
            ASSERT_NE(msg, nullptr);
            // This text comes from the handler, so the caller's grid now holds the reply in place
            // of the request.
            EXPECT_EQ(msg->Celda(1, 0), u"dato");
            EXPECT_EQ(err, u"0");
            // Success leaves the caller's busy pointer alone.
            EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Busy) << c.status;
        } else {
            EXPECT_EQ(err, u"15") << c.status;
        }
    }
    // The pointer outlives this test, and the cases that succeed leave it busy.
    Screen::setMousePointer(Screen::MousePointer::Default);
}

TEST_P(ZelSrvTest, AReplyWithOnlyItsStatusRowIsASuccess)
{
    // A separate service name, because the echo handler would add a data row.
    m_sim.server().setHandler(QStringLiteral("sd_solo"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{QStringLiteral("OK")}};
                              });
    auto msg = grid();
    QString err;
    ASSERT_TRUE(ZelSrv::EjecutaServicio(QStringLiteral("sd_solo"), msg, 2100, 15, err));
    EXPECT_EQ(msg->Filas(), 1);
}

// These are the statuses that fail under number 15. With 0 the call succeeds and the caller gets
// the grid with its status to judge for itself. The error text is empty, so an unwanted report
// would appear as a box, which the check after the loop would find.
TEST_P(ZelSrvTest, FailureNumberZeroSkipsTheStatusCheck)
{
    for (const char *status : {"ERR", "!OK", ""}) {
        auto msg = reply(QString::fromUtf8(status), QStringLiteral("texto"));
        QString err;
        EXPECT_TRUE(ZelSrv::EjecutaServicio(Eco, msg, 2100, 0, err)) << status;
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->Celda(0, 0), QString::fromUtf8(status));
    }
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(ZelSrvTest, AnErrorTextThatIsNeitherModeSendsNothing)
{
    // "1": silent, so no box, and the code 16.
    auto msg = reply(QStringLiteral("OK"));
    QString err = QStringLiteral("1");
    EXPECT_FALSE(ZelSrv::EjecutaServicio(Eco, msg, 2100, 15, err));
    EXPECT_EQ(err, u"16");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // One blank: interactive for the reports, yet not a mode the client sends in.
    msg = reply(QStringLiteral("OK"));
    err = QStringLiteral(" ");
    EXPECT_FALSE(ZelSrv::EjecutaServicio(Eco, msg, 2100, 15, err));
    EXPECT_EQ(err, u" ");
    expectBoxes({{mensaje(16) + QStringLiteral(" - ") + Eco, mensaje(2100)}}, "one blank");

    // LlamaServicio alone leaves such a text as it was and releases the grid.
    msg = reply(QStringLiteral("OK"));
    err = QStringLiteral("1");
    // Unlike EjecutaServicio above, which turned the same "1" into 16.
    EXPECT_FALSE(ZelSrv::LlamaServicio(Eco, msg, err));
    EXPECT_EQ(err, u"1");
    EXPECT_EQ(msg, nullptr);

    // None of the three calls above may have reached the server.
    EXPECT_EQ(m_sim.server().requestCount(Eco), 0);
}

TEST_P(ZelSrvTest, TheGridGoesToTheRowsServerAndInstanceNotItsPort)
{
    // The row names port "1"; the host carries the real one.
    const QString service = QStringLiteral("sd_inst");
    // This row names the service itself, and its last column is the instance that the handler must
    // receive.
    addSrv(QStringLiteral("NODOT"), service, m_sim.host(), QStringLiteral("1"),
           QStringLiteral("ADUANA"));
    // Returns the instance it was called with, so that the reply shows what the client took from
    // the row.
    m_sim.server().setHandler(service, [](const QString &instance, const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("OK"), instance}};
    });
    auto msg = grid();
    QString err;
    ASSERT_TRUE(ZelSrv::LlamaServicio(service, msg, err));
    EXPECT_EQ(msg->Host(), m_sim.host());
    EXPECT_EQ(msg->Celda(0, 1), u"ADUANA");
}

TEST_P(ZelSrvTest, AMissingGridIsARunTimeFailureNotACrash)
{
    std::unique_ptr<MensajeSrv> none;
    QString err = QStringLiteral("0");
    // Silent mode turns the null pointer into code 16, the same answer as for a failed exchange.
    EXPECT_FALSE(ZelSrv::LlamaServicio(Eco, none, err));
    EXPECT_EQ(err, u"16");
}

} // namespace
