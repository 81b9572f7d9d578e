/*
 * Opens the general budget form on a declaration, works its buttons in a callback while it is on
 * screen, and once it has closed compares the local tables, the form's result flag and the
 * requests that reached the simulated server. The opening already writes to the tables, so
 * cancelling has something to undo. Ok stores the budget first and sends it second, and the tests
 * tell a failed store, a refused send and an accepted one apart by the liquidation row and the
 * declaration's state. Seed rows and injected failures must be in place before the step they are
 * meant to influence.
 */
#include "PresupGralFixture.h"

#include "BPresGralDb.h"
#include "BPrgnMotivos.h"
#include "CAraCall.h"
#include "OficStore.h"
#include "ScriptedDialogs.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Gives one string per top-level row, its cells joined by a bar, so that a whole list can be
// compared in one expectation.
QStringList lineas(const QTreeWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = lista->topLevelItem(i);
        QStringList celdas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celdas << l->text(c);
        // Only trailing empty cells go; an empty cell between filled ones keeps its bar. A total
        // row filled in two of its columns thus reads "TOTAL a Pagar|315,00", with no bars after
        // it.
        while (!celdas.isEmpty() && celdas.last().isEmpty())
            celdas.removeLast();
        out << celdas.join(u'|');
    }
    return out;
}

// One sign per tab in index order, plus for enabled and minus for disabled: "+-++" means that only
// the second tab is closed.
QString solapas(const QTabWidget *t)
{
    QString s;
    for (int i = 0; i < t->count(); ++i)
        s += t->isTabEnabled(i) ? u'+' : u'-';
    return s;
}

// What an accepted or stored budget leaves of the declaration, and what the opening writes.
const QString Liquidacion = QStringLiteral("SELECT ILIQ, ILIQEXT, MLIQ, MLIQGAR FROM LIQ WHERE "
                                           "ILIQEXT = %1");
// Selected by ILIQ, whereas the liquidation header above is found by ILIQEXT; a seeded budget must
// set both to the declaration's identifier to be seen by the two queries.
const QString Lineas =
    QStringLiteral("SELECT CLITTAX, CLITTYP, MLIT FROM LIT WHERE ILIQ = %1");
// The pair that shows how far a budget got: "V|H" after an accepted send, "I|null" when the budget
// was stored but its send refused.
const QString Estado =
    QStringLiteral("SELECT CDDTSTUDEV, CDDTCIRCAR FROM DDT WHERE IDDT = %1");

// Adds an earlier budget with recognisable values and a snapshot of the tables, so that a test can
// tell whether old or new rows remain after a cancel or a failure.
class frmPresupGralTest : public PresupGralFixture
{
protected:
    // An earlier budget of the declaration: its liquidation, one line and a header concept.
    void presupuestoAnterior()
    {
        // The amounts 77 and 7 match no total the tests compute (315 and 80, or 0 and 0), so a
        // header reading "77|7" can only be this earlier one.
        db().Execute(QStringLiteral("INSERT INTO LIQ (ILIQ, ILIQEXT, MLIQ, MLIQGAR) VALUES (?, ?, "
                                    "77, 7)"),
                     {Id, Id});
        db().Execute(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES (?, "
                                    "'010', 'P', 77)"),
                     {Id});
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES "
                                    "(?, '0000', '011', 'P', 4)"),
                     {Id});
        // The document differs in code and reference from the "BL|S|T-1" that confirming the
        // header documents writes, so the two cannot be confused.
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC, "
                                    "LDVDREFDOC) VALUES (?, '0000', 'CER', 'S', 'C-1')"),
                     {Id});
    }

    // Joins the rows of six queries in a fixed order into one list, so comparing two snapshots
    // detects a changed, missing or extra row in any of them. BNC is read although the earlier
    // budget puts nothing there, so that a row left behind by the opening would show too.
    QStringList guardado()
    {
        QStringList todo;
        for (const QString &sql :
             {Liquidacion, Lineas,
              QStringLiteral("SELECT NART, CLQATAX, CLQATYP, MLQA FROM LQA WHERE ILIQ = %1"),
              QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE IDVD = %1"),
              QStringLiteral("SELECT CBNCTAX FROM BNC WHERE IBNC = %1"), Estado})
            todo << filas(sql);
        return todo;
    }
};
ZEL_DB_TEST_SUITE(frmPresupGralTest);

// Follows a budget with open balances from the opening to storing it: its amounts, the tabs and
// buttons before and after the documents are confirmed, and what is written without a send.
TEST_P(frmPresupGralTest, OpensWithTheSettlementInThreeCurrenciesAndStoresIt)
{
    abre(true, [&](frmPresupGral &f) {
        EXPECT_EQ(f.windowTitle(), u"Presupuesto General");
        // A fixed border: the window keeps the size it opens with.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.minimumSize(), f.size());
        EXPECT_EQ(f.maximumSize(), f.size());
        EXPECT_EQ(f.LaIddtextDesc->text(), Id);
        // Lines marked P add up to pay, 300 + 5 + 10 = 315, and those marked G to guarantee, 50 +
        // 30 = 80. Five lines and the "." separator put the totals at rows 6 and 7, the indexes
        // used below.
        EXPECT_EQ(lineas(f.LvLiqGen),
                  (QStringList{QStringLiteral("Derecho de importación|300,00|P"),
                               QStringLiteral("Tasa de estadística|5,00|P"),
                               QStringLiteral("Sin descripción|50,00|G"),
                               QStringLiteral("Tasa sobre el flete|30,00|G|Flete"),
                               QStringLiteral("Multa por arribo tardío|10,00|P"),
                               QStringLiteral("."), QStringLiteral("TOTAL a Pagar|315,00"),
                               QStringLiteral("TOTAL a Garantizar|80,00")}));
        EXPECT_EQ(f.LvLiqGen->topLevelItem(6)->foreground(0).color(), QColor(192, 0, 0));
        EXPECT_TRUE(f.LvLiqGen->topLevelItem(7)->font(1).bold());
        EXPECT_EQ(f.gTotPag, Decimal(315));
        EXPECT_EQ(f.gTotGar, Decimal(80));
        EXPECT_EQ(f.LaSaldoPes->text(), u"315,00") << "local currency, quote 1";
        EXPECT_EQ(f.LaTotSubCta->text(), u"0,00") << "no dollar balance";
        EXPECT_EQ(f.LaTotGar->text(), u"80,00");
        EXPECT_EQ(lineas(f.LvBen), (QStringList{QStringLiteral("."), QStringLiteral("TOTAL|0,00")}));
        // A document to present: nothing but the header documents until they are confirmed.
        EXPECT_EQ(solapas(f.TPGral), u"+---");
        EXPECT_TRUE(f.BPresCar->isEnabled());
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_TRUE(f.BAlacenar->isEnabled());
        EXPECT_TRUE(QFile::exists(BPrgn::ArchivoMotivosGarantia())) << "the motive memory";
        // The opening already wrote the lines and the header concepts.
        EXPECT_EQ(filas(Lineas),
                  (QStringList{QStringLiteral("010|P|300"), QStringLiteral("011|P|5"),
                               QStringLiteral("030|G|50"), QStringLiteral("031|G|30"),
                               QStringLiteral("090|P|10")}));

        // Confirming the documents opens the tabs for paying and guaranteeing, but Ok stays
        // disabled because 315 and 80 are still uncovered; storing does not need them covered.
        confirmaDocumentos(f);
        EXPECT_TRUE(f.gOkLQA);
        EXPECT_EQ(solapas(f.TPGral), u"+-++") << "to pay and to guarantee, no certificates";
        EXPECT_FALSE(f.BOk->isEnabled()) << "the balances are still open";

        QTest::mouseClick(f.BAlacenar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(frmPresupGral::Carga().gOk) << "stored, not accepted";
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE IDVD = "
                                   "%1 AND NART = '0000'")),
              QStringList{QStringLiteral("BL|S|T-1")});
    // The state stays "I" here, while an accepted budget reaches "V".
    EXPECT_EQ(filas(QStringLiteral("SELECT MDDTBASIMP, CDDTSTUDEV FROM DDT WHERE IDDT = %1")),
              QStringList{QStringLiteral("1000|I")});
    EXPECT_TRUE(filas(Liquidacion).isEmpty()) << "storing writes no liquidation header";
    // Storing is purely local: the budget service must not have been called at all.
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_prg_c")), 0);
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia()));
}

// The complete path: confirm, store, send, and end with a declaration that passes the check for
// officializing both locally and on the simulated server.
TEST_P(frmPresupGralTest, AcceptsSendsAndLeavesTheDeclarationReadyToOfficialize)
{
    // Without amounts the five lines remain, so the separator is still at row 5, but both balances
    // are zero. Ok is then enabled by confirming the documents alone, with no deposit or guarantee
    // to enter.
    sinMontos();
    abre(true, [&](frmPresupGral &f) {
        EXPECT_EQ(f.LvLiqGen->topLevelItem(5)->text(0), u".");
        confirmaDocumentos(f);
        ASSERT_TRUE(f.BOk->isEnabled()) << "nothing to pay or to guarantee";
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(frmPresupGral::Carga().gOk);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(filas(Liquidacion), QStringList{Id + u'|' + Id + QStringLiteral("|0|0")});
    EXPECT_EQ(filas(Estado), QStringList{QStringLiteral("V|H")});
    EXPECT_TRUE(BPresGralDb::VerifOficializable(Id));
    // velna-sim holds the budget block: the liquidation, its lines and the header documents.
    OficStore &store = OficStore::of(m_sim->server());
    // Blocks are named by table and item number, "0000" being the declaration's header level.
    const QStringList bloques = store.bloques(Id);
    for (const char *b : {"DDT/0000", "LIQ/0000", "LIT/0000", "LQA/0000", "DVD/0000"})
        EXPECT_TRUE(bloques.contains(QLatin1String(b))) << b << " in " << bloques.join(u' ').toStdString();
    EXPECT_EQ(store.filas(Id, QStringLiteral("LIT")).size(), 5);
}

// The store is kept when the send fails: the header reads 0 and 0 instead of the earlier 77 and 7,
// and cancelling afterwards does not bring the old budget back. Only the state tells that the
// declaration is not ready.
TEST_P(frmPresupGralTest, ARefusedSendLeavesTheBudgetStoredAndNotReady)
{
    sinMontos();
    presupuestoAnterior();
    // Set before the form opens, so that the send made by Ok meets the refusal.
    m_sim->server().injectFailure(QStringLiteral("so_prg_c"), SimServer::Failure::Err,
                                  QStringLiteral("Bloque LIQ rechazado"));
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible()) << "the form stays open to try again";
        EXPECT_TRUE(f.BOk->isEnabled());
        EXPECT_TRUE(f.TPGral->isEnabled());
        EXPECT_FALSE(m_dialogs->messages().isEmpty()) << "the refusal is told";
        // Leaving now keeps what was stored.
        QTest::mouseClick(f.BCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(frmPresupGral::Carga().gOk);
    EXPECT_EQ(filas(Liquidacion), QStringList{Id + u'|' + Id + QStringLiteral("|0|0")});
    EXPECT_EQ(filas(Estado), QStringList{QStringLiteral("I|null")});
    m_dialogs->clear();
    EXPECT_FALSE(BPresGralDb::VerifOficializable(Id));
    EXPECT_FALSE(OficStore::of(m_sim->server()).tieneCabecera(Id));
}

// An item whose position asks for inspection certificates (velna-sim marks the items of
// 4502.00.00.000E "CINSP"): the declaration's marks carry it to the declaration-level
// calculation, which asks for the certificates; their tab opens with the payment tabs and Ok
// waits for a certificate.
TEST_P(frmPresupGralTest, AnItemMarkedForInspectionOpensTheCertificatesTab)
{
    // The mark sits on item 0001, not on the header, so the test also covers its way from the item
    // up to the declaration-level calculation.
    db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) VALUES (?, "
                                "'0001', 'R1', 'CINSP', 1)"),
                 {Id});
    // The validity runs from 2000 to 3000 so that the mark's description is in force whatever the
    // day of the run.
    db().Execute(QStringLiteral("INSERT INTO MDES (CMDESCOD, DMDESINI, DMDESFIN, CMDESTIP) "
                                "VALUES ('CINSP', ?, ?, 1)"),
                 {Value(QDate(2000, 1, 1)), Value(QDate(3000, 12, 31))});
    abre(true, [&](frmPresupGral &f) {
        // Asserted, not just expected, because the next line dereferences the pointer.
        ASSERT_TRUE(f.gAraCall);
        EXPECT_TRUE(f.gAraCall->CertifInsp);
        confirmaDocumentos(f);
        // The second tab is the certificates' one; without the mark the same step gives "+-++".
        EXPECT_EQ(solapas(f.TPGral), u"++++");
        EXPECT_FALSE(f.gOkCI) << "no certificate yet";
    });
}

// After a refusal the broker accepts again: the header's documents, marks, rules and messages
// of the first try are replaced, not written twice, and the budget goes.
TEST_P(frmPresupGralTest, AcceptingAgainAfterARefusalReplacesTheHeaderRows)
{
    sinMontos();
    // Marks and a rule of an earlier header budget, which this calculation no longer gives.
    db().Execute(QStringLiteral("INSERT INTO MRK (IDDT, NART, KRGLID, MARCA, VALOR) VALUES (?, "
                                "'0000', 'R9', 'M9', 1)"),
                 {Id});
    db().Execute(QStringLiteral("INSERT INTO RGD (IDDT, NART, KRGLID, AZAR, CORRIDA) VALUES (?, "
                                "'0000', 'R9', '1', 'C')"),
                 {Id});
    // The first column names the table of each row, and the empty literals pad the branches to
    // four columns, which is why a message row ends in a bar. UNION ALL keeps duplicates; a plain
    // UNION would merge a row written twice and hide the very thing this test looks for.
    const QString cabecera = QStringLiteral(
        "SELECT 'DVD', CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE IDVD = %1 AND NART = "
        "'0000' UNION ALL SELECT 'LMSG', CLMSGTPL, CLMSGRID, '' FROM LMSG WHERE IDDT = %1 AND "
        "NART = '0000' UNION ALL SELECT 'MRK', MARCA, KRGLID, '' FROM MRK WHERE IDDT = %1 AND "
        "NART = '0000' UNION ALL SELECT 'RGD', KRGLID, '', '' FROM RGD WHERE IDDT = %1 AND NART "
        "= '0000'");
    // No MRK or RGD row is expected: the seeded M9 and R9 must already be gone after the first,
    // refused try.
    const QStringList esperado{QStringLiteral("DVD|BL|S|T-1"), QStringLiteral("LMSG|900|RC01|")};
    m_sim->server().injectFailure(QStringLiteral("so_prg_c"), SimServer::Failure::Err,
                                  QStringLiteral("Bloque LIQ rechazado"));
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        ASSERT_TRUE(f.isVisible()) << "refused: the form stays open";
        EXPECT_EQ(filas(cabecera), esperado);
        // Emptied so that the check after the second click sees only messages of the second try,
        // and the failure is lifted so that this send can succeed.
        m_dialogs->clear();
        m_sim->server().clearFailures();
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        EXPECT_TRUE(m_dialogs->messages().isEmpty())
            << m_dialogs->messages().value(0).text.toStdString();
        EXPECT_FALSE(f.isVisible()) << "accepted the second time";
    });
    EXPECT_TRUE(frmPresupGral::Carga().gOk);
    EXPECT_EQ(filas(cabecera), esperado);
    EXPECT_EQ(filas(Estado), QStringList{QStringLiteral("V|H")});
    // The refused request counts as well: one for each click on Ok.
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_prg_c")), 2);
    EXPECT_TRUE(OficStore::of(m_sim->server()).tieneCabecera(Id));
}

// Cancelling before anything is accepted must restore the snapshot taken before the opening, not
// merely stop further writes.
TEST_P(frmPresupGralTest, CancelLeavesTheEarlierBudget)
{
    presupuestoAnterior();
    const QStringList antes = guardado();
    abre(true, [&](frmPresupGral &f) {
        // Proves that there is something to undo; without this the final comparison would also
        // pass if the opening wrote nothing.
        EXPECT_NE(guardado(), antes) << "the opening replaced the stored budget";
        // The key goes to the form itself, so this covers leaving by Escape, while other tests
        // click the cancel button.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(frmPresupGral::Carga().gOk);
    EXPECT_EQ(guardado(), antes);
    EXPECT_FALSE(QFile::exists(BPrgn::ArchivoMotivosGarantia()));
}

// A store that breaks must leave the form usable, write no new header and never reach the send;
// cancelling then returns to the earlier 77 and 7.
TEST_P(frmPresupGralTest, AFailedStoreLeavesTheEarlierBudgetAndSendsNothing)
{
    sinMontos();
    presupuestoAnterior();
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        // Dropped only once the form is open and the documents are confirmed, so that it is the
        // store behind Ok that fails and not the opening.
        db().Execute(QStringLiteral("DROP TABLE CPL"));
        // Taken after the opening has changed the tables, so it is compared with the state just
        // before Ok, not with the seeded budget.
        const QStringList antes = filas(Liquidacion);
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.BOk->isEnabled());
        EXPECT_EQ(filas(Liquidacion), antes) << "the new header was not kept";
        QTest::mouseClick(f.BCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(frmPresupGral::Carga().gOk);
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_prg_c")), 0);
    EXPECT_EQ(filas(Liquidacion), QStringList{Id + u'|' + Id + QStringLiteral("|77|7")});
}

// Ok's enabled state is no proof of confirmation, so pressing it must check the documents again
// before storing or sending.
TEST_P(frmPresupGralTest, OkRefusesUntilTheHeaderDocumentsAreConfirmedAgain)
{
    sinMontos();
    abre(true, [&](frmPresupGral &f) {
        confirmaDocumentos(f);
        ASSERT_TRUE(f.BOk->isEnabled());
        // Reopened and cancelled: the confirmation is gone, the buttons keep their states.
        {
            // Installed before the click, because the click opens a modal dialog and returns only
            // after the handler has closed it.
            WhenModal cuando([](QWidget *w) {
                auto *d = qobject_cast<frmPresupLQA *>(w);
                ASSERT_TRUE(d);
                QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
            });
            QTest::mouseClick(f.BPresCar, Qt::LeftButton);
        }
        // The flag is cleared although Ok stays enabled, which is the combination the next click
        // has to refuse.
        EXPECT_FALSE(f.gOkLQA);
        ASSERT_TRUE(f.BOk->isEnabled());
        QTest::mouseClick(f.BOk, Qt::LeftButton);
        // Stops the test unless there is exactly one message, since the next line reads the first.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"2200 - "));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(filas(Liquidacion).isEmpty()) << "nothing stored";
        QTest::mouseClick(f.BCancel, Qt::LeftButton);
    });
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("so_prg_c")), 0);
}

// With no tariff the declaration-level calculation is not requested, the documents cannot be
// confirmed and Ok stays closed, yet the budget can still be put away.
TEST_P(frmPresupGralTest, WithoutTheTariffOnlyStoringIsPossible)
{
    abre(false, [&](frmPresupGral &f) {
        EXPECT_EQ(solapas(f.TPGral), u"+---");
        EXPECT_FALSE(f.BOk->isEnabled());
        EXPECT_FALSE(f.BPresCar->isEnabled());
        // With the tariff the same settlement comes to 315: the missing 5 and 10 are payable lines
        // that only the declaration-level calculation adds.
        EXPECT_EQ(f.LaSaldoPes->text(), u"300,00") << "the items' lines alone";
        QTest::mouseClick(f.BAlacenar, Qt::LeftButton);
    });
    EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("arasrv")), 0);
    // The base is 0 and the rule empty, where a calculated budget stores a base of 1000.
    EXPECT_EQ(filas(QStringLiteral("SELECT MDDTBASIMP, CDDTREGLA FROM DDT WHERE IDDT = %1")),
              QStringList{QStringLiteral("0|")});
    EXPECT_TRUE(filas(QStringLiteral("SELECT CDVDDOC FROM DVD WHERE IDVD = %1")).isEmpty());
}

// The opening gives up with a message when it finds no lines, before the form is ever shown.
TEST_P(frmPresupGralTest, APendingLiquidationWithoutLinesCannotBeOpened)
{
    // The form is set up and started by hand instead of through abre, because no open window is
    // expected for a callback to work on.
    frmPresupGral &f = frmPresupGral::Carga();
    f.gModo = 1;
    f.gArancel = true;
    // Points to a declaration other than the one the other tests use, which has no lines to
    // gather.
    Constantes::gIddtActual = QStringLiteral("04001LQMN000001A");
    f.InitPrgn(nullptr);
    EXPECT_FALSE(f.gOk);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Error NO se puede recopilar la información "
                                              "necesaria para el Presupuesto General.");
}

} // namespace
