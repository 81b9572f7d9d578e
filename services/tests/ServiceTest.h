#pragma once

#include "DbTest.h"
#include "MensajeSrv.h"
#include "SimFixture.h"

#include <QString>

#include <memory>

// A fresh database whose table SRV sends every service of the main host "NODOT" to a velna-sim
// of the test's own, signed in at that host, with the texts of the messages the client and the
// look-ups show in table ERR.
class ServiceTest : public DbTest
{
protected:
    void SetUp() override;

    void addSrv(const QString &mainHost, const QString &service, const QString &host,
                const QString &port = QString(), const Value &instance = Value::null());
    // The text ObtieneMensaje composes for a message of the fixture: "<n> - <text>".
    static QString mensaje(int numero);
    static std::unique_ptr<MensajeSrv> grid(const QString &cell = QStringLiteral("x"));

    SimFixture m_sim;
};

#define SERVICE_TEST_SQLITE_ONLY(Suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::Sqlite),                  \
                             [](const auto &info) { return backendName(info).toStdString(); })
