// The general budget's Ok killed after its send and before the declaration's state is marked:
// started again on the same database, the same Ok brings the local budget and velna-sim's into
// agreement.
#include "PresupGralFixture.h"

#include "CAraCall.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "KilledChild.h"
#include "OficStore.h"
#include "ZelInfo.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QPushButton>
#include <QTest>

#include <iostream>

namespace {

// Has to match the suite and test name at the end of the file. The DISABLED_ prefix keeps that
// test out of ordinary runs.
const QString HijoPresupuesto = QStringLiteral("PresupGralCaidaHijo.DISABLED_Acepta");

// Holds the parent's side: it owns the database and velna-sim, and reads both to compare the
// budget stored locally with the one that was sent.
class frmPresupGralCaidaTest : public PresupGralFixture
{
protected:
    // Gives "concept|type" in sorted order, the same form as lineasEnSim(), so that the two lists
    // can be compared directly.
    QStringList lineasLocales()
    {
        return FilasTexto(db(), QStringLiteral("SELECT CLITTAX, CLITTYP FROM LIT WHERE ILIQ = '%1' "
                                               "ORDER BY CLITTAX, CLITTYP")
                                    .arg(Id));
    }
    QStringList lineasEnSim()
    {
        QStringList out;
        // value() gives an empty text for a missing cell where indexing would fail, so a short row
        // shows up as a difference.
        for (const QStringList &c : OficStore::of(m_sim->server()).filas(Id, QStringLiteral("LIT")))
            out << c.value(1) + u'|' + c.value(2);
        out.sort();
        return out;
    }
    // SetUp() stores the declaration with state 'I'; "V|H" is what it reads once the budget has
    // been accepted and marked.
    QStringList estado()
    {
        return FilasTexto(db(), QStringLiteral("SELECT CDDTSTUDEV, CDDTCIRCAR FROM DDT"));
    }
};
ZEL_DB_TEST_SUITE(frmPresupGralCaidaTest);

TEST_P(frmPresupGralCaidaTest, AnOkKilledAfterItsSendIsRepeatedIntoAgreement)
{
    sinMontos();
    // The child gets the parent's ini file by argument and makes no simulator of its own; what it
    // sends is looked for in the parent's velna-sim.
    const KilledChild::Run caida = KilledChild::run(
        HijoPresupuesto, QStringLiteral("budget.after-send"),
        {{"ORLEK", tempPath(QStringLiteral("orlek.ini"))}});
    // Without a kill at the named point the checks below would say nothing about recovery, so the
    // test stops here.
    ASSERT_TRUE(caida.killed) << caida.output.toStdString();
    EXPECT_NE(estado(), QStringList{QStringLiteral("V|H")}) << "the mark never came";
    // Five lines: concepts 010 and 030 from the items, and 011, 031 and 090 from the header.
    EXPECT_EQ(lineasLocales().size(), 5);
    EXPECT_EQ(lineasEnSim().size(), 5) << "the central system has the budget";

    // Started again, the same Ok.
    const KilledChild::Run otra =
        KilledChild::run(HijoPresupuesto, QString(), {{"ORLEK", tempPath(QStringLiteral("orlek.ini"))}});
    // An empty point name lets the child run to its end, and a failed check inside it shows as an
    // exit code other than 0.
    ASSERT_EQ(otra.exitCode, 0) << otra.output.toStdString();
    EXPECT_FALSE(otra.output.contains(QStringLiteral("MENSAJE="))) << otra.output.toStdString();
    EXPECT_EQ(estado(), QStringList{QStringLiteral("V|H")});
    EXPECT_EQ(lineasLocales().size(), 5) << "one budget, not two";
    EXPECT_EQ(lineasEnSim(), lineasLocales()) << "both sides agree";
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT CDVDDOC, LDVDREFDOC, CDVDPRSDOC FROM DVD")),
              QStringList{QStringLiteral("BL|T-1|S")})
        << "the header document answered again is stored once";
}

// Without a crash, the same: Ok again in the window after a refused send stores and sends.
TEST_P(frmPresupGralCaidaTest, OkAgainAfterARefusedSendStoresTheSameBudgetOnce)
{
    sinMontos();
    m_sim->server().injectFailure(QStringLiteral("so_prg_c"), SimServer::Failure::Err,
                                  QStringLiteral("Bloque LIQ rechazado"));
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        ASSERT_TRUE(f.isVisible());
        // The failure is lifted and its box forgotten before the second Ok; otherwise the check
        // for no messages would meet the first refusal.
        m_sim->server().clearFailures();
        m_dialogs->clear();
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        EXPECT_TRUE(m_dialogs->messages().isEmpty())
            << m_dialogs->messages().value(0).text.toStdString();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(frmPresupGral::Carga().gOk);
    EXPECT_EQ(estado(), QStringList{QStringLiteral("V|H")});
    EXPECT_EQ(lineasEnSim(), lineasLocales());
}

// The child: the general budget opened as the main window does, its header documents
// confirmed, Ok. It opens the parent's database instead of a fixture's own.
class PresupGralCaidaHijo : public PresupGralFixture
{
protected:
    // Does not call the fixture's SetUp(), which would make new rows and another simulator; it
    // sets up only what a second process needs.
    void SetUp() override
    {
        // Keeps the test harmless when someone runs the disabled tests by hand, with no parent
        // database to open.
        if (!KilledChild::inChild())
            GTEST_SKIP() << "run by frmPresupGralCaidaTest";
        m_dialogs = ScriptedDialogs::install();
        m_db = KilledChild::openParentDatabase();
        ASSERT_TRUE(m_db);
        m_vorn = std::make_unique<Vorn>(KilledChild::arg(QStringLiteral("ORLEK")));
        ZelInfo::setControl(m_vorn.get());
        // A new process has none of the parent's globals, so they are assigned again. A change to
        // them in PresupGralFixture::SetUp() usually belongs here too.
        Constantes::gMainHost = QStringLiteral("NODOT");
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gImpExp = QStringLiteral("I");
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        Constantes::gValido = QStringLiteral("V");
        Constantes::gInvalido = QStringLiteral("I");
        Constantes::gIddtActual = Id;
        Constantes::gMarcasOk = true;
        Inicio::gCuit = QStringLiteral("20314567898");
    }
    void TearDown() override
    {
        // Outside a child SetUp() skipped before installing anything, so there is nothing to undo.
        if (!KilledChild::inChild())
            return;
        if (frmPresupGral *f = frmPresupGral::Cargado())
            if (f->gAraCall)
                f->gAraCall->AraObj = nullptr;
        frmPresupGral::Descarga();
        frmPresupLQA::Descarga();
        ZelInfo::setControl(nullptr);
        // The global pointer is cleared before the database goes, so that it never points to a
        // destroyed object.
        Inicio::gDataBase = nullptr;
        m_db.reset();
        Dialogs::install(nullptr);
    }
};

// TEST_F gives the plain name that HijoPresupuesto spells out, without the suffix a parameterised
// test would carry.
TEST_F(PresupGralCaidaHijo, DISABLED_Acepta)
{
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        // A click on a disabled button does nothing, so this tells a blocked Ok from one that
        // failed.
        ASSERT_TRUE(f.BOk->isEnabled());
        // When the kill point is set the process ends during this click, and nothing below it
        // runs.
        QTest::mouseClick(f.BOk, Qt::LeftButton);
    });
    // The parent sees only the output, so each box is printed with the mark it searches for.
    for (const Dialogs::MessageBox &m : m_dialogs->messages())
        std::cout << "MENSAJE=" << m.text.toStdString() << "\n";
    EXPECT_TRUE(frmPresupGral::Carga().gOk);
}

} // namespace
