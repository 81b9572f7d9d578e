/*
 * Types titles, manifests and marks into the packages window FBultos and checks what it fills in,
 * refuses or asks, with a simulated service answering the manifest queries. The cases first adjust
 * rows of STA, DDT or GEN, then open the window through abre, whose callback works on it while it
 * is modal. Message boxes land in m_dialogs, which the loops clear before each case, and Picker
 * answers the manifest picker when a title lies in several manifests. Each loop also flushes
 * deferred deletes after a case, before the next window is loaded.
 */
#include "BultosFixture.h"
#include "FBultos.h"

#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FEligeIdso.h"
#include "Globals.h"
#include "ModalDe.h"
#include "SimFixture.h"
#include "TecleaCampo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

// Answers each showing of the manifest picker in turn: the manifest of that name is chosen
// with Enter, an empty name cancels with Escape. Records what each showing offered.
class Picker
{
public:
    // The second callback captures this, so a Picker has to stay where it was built for as long as
    // the watch runs.
    explicit Picker(QStringList elecciones)
        : m_elecciones(std::move(elecciones)),
          m_watch([](QWidget *w) { return qobject_cast<FEligeIdso *>(w) != nullptr; },
                  [this](QWidget *w) { elige(*qobject_cast<FEligeIdso *>(w)); },
                  ModalWatch::Options{.expected = false, .everyTime = true})
    {
    }
    // A choice left over means fewer showings than the case lists; the opposite, one showing too
    // many, is reported in elige.
    ~Picker() { EXPECT_TRUE(m_elecciones.isEmpty()) << "the picker came up fewer times"; }

    // Entry i of titulos and entry i of listas belong to the same showing of the picker.
    QStringList titulos;
    QList<QStringList> listas;

private:
    // Runs while the picker is modal, so it has to end by sending a key that closes it; otherwise
    // the call that showed it would not return.
    void elige(FEligeIdso &p)
    {
        // Title and rows are recorded before the choice is looked at, so a surplus showing appears
        // in both lists too.
        titulos << p.windowTitle();
        QStringList filas;
        for (int i = 0; i < p.LVLmani->topLevelItemCount(); ++i)
            filas << p.LVLmani->topLevelItem(i)->text(0);
        listas << filas;
        if (m_elecciones.isEmpty()) {
            // ADD_FAILURE does not leave the function, so the surplus picker is closed with Escape
            // and the test goes on to its other checks.
            ADD_FAILURE() << "the picker came up once more";
            QTest::keyClick(&p, Qt::Key_Escape);
            return;
        }
        const QString eleccion = m_elecciones.takeFirst();
        if (eleccion.isEmpty()) {
            QTest::keyClick(&p, Qt::Key_Escape);
            return;
        }
        // indexOf gives -1 for a manifest that was not offered; the assertion stops there, before
        // a null item could be made the current row.
        const int i = filas.indexOf(eleccion);
        ASSERT_GE(i, 0) << eleccion.toStdString();
        p.LVLmani->setCurrentItem(p.LVLmani->topLevelItem(i));
        // Return goes to the list and acts on its current row, which is why the row is set just
        // before.
        QTest::keyClick(p.LVLmani, Qt::Key_Return);
    }

    // Declared before m_watch because members are destroyed in reverse order: the watch, whose
    // callback reads this list, goes first.
    QStringList m_elecciones;
    ModalWatch m_watch;
};

} // namespace

// The title of the open IC04 declaration checked against velna-sim's own manifests.
class FBultosTituloTest : public BultosFixture
{
protected:
    void SetUp() override
    {
        BultosFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before routeServices, which receives this host as the one to route.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim = std::make_unique<SimFixture>();
        m_sim->routeServices(db(), Constantes::gMainHost);
        // Each tuple is a type, an option number and its code. The codes I, E, T, P1 and P2 are
        // the ones the updates here and in the tests write to CSTATD and CDDTPRD.
        for (const auto &[tipo, opcion, codigo] :
             {std::tuple{"STATD", 1, "I"}, std::tuple{"STATD", 2, "E"}, std::tuple{"STATD", 3, "T"},
              std::tuple{"PROCDDT", 1, "P1"}, std::tuple{"PROCDDT", 2, "P2"},
              std::tuple{"ETADSO", 2, "DEP"}})
            ptr(QString::fromLatin1(tipo), opcion, QString::fromLatin1(codigo));
        const Value desde(QDate(1995, 1, 1)), hasta(QDate(3000, 12, 31));
        // Without a WHERE this changes every row of STA present, so TR01 is inserted afterwards to
        // keep its own 'T'.
        db().Execute(
            QStringLiteral("UPDATE STA SET CSTATD = 'I', CSTAIMPEXP = 'I', CSTAREGZF = 'N'"));
        db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTATD) "
                                    "VALUES ('TR01', ?, ?, 'T')"),
                     {desde, hasta});
        // The budget starts at 'V', so a test that later reads 'I' knows that the window changed
        // it.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTPRD = 'P1', CDDTSTUDEV = 'V'"));
        for (int n : {15, 204, 207, 208, 210, 213, 215, 222, 223, 227, 235, 236, 402, 9106, 9150})
            mensaje(n, QStringLiteral("Mensaje %1").arg(n));
    }

    // The order matters: picker and window are deleted first, then objects waiting for deletion,
    // and only then the simulation and the base fixture they were opened on. Both Cargado calls
    // give null when nothing is loaded, and resetting an empty m_sim does nothing, so this also
    // works after a skipped SetUp.
    void TearDown() override
    {
        if (FEligeIdso *p = FEligeIdso::Cargado())
            delete p;
        if (FBultos *f = FBultos::Cargado())
            delete f;
        // Deferred deletes are not delivered by ordinary event processing outside an event loop,
        // so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sim.reset();
        BultosFixture::TearDown();
    }

    // Opens the window; `act` runs once it is modal; Escape closes it afterwards.
    void abre(const std::function<void(FBultos &)> &act)
    {
        // Built before InitForm is called, because the callback has to be in place when the window
        // becomes modal.
        ModalDe<FBultos> cuando([&](FBultos &f) {
            act(f);
            // The callback may already have closed the window. Comparing the pointer with Cargado
            // first avoids calling isVisible on a window that is gone.
            if (FBultos::Cargado() == &f && f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        FBultos::Carga().InitForm();
    }

    // The title typed as a broker does: the prefix, then the number, each left with Tab.
    static void titulo(FBultos &f, const QString &prefijo, const QString &numero)
    {
        // The prefix has to come first: a number entered without one is answered with message 9150
        // and cleared.
        tecleaCampo(f.AcCddtpfxtit, prefijo);
        tecleaCampo(f.AcCddtcrpzn1, numero);
    }

    // Looks a child widget up by object name and type. A missing one is recorded as a failure
    // under its name; EXPECT is used because ASSERT cannot be used in a function that returns a
    // value.
    template <typename T> static T *control(FBultos &f, const char *nombre)
    {
        T *c = f.findChild<T *>(QLatin1String(nombre));
        EXPECT_TRUE(c) << nombre;
        return c;
    }

    static QString etiqueta(FBultos &f, const char *nombre)
    {
        return control<QLabel>(f, nombre)->text();
    }

    static QString campo(FBultos &f, const char *nombre)
    {
        return control<Entrel>(f, nombre)->text();
    }

    // The first word of each recorded message, in the order shown. A numbered text gives its
    // number, such as 210; a text that begins with a word gives that word, as with "Selección".
    QStringList numeros() const
    {
        QStringList n;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            n << m.text.section(u' ', 0, 0);
        return n;
    }

    // Every recorded message as "title: text", one to a line, for the output of a failed
    // expectation.
    std::string textos() const
    {
        QStringList t;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            t << m.title + QStringLiteral(": ") + m.text;
        return t.join(u'\n').toStdString();
    }

    // Reads the status from the DDT table and not from the window, so it shows what has really
    // been written for the fixture's Iddt.
    QString estadoPresupuesto()
    {
        return texto(QStringLiteral("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?"), {Iddt});
    }

    // Created in SetUp once the base fixture has its database, and released in TearDown after the
    // windows.
    std::unique_ptr<SimFixture> m_sim;
};

// Types the same title under both settings of CSTACANDSO. The manifest, marks and title key come
// out alike; the transport data and the lines are taken over only with 'S'.
TEST_P(FBultosTituloTest, ATitleInOneManifestIsTakenWithoutPicker)
{
    const struct
    {
        const char *caso;
        bool cancelaManifiesto;
    } casos[] = {{"the subregime keeps its own transport data", false},
                 {"the subregime cancels the manifest: its transport data and lines", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Both values are written explicitly, so the second case does not depend on what the first
        // one left.
        db().Execute(QStringLiteral("UPDATE STA SET CSTACANDSO = ? WHERE ISTA = 'IC04'"),
                     {QString::fromLatin1(c.cancelaManifiesto ? "S" : "N")});
        // No stored title: the window opens without asking for the stored title's lines.
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'V', CDDTCRPZN1 = NULL"));
        m_dialogs->clear();
        abre([&](FBultos &f) {
            titulo(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << textos();
            EXPECT_EQ(f.LaIdsoDesc->text(), QStringLiteral("24001MANI000044X"));
            EXPECT_EQ(etiqueta(f, "LaCddtcrpzn2Desc"), QStringLiteral("000044"));
            EXPECT_EQ(etiqueta(f, "LaCddtcrpzn3Desc"), QStringLiteral("X"));
            EXPECT_EQ(campo(f, "AcCddtmrqnum"), QStringLiteral("HBL5501 CAJAS 1/20"));
            // The key has fixed positions: the 5 characters of the prefix, the number padded to 18
            // (7 for HBL5501 plus 11 spaces), then the 16 of the manifest from offset 23, 39 in
            // all.
            EXPECT_EQ(f.gItit, QStringLiteral("ARBUEHBL5501") + QString(11, u' ') +
                                   QStringLiteral("24001MANI000044X"));
            EXPECT_EQ(f.gFraccionado, QStringLiteral("N"));
            EXPECT_EQ(f.gAfectaFraccion, QStringLiteral("N")) << "the title is not fractioned";
            EXPECT_EQ(f.gIgco, QStringLiteral("1"));
            EXPECT_TRUE(f.gAcCddtcrpzn1);
            EXPECT_TRUE(control<QPushButton>(f, "BOk")->isEnabled());
            EXPECT_TRUE(
                m_sim->server().lastRequest(QStringLiteral("sd_mani")).value(0).value(1).isEmpty())
                << "the default start asks for no particular manifest";
            // With 'S' the manifest field holds the full 16 characters and the transport fields
            // are filled; otherwise it stays at the 9-character start 24001MANI.
            if (c.cancelaManifiesto) {
                EXPECT_EQ(campo(f, "AcSrvIdso"), QStringLiteral("24001MANI000044X"));
                EXPECT_EQ(campo(f, "AcCddtdep"), QStringLiteral("D01"));
                EXPECT_EQ(campo(f, "AcCddttransp"), QStringLiteral("AT0001"));
                EXPECT_EQ(etiqueta(f, "LaLageDesc"),
                          QStringLiteral("Transportes del Litoral Ficticio S.A."));
                EXPECT_EQ(f.gltransp, etiqueta(f, "LaLageDesc"));
                EXPECT_EQ(campo(f, "AcCddtmdetrn"), QStringLiteral("1"));
                EXPECT_EQ(campo(f, "AcNddtimmtrn"), QStringLiteral("RIO FICTICIO"));
                EXPECT_EQ(campo(f, "AcCddtpaytrn"), QStringLiteral("221"));
                EXPECT_EQ(campo(f, "AcDdtarvtrn"), QStringLiteral("22/04/2024"));
                // A failed ASSERT leaves only this callback, so abre still closes the window. It
                // also guards the access to the first line below.
                ASSERT_EQ(f.LVBul->topLevelItemCount(), 2) << "the manifest's lines";
                EXPECT_EQ(f.LVBul->topLevelItem(0)->text(0), QStringLiteral("CJ"));
            } else {
                // Emptied by the check and left to be entered again.
                EXPECT_EQ(campo(f, "AcSrvIdso"), QStringLiteral("24001MANI"));
                EXPECT_TRUE(campo(f, "AcCddtmdetrn").isEmpty());
                EXPECT_TRUE(etiqueta(f, "LaLageDesc").isEmpty());
                EXPECT_EQ(f.LVBul->topLevelItemCount(), 0);
            }
        });
        // The status has gone from 'V' to 'I' although the window was left with Escape, while the
        // count below shows that the title number itself was not stored.
        EXPECT_EQ(estadoPresupuesto(), QStringLiteral("I"));
        EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM DDT WHERE CDDTCRPZN1 IS NULL"),
                        {}),
                  QStringLiteral("1"))
            << "nothing of the title is stored until the window is accepted";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A subregime whose destination-type and free-zone flags are unset, as the packages fixture
// leaves them: the title is checked and taken without an error box.
TEST_P(FBultosTituloTest, UnsetSubregimeFlagsAreNoError)
{
    // SetUp gave every row 'I' and 'N' in the first two columns; here they go back to null for
    // IC04 only.
    db().Execute(QStringLiteral("UPDATE STA SET CSTATD = NULL, CSTAREGZF = NULL, CSTATIPZF = "
                                "NULL WHERE ISTA = 'IC04'"));
    // With no stored number, the title typed below is the only one the window has to deal with.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTCRPZN1 = NULL"));
    abre([&](FBultos &f) {
        titulo(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
        EXPECT_TRUE(m_dialogs->messages().isEmpty()) << textos();
        EXPECT_EQ(f.LaIdsoDesc->text(), QStringLiteral("24001MANI000044X"));
        EXPECT_TRUE(f.gAcCddtcrpzn1);
    });
}

// A refusal leaves the manifest labels and marks empty, but the number itself is cleared only when
// the title does not exist (210); in the other cases it stays in its field, marked as not
// accepted.
TEST_P(FBultosTituloTest, RefusedTitlesLeaveTheTitleEmptyAndTheBudgetInvalid)
{
    const struct
    {
        const char *caso;
        const char *prefijo;
        const char *numero;
        const char *sql; // what makes the case, on the local tables
        QStringList mensajes;
        // Whether the typed number is expected to be gone after the refusal.
        bool numeroVacio;
    } casos[] = {
        {"no such title", "ARBUE", "NOEXISTE", nullptr, {QStringLiteral("210")}, true},
        {"a consolidated title for an export",
         "ARBUE",
         "CNS0001",
         "UPDATE STA SET CSTATD = 'E' WHERE ISTA = 'IC04'",
         {QStringLiteral("223")},
         false},
        {"a transit title for an import",
         "ARBUE",
         "TRN0001",
         nullptr,
         {QStringLiteral("227")},
         false},
        {"an ordinary title for a transit",
         "ARBUE",
         "HBL5501",
         "UPDATE STA SET CSTATD = 'T' WHERE ISTA = 'IC04'",
         {QStringLiteral("235")},
         false},
        {"a title with a transit declaration for an import",
         "ARBUE",
         "TLD0001",
         nullptr,
         {QStringLiteral("236")},
         false},
        {"a title not closed", "BLTRS", "44001", nullptr, {QStringLiteral("215")}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case runs in its own transaction, so a CSTATD set to 'E' or 'T' is undone and the
        // following case finds the 'I' from SetUp again.
        db().BeginTrans();
        // A null sql means the case needs nothing beyond the rows from SetUp.
        if (c.sql)
            db().Execute(QString::fromLatin1(c.sql));
        m_dialogs->clear();
        abre([&](FBultos &f) {
            titulo(f, QString::fromLatin1(c.prefijo), QString::fromLatin1(c.numero));
            EXPECT_EQ(numeros(), c.mensajes);
            if (c.mensajes == QStringList{QStringLiteral("210")}) {
                EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("Servicio Manifiesto"));
            }
            EXPECT_TRUE(f.LaIdsoDesc->text().isEmpty());
            EXPECT_TRUE(etiqueta(f, "LaCddtcrpzn2Desc").isEmpty());
            EXPECT_TRUE(campo(f, "AcCddtmrqnum").isEmpty());
            EXPECT_EQ(f.AcCddtcrpzn1->text().isEmpty(), c.numeroVacio);
            // The refusal shows in three places that have to agree: the window's flag, the state
            // of the field and the disabled Ok button.
            EXPECT_FALSE(f.gAcCddtcrpzn1);
            EXPECT_FALSE(f.AcCddtcrpzn1->isTextOk());
            EXPECT_FALSE(control<QPushButton>(f, "BOk")->isEnabled());
            // Read while the window is open, since the rollback follows as soon as it closes.
            EXPECT_EQ(estadoPresupuesto(), QStringLiteral("I"));
        });
        db().RollBackTrans();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The outcome is the pair gFraccionado and gAfectaFraccion: N and N for an unfractioned line, S
// and N for the whole title taken by its fractions, N and S when a single fraction is taken. A
// refused choice sets neither.
TEST_P(FBultosTituloTest, TheManifestIsChosenAndFractionsDecided)
{
    const struct
    {
        const char *caso;
        const char *numero;
        const char *procedimiento;
        // One entry for each expected showing of the picker. A list holding one empty string means
        // a single showing cancelled with Escape, not an absence of showings.
        QStringList elecciones;
        // Answers to the messages that follow the one about several manifests. When empty, no
        // answer is queued at all, not even for that first message.
        QList<Dialogs::Answer> respuestas;
        const char *manifiesto; // chosen; empty when refused
        const char *fraccionado;
        const char *afecta;
        // Only 213 is compared by number; any other message counts as "Mensaje", so these lists
        // check how many came and where 213 falls.
        QStringList mensajes;
        QStringList titulos;
    } casos[] = {
        {"an unfractioned line",
         "FRC7701",
         "P1",
         {QStringLiteral("24001MANI000007H")},
         {},
         "24001MANI000007H",
         "N",
         "N",
         {QStringLiteral("Mensaje")},
         {QStringLiteral("Manifiestos de titulos no cancelados")}},
        {"the whole title by its fractions",
         "FRC7701",
         "P1",
         {QStringLiteral("24001MANI000015G")},
         {Dialogs::Answer::Yes},
         "24001MANI000015G",
         "S",
         "N",
         {QStringLiteral("Mensaje"), QStringLiteral("Mensaje")},
         {QStringLiteral("Manifiestos de titulos no cancelados")}},
        {"one fraction of the group",
         "FRC7701",
         "P1",
         {QStringLiteral("24001MANI000015G"), QStringLiteral("24001MANI000030D")},
         {Dialogs::Answer::No},
         "24001MANI000030D",
         "N",
         "S",
         {QStringLiteral("Mensaje"), QStringLiteral("Mensaje")},
         {QStringLiteral("Manifiestos de titulos no cancelados"), QStringLiteral("Fracciones")}},
        {"a group with a fraction not available",
         "FRC7702",
         "P1",
         {QStringLiteral("24001MANI000015G"), QStringLiteral("24001MANI000015G")},
         {},
         "24001MANI000015G",
         "N",
         "S",
         {QStringLiteral("Mensaje"), QStringLiteral("Mensaje")},
         {QStringLiteral("Manifiestos de titulos no cancelados"), QStringLiteral("Fracciones")}},
        // The simplified procedure shows the manifest list again, as it stands.
        {"the simplified procedure",
         "FRC7701",
         "P2",
         {QStringLiteral("24001MANI000015G"), QStringLiteral("24001MANI000007H")},
         {},
         "24001MANI000007H",
         "N",
         "S",
         {QStringLiteral("Mensaje")},
         {QStringLiteral("Manifiestos de titulos no cancelados"),
          QStringLiteral("Manifiestos de titulos no cancelados")}},
        {"no manifest chosen",
         "FRC7701",
         "P1",
         {QString()},
         {},
         "",
         "",
         "",
         {QStringLiteral("Mensaje"), QStringLiteral("213")},
         {QStringLiteral("Manifiestos de titulos no cancelados")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().Execute(QStringLiteral("UPDATE DDT SET CDDTPRD = ?"),
                     {QString::fromLatin1(c.procedimiento)});
        m_dialogs->clear();
        // Queued ahead of the case's own answers because this message comes before the question
        // they belong to.
        if (!c.respuestas.isEmpty())
            m_dialogs->answerMessage(Dialogs::Answer::Ok); // the title lies in several manifests
        for (Dialogs::Answer r : c.respuestas)
            m_dialogs->answerMessage(r);
        abre([&](FBultos &f) {
            // Emptied after opening, so values already in the window cannot pass for a result; the
            // refused case expects both to be still empty.
            f.gFraccionado.clear();
            f.gAfectaFraccion.clear();
            // Alive only inside this callback: it has to exist before the title is typed, and its
            // destructor checks for unused choices before abre sends Escape.
            Picker picker(c.elecciones);
            titulo(f, QStringLiteral("ARBUE"), QString::fromLatin1(c.numero));
            EXPECT_EQ(picker.titulos, c.titulos);
            EXPECT_EQ(f.LaIdsoDesc->text(), QString::fromLatin1(c.manifiesto));
            EXPECT_EQ(f.gFraccionado, QString::fromLatin1(c.fraccionado));
            EXPECT_EQ(f.gAfectaFraccion, QString::fromLatin1(c.afecta));
            QStringList vistos = numeros();
            // The lookahead spares texts that start with 213 and replaces the others whole: 207
            // becomes "Mensaje", 213 stays.
            vistos.replaceInStrings(QRegularExpression(QStringLiteral("^(?!213).*")),
                                    QStringLiteral("Mensaje"));
            EXPECT_EQ(vistos, c.mensajes);
            EXPECT_EQ(f.AcCddtcrpzn1->text(), QString::fromLatin1(c.numero))
                << "a refused choice keeps the number";
            // An empty manifiesto marks the refused case, the only one in which the title must not
            // count as checked.
            EXPECT_EQ(f.gAcCddtcrpzn1, *c.manifiesto != '\0');
            if (QString::fromLatin1(c.procedimiento) == u"P2") {
                EXPECT_EQ(f.gCtprdapreg, QStringLiteral("S")) << "the title is in deposit";
            }
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Types into one field per case and checks the messages, the text left behind and two states: that
// of the field itself and that of the title number, which can lose its checked state through a
// change elsewhere.
TEST_P(FBultosTituloTest, ChecksOfThePrefixManifestAndMarks)
{
    // Fifteen characters without the check letter; the letter worked out below makes the full
    // sixteen. The other one differs only in its fifth digit, 24008 against 24001.
    const QString propia = QStringLiteral("24001MANI000044");
    const QString ajena = QStringLiteral("24008MANI000044");
    const QString letra = Catalogo::CalculaLetraControl(propia);
    // Certain to be wrong whatever the right letter is: B when that is A, and A in every other
    // case.
    const QString otra = letra == u"A" ? QStringLiteral("B") : QStringLiteral("A");
    const struct
    {
        const char *caso;
        const char *campo;
        QString tecleado;
        QStringList mensajes;
        // A null string, as opposed to an empty one, leaves the text unchecked; the case with both
        // faults uses this.
        QString queda; // the field's text afterwards
        bool aceptado;
        bool tituloChequeado; // the title number still counts as checked
        bool cambiado = false; // another field of the window was changed before
        bool obligatorio = false; // the manifest field is mandatory (GEN letter "O")
    } casos[] = {
        {"a separator row as prefix",
         "AcCddtpfxtit",
         QStringLiteral("*****"),
         {QStringLiteral("Selección")},
         QStringLiteral("*****"),
         false,
         false},
        {"a manifest with a wrong check letter",
         "AcSrvIdso",
         propia + otra,
         {QStringLiteral("402")},
         propia + otra,
         false,
         false},
        {"a manifest of another office",
         "AcSrvIdso",
         ajena + Catalogo::CalculaLetraControl(ajena),
         {QStringLiteral("9106")},
         ajena + Catalogo::CalculaLetraControl(ajena),
         false,
         false},
        {"both faults",
         "AcSrvIdso",
         ajena + (Catalogo::CalculaLetraControl(ajena) == u"A" ? QStringLiteral("B")
                                                               : QStringLiteral("A")),
         {QStringLiteral("402"), QStringLiteral("9106")},
         QString(),
         false,
         false},
        {"a short manifest that is not the default start",
         "AcSrvIdso",
         QStringLiteral("24001MANI12"),
         {QStringLiteral("204")},
         QStringLiteral("24001MANI12"),
         false,
         false},
        // Nothing else happens: the stored title, unchanged, still counts as checked.
        {"an empty manifest takes the default start",
         "AcSrvIdso",
         QString(),
         {},
         QStringLiteral("24001MANI"),
         true,
         true},
        {"a mandatory manifest left empty after a change elsewhere",
         "AcSrvIdso",
         QString(),
         {},
         QStringLiteral("24001MANI"),
         true,
         true,
         true,
         true},
        {"a full manifest of the office",
         "AcSrvIdso",
         propia + letra,
         {},
         propia + letra,
         true,
         true},
        // A manifest given after a change elsewhere has the title checked again against it.
        {"a full manifest after a change elsewhere",
         "AcSrvIdso",
         propia + letra,
         {},
         propia + letra,
         true,
         false,
         true},
        // Leaving the marks reaches the deposit, which asks for the title number first: it has
        // not been checked in this opening.
        {"marks are cleaned",
         "AcCddtmrqnum",
         QStringLiteral(" CAJA 'A' N\u00BA1 "),
         {},
         QStringLiteral("CAJA \"A\" N.1"),
         true,
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Written for every case, so the 'O' of the mandatory case does not carry over to those
        // after it.
        db().Execute(QStringLiteral("UPDATE GEN SET CDDTPRFTIT = ?"),
                     {QString::fromLatin1(c.obligatorio ? "O" : "F")});
        m_dialogs->clear();
        abre([&](FBultos &f) {
            Entrel *e = control<Entrel>(f, c.campo);
            // Imitates a change in another field. It is set once the window is open and before
            // typing, because leaving the field is what runs the check.
            if (c.cambiado)
                f.gEstadoLdsBul = false;
            tecleaCampo(e, c.tecleado);
            QStringList vistos = numeros();
            // The separator row is answered by a message without a number, so it is recognised by
            // its first word; its box title is checked, and the title number must have been
            // emptied as well.
            if (!vistos.isEmpty() && vistos[0] == u"Selección") {
                EXPECT_EQ(m_dialogs->messages()[0].title,
                          QStringLiteral("Sistema Informático VELNA"));
                EXPECT_TRUE(f.AcCddtcrpzn1->text().isEmpty());
            }
            EXPECT_EQ(vistos, c.mensajes);
            if (!c.queda.isNull()) {
                EXPECT_EQ(e->text(), c.queda);
            }
            EXPECT_EQ(e->isTextOk(), c.aceptado);
            EXPECT_EQ(f.AcCddtcrpzn1->isTextOk(), c.tituloChequeado);
            // No case here queries the manifest service. Where the title has to be checked again,
            // it has only lost its checked state by this point.
            EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_mani")), 0);
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(FBultosTituloTest, ANumberWithoutPrefixSendsTheFocusBackToThePrefix)
{
    abre([&](FBultos &f) {
        tecleaCampo(f.AcCddtpfxtit, QString());
        tecleaCampo(f.AcCddtcrpzn1, QStringLiteral("HBL5501"));
        // The return of the focus may still be waiting in the event queue, so events are processed
        // a few times before the focus is checked.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(numeros(), QStringList{QStringLiteral("9150")});
        EXPECT_TRUE(f.AcCddtcrpzn1->text().isEmpty());
        // The focus sits on the line edit inside the Entrel, not on the Entrel itself.
        EXPECT_EQ(QApplication::focusWidget(), f.AcCddtpfxtit->lineEdit());
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_mani")), 0);
    });
}

// Googletest runs TEST_P bodies only for an instantiated suite, so this has to name the same
// fixture class as the tests above.
ZEL_DB_TEST_SUITE(FBultosTituloTest);
