/*
 * Checks how the running program's version is recorded in table VER and shown in the About window,
 * using the database that DbTest provides. A test sets Constantes::gVersion, calls Version, and
 * then reads the outcome back through rows() or, for the window, through its label. The highest
 * nverint is the newest row; registering a version and saving the first connection date both work
 * on that one. Dates come from db().setOperDate, not from the clock, and the identifier comes from
 * the Installation object that the fixture hands to ZelInfo.
 */
#include "Version.h"
#include "DbTest.h"
#include "Globals.h"
#include "ShellTest.h"
#include "ZelInfo.h"
#include "frmVersion.h"

#include <QLabel>
#include <QPushButton>

namespace {

class Installation : public ZelInfo::Control
{
public:
    // Reads the public id at each call, so a test can change the identifier after SetUp has
    // already registered the object.
    QString IdInstalacion() override { return id; }
    QString TipoUsuario() override { return QString(); }
    QString id = QStringLiteral("5D1E-INSTALACION");
};

class VersionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves only that function, so its
        // outcome has to be tested here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ZelInfo::setControl(&m_installation);
    }
    void TearDown() override
    {
        // ZelInfo was given the address of a fixture member, which dies with the fixture; it is
        // withdrawn while the object still exists.
        ZelInfo::setControl(nullptr);
        // Override cursors are stacked and one restore removes one of them. Emptying the stack
        // keeps a wait cursor left by one test from failing the cursor checks of the next.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        DbTest::TearDown();
    }

    struct Row
    {
        qint64 nverint;
        QString nvernro;
        QString dverpcnx;
        friend bool operator==(const Row &, const Row &) = default;
        // Lets a failed comparison print the fields of a row instead of its raw bytes.
        friend std::ostream &operator<<(std::ostream &os, const Row &r)
        {
            return os << r.nverint << ", " << r.nvernro.toStdString() << ", "
                      << r.dverpcnx.toStdString();
        }
    };
    QList<Row> rows()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT nverint, nvernro, dverpcnx FROM VER ORDER BY nverint"),
                   rs);
        QList<Row> out;
        for (; !rs.eof(); rs.moveNext()) {
            const Value date = rs.value(2);
            // A missing date becomes an empty string, which compares equal to the "" of the
            // expected rows. The version is read as a decimal, so 40.0 comes back as "40".
            out << Row{rs.value(0).toInt(), rs.value(1).toDecimal().toDotString(),
                       date.isNull() ? QString()
                                     : date.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))};
        }
        return out;
    }

    // Opens the About window as the menu does and returns what its label said.
    QString about()
    {
        QString shown;
        // Has to be in place before MuestraVersion, which returns only when the window is closed:
        // the click on cmdOK at the end of the lambda is what lets the test continue.
        const WhenModal modal([&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), u"Versión");
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            shown = w->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
            w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        QWidget owner;
        frmVersion form;
        Version::MuestraVersion(&form, &owner);
        return shown;
    }

    Installation m_installation;
};
ZEL_DB_TEST_SUITE(VersionTest);

TEST_P(VersionTest, ProgramAndDisplayVersions)
{
    // Two separate numbers: 40.0 is the one compared with VER, while 4.0 is the one the About
    // window prints, whatever gVersion holds.
    EXPECT_EQ(Version::ObtieneVersion(), u"40.0");
    EXPECT_EQ(Version::VersionSistema(), u"4.0");
}

TEST_P(VersionTest, EachNewProgramVersionGetsItsRowOnce)
{
    // A new database starts with the row of version 40.0.
    ASSERT_EQ(rows(), (QList<Row>{{1, "40", ""}}));

    // The stored 40 and the text "40.0" have to count as the same version, or this call would add
    // a second row.
    Constantes::gVersion = QStringLiteral("40.0");
    EXPECT_TRUE(Version::RegistraVersion());
    EXPECT_EQ(rows(), (QList<Row>{{1, "40", ""}}));

    Constantes::gVersion = QStringLiteral("41.2");
    EXPECT_TRUE(Version::RegistraVersion());
    // By now the newest row is 41.2 itself, so the repeated call succeeds without writing.
    EXPECT_TRUE(Version::RegistraVersion());
    EXPECT_EQ(rows(), (QList<Row>{{1, "40", ""}, {2, "41.2", ""}}));

    // A downgrade is a new newest row too.
    Constantes::gVersion = QStringLiteral("40.0");
    // Version 40 is already in row 1, but the newest row says 41.2. Only the newest one counts,
    // hence row 3.
    EXPECT_TRUE(Version::RegistraVersion());
    EXPECT_EQ(rows().last(), (Row{3, "40", ""}));
}

TEST_P(VersionTest, TheFirstSignInOfThisProgramKeepsTheNewDatabasesOneRow)
{
    // Ties the program's own version to the seeded row: if one changes without the other, the
    // first sign-in adds a second row and this test fails.
    Constantes::gVersion = Version::ObtieneVersion();
    EXPECT_TRUE(Version::RegistraVersion());
    EXPECT_EQ(rows(), (QList<Row>{{1, "40", ""}}));
}

TEST_P(VersionTest, AnEmptyTableGetsRowOne)
{
    // With no highest number to continue from, numbering has to start at 1.
    db().Execute(QStringLiteral("DELETE FROM VER"));
    Constantes::gVersion = QStringLiteral("1.0");
    EXPECT_TRUE(Version::RegistraVersion());
    EXPECT_EQ(rows(), (QList<Row>{{1, "1", ""}}));
}

TEST_P(VersionTest, FirstConnectionDateIsKeptOnce)
{
    Constantes::gVersion = QStringLiteral("41.0");
    // Adds row 2, so the date must go to that row and leave row 1 without one.
    Version::RegistraVersion();
    db().setOperDate(QStringLiteral("15/03/2005"));
    Version::GrabaFechaPrimerConexion();
    EXPECT_EQ(rows(), (QList<Row>{{1, "40", ""}, {2, "41", "15/03/2005"}}));

    // A later day must not replace the date already stored.
    db().setOperDate(QStringLiteral("16/03/2005"));
    Version::GrabaFechaPrimerConexion();
    EXPECT_EQ(rows().last().dverpcnx, u"15/03/2005");

    // Nothing to do on an empty table.
    db().Execute(QStringLiteral("DELETE FROM VER"));
    Version::GrabaFechaPrimerConexion();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(VersionTest, AboutBoxLines)
{
    Constantes::gVersion = QStringLiteral("40.0");
    EXPECT_EQ(about(), u"ZUR Versión 4.0\r\nIdentificador: 5D1E-INSTALACION");

    db().setOperDate(QStringLiteral("15/03/2005"));
    Version::GrabaFechaPrimerConexion();
    EXPECT_EQ(about(), u"ZUR Versión 4.0\r\nFecha de primer conexión 15/03/2005\r\n"
                       u"Identificador: 5D1E-INSTALACION");

    // The newest row belongs to another program version: no first-connection line.
    Constantes::gVersion = QStringLiteral("39.0");
    EXPECT_EQ(about(), u"ZUR Versión 4.0\r\nIdentificador: 5D1E-INSTALACION");
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(VersionTest, TheAboutBoxShowsTheWholeIdentifier)
{
    // An identifier as the installation generates it: 32 characters without a blank.
    m_installation.id = QStringLiteral("9F3C2A7B4D5E6F708192A3B4C5D6E7F8");
    Constantes::gVersion = QStringLiteral("40.0");
    db().setOperDate(QStringLiteral("15/03/2005"));
    Version::GrabaFechaPrimerConexion();
    // Without this flag the test would pass even if the window never opened and none of the checks
    // in the lambda ran.
    bool seen = false;
    const WhenModal modal([&](QWidget *w) {
        const auto *label = w->findChild<QLabel *>(QStringLiteral("lblVersion"));
        const auto *ok = w->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        EXPECT_TRUE(label->text().endsWith(m_installation.id));
        // An identifier without blanks offers no place to wrap, so the label must be at least as
        // large as its size hint for the text to be whole.
        EXPECT_GE(label->width(), label->sizeHint().width()) << "no line is cut";
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_LE(label->geometry().right(), w->width());
        EXPECT_LE(ok->geometry().bottom(), w->height());
        EXPECT_FALSE(ok->geometry().intersects(label->geometry()));
        seen = true;
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    frmVersion form;
    Version::MuestraVersion(&form, nullptr);
    EXPECT_TRUE(seen);
}

TEST_P(VersionTest, AnErrorIsShownAndTheWindowIsNot)
{
    // With the connection closed, reading the version data fails before the window can be shown.
    db().Disconnect();
    frmVersion form;
    Version::MuestraVersion(&form, nullptr);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ZUR - Error");
    // The failure path must also give back any wait cursor it had set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
