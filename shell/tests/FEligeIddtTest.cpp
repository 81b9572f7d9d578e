/*
 * Opens the declaration picker as a user would, by F4 to modify and F5 to delete, and checks what
 * it lists, locks, opens and removes. Each test starts from six stored declarations, four of them
 * the broker's own at office 001. Most tests go through abre, which presses the menu key and runs
 * its callback while the picker is up, so window checks sit inside the callback and checks of
 * globals, boxes and database rows after it. The lock is the CDDTZELID column: null when free,
 * otherwise the holder's identifier. Message boxes go to m_dialogs, whose answers must be queued
 * before the key that raises them.
 */
#include "BCompartidoResumen.h"
#include "CaratulaDatos.h"
#include "CatalogoMensajes.h"
#include "DbTest.h"
#include "DeclaracionesDatos.h"
#include "Entrel.h"
#include "FCaratula.h"
#include "FEligeIddt.h"
#include "FMain.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MenuTestSupport.h"
#include "ShellTest.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmDescrip.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace DeclaracionesDatos;
using MenuStates::Estado;

// The broker's declarations at office 001 (see the fixture).
const QString A = QStringLiteral("05001IC04000001K"); // stored today, ready to officialize
const QString B = QStringLiteral("05001IC04000002L"); // stored today, budget invalid
const QString C = QStringLiteral("05001IC04000003M"); // carries a state
const QString D = QStringLiteral("05001ZF01000004N"); // the agent may not declare it
// This one and the next are stored to be left out: one has a different CDDTAGR, the other has
// office 002. Neither may turn up in the picker.
const QString OtroDespachante = QStringLiteral("05001IC04000005P");
const QString OtraAduana = QStringLiteral("05002IC04000006Q");
// Written to CDDTZELID, it makes a declaration look held by another installation; it must differ
// from m_mia.
const QString OtraEstacion = QStringLiteral("9B1D-OTRA-ESTACION");

class FEligeIddtTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may have skipped or failed, and its return does not end this function; nothing
        // below may run without its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        FMain &w = FMain::Carga();
        cargaReferencias(db());
        // The real description window is installed so that the summary can be met on screen; the
        // function it replaces is kept for TearDown to put back.
        m_descripcion = Catalogo::setDescripcionWindow(&frmDescrip::MuestraDescripcion);
        // A and B carry the operation date. ModifyOpensTheHeaderForm moves A back one day, and
        // choosing it then leads to the header form instead of the summary's question.
        const QDate hoy = FechaOperacion;
        // Importers and vendors are picked so that sorting by either gives an order different from
        // that of the identifiers. By vendor the four run Alfa (B), Beta (C), Delta (D), Gamma
        // (A), and B has no importer at all, which covers the null.
        declaracion(A, {{"NDDTIMMIOE", "30500000002"}, {"LDDTNOMFOD", "Gamma"},
                        {"IEXT", "EXT-A"}, {"CDDTIMPEXP", "I"}, {"DDDTOFICIA", hoy},
                        {"CDDTSTUSGG", "V"}, {"CDDTSTUBUL", "V"}, {"CDDTSTUDEV", "V"}});
        insertaItems(db(), A, QStringLiteral("VX"));
        declaracion(B, {{"LDDTNOMFOD", "Alfa"}, {"CDDTIMPEXP", "E"}, {"DDDTOFICIA", hoy},
                        {"CDDTSTUSGG", "V"}, {"CDDTSTUBUL", "V"}, {"CDDTSTUDEV", "X"}});
        insertaItems(db(), B, QStringLiteral("V"));
        // CDDTETA is what keeps this declaration out of the modification list, while the deletion
        // list still shows it.
        declaracion(C, {{"NDDTIMMIOE", "30500000001"}, {"LDDTNOMFOD", "Beta"},
                        {"CDDTETA", "O"}});
        declaracion(D, {{"NDDTIMMIOE", "30500000004"}, {"LDDTNOMFOD", "Delta"}});
        declaracion(OtroDespachante, {}, QStringLiteral("27000000001"));
        declaracion(OtraAduana, {}, Cuit, QStringLiteral("002"));
        // The installation's identifier comes from the main window's connection component.
        m_mia = ZelInfo::GetZelId();
        // The globals outlive a test, so an identifier left over from an earlier one is cleared
        // before the menus enter the connected state.
        Constantes::gIddtActual.clear();
        entraEstado(Estado::Conexion);
        w.show();
        w.activateWindow();
        // The tests send menu keys to this window, and its shortcuts answer only while it is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void TearDown() override
    {
        // The windows go first, while the shell scope they were created in still stands; the scope
        // ends next and the base closes last. Deleting an instance that was never created does
        // nothing.
        delete FCaratula::instance();
        delete FMain::instance();
        if (m_scope)
            Catalogo::setDescripcionWindow(m_descripcion);
        m_scope.reset();
        // These modes are globals too, and would otherwise carry the last picker's mode into the
        // next test.
        BCompartido::gModoEleccion = 0;
        FEligeIddt::gModo = 0;
        DbTest::TearDown();
    }

    // Stores one declaration, by default the broker's own at office 001. The given columns are
    // joined by the office, the agent and the ISTA, so a caller must not pass those three itself.
    void declaracion(const QString &id, QList<std::pair<const char *, Value>> columnas,
                     const QString &cuit = Cuit, const QString &aduana = QStringLiteral("001"))
    {
        columnas.prepend({"CDDTBUR", aduana});
        columnas.prepend({"CDDTAGR", cuit});
        // The ISTA is cut from the identifier: in 05001ZF01000004N the four characters from index
        // 5 are ZF01.
        columnas.prepend({"ISTA", id.mid(5, 4)});
        insertaDdt(db(), id, columnas);
    }

    FMain &w() { return FMain::Carga(); }

    // The main window in front again, taking the menu keys. The picker is only hidden, and
    // the off-screen platform leaves a hidden window active, where a real desktop hands the
    // activation back to the main window.
    void activa()
    {
        w().activateWindow();
        // Activation arrives through the event loop, so the request alone is not enough; a key
        // sent too early would miss the menu.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &w(); }));
    }

    // Runs the menu command by its key and `act` on the picker once it is up; `act` leaves
    // the picker closed.
    void abre(Qt::Key tecla, const std::function<void(FEligeIddt &)> &act)
    {
        activa();
        // Tells that the picker really came up. Without it a key that opened nothing would skip
        // the checks in act and the test would pass.
        bool visto = false;
        {
            const WhenModal modal([&](QWidget *ventana) {
                auto *picker = qobject_cast<FEligeIddt *>(ventana);
                ASSERT_TRUE(picker) << ventana->objectName().toStdString();
                visto = true;
                act(*picker);
                // The key press below returns only when the picker has closed. A test that leaves
                // it open, as the refusals do, is closed here with Escape so that the run goes on.
                if (picker->isVisible())
                    QTest::keyClick(picker->LVDdt, Qt::Key_Escape);
            });
            QTest::keyClick(&w(), tecla);
        }
        EXPECT_TRUE(visto) << "key " << QKeySequence(tecla).toString().toStdString();
    }

    // Reads the identifiers in the model's own row order. Sorting reorders the model the view
    // shows, so this is also the order on screen.
    static QStringList filas(const FEligeIddt &p)
    {
        const QAbstractItemModel *modelo = p.LVDdt->model();
        QStringList ids;
        for (int i = 0; i < modelo->rowCount(); ++i)
            ids << modelo->index(i, 0).data().toString();
        return ids;
    }

    // The row's first cell; its siblings hold the other columns.
    static QModelIndex fila(const FEligeIddt &p, const QString &id)
    {
        const QAbstractItemModel *modelo = p.LVDdt->model();
        for (int i = 0; i < modelo->rowCount(); ++i)
            if (modelo->index(i, 0).data().toString() == id)
                return modelo->index(i, 0);
        // The invalid index returned here has empty data and siblings; clic and dobleClic assert
        // on it before computing a position.
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }

    // The first cells of the selected rows, top to bottom.
    static QStringList seleccionadas(const FEligeIddt &p)
    {
        // Qt makes no promise about the order of the selected rows. Model indexes compare by row
        // first, so sorting them gives the order on screen.
        QModelIndexList indices = p.LVDdt->selectionModel()->selectedRows();
        std::sort(indices.begin(), indices.end());
        QStringList ids;
        for (const QModelIndex &i : indices)
            ids << i.data().toString();
        return ids;
    }

    // A click on a row, as the user makes it.
    static void clic(FEligeIddt &p, const QString &id, Qt::KeyboardModifiers mods = {})
    {
        const QModelIndex item = fila(p, id);
        ASSERT_TRUE(item.isValid());
        // A row scrolled out of sight has a rectangle outside the viewport, and the click would
        // land on nothing; it is brought into view before its position is taken.
        p.LVDdt->scrollTo(item);
        QTest::mouseClick(p.LVDdt->viewport(), Qt::LeftButton, mods,
                          p.LVDdt->visualRect(item).center());
    }

    // A double click as the mouse makes it: a click, then the second press and its release.
    static void dobleClic(FEligeIddt &p, const QString &id)
    {
        const QModelIndex item = fila(p, id);
        ASSERT_TRUE(item.isValid());
        // Taken once, so that the click, the double click and the release all fall on the same
        // point.
        const QPoint punto = p.LVDdt->visualRect(item).center();
        QTest::mouseClick(p.LVDdt->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(p.LVDdt->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseRelease(p.LVDdt->viewport(), Qt::LeftButton, {}, punto);
    }

    static void clicEnColumna(FEligeIddt &p, int columna)
    {
        // Aims at the middle of the heading, away from its edges, where a press would resize the
        // column instead of sorting. The section's viewport position already allows for scrolling.
        QHeaderView *header = p.LVDdt->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(columna) +
                                     header->sectionSize(columna) / 2,
                                 header->height() / 2));
    }

    // Has three outcomes: the text <no row> when the declaration is gone, null when nobody holds
    // it, or the identifier of the installation that does. Tests compare with all three.
    Value titular(const QString &id)
    {
        Recordset rs;
        if (!db().GetRs(QStringLiteral("SELECT CDDTZELID FROM DDT WHERE IDDTEXT = ?"), {id}, rs))
            return QStringLiteral("<no row>");
        return rs.value(0);
    }

    int cuenta(const char *tabla, const QString &id)
    {
        Recordset rs;
        // A table name cannot be a bound parameter, so it is put into the text; the identifier is
        // bound.
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDDT = ?")
                       .arg(QLatin1String(tabla)),
                   {id}, rs);
        return int(rs.value(0).toInt());
    }

    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*w().menuBar(), QString::fromLatin1(nombre));
    }

    // Optional because it must start after the base's SetUp and end before the base's TearDown,
    // which a plain member could not do. Empty, it also tells TearDown that SetUp stopped early.
    std::optional<ShellScope> m_scope;
    Catalogo::DescripcionWindow m_descripcion;
    // The value expected in CDDTZELID for a declaration this installation has locked.
    QString m_mia;
};
ZEL_DB_TEST_SUITE(FEligeIddtTest);

// What each mode lists: the broker's declarations at the office in IDDTEXT order, those that
// carry a state only for deletion; one row selected, several only for deletion.
TEST_P(FEligeIddtTest, EachModeListsTheBrokersDeclarationsAtTheOffice)
{
    const struct
    {
        Qt::Key tecla;
        qint32 modo;
        const char *caption;
        QStringList ids;
        QAbstractItemView::SelectionMode seleccion;
    } cases[] = {
        {Qt::Key_F4, 1, "Declaraciones ingresadas para modificar", {A, B, D},
         QAbstractItemView::SingleSelection},
        {Qt::Key_F5, 2, "Declaraciones ingresadas para suprimir", {A, B, C, D},
         QAbstractItemView::ExtendedSelection},
    };
    for (const auto &c : cases) {
        abre(c.tecla, [&](FEligeIddt &p) {
            EXPECT_EQ(FEligeIddt::gModo, c.modo);
            EXPECT_EQ(p.windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(p.parentWidget(), &w());
            // Centred at the size it shows at, its columns measured, from the first opening
            // (give or take its side border, which no window has before it first shows).
            const QRect area = p.screen()->availableGeometry();
            // Half the difference between frame and client width is one side border. With a frame
            // of 608 and a client of 600 it is 4, and the centre may then be off by up to 5.
            const int borde = (p.frameGeometry().width() - p.width()) / 2;
            EXPECT_NEAR(p.frameGeometry().center().x(), area.center().x(), borde + 1) << c.caption;
            EXPECT_EQ(filas(p), c.ids) << c.caption;
            EXPECT_EQ(p.LVDdt->selectionMode(), c.seleccion);
            // The first row comes selected on opening, which is why KeysPerMode can press a key
            // without clicking a row.
            EXPECT_EQ(seleccionadas(p), QStringList{A});
            const QAbstractItemModel *modelo = p.LVDdt->model();
            const QStringList titulos{"Identificador DDT", "Importador", "Vendedor",
                                      "Identificador Externo"};
            ASSERT_EQ(modelo->columnCount(), titulos.size());
            for (int c = 0; c < titulos.size(); ++c)
                EXPECT_EQ(modelo->headerData(c, Qt::Horizontal).toString(), titulos[c]);
            const QModelIndex a = fila(p, A);
            EXPECT_EQ(a.siblingAtColumn(1).data().toString(), QStringLiteral("30500000002"));
            EXPECT_EQ(a.siblingAtColumn(2).data().toString(), QStringLiteral("Gamma"));
            EXPECT_EQ(a.siblingAtColumn(3).data().toString(), QStringLiteral("EXT-A"));
            // The first cell also carries CDDTIMPEXP under the user role, where no column shows
            // it.
            EXPECT_EQ(a.data(Qt::UserRole).toString(), QStringLiteral("I"));
            const QModelIndex b = fila(p, B);
            EXPECT_EQ(b.siblingAtColumn(1).data().toString(), QString())
                << "a null reads as empty";
            EXPECT_EQ(b.siblingAtColumn(3).data().toString(), QString());
            EXPECT_EQ(p.BOk->text(), QStringLiteral("&Aceptar"));
            EXPECT_EQ(p.BCancel->text(), QStringLiteral("&Cancelar"));
            // Cancel: nothing is open, nothing locked.
            Constantes::gImpExp = QStringLiteral("I");
            QTest::keyClick(p.LVDdt, Qt::Key_Escape);
            EXPECT_FALSE(p.isVisible());
        });
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
        // It was set to "I" just before Escape, so finding it empty shows that cancelling clears
        // it.
        EXPECT_TRUE(Constantes::gImpExp.isEmpty());
        // Listing and cancelling must not take a lock, not even on the row that was selected.
        for (const QString &id : {A, B, C, D})
            EXPECT_TRUE(titular(id).isNull()) << id.toStdString();
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// Without declarations OK only closes the picker.
TEST_P(FEligeIddtTest, AnEmptyListOnlyCloses)
{
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    // Neither 1 nor 2, the values the picker leaves after choosing, so finding 7 afterwards shows
    // that OK on an empty list never got as far as setting the mode.
    BCompartido::gModoEleccion = 7;
    for (Qt::Key tecla : {Qt::Key_F4, Qt::Key_F5})
        abre(tecla, [&](FEligeIddt &p) {
            EXPECT_EQ(p.LVDdt->model()->rowCount(), 0);
            p.BOk->click();
            EXPECT_FALSE(p.isVisible());
        });
    EXPECT_EQ(BCompartido::gModoEleccion, 7);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

// Keeping the header: the summary in the description window, then the declaration is open
// with the menus its verdict gives.
TEST_P(FEligeIddtTest, ModifyKeepsTheHeaderAndOpensTheDeclaration)
{
    // A has V in all three status columns and B has X in one of them. That alone turns the verdict
    // from "Puede" to "No puede" and changes which menu command is on.
    const struct
    {
        QString id;
        const char *ist;
        const char *impExp;
        const char *veredicto;
        const char *soloEnEstado; // on in this verdict's state only
    } cases[] = {
        {A, "IC04", "I", "Puede oficializar la declaración", "MnuGuardaDecMod"},
        {B, "IC04", "E", "No puede oficializar la declaración", "MnuCerPACORI"},
    };
    for (const auto &c : cases) {
        Constantes::gIddtActual.clear();
        entraEstado(Estado::Conexion);
        m_dialogs->clear();
        // Answering No to the summary's question keeps the header; the description window comes up
        // after it.
        m_dialogs->answerMessage(Dialogs::Answer::No);
        QString resumen;
        QString caption;
        abre(Qt::Key_F4, [&](FEligeIddt &p) {
            clic(p, c.id);
            // A second modal opens while the picker's callback is still running, so its handler is
            // set up here, before the Return that leads to it.
            const WhenModal descripcion([&](QWidget *ventana) {
                auto *d = qobject_cast<frmDescrip *>(ventana);
                ASSERT_TRUE(d);
                resumen = d->text();
                caption = d->windowTitle();
                EXPECT_EQ(d->parentWidget(), &w());
                QTest::keyClick(d, Qt::Key_Escape);
            });
            QTest::keyClick(p.LVDdt, Qt::Key_Return);
            EXPECT_FALSE(p.isVisible());
        });
        EXPECT_TRUE(resumen.contains(QString::fromUtf8(c.veredicto))) << resumen.toStdString();
        // After the picker, the question and the summary, the next key is the main window's.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &w());
        QWidget *foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == &w() || w().isAncestorOf(foco))
            << (foco ? foco->objectName().toStdString() : "no focus");
        EXPECT_EQ(caption, QStringLiteral("Resumen para declaración ") + c.id + QStringLiteral(" : "));
        ASSERT_EQ(m_dialogs->messages().size(), 1) << "the summary's question";
        EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("Confirmación :"));
        EXPECT_EQ(Constantes::gIddtActual, c.id);
        EXPECT_EQ(Constantes::gImpExp, QLatin1String(c.impExp));
        EXPECT_EQ(Constantes::gIstaActual, QLatin1String(c.ist));
        EXPECT_EQ(BCompartido::gModoEleccion, 1);
        EXPECT_EQ(titular(c.id), Value(m_mia));
        EXPECT_TRUE(w().windowTitle().endsWith(QStringLiteral(" - ") + c.id))
            << w().windowTitle().toStdString();
        EXPECT_TRUE(accion("MnuTerminar")->isEnabled());
        // One command per verdict: MnuGuardaDecMod for A, which can be officialized, and
        // MnuCerPACORI for B, which cannot.
        EXPECT_TRUE(accion(c.soloEnEstado)->isEnabled()) << c.soloEnEstado;
        EXPECT_FALSE(accion("MnuIng")->isEnabled());
        // F6 is a menu key of the main window, which must be active again to take it. Closing
        // frees the lock, so the next case starts with nothing held.
        activa();
        QTest::keyClick(&w(), Qt::Key_F6); // closes the declaration and frees it
        EXPECT_TRUE(titular(c.id).isNull());
    }
}

// A declaration whose header is to be changed opens the header form in modify mode, the
// picker hidden behind it.
TEST_P(FEligeIddtTest, ModifyOpensTheHeaderForm)
{
    // The header form checks the destination type against its own reference rows.
    for (const char *tabla : {"PTR", "ERR", "STA"})
        db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    // Loads the header form's own reference rows in place of those from SetUp, which the loop
    // above has just removed.
    cargaDatosCaratula(db());
    Constantes::gTipoAgente = QStringLiteral("D");
    Constantes::gValido = QStringLiteral("V");
    // One day before the operation date: the declaration no longer counts as stored today, and
    // choosing it goes straight to the header form, with no question queued or expected.
    db().Execute(QStringLiteral("UPDATE DDT SET DDDTOFICIA = ? WHERE IDDTEXT = ?"),
                 {Value(FechaOperacion.addDays(-1)), A});
    bool visto = false;
    abre(Qt::Key_F4, [&](FEligeIddt &p) {
        // Set up inside the picker's callback because the form opens, and has to be closed, before
        // the Return key press comes back.
        const WhenModal caratula([&](QWidget *ventana) {
            auto *f = qobject_cast<FCaratula *>(ventana);
            ASSERT_TRUE(f);
            visto = true;
            EXPECT_FALSE(p.isVisible());
            EXPECT_EQ(f->gModo, 1);
            EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LaIddtextDesc"))->text(), A);
            EXPECT_EQ(f->findChild<Entrel *>(QStringLiteral("AcIsta"))->text(),
                      QStringLiteral("IC04"));
            // The lock is already held while the form is open, so no other installation can take
            // the declaration during the change.
            EXPECT_EQ(titular(A), Value(m_mia));
            QTest::keyClick(f, Qt::Key_Escape);
        });
        clic(p, A);
        QTest::keyClick(p.LVDdt, Qt::Key_Return);
    });
    EXPECT_TRUE(visto);
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << "no question, no summary";
}

// Refusals leave the picker open and nothing chosen: another installation holds the
// declaration, or the agent may not declare it (its lock is given back).
TEST_P(FEligeIddtTest, ModifyRefusals)
{
    // Two ways to be refused: B is held elsewhere from the start, so its holder must stay
    // unchanged, while D is free, gets locked for the check and must end up null again.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTZELID = ? WHERE IDDTEXT = ?"),
                 {OtraEstacion, B});
    const struct
    {
        QString id;
        QString texto;
        QString titulo;
        Dialogs::Icon icono;
        Value titularDespues;
    } cases[] = {
        {B,
         QStringLiteral("La Destinación: ") + B +
             QStringLiteral(" está siendo utilizada por otro usuario\r\nZelID: ") + OtraEstacion,
         QStringLiteral("ZUR"), Dialogs::Icon::Critical, OtraEstacion},
        {D, QStringLiteral("409 - Destinación no permitida para el tipo de agente"),
         QStringLiteral("Resumen para declaración  : ") + D, Dialogs::Icon::Exclamation,
         Value::null()},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        abre(Qt::Key_F4, [&](FEligeIddt &p) {
            clic(p, c.id);
            QTest::keyClick(p.LVDdt, Qt::Key_Return);
            // These checks run before abre closes the picker with its own Escape, so it is the
            // refusal that is seen to leave it open with nothing chosen.
            EXPECT_TRUE(p.isVisible());
            EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
            EXPECT_TRUE(Constantes::gImpExp.isEmpty());
        });
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, c.texto);
        EXPECT_EQ(boxes[0].title, c.titulo);
        EXPECT_EQ(boxes[0].icon, c.icono);
        EXPECT_EQ(titular(c.id), c.titularDespues);
        EXPECT_TRUE(accion("MnuIng")->isEnabled()) << "the connected state";
    }
}

// A failure while choosing is shown; the picker stays open and the lock taken stays.
TEST_P(FEligeIddtTest, AnErrorWhileChoosingIsShown)
{
    m_dialogs->answerMessage(Dialogs::Answer::No);
    // Without this table the choice fails late, after the lock is taken and the summary's question
    // answered. Hence two boxes, the question first and the error second.
    db().Execute(QStringLiteral("DROP TABLE ART"));
    abre(Qt::Key_F4, [&](FEligeIddt &p) {
        clic(p, A);
        QTest::keyClick(p.LVDdt, Qt::Key_Return);
        EXPECT_TRUE(p.isVisible());
    });
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Error: "))) << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[1].title, QStringLiteral("ZUR - Error"));
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Critical);
    // The failure does not give the lock back, unlike the refusal of D in ModifyRefusals.
    EXPECT_EQ(titular(A), Value(m_mia));
    // The busy cursor must not outlast the error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Enter chooses only for modification, Delete only for deletion, a double click always.
TEST_P(FEligeIddtTest, KeysPerMode)
{
    // A is held elsewhere, so a gesture that does choose ends in one refusal box and changes
    // nothing. The box count then tells the gestures that act from those that are ignored, and all
    // six cases can share the same data.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTZELID = ? WHERE IDDTEXT = ?"),
                 {OtraEstacion, A});
    const struct
    {
        const char *caso;
        Qt::Key tecla;
        std::function<void(FEligeIddt &)> gesto;
        bool actua; // a refusal box says that OK ran
    } cases[] = {
        {"Delete when modifying", Qt::Key_F4,
         [](FEligeIddt &p) { QTest::keyClick(p.LVDdt, Qt::Key_Delete); }, false},
        {"Enter when deleting", Qt::Key_F5,
         [](FEligeIddt &p) { QTest::keyClick(p.LVDdt, Qt::Key_Return); }, false},
        {"Enter when modifying", Qt::Key_F4,
         [](FEligeIddt &p) { QTest::keyClick(p.LVDdt, Qt::Key_Return); }, true},
        {"Delete when deleting", Qt::Key_F5,
         [](FEligeIddt &p) { QTest::keyClick(p.LVDdt, Qt::Key_Delete); }, true},
        {"double click when modifying", Qt::Key_F4,
         [](FEligeIddt &p) { dobleClic(p, A); },
         true},
        {"double click when deleting", Qt::Key_F5,
         [](FEligeIddt &p) { dobleClic(p, A); },
         true},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        abre(c.tecla, [&](FEligeIddt &p) {
            c.gesto(p);
            EXPECT_TRUE(p.isVisible()) << c.caso;
        });
        EXPECT_EQ(m_dialogs->messages().size(), c.actua ? 1 : 0) << c.caso;
    }
}

// The chosen declarations are deleted with every row of theirs after a confirmation that
// lists them; the picker stays open with the rest.
TEST_P(FEligeIddtTest, DeleteAfterConfirmation)
{
    // No comes first because it must leave all the rows in place; Yes then removes them, and the
    // checks after the loop look at that final state.
    for (const Dialogs::Answer respuesta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        m_dialogs->clear();
        m_dialogs->answerMessage(respuesta);
        abre(Qt::Key_F5, [&](FEligeIddt &p) {
            clic(p, A);
            clic(p, C, Qt::ShiftModifier); // adjacent rows: none skipped while removing
            QTest::keyClick(p.LVDdt, Qt::Key_Delete);
            EXPECT_TRUE(p.isVisible());
            const QStringList quedan =
                respuesta == Dialogs::Answer::Yes ? QStringList{D} : QStringList{A, B, C, D};
            EXPECT_EQ(filas(p), quedan);
        });
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1);
        // The Shift click takes in everything from A to C, so B is listed too although it was
        // never clicked. Each identifier stands on its own line after a tab.
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Está seguro que desea suprimir el o los despachos número: \n\t") +
                      A + QStringLiteral("\n\t") + B + QStringLiteral("\n\t") + C +
                      QStringLiteral("\n"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Suprimir Despachos"));
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Question);
        EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(boxes[0].defaultAnswer, Dialogs::Answer::No) << "Enter keeps them";
        EXPECT_EQ(BCompartido::gModoEleccion, 2);
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
        EXPECT_TRUE(Constantes::gImpExp.isEmpty());
    }
    for (const QString &id : {A, B, C}) {
        EXPECT_EQ(titular(id), Value(QStringLiteral("<no row>"))) << id.toStdString();
        // The items go with their declaration; A and B had some to begin with.
        EXPECT_EQ(cuenta("ART", id), 0);
    }
    EXPECT_TRUE(titular(D).isNull());
    EXPECT_TRUE(titular(OtroDespachante).isNull()) << "another broker's declaration stays";
}

// A deletion that fails is shown, and its declaration stays in the list; the others go.
TEST_P(FEligeIddtTest, AFailedDeletionStaysInTheList)
{
    if (isPostgres()) {
        // PostgreSQL needs a function for the trigger to call, where SQLite takes the statement in
        // the trigger itself. Both refuse to delete B alone and raise the same text, so the checks
        // below serve either engine.
        db().Execute(QStringLiteral(
            "CREATE FUNCTION no_borra() RETURNS trigger AS $$ BEGIN "
            "RAISE EXCEPTION 'declaración protegida'; END; $$ LANGUAGE plpgsql"));
        db().Execute(QStringLiteral("CREATE TRIGGER protege BEFORE DELETE ON DDT FOR EACH ROW "
                                    "WHEN (OLD.IDDT = '") +
                     B + QStringLiteral("') EXECUTE FUNCTION no_borra()"));
    } else {
        db().Execute(QStringLiteral("CREATE TRIGGER protege BEFORE DELETE ON DDT WHEN OLD.IDDT = '") +
                     B + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'declaración protegida'); END"));
    }
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    abre(Qt::Key_F5, [&](FEligeIddt &p) {
        clic(p, A);
        clic(p, C, Qt::ShiftModifier);
        QTest::keyClick(p.LVDdt, Qt::Key_Delete);
        // B sat between two rows that were removed, so this also shows that its failure neither
        // stopped the run nor shifted the rows taken out.
        EXPECT_EQ(filas(p), (QStringList{B, D}));
    });
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    // The confirmation is the first box and the error the second.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("declaración protegida")))
        << boxes[1].text.toStdString();
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(titular(B), Value(m_mia)) << "kept, and still held";
    // B was stored with one item. Finding it still there shows that the failed deletion left no
    // half-removed declaration behind.
    EXPECT_EQ(cuenta("ART", B), 1) << "nothing of it deleted";
    EXPECT_EQ(titular(A), Value(QStringLiteral("<no row>")));
    EXPECT_EQ(titular(C), Value(QStringLiteral("<no row>")));
}

// A refusal stops the run before the confirmation: nothing is deleted, the locks already
// taken stay, the refused declaration's own is given back.
TEST_P(FEligeIddtTest, DeleteRefusalsStopBeforeTheConfirmation)
{
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTZELID = ? WHERE IDDTEXT = ?"),
                 {OtraEstacion, C});
    const struct
    {
        QString rechazada;
        QString texto;
        QString titulo;
        Value titularDespues;
    } cases[] = {
        {C,
         QStringLiteral("La Destinación: ") + C +
             QStringLiteral(" está siendo utilizada por otro usuario"),
         QStringLiteral("ZUR"), OtraEstacion},
        {D, QStringLiteral("409 - Destinación no permitida para el tipo de agente"),
         QStringLiteral("Resumen para declaración  : ") + D, Value::null()},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        abre(Qt::Key_F5, [&](FEligeIddt &p) {
            // A comes before the refused row in the list and is locked first. Its lock is what the
            // checks below expect to remain.
            clic(p, A);
            clic(p, c.rechazada, Qt::ControlModifier);
            QTest::keyClick(p.LVDdt, Qt::Key_Delete);
            // All four rows remain, A included, although nothing was wrong with it: the refusal of
            // one declaration holds for the whole selection.
            EXPECT_EQ(filas(p), (QStringList{A, B, C, D}));
        });
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1) << "no confirmation";
        EXPECT_EQ(boxes[0].text, c.texto);
        EXPECT_EQ(boxes[0].title, c.titulo);
        EXPECT_EQ(titular(A), Value(m_mia));
        EXPECT_EQ(titular(c.rechazada), c.titularDespues);
        EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    }
}

// Up to 20 declarations go in one run; a 21st is refused before any lock or question.
TEST_P(FEligeIddtTest, AtMostTwentyAtATime)
{
    // The two values stand on either side of the limit: 20 reaches the confirmation, 21 does not.
    for (const int cantidad : {20, 21}) {
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        for (int i = 1; i <= cantidad; ++i)
            declaracion(QStringLiteral("05001IC04%1X").arg(i, 6, 10, QLatin1Char('0')), {});
        m_dialogs->clear();
        // Serves the run of 20, which asks; the No keeps its rows, so the row count below must be
        // unchanged in both runs.
        m_dialogs->answerMessage(Dialogs::Answer::No);
        abre(Qt::Key_F5, [&](FEligeIddt &p) {
            QTest::keyClick(p.LVDdt, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(seleccionadas(p).size(), cantidad);
            QTest::keyClick(p.LVDdt, Qt::Key_Delete);
            EXPECT_EQ(p.LVDdt->model()->rowCount(), cantidad);
            // The window may not be active on a loaded machine; its focus child tells.
            EXPECT_EQ(p.focusWidget(), p.LVDdt);
        });
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        ASSERT_EQ(boxes.size(), 1) << cantidad;
        Recordset rs;
        // Counts the locks over the whole table, which holds nothing but this run's declarations.
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE CDDTZELID IS NOT NULL"), {}, rs);
        if (cantidad == 20) {
            EXPECT_EQ(boxes[0].title, QStringLiteral("Suprimir Despachos"));
            // The confirmation puts one tab before each identifier, so the tabs count the
            // declarations listed.
            EXPECT_EQ(boxes[0].text.count(u'\t'), 20);
            EXPECT_EQ(rs.value(0).toInt(), 20) << "locked, not deleted after No";
        } else {
            EXPECT_EQ(boxes[0].text, QStringLiteral("No se pueden eliminar más de 20 ítems a la "
                                                    "vez.\r\nSeleccione una cantidad inferior."));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Declaraciones ingresadas para suprimir"));
            EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Information);
            // No lock at all: the limit is checked before the first declaration is touched.
            EXPECT_EQ(rs.value(0).toInt(), 0);
        }
    }
}

// More declarations than the picker shows: its vertical scroll bar stands beside the columns,
// every column shows its widest value whole, and no horizontal scroll bar appears.
TEST_P(FEligeIddtTest, MoreDeclarationsThanItShowsLeaveEveryColumnWhole)
{
    // The fixture's rows go, so the 60 declarations made here are the whole list and the loops
    // below can count on that number.
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    for (int i = 1; i <= 60; ++i)
        declaracion(
            QStringLiteral("05001IC04%1X").arg(i, 6, 10, QLatin1Char('0')),
            {{"NDDTIMMIOE", QStringLiteral("305%1").arg(i, 8, 10, QLatin1Char('0'))},
             {"LDDTNOMFOD", QStringLiteral("Proveedor de artículos de ferretería %1").arg(i)},
             {"IEXT", QStringLiteral("EXT-%1").arg(i, 10, 10, QLatin1Char('0'))}});
    abre(Qt::Key_F4, [&](FEligeIddt &p) {
        // Scroll bars and column widths settle through the event loop; measured at once they could
        // still be those from before the layout.
        QTest::qWait(100);
        QTreeView *lista = p.LVDdt;
        ASSERT_EQ(lista->model()->rowCount(), 60);
        EXPECT_TRUE(lista->verticalScrollBar()->isVisible()) << "all the rows fit";
        EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
        const QHeaderView *cabecera = lista->header();
        const QFontMetrics fm(lista->font());
        for (int c = 0; c < lista->model()->columnCount(); ++c) {
            // The widest value in the column, measured in the list's own font; the section must be
            // at least that wide.
            int ancho = 0;
            for (int f = 0; f < 60; ++f)
                ancho = qMax(ancho,
                             fm.horizontalAdvance(lista->model()->index(f, c).data().toString()));
            EXPECT_GE(cabecera->sectionSize(c), ancho) << "column " << c << " is cut";
            // The viewport ends where the vertical scroll bar begins, so a right edge beyond its
            // width would be covered.
            EXPECT_LE(cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c),
                      lista->viewport()->width())
                << "column " << c << " lies behind the scroll bar";
        }
    });
}

// A click on a column heading sorts by it, flipping one order for the whole list; the next
// opening, in either mode, keeps that sort.
TEST_P(FEligeIddtTest, ColumnSortHoldsForLaterOpenings)
{
    abre(Qt::Key_F4, [&](FEligeIddt &p) {
        EXPECT_EQ(filas(p), (QStringList{A, B, D}));
        clicEnColumna(p, 1); // Importador: the first click sorts descending
        // Importers end in 4 for D and 2 for A, and B has none: descending puts the empty one
        // last.
        EXPECT_EQ(filas(p), (QStringList{D, A, B}));
        clicEnColumna(p, 2); // Vendedor: the order flips whatever column was clicked before
        // The second click turns the order to ascending although the column is new: Alfa, Delta,
        // Gamma give B, D, A.
        EXPECT_EQ(filas(p), (QStringList{B, D, A}));
    });
    abre(Qt::Key_F4, [&](FEligeIddt &p) {
        EXPECT_EQ(filas(p), (QStringList{B, D, A}));
        EXPECT_EQ(seleccionadas(p), QStringList{B}) << "the first row shown";
        // A third click flips back to descending and gives Gamma, Delta, Alfa. This is the sort
        // that the deletion list opens with below, where C joins as Beta between Delta and Alfa.
        clicEnColumna(p, 2);
        EXPECT_EQ(filas(p), (QStringList{A, D, B}));
    });
    abre(Qt::Key_F5, [&](FEligeIddt &p) { EXPECT_EQ(filas(p), (QStringList{A, D, C, B})); });
}

// The list keeps Qt's model rules through loading, sorting and deleting; a sort carries the
// selection and the current row with their rows, and the deletion takes those rows.
TEST_P(FEligeIddtTest, ASortCarriesTheSelectionToTheDeletion)
{
    // Loading the picker before its first opening lets the tester watch the model from the initial
    // fill onwards. Fatal mode stops at the first broken rule.
    const QAbstractItemModelTester reglas(FEligeIddt::Carga().LVDdt->model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    abre(Qt::Key_F5, [&](FEligeIddt &p) {
        clic(p, B);
        // The last row clicked becomes the current one, so C is the row to follow through the
        // sort.
        clic(p, C, Qt::ControlModifier);
        EXPECT_EQ(seleccionadas(p), (QStringList{B, C}));
        clicEnColumna(p, 2); // Vendedor, descending
        ASSERT_EQ(filas(p), (QStringList{A, D, C, B}));
        // The same two declarations, now in the opposite order because the rows moved: Beta (C)
        // stands above Alfa (B). A selection kept by position would have named others.
        EXPECT_EQ(seleccionadas(p), (QStringList{C, B}));
        EXPECT_EQ(p.LVDdt->currentIndex().data().toString(), C);
        QTest::keyClick(p.LVDdt, Qt::Key_Delete);
        EXPECT_EQ(filas(p), (QStringList{A, D}));
    });
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    // The confirmation lists them in the order on screen after the sort, C before B, not in the
    // order they were clicked.
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("\n\t") + C + QStringLiteral("\n\t") + B +
                                       QStringLiteral("\n")))
        << boxes[0].text.toStdString();
    // Rows that were not selected are never locked.
    EXPECT_TRUE(titular(A).isNull()) << "kept, unlocked";
    EXPECT_EQ(titular(B), Value(QStringLiteral("<no row>")));
    EXPECT_EQ(titular(C), Value(QStringLiteral("<no row>")));
}

// "&Modificar Destinación" with a declaration open runs its summary directly.
TEST_P(FEligeIddtTest, ModifyTheOpenDeclaration)
{
    // D has no answer to give, since its refusal asks nothing; A answers the summary's question
    // with No.
    const struct
    {
        QString id;
        std::optional<Dialogs::Answer> respuesta;
        bool abierta;
        const char *encendida;
    } cases[] = {
        {A, Dialogs::Answer::No, true, "MnuGuardaDecMod"},
        {D, std::nullopt, false, "MnuIng"},
    };
    for (const auto &c : cases) {
        m_dialogs->clear();
        if (c.respuesta)
            m_dialogs->answerMessage(*c.respuesta);
        // The open declaration is set up directly through the global and the menu state, without
        // the picker, so nothing but the menu command under test could create one.
        Constantes::gIddtActual = c.id;
        entraEstado(Estado::Declaracion);
        BCompartido::gModoEleccion = 1;
        bool resumen = false;
        {
            // A handler is set only where a description window is due; for D the refusal comes
            // first and none opens.
            std::optional<WhenModal> descripcion;
            if (c.abierta)
                descripcion.emplace([&](QWidget *ventana) {
                    resumen = qobject_cast<frmDescrip *>(ventana) != nullptr;
                    QTest::keyClick(ventana, Qt::Key_Escape);
                });
            activa();
            QTest::keyClick(&w(), Qt::Key_F4);
        }
        EXPECT_EQ(resumen, c.abierta);
        EXPECT_EQ(FEligeIddt::instance(), nullptr) << "no picker";
        // A refusal also closes the declaration: the identifier is cleared and the menus return to
        // the connected state, where MnuIng is on.
        EXPECT_EQ(Constantes::gIddtActual, c.abierta ? c.id : QString());
        EXPECT_TRUE(accion(c.encendida)->isEnabled()) << c.encendida;
        // One box in both cases: the summary's question for A, the refusal for D.
        EXPECT_EQ(m_dialogs->messages().size(), 1);
    }
}

} // namespace
