#pragma once

#include "CDataBase.h"
#include "TestEnvironment.h"
#include "TextoLegible.h"

#include <memory>

enum class Backend { Sqlite, Postgres };

// A fresh database with every migration, on the back end of the test's parameter: SQLite in
// the test's work folder, or a new PostgreSQL database on the server ZEL_TEST_PG names
// ("host:port"; the PostgreSQL cases are skipped when it is unset). Inicio::gDataBase points at
// it and its operation date is "30/12/3000", as after start-up.
// A skip or a failed assertion only ends DbTest::SetUp: a fixture that derives from it checks
// `if (IsSkipped() || HasFatalFailure()) return;` right after it, before touching db().
class DbTest : public ZelTest, public ::testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    CDataBase &db() { return *m_db; }
    bool isPostgres() const { return GetParam() == Backend::Postgres; }
    // A second workstation on the same database (open it in the thread that uses it).
    std::unique_ptr<CDataBase> openAnother() const;

    std::unique_ptr<CDataBase> m_db;
    QString m_pgDatabase;
};

QString backendName(const ::testing::TestParamInfo<Backend> &info);

#define ZEL_DB_TEST_SUITE(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                  \
                             ::testing::Values(Backend::Sqlite, Backend::Postgres),            \
                             [](const auto &info) { return backendName(info).toStdString(); })
