// "&Pagar/Garantizar una liquidación pendiente": the picker, the general budget on the chosen
// settlement, and what is left afterwards.
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuTestSupport.h"
#include "Recordset.h"
#include "ShellTest.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "frmLiqMan.h"
#include "frmPresupGral.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

using MenuStates::Estado;

// The broker's own declaration 24001IC04000101S (prepared here: its IDDT is its number) with
// its stored budget; velna-sim holds the broker's settlement 24001LM01000007K of it.
const QString DeclaracionPagGar = QStringLiteral("24001IC04000101S");
// SetUp stores no row under this number, so if the budget left the settlement's rows behind,
// locales() would return them as extra lines beside the declaration's.
const QString Liquidacion = QStringLiteral("24001LM01000007K");

class PagGarMenuTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base set-up can skip or fail and still return here, so the rest must not run on it.
        // TearDown runs all the same, then with m_scope empty.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODOT");
        Inicio::gCuit = QStringLiteral("20314567898");
        // Takes the host name as an argument, so gMainHost has to be set before this call.
        m_sim.routeServices(db(), Constantes::gMainHost);
        // Each row is CTPT, APTR as text, and one code stored in both CPTRNAT and LPTRNAT:
        // {"TIPTAX", "1", "G"} goes in as ('TIPTAX', 1, 'G', 'G').
        const char *ptr[][3] = {{"TIPTAX", "0", "P"}, {"TIPTAX", "1", "G"},
                                {"POSDOL", "1", "N"}, {"TIPCMA", "1", "DOL"},
                                {"DEVLIQ", "1", "PES"}, {"DEVDOL", "1", "DOL"},
                                {"DEVLOC", "1", "PES"}};
        for (const auto &[tipo, opcion, codigo] : ptr)
            db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(tipo), QString::fromLatin1(opcion).toInt(),
                          QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
        db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT) VALUES (?, ?)"),
                     {DeclaracionPagGar, DeclaracionPagGar});
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, ILIQEXT, MLIQ) VALUES (?, ?, 10)"),
                     {DeclaracionPagGar, DeclaracionPagGar});
        // The declaration keeps a single line of its own, so the first test can tell from the
        // number of lines whether the budget opened on it or on the settlement.
        db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) "
                                    "VALUES (?, '010', 'P', 10)"),
                     {DeclaracionPagGar});
        db().Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) "
                                    "VALUES (?, '0000', '500', 1)"),
                     {DeclaracionPagGar});
        db().Execute(QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, "
                                    "CLPPBOL, MLPPIMPPAG) VALUES (?, '24', 'DOL', '01', '1', 10)"),
                     {DeclaracionPagGar});
        FMain &w = FMain::Carga();
        entraEstado(Estado::Conexion);
        w.show();
        w.activateWindow();
        // The tests send keys and clicks, which need an active window. A failure here ends SetUp,
        // and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the main window goes first, while the scope and the database
        // set up before it still exist.
        delete FMain::instance();
        m_scope.reset();
        DbTest::TearDown();
    }

    QStringList filas(const QString &sql)
    {
        Recordset rs;
        QStringList out;
        db().GetRs(sql, rs);
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }

    // What the declaration and the settlement have in the local tables.
    QStringList locales()
    {
        // UNION ALL keeps duplicates, so a row stored twice shows as two lines. The sort gives a
        // fixed order to compare: BNF, LIQ, LIT, LPP. A LIT line also carries its tax and type, as
        // in "LIT 24001IC04000101S 010P".
        return filas(QStringLiteral(
            "SELECT 'LIQ ' || ILIQ FROM LIQ UNION ALL SELECT 'LIT ' || ILIQ || ' ' || CLITTAX || "
            "CLITTYP FROM LIT UNION ALL SELECT 'BNF ' || IBNF FROM BNF UNION ALL "
            "SELECT 'LPP ' || IDDT FROM LPP ORDER BY 1"));
    }

    // Optional so that it can be built after DbTest::SetUp and destroyed before DbTest::TearDown,
    // whatever the fixture's own lifetime.
    std::optional<ShellScope> m_scope;
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(PagGarMenuTest);

// The budget opens on the settlement's own lines; cancelled, it takes away the settlement's
// rows and nothing of the declaration's own.
TEST_P(PagGarMenuTest, TheBudgetWorksOnTheSettlementAndLeavesTheDeclarationsRowsAlone)
{
    FMain &w = FMain::Carga();
    QAction *accion = MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuPagGar"));
    ASSERT_TRUE(accion->isEnabled());
    QStringList vistos;
    // The checks on the budget run only if its window opens; without this flag a budget that never
    // came up would pass them unnoticed.
    bool presupuestoVisto = false;
    // The budget comes up once the picker has closed.
    const WhenModalOf<frmPresupGral> presupuesto([&](frmPresupGral &b) {
        presupuestoVisto = true;
        EXPECT_EQ(b.gModo, 1);
        EXPECT_EQ(b.gIliq, Liquidacion);
        EXPECT_EQ(b.gCuitImpExp, u"30701234568");
        // The budget holds two numbers at once: the settlement in gIliq and its declaration here.
        // The latter must be empty again once the window has closed.
        EXPECT_EQ(Constantes::gIddtActual, DeclaracionPagGar);
        for (int i = 0; i < b.LvLiqGen->topLevelItemCount(); ++i)
            vistos << b.LvLiqGen->topLevelItem(i)->text(0);
        QTest::mouseClick(b.BCancel, Qt::LeftButton);
    });
    const WhenModal picker([&](QWidget *modal) {
        auto *p = qobject_cast<frmLiqMan *>(modal);
        // A failed assertion leaves only this handler; the test body goes on after it.
        ASSERT_TRUE(p);
        tecleaCampo(p->adcIddt, DeclaracionPagGar);
        QTest::keyClick(p->lstLiq, Qt::Key_Return);
    });
    // Both windows open and close inside this call, so their handlers have to be in place before
    // it.
    accion->trigger();
    ASSERT_TRUE(presupuestoVisto) << (m_dialogs->messages().isEmpty() ? std::string() : m_dialogs->messages().first().text.toStdString());
    EXPECT_GE(vistos.size(), 3) << "the settlement's three lines, not the declaration's one";
    EXPECT_EQ(locales(),
              (QStringList{"BNF " + DeclaracionPagGar, "LIQ " + DeclaracionPagGar,
                           "LIT " + DeclaracionPagGar + " 010P", "LPP " + DeclaracionPagGar}));
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_EQ(frmLiqMan::instance(), nullptr);
    EXPECT_EQ(frmPresupGral::Cargado(), nullptr);
}

// Cancelling the picker opens no budget and leaves everything as it was.
TEST_P(PagGarMenuTest, CancellingThePickerLeavesEverything)
{
    FMain &w = FMain::Carga();
    const QStringList antes = locales();
    const WhenModal picker([&](QWidget *modal) {
        auto *p = qobject_cast<frmLiqMan *>(modal);
        ASSERT_TRUE(p);
        // This number is also the key of the four local rows, so a clean-up by the number typed
        // would empty locales().
        tecleaCampo(p->adcIddt, DeclaracionPagGar);
        QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    });
    MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuPagGar"))->trigger();
    EXPECT_EQ(frmPresupGral::Cargado(), nullptr);
    EXPECT_EQ(locales(), antes) << "the number typed is a declaration's: nothing of it goes";
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
}

} // namespace
