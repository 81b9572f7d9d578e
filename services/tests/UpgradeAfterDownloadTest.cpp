// A database of every earlier schema, filled by velna-sim's own download of the reference
// tables, upgrades to the newest: what the download brought stays and the seed rows of the
// later migrations never clash with it.
#include "Globals.h"
#include "MigrationFiles.h"
#include "SchemaUpgrade.h"
#include "TelecargaTest.h"

namespace {

class UpgradeAfterDownloadTest : public SchemaUpgradeFixture
{
};

INSTANTIATE_TEST_SUITE_P(Backends, UpgradeAfterDownloadTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return backendName(info).toStdString(); });

TEST_P(UpgradeAfterDownloadTest, EveryEarlierVersionFilledByTheDownloadReachesTheNewest)
{
    SimFixture sim;
    // The first version has no table INI, where a download keeps what it loaded: it cannot
    // receive one (the upgrade test of the schema fills it by hand).
    for (qsizetype applied = 2; applied < m_files.size(); ++applied) {
        SCOPED_TRACE("downloaded at " + m_files[applied - 1].toStdString());
        useNewDatabase();
        useMigrations(m_files.first(applied));
        SchemaSnapshot before;
        {
            auto older = open();
            ASSERT_TRUE(older);
            Inicio::gDataBase = older.get();
            Constantes::gAduana = QStringLiteral("001");
            Constantes::gMainHost = QStringLiteral("NODO2");
            older->Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
            sim.routeServices(*older, Constantes::gMainHost);
            PanelDePrueba panel;
            // An older schema may lack a column a table now brings: that table stays as it
            // was, the others load.
            Telecarga::DescargaTablas(panel);
            Inicio::gDataBase = nullptr;
            EXPECT_EQ(panel.estado(QStringLiteral("PTR")), u"OK");
            Recordset ptr;
            EXPECT_TRUE(older->GetRs(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = "
                                                    "'MNLDAP' AND CPTRNAT = 'F'"),
                                     {}, ptr))
                << "the download brings the row a later migration seeds";
            before = SchemaSnapshot::of(*older);
        }
        m_dialogs->clear();
        CDataBase::setMigrationFolder(QString());
        auto db = open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->schemaVersion(), migrationVersion(m_files.last()));
        before.expectKeptIn(*db);
    }
}

} // namespace
