// The packages window's transport fields, package lines and acceptance, typed with the keyboard
// against a velna-sim of the test's own.
#include "FBultos.h"
#include "BultosFixture.h"

#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "OficStore.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "UtilFnc.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// The installation data the program asks ZelInfo for: a fixed identifier and an empty user type.
// SetUp hands ZelInfo the address of the fixture's own instance, so TearDown has to put nullptr
// back before that member is destroyed.
class InstalacionBultos : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// The fixture's declaration with its transport data complete (maritime, deposit 0101 of the
// office, the agent known to velna-sim) and its transport document presented; its package
// lines are entered by hand.
class FBultosAceptarTest : public BultosFixture
{
protected:
    // The base rows have to exist first: the updates below change the declaration, status and
    // transport rows that BultosFixture inserts, and carry no WHERE because there is a single
    // declaration.
    void SetUp() override
    {
        BultosFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // tested again here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The host name is set before routeServices, which takes its value as an argument.
        Constantes::gMainHost = QStringLiteral("NODOB");
        m_sim.routeServices(db(), Constantes::gMainHost);
        ZelInfo::setControl(&m_instalacion);
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
        // A validity range wide enough to hold the operation date, 15/03/2024; the deposit and the
        // country rows below share it.
        const Value desde(QDate(1995, 1, 1)), hasta(QDate(3000, 12, 31));
        db().Execute(QStringLiteral("INSERT INTO MAG (CMAGCODBUR, CMAG, DMAGEFF, DMAGFIN, LMAG, "
                                    "CMAGINDZF) VALUES ('001', 'D01', ?, ?, 'DEPOSITO NORTE', "
                                    "'N')"),
                     {desde, hasta});
        db().Execute(QStringLiteral("INSERT INTO PAY (CPAY, DPAYEFF, DPAYFIN, LPAYABR) VALUES "
                                    "('200', ?, ?, 'ARGENTINA')"),
                     {desde, hasta});
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTDEP = 'D01', NDDTIMMTRN = 'MSC SOFIA', "
                                    "CDDTMRQNUM = 'S/M', CDDTTRANSP = '30701234568', "
                                    "CDDTSTUDEV = 'V', CDDTCIRCAR = 'H'"));
        db().Execute(QStringLiteral("UPDATE STA SET CSTAREGZF = 'N', CSTATIPZF = ''"));
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC, "
                                    "CDVDPRSDOC) VALUES (?, '0000', 'TIT', 'X', 'S')"),
                     {Iddt});
        // The tests recognise a box by the number its text starts with, as in "5024 - Disponible y
        // a despachar.", so the wording hardly matters here. Number 15 is the exception: its words
        // are searched for when a send is refused.
        for (const auto &[n, t] : std::initializer_list<std::pair<int, const char *>>{
                 {5003, "Faltan datos del bulto."},
                 {5006, "Un solo bulto."},
                 {5012, "Bulto repetido."},
                 {5013, "No se grabaron los bultos."},
                 {5015, "Peso y cantidad."},
                 {5016, "Naturaleza inexistente."},
                 {5021, "Cantidad o peso no positivo."},
                 {5022, "Cantidad a despachar no positiva."},
                 {5024, "Disponible y a despachar."},
                 {2003, "CUIT inválido."},
                 {110, "Vía inexistente."},
                 {220, "Depósito inexistente."},
                 {2150, "Presencia S o N."},
                 {15, "Falló el servicio."},
                 {2100, "Oficialización"}})
            mensaje(n, QString::fromUtf8(t));
    }

    // Undoes SetUp in an order that matters: the windows go first, then the callbacks and globals
    // they may use, and the base fixture last, as it is the one that brought up the database.
    void TearDown() override
    {
        // A window is still loaded here when a test ended before closing it, for example after a
        // failed assertion.
        if (FBultos *f = FBultos::Cargado())
            delete f;
        delete FMain::instance();
        // Qt does not run deleteLater deletions from a plain processEvents call at this level, so
        // they are sent explicitly before the globals are cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        // Override cursors are a stack and each restore pops one, hence the loop; otherwise a wait
        // cursor left behind would carry over into the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        BultosFixture::TearDown();
    }

    // Opens the window and runs `act` once it is modal; whatever act leaves open is cancelled.
    void abre(const std::function<void(FBultos &)> &act)
    {
        // The callback is set up before InitForm because the window is modal inside that call.
        // What a test writes after abre therefore runs with the window already closed.
        WhenModal cuandoModal([&](QWidget *w) {
            auto *f = qobject_cast<FBultos *>(w);
            ASSERT_TRUE(f);
            // Keystrokes and focus checks need the window to be active; without it
            // QApplication::focusWidget() may be null.
            QApplication::setActiveWindow(f);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            // A failed ASSERT inside act returns from act alone, so the Escape below is still
            // reached and the modal call can end.
            act(*f);
            // An accepted window may already be gone. The pointer is compared with the loaded
            // window first, and f is dereferenced only if they match.
            if (FBultos::Cargado() == f && f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        FBultos::Carga().InitForm();
        // Runs the deletions posted while the window was closing, so that the tests can expect
        // FBultos::Cargado() to be null and open a new window in the same test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looks a control up by its object name and type, and gives null when either does not match.
    // The callers of campo use the result unchecked, so the names must be exact.
    template <typename T> static T *control(FBultos &f, const char *nombre)
    {
        return f.findChild<T *>(QLatin1String(nombre));
    }
    static Entrel *campo(FBultos &f, const char *nombre) { return control<Entrel>(f, nombre); }

    // A button found disabled is reported by name instead of being clicked to no effect. The
    // assertions return from pulsa only: the calling test goes on, and its own expectations then
    // fail as well.
    static void pulsa(FBultos &f, const char *boton)
    {
        QPushButton *b = control<QPushButton>(f, boton);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isEnabled()) << boton;
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets the work the click has queued run before the caller looks at the boxes, the list or
        // the focus.
        QCoreApplication::processEvents();
    }

    // One line typed into the entry fields and inserted.
    static void linea(FBultos &f, const char *naturaleza, const char *tipo, const char *peso,
                      const char *cantidad, const char *numeros = "")
    {
        tecleaCampo(campo(f, "AcLbulnumcls"), QString::fromUtf8(numeros));
        tecleaCampo(campo(f, "AcCbulnatemb"), QString::fromUtf8(naturaleza));
        tecleaCampo(campo(f, "AcCbulext"), QString::fromUtf8(tipo));
        // Weights are typed with a decimal comma: "12,5" is stored as 12.5, and filas reads it
        // back as "12,5".
        tecleaCampo(campo(f, "AcQbulummbrt"), QString::fromUtf8(peso));
        tecleaCampo(campo(f, "AcQbuldeclar"), QString::fromUtf8(cantidad));
        pulsa(f, "BInsBul");
    }

    // The texts of the boxes shown since the last m_dialogs->clear(), in the order they appeared.
    // Tests with several steps clear between them so that a count or a first message belongs to
    // one step.
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // Gives one string per row with its fields joined by "|", as in "2|99|6|6|20|KG"; an empty
    // field leaves two bars together. A query that can return several rows needs an ORDER BY if
    // the result is compared with a fixed list. With SELECT * it serves as a snapshot of a table,
    // to compare before and after.
    QStringList filas(const QString &sql)
    {
        QStringList res;
        Recordset rs;
        db().GetRs(sql, {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila << UtilFnc::LeeCampoTexto(rs.value(i));
            res << fila.join(u'|');
        }
        return res;
    }

    // Counts the package sends that velna-sim has received since the test began. Reopening the
    // window does not reset it, so a second accept is expected to give 2.
    int envios() { return m_sim.server().requestCount(QStringLiteral("so_bul_c")); }

    SimFixture m_sim;
    InstalacionBultos m_instalacion;
};
// The tests are parameterised by database engine, so the SQL they run has to be valid in each one
// or be chosen with isPostgres().
ZEL_DB_TEST_SUITE(FBultosAceptarTest);

// The window opens with the fraction and surplus flags at "no", whatever the declaration
// held ("S" in the fixture): the lines typed by hand carry no surplus and no title was chosen.
TEST_P(FBultosAceptarTest, TypedLinesAreStoredAndSentAndEveryAcceptSendsAgain)
{
    bulto(1, QStringLiteral("99"), 4, 4, 20);
    abre([&](FBultos &f) {
        // Origin 2 means lines entered by hand; origin 1, in the next test, means lines brought
        // from the central system.
        ASSERT_EQ(f.origenBultos(), 2);
        linea(f, "CJ", "N", "12,5", "3", "1/3");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
        // The line stored before is taken out, its quantity changed and put back.
        QTreeWidget *lista = f.LVBul;
        // The click goes to the centre of the row, which must lie inside the visible part of the
        // list or it would hit nothing.
        const QRect fila = lista->visualItemRect(lista->topLevelItem(0));
        ASSERT_TRUE(lista->viewport()->rect().contains(fila.center()))
            << fila.x() << "," << fila.y() << " " << lista->viewport()->width() << "x"
            << lista->viewport()->height();
        // The click selects the line and the double click takes it out of the list into the entry
        // fields, so the two lines become one.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
        ASSERT_EQ(lista->topLevelItemCount(), 1) << "the line is out for editing";
        // While a line is out for editing the accept button is disabled, so an acceptance cannot
        // store the list without it.
        EXPECT_FALSE(control<QPushButton>(f, "BOk")->isEnabled());
        tecleaCampo(campo(f, "AcQbuldeclar"), QStringLiteral("6"));
        EXPECT_EQ(campo(f, "AcQbuldso")->text(), QStringLiteral("6"))
            << "lines entered by hand have all their quantity available";
        pulsa(f, "BInsBul");
        pulsa(f, "BOk");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    });
    EXPECT_EQ(FBultos::Cargado(), nullptr) << "the accept closes the window";
    // Lines are numbered by their place in the list. The line of nature 99 was number 1, but it
    // was taken out and put back at the end, so it is now 2 and the typed CJ line is 1.
    EXPECT_EQ(filas(QStringLiteral("SELECT NBULLIG, CBULNATEMB, QBULDSO, QBULDECLAR, QBULUMMBRT, "
                                   "CBULUNTMSR FROM BUL ORDER BY NBULLIG")),
              (QStringList{QStringLiteral("1|CJ|3|3|12,5|61"), QStringLiteral("2|99|6|6|20|KG")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTSTUBUL, CDDTSTUDEV, CDDTCIRCAR, QDDTBULTOS, "
                                   "QDDTPDSBRT, CDDTFALSOB, CDDTFRAAFE FROM DDT")),
              QStringList{QStringLiteral("V|I||9|32,5|N|N")});
    EXPECT_EQ(filas(QStringLiteral("SELECT LTPRTRANSP FROM TPR")),
              QStringList{QStringLiteral("Transportes del Litoral Ficticio S.A.")})
        << "the agent's name as the central system knows it";
    OficStore &store = OficStore::of(m_sim.server());
    // Besides the packages, the send carries the declaration's own data and its documents, all
    // under the general article 0000.
    EXPECT_EQ(store.bloques(Iddtext).join(u' '), QStringLiteral("BUL/0000 DDT/0000 DVD/0000"));
    EXPECT_EQ(store.filas(Iddtext, QStringLiteral("BUL"), QStringLiteral("0000")).size(), 2);
    EXPECT_EQ(envios(), 1);

    // A general budget made since, then the window opened again and accepted as it stands:
    // the packages go again and the budget has to be made again.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTCIRCAR = 'H'"));
    m_dialogs->clear();
    abre([&](FBultos &f) {
        ASSERT_EQ(f.LVBul->topLevelItemCount(), 2);
        pulsa(f, "BOk");
    });
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(FBultos::Cargado(), nullptr);
    EXPECT_EQ(envios(), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTSTUBUL, CDDTSTUDEV, CDDTCIRCAR FROM DDT")),
              QStringList{QStringLiteral("V|I|")});
    // Still two rows and not four: the second send replaces the packages the central system held
    // for this declaration.
    EXPECT_EQ(store.filas(Iddtext, QStringLiteral("BUL"), QStringLiteral("0000")).size(), 2);
}

// Lines of the earlier declaration, from the central system: a line clears at most what it has
// available, all of it included; more is refused as it is typed.
TEST_P(FBultosAceptarTest, LinesOfTheEarlierDeclarationClearAllTheyHaveAvailable)
{
    // This value makes the window take its lines from the earlier declaration, which the origin of
    // 1 below confirms.
    db().Execute(QStringLiteral("UPDATE STA SET CSTADEPALM = 'O'"));
    // Pallets go by any way, as velna-sim's NEB has them: a line taken out is checked again as
    // it is inserted, its nature against the declaration's way of transport (maritime here).
    db().Execute(QStringLiteral("UPDATE NEB SET CNEBNATEMB = '0' WHERE TNEBNATEMB = 'PL'"));
    abre([&](FBultos &f) {
        ASSERT_EQ(f.origenBultos(), 1);
        QTreeWidget *lista = f.LVBul;
        // Takes out the line whose first column has the given nature. It returns as soon as it has
        // clicked, because the double click removes the item from the list being walked.
        const auto saca = [&](const char *naturaleza) {
            for (int i = 0; i < lista->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = lista->topLevelItem(i);
                if (item->text(0) != QLatin1String(naturaleza))
                    continue;
                const QPoint centro = lista->visualItemRect(item).center();
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
                QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
                return;
            }
            ADD_FAILURE() << "no line " << naturaleza;
        };
        // velna-sim's 24001IC04000101M: 10 boxes and 2 pallets available.
        saca("CJ");
        EXPECT_EQ(campo(f, "AcQbuldso")->text(), QStringLiteral("10"));
        // One more than the 10 available: the box comes from leaving the field, before the insert
        // button is pressed, and there has to be exactly one.
        tecleaCampo(campo(f, "AcQbuldeclar"), QStringLiteral("11"));
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes().first().startsWith(u"5024")) << mensajes().first().toStdString();
        m_dialogs->clear();
        // The limit itself is accepted: 10 to clear out of 10 available.
        tecleaCampo(campo(f, "AcQbuldeclar"), QStringLiteral("10"));
        pulsa(f, "BInsBul");
        saca("PL");
        tecleaCampo(campo(f, "AcQbuldeclar"), QStringLiteral("2"));
        pulsa(f, "BInsBul");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
        pulsa(f, "BOk");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    });
    EXPECT_EQ(FBultos::Cargado(), nullptr) << "the accept closes the window";
    // What is cleared equals what is available in both lines, 10 of 10 and 2 of 2, which is also
    // what the acceptance demands of each line.
    EXPECT_EQ(filas(QStringLiteral("SELECT CBULNATEMB, QBULDSO, QBULDECLAR FROM BUL ORDER BY "
                                   "CBULNATEMB")),
              (QStringList{QStringLiteral("CJ|10|10"), QStringLiteral("PL|2|2")}));
    EXPECT_EQ(envios(), 1);
}

TEST_P(FBultosAceptarTest, ARefusedSendKeepsTheStoreWithThePackagesToBeSent)
{
    bulto(1, QStringLiteral("CJ"), 2, 2, 7);
    // The failure stays in force until clearFailures is called further down, so it has to be
    // lifted before the second attempt.
    m_sim.server().injectFailure(QStringLiteral("so_bul_c"), SimServer::Failure::NotOk);
    abre([&](FBultos &f) { pulsa(f, "BOk"); });
    EXPECT_EQ(FBultos::Cargado(), nullptr) << "the window closes whatever the send's outcome";
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTSTUBUL, CDDTSTUDEV, CDDTMRQNUM FROM DDT")),
              QStringList{QStringLiteral("I|I|S/M")});
    EXPECT_EQ(filas(QStringLiteral("SELECT NBULLIG, QBULDECLAR FROM BUL")),
              QStringList{QStringLiteral("1|2")});
    EXPECT_TRUE(mensajes().join(u'\n').contains(QStringLiteral("Falló el servicio")));

    // Reopened, the declaration is still to be sent: the same accept sends it now.
    m_dialogs->clear();
    m_sim.server().clearFailures();
    abre([&](FBultos &f) {
        // Packages to be sent open with their title to be checked again; the fixture's title is
        // none of velna-sim's manifests, so it stands here as checked (the title check has its
        // own tests).
        f.gAcCddtcrpzn1 = true;
        for (const char *titulo : {"AcCddtpfxtit", "AcCddtcrpzn1", "AcSrvIdso"})
            campo(f, titulo)->setIsTextOk(true);
        pulsa(f, "BOk");
    });
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT CDDTSTUBUL FROM DDT")), QStringList{QStringLiteral("V")});
}

// A store that fails leaves the declaration as it was, the package lines stored before
// included, sends nothing and keeps the window open with what was entered.
TEST_P(FBultosAceptarTest, AFailedStoreLeavesTheDeclarationAsItWas)
{
    // Each case prepares the database so that the store breaks at a different table, and caja is
    // the table tag that its box must contain.
    const struct
    {
        const char *caso;
        std::function<void()> datos;
        const char *caja; // the store's box
    } casos[] = {
        {"the transport row refuses every change, as a full disk would",
         [this] {
             // PostgreSQL triggers call a function, so one is created first; SQLite takes the body
             // inside the trigger and aborts with RAISE. In both, an update that reaches a TPR row
             // fails.
             if (isPostgres()) {
                 db().Execute(QStringLiteral("CREATE FUNCTION falla() RETURNS trigger AS $$ "
                                             "BEGIN RAISE EXCEPTION 'disco lleno'; END $$ "
                                             "LANGUAGE plpgsql"));
                 db().Execute(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON TPR FOR "
                                             "EACH ROW EXECUTE FUNCTION falla()"));
             } else {
                 db().Execute(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON TPR BEGIN "
                                             "SELECT RAISE(ABORT, 'disco lleno'); END"));
             }
         },
         "[TPR] "},
        // The row is read by the external number, and written by the identifier it names.
        {"the declaration's identifier is not its external number",
         [this] {
             // The four tables get the same new identifier, so the rows still belong together.
             // Only the external number keeps its old value, and the two stop being equal as they
             // are in the fixture.
             const QString otro = QStringLiteral("24001IC04000001@");
             db().Execute(QStringLiteral("UPDATE DDT SET IDDT = ?"), {otro});
             db().Execute(QStringLiteral("UPDATE TPR SET IDDT = ?"), {otro});
             db().Execute(QStringLiteral("UPDATE DVD SET IDVD = ?"), {otro});
             db().Execute(QStringLiteral("UPDATE BUL SET IDDT = ?"), {otro});
         },
         "[DDT] "},
    };
    mensaje(561, QStringLiteral("No se han actualizado correctamente los datos de los Bultos."));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case runs in a transaction that is rolled back at the end, which removes its
        // trigger or its changed identifiers before the next one. Both engines can roll back the
        // creation of a trigger.
        db().BeginTrans();
        bulto(1, QStringLiteral("CJ"), 2, 2, 7);
        c.datos();
        // The snapshots are taken after c.datos(), so the changes made on purpose count as the
        // starting state and only what the store does can make a difference.
        const QStringList ddt = filas(QStringLiteral("SELECT * FROM DDT"));
        const QStringList bul = filas(QStringLiteral("SELECT * FROM BUL"));
        m_dialogs->clear();
        abre([&](FBultos &f) {
            // Adds a line that is not in the database yet: the list must keep 2 lines while BUL
            // stays with the 1 stored before.
            linea(f, "99", "N", "3", "1");
            pulsa(f, "BOk");
            EXPECT_TRUE(f.isVisible()) << "the window stays open with what was entered";
            EXPECT_EQ(f.LVBul->topLevelItemCount(), 2);
        });
        EXPECT_TRUE(mensajes().join(u'\n').contains(QLatin1String(c.caja))) << "the store's box";
        // Compared before the rollback below, so that equal rows are the result of the store
        // undoing its own work and not of the test's transaction.
        EXPECT_EQ(filas(QStringLiteral("SELECT * FROM DDT")), ddt);
        EXPECT_EQ(filas(QStringLiteral("SELECT * FROM BUL")), bul);
        EXPECT_EQ(envios(), 0);
        db().RollBackTrans();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// These lines are already in the database and are not typed, so the checks made while typing do
// not see them; the acceptance has to go over the lines again and refuse by itself.
TEST_P(FBultosAceptarTest, LinesThatBreakARuleAreRefusedAndMarked)
{
    const struct
    {
        const char *caso;
        std::function<void()> datos;
        int mensaje;
    } casos[] = {
        {"no line", [] {}, 5010},
        {"available other than to clear",
         [this] { bulto(1, QStringLiteral("CJ"), 5, 3, 7); }, 5024},
        {"a nature no longer valid",
         [this] { bulto(1, QStringLiteral("ZZ"), 3, 3, 7); }, 5016},
        {"bulk weight 11.5 for 11",
         [this] {
             // The weight is passed as text to keep its decimal. The line is made type G
             // afterwards because bulto has no parameter for the type; for that type a weight of
             // 11.5 does not agree with a quantity of 11.
             bulto(1, QStringLiteral("CJ"), 11, 11, QStringLiteral("11.5"));
             db().Execute(QStringLiteral("UPDATE BUL SET CBULEXT = 'G'"));
         },
         5015},
        {"same nature and type twice",
         [this] {
             // Quantities and weights differ on purpose: nature and type alone make two lines a
             // repetition.
             bulto(1, QStringLiteral("CJ"), 3, 3, 7);
             bulto(2, QStringLiteral("CJ"), 1, 1, 2);
         },
         5012},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // There is no transaction around these cases, so the lines of the previous one are deleted
        // here.
        db().Execute(QStringLiteral("DELETE FROM BUL"));
        c.datos();
        const QStringList ddt = filas(QStringLiteral("SELECT * FROM DDT"));
        m_dialogs->clear();
        // Kept outside the callback because the window and its list no longer exist once abre
        // returns.
        bool negrita = false;
        abre([&](FBultos &f) {
            pulsa(f, "BOk");
            EXPECT_TRUE(f.isVisible());
            for (int i = 0; i < f.LVBul->topLevelItemCount(); ++i)
                negrita = negrita || f.LVBul->topLevelItem(i)->font(0).bold();
        });
        ASSERT_FALSE(mensajes().isEmpty());
        // Only the last box is compared, as others may come before the one that refuses.
        EXPECT_TRUE(mensajes().last().startsWith(QString::number(c.mensaje)))
            << mensajes().join(u'\n').toStdString();
        // With no line in the list, case 5010, there is nothing to mark; in the other cases at
        // least one line must be bold.
        EXPECT_EQ(negrita, c.mensaje != 5010) << "the line at fault is shown in bold";
        EXPECT_EQ(filas(QStringLiteral("SELECT * FROM DDT")), ddt) << "nothing stored";
    }
    EXPECT_EQ(envios(), 0);
}

// Accepted with the transport agent left empty, from the last field typed: the one box says the
// CUIT is not valid, nothing is stored and the focus stays where the acceptance was asked from
// (only a missing title number takes the focus to its field).
TEST_P(FBultosAceptarTest, AnEmptyAgentRefusesTheAcceptanceWhereItWasAsked)
{
    bulto(1, QStringLiteral("CJ"), 3, 3, 7);
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTTRANSP = ''"));
    const QStringList ddt = filas(QStringLiteral("SELECT * FROM DDT"));
    abre([&](FBultos &f) {
        Entrel *agente = campo(f, "AcCddttransp");
        Entrel *numeros = campo(f, "AcLbulnumcls");
        ASSERT_TRUE(agente->text().isEmpty());
        // The focus is put in a field other than the agent's, so that a jump to the agent would be
        // noticed.
        numeros->SetFocus();
        QCoreApplication::processEvents();
        // Alt+A asks for the acceptance from the keyboard, which leaves the focus in the field; a
        // click on the button could move it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes().isEmpty(); }));
        // Gives any queued second box or change of focus the chance to happen before it is ruled
        // out below.
        QCoreApplication::processEvents();
        EXPECT_EQ(mensajes().size(), 1) << mensajes().join(u'\n').toStdString();
        EXPECT_TRUE(mensajes()[0].startsWith(QStringLiteral("2003")));
        EXPECT_TRUE(f.isVisible());
        ASSERT_TRUE(QApplication::focusWidget());
        // The widget with the focus is the editor inside the Entrel, not the Entrel itself, so the
        // test asks for its ancestor.
        EXPECT_TRUE(numeros->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(agente->text().isEmpty());
    });
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM DDT")), ddt) << "nothing stored";
    EXPECT_EQ(envios(), 0);
}

// The acceptance, not the deposit, says that the transport document's number is missing.
TEST_P(FBultosAceptarTest, AnEmptyTitleNumberRefusesTheAcceptance)
{
    mensaje(221, QStringLiteral("Debe informar el número del título de transporte."));
    bulto(1, QStringLiteral("CJ"), 3, 3, 7);
    // Only the number of the title is removed; its other data stays, so the box can be about
    // nothing else.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTCRPZN1 = NULL"));
    const QStringList ddt = filas(QStringLiteral("SELECT * FROM DDT"));
    abre([&](FBultos &f) {
        pulsa(f, "BOk");
        // The whole list is compared, not just its last entry: a box from the deposit check,
        // before or after this one, would make the test fail.
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                                  "221 - Debe informar el número del título de transporte.")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.AcCddtcrpzn1->lineEdit());
    });
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM DDT")), ddt) << "nothing stored";
    EXPECT_EQ(envios(), 0);
}

// Every case starts with one stored line of nature CJ and inserts another. Nature and type
// together identify a line, so CJ with type R is accepted beside it and CJ with type N is refused.
// Nothing is accepted here: abre cancels the window.
TEST_P(FBultosAceptarTest, InsertKeepsTheLinesRules)
{
    const struct
    {
        const char *caso;
        const char *naturaleza, *tipo, *peso, *cantidad;
        const char *impExp;
        int mensaje; // 0: inserted
    } casos[] = {
        {"a new nature", "99", "N", "2", "1", "I", 0},
        {"same nature, other type", "CJ", "R", "2", "1", "I", 0},
        {"same nature and type", "CJ", "N", "2", "1", "I", 5012},
        {"no quantity to clear", "99", "R", "2", "", "I", 5003},
        {"a second line on export", "99", "N", "2", "1", "E", 5006},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("DELETE FROM BUL"));
        bulto(1, QStringLiteral("CJ"), 3, 3, 7);
        // Set before the window is opened. With E a second line is refused even though its nature,
        // 99, is a new one.
        Constantes::gImpExp = QString::fromLatin1(c.impExp);
        m_dialogs->clear();
        abre([&](FBultos &f) {
            linea(f, c.naturaleza, c.tipo, c.peso, c.cantidad);
            // An inserted line makes 2; a refused one leaves the stored line alone in the list.
            EXPECT_EQ(f.LVBul->topLevelItemCount(), c.mensaje == 0 ? 2 : 1);
        });
        if (c.mensaje == 0) {
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
        } else {
            ASSERT_FALSE(mensajes().isEmpty());
            EXPECT_TRUE(mensajes().last().startsWith(QString::number(c.mensaje)))
                << mensajes().join(u'\n').toStdString();
        }
    }
}

TEST_P(FBultosAceptarTest, TransportFieldsAndTheAgentAgainstTheCentralSystem)
{
    abre([&](FBultos &f) {
        QLabel *nombre = control<QLabel>(f, "LaLageDesc");
        // A CUIT that fails its check digit never reaches the central system.
        tecleaCampo(campo(f, "AcCddttransp"), QStringLiteral("30701234567"));
        // The digits 3070123456 weighted by 5 4 3 2 7 6 5 4 3 2 add up to 113, which leaves 3 when
        // divided by 11. The check digit is 11 - 3 = 8, so the number ending in 7 is refused and
        // the one ending in 8, typed below, passes.
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes()[0].startsWith(QStringLiteral("2003")));
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_age")), 0);
        m_dialogs->clear();
        tecleaCampo(campo(f, "AcCddttransp"), QStringLiteral("30701234568"));
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
        EXPECT_EQ(nombre->text(), QStringLiteral("Transportes del Litoral Ficticio S.A."));
        // The name is kept in gltransp as well as in the label, and the two have to agree.
        EXPECT_EQ(f.gltransp, nombre->text());
        // Air transport checks no agent: the name goes.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("3"));
        // Only the name is cleared; the CUIT typed stays in its field.
        EXPECT_TRUE(nombre->text().isEmpty());
        EXPECT_EQ(campo(f, "AcCddttransp")->text(), QStringLiteral("30701234568"));
        // A mode that is no code is refused.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("7"));
        ASSERT_FALSE(mensajes().isEmpty());
        EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("110")));
        m_dialogs->clear();
        // Goes back to a valid mode, so that the boxes of the deposit steps below are not mixed
        // with the one for the mode.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("1"));
        // The deposit, once the title number counts as checked.
        f.gAcCddtcrpzn1 = true;
        // D99 has no row in MAG, while D01 is the deposit that SetUp inserted for office 001.
        tecleaCampo(campo(f, "AcCddtdep"), QStringLiteral("D99"));
        ASSERT_FALSE(mensajes().isEmpty());
        EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("220")));
        m_dialogs->clear();
        tecleaCampo(campo(f, "AcCddtdep"), QStringLiteral("D01"));
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
        EXPECT_EQ(control<QLabel>(f, "LaDepDesc")->text(), QStringLiteral("DEPOSITO NORTE"));
        EXPECT_FALSE(f.gEstadoLdsBul) << "every check marks the packages as changed";
    });
}

// The limits are counted from the operation date, 15/03/2024, and the last day is included: 30
// days reach 14/04, 15 days reach 30/03 and 45 days reach 29/04. So 15/04 is a day late at 30
// days, and 31/03 is a day late for a maritime shipment to the declaration's own office, which has
// 15.
TEST_P(FBultosAceptarTest, TheShipmentExpiryWindowFollowsTheTransportMode)
{
    // velna-sim's deadline constants give 30, 15 and 45 days as values 0, 2 and 4.
    for (const int n : {120, 122, 123, 8000})
        mensaje(n, QStringLiteral("Vencimiento del embarque."));
    const struct
    {
        const char *caso;
        const char *letra; // GEN letter of the expiry date
        const char *via;
        const char *destino; // the declaration's destination office
        const char *fecha;
        // The numbers of the expected boxes, in order; an empty list means the date is taken
        // without any box.
        QStringList mensajes;
    } casos[] = {
        {"maritime, another office: 30 days", "O", "1", "073", "14/04/2024", {}},
        {"maritime, another office: day 31", "O", "1", "073", "15/04/2024", {"122"}},
        {"maritime to this office: 15 days", "O", "1", "001", "31/03/2024", {"122"}},
        {"fluvial: 45 days", "O", "2", "073", "29/04/2024", {}},
        {"air: 15 days", "O", "3", "073", "30/03/2024", {}},
        {"the operation date itself", "O", "3", "073", "15/03/2024", {}},
        {"before the operation date", "O", "3", "073", "14/03/2024", {"8000"}},
        {"no transport mode", "O", "", "073", "20/03/2024", {"120"}},
        {"letter 1: the operation date", "1", "3", "073", "15/03/2024", {"123"}},
        {"letter 1: before it", "1", "3", "073", "14/03/2024", {"123", "8000"}},
        {"optional: never tested", "F", "", "073", "01/01/2000", {}},
        {"optional left empty", "F", "3", "073", "", {}},
        {"mandatory left empty", "O", "3", "073", "", {"8000"}},
        {"letter 1 left empty", "1", "3", "073", "", {"123", "8000"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("UPDATE GEN SET DDDTVENEMB = ?"), {QString::fromLatin1(c.letra)});
        // A date stored before, which the broker types over or erases.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTMDETRN = ?, CDDTBURDST = ?, "
                                    "DDDTVENEMB = ?"),
                     {QString::fromLatin1(c.via), QString::fromLatin1(c.destino),
                      Value(QDate(2024, 3, 20))});
        m_dialogs->clear();
        abre([&](FBultos &f) {
            // Typing an empty text erases the date stored above, which is how the cases left empty
            // reach the check.
            tecleaCampo(campo(f, "AcDddtvenemb"), QString::fromLatin1(c.fecha));
        });
        QStringList numeros;
        for (const QString &m : mensajes())
            numeros << m.section(QStringLiteral(" - "), 0, 0);
        // Compares number and order of the boxes at once: a date before the operation date with
        // letter 1 must give 123 and then 8000.
        EXPECT_EQ(numeros, c.mensajes) << mensajes().join(u'\n').toStdString();
    }
}

TEST_P(FBultosAceptarTest, TheTransportModeDecidesTheFieldsItGoverns)
{
    // The postal deposit needs both rows: the code POS here and a deposit of that code in MAG,
    // from which its description is read.
    ptr(QStringLiteral("POSTAL"), 1, QStringLiteral("POS"));
    db().Execute(QStringLiteral("INSERT INTO MAG (CMAGCODBUR, CMAG, DMAGEFF, DMAGFIN, LMAG) VALUES "
                                "('001', 'POS', ?, ?, 'DEPOSITO POSTAL')"),
                 {Value(QDate(1995, 1, 1)), Value(QDate(3000, 12, 31))});
    mensaje(112, QStringLiteral("Vía postal exigida."));
    // Agent, means name and flag with GEN letter "1": mandatory for modes 1 to 4, optional for
    // 5 to 10.
    db().Execute(QStringLiteral("UPDATE GEN SET CDDTTRANSP = '1', NDDTIMMTRN = '1', "
                                "CDDTPAYTRN = '1'"));
    abre([&](FBultos &f) {
        const std::initializer_list<const char *> gobernados = {"AcCddttransp", "AcNddtimmtrn",
                                                                "AcCddtpaytrn"};
        // X is the code of mode option 10, within the range where letter "1" makes these fields
        // optional.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("X"));
        for (const char *n : gobernados)
            EXPECT_EQ(campo(f, n)->typeUse(), Entrel::UseOptional) << n;
        for (const char *n : {"AcNddtimmtrn", "AcCddtpaytrn"})
            EXPECT_FALSE(campo(f, n)->isTextOk()) << n << " to be checked again";
        EXPECT_EQ(campo(f, "AcCddtdep")->typeUse(), Entrel::UseShown)
            << "mode option 10 shows the deposit only";
        EXPECT_TRUE(control<QLabel>(f, "LaLageDesc")->text().isEmpty())
            << "no agent check without a mode that asks for it";
        // The same window goes from an optional mode to a mandatory one, so the use of the fields
        // has to be worked out again with each mode typed and not just on opening.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("4"));
        for (const char *n : gobernados)
            EXPECT_EQ(campo(f, n)->typeUse(), Entrel::UseMandatory) << n;
        EXPECT_EQ(control<QLabel>(f, "LaLageDesc")->text(),
                  QStringLiteral("Transportes del Litoral Ficticio S.A."))
            << "the stored agent checked again for the new mode";
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    });

    // With the mode's own letter "1" only the postal mode passes, and the deposit is the
    // postal one whatever mode was typed.
    db().Execute(QStringLiteral("UPDATE GEN SET CDDTMDETRN = '1'"));
    m_dialogs->clear();
    abre([&](FBultos &f) {
        // Air transport is refused with 112, yet the deposit has already changed to POS: the
        // replacement does not depend on the mode being accepted.
        tecleaCampo(campo(f, "AcCddtmdetrn"), QStringLiteral("3"));
        ASSERT_FALSE(mensajes().isEmpty());
        EXPECT_TRUE(mensajes()[0].startsWith(QStringLiteral("112")));
        EXPECT_EQ(campo(f, "AcCddtdep")->text(), QStringLiteral("POS"));
        EXPECT_EQ(control<QLabel>(f, "LaDepDesc")->text(), QStringLiteral("DEPOSITO POSTAL"));
    });
}
