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
protected:
    // velna-sim's download of the reference tables into the database (whose tables have these
    // columns): its snapshot then. The versions of an earlier download are forgotten, so that
    // every table loads again, with the columns the schema has now.
    SchemaSnapshot download(SimFixture &sim, CDataBase &db,
                            std::map<QString, QList<FieldInfo>> columns)
    {
        db.Execute(QStringLiteral("UPDATE INI SET fecini = NULL"));
        Inicio::gDataBase = &db;
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        db.Execute(QStringLiteral("DELETE FROM SRV WHERE MAINHOST = 'NODO2'"));
        sim.routeServices(db, Constantes::gMainHost);
        {
            PanelDePrueba panel;
            // An older schema may lack a column a table now brings: that table stays as it
            // was, the others load.
            Telecarga::DescargaTablas(panel);
            EXPECT_EQ(panel.estado(QStringLiteral("PTR")), u"OK");
        }
        Inicio::gDataBase = nullptr;
        Recordset ptr;
        EXPECT_TRUE(db.GetRs(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = "
                                            "'MNLDAP' AND CPTRNAT = 'F'"),
                             {}, ptr))
            << "the download brings the row a later migration seeds";
        m_dialogs->clear();
        return SchemaSnapshot::of(db, std::move(columns));
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, UpgradeAfterDownloadTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return backendName(info).toStdString(); });

// One database taken through the migrations one at a time, the download run at every version:
// each migration keeps what the download brought just before it. Each migration runs once, on
// one database: the test grows with their number, not with its square. The first version has
// no table INI, where a download keeps what it loaded: it cannot receive one (the upgrade test
// of the schema fills it by hand).
TEST_P(UpgradeAfterDownloadTest, EachMigrationKeepsWhatTheDownloadBroughtBeforeIt)
{
    SimFixture sim;
    useNewDatabase();
    useMigrations(m_files.first(1));
    SchemaSnapshot before;
    for (qsizetype applied = 2; applied <= m_files.size(); ++applied) {
        const QString &file = m_files[applied - 1];
        SCOPED_TRACE("through " + file.toStdString());
        addMigration(file);
        auto db = open();
        ASSERT_TRUE(db);
        ASSERT_EQ(db->schemaVersion(), migrationVersion(file));
        auto columns = columnsOf(*db);
        before.expectKeptIn(*db, columns);
        if (applied < m_files.size())
            before = download(sim, *db, std::move(columns));
    }
}

// A database of the first version that takes a download, filled by it, upgrades to the newest
// in one opening: what the download brought stays and the seed rows of the later migrations
// never clash with it.
TEST_P(UpgradeAfterDownloadTest, TheOldestVersionFilledByTheDownloadReachesTheNewest)
{
    SimFixture sim;
    useNewDatabase();
    useMigrations(m_files.first(2));
    SchemaSnapshot before;
    {
        auto older = open();
        ASSERT_TRUE(older);
        ASSERT_EQ(older->schemaVersion(), migrationVersion(m_files[1]));
        before = download(sim, *older, columnsOf(*older));
    }
    CDataBase::setMigrationFolder(QString());
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), migrationVersion(m_files.last()));
    before.expectKeptIn(*db);
}

} // namespace
