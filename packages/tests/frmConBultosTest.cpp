/*
 * Drives the package query form with keys and clicks against a simulated server and a test
 * database, and checks what the screen shows and which requests went out. Each test hands abre a
 * function that runs while the form is modal; inside it the title is typed through consulta or
 * straight into a field, and widgets are looked up by object name. The simulator in m_sim lives as
 * long as one test, so its counters can be read inside that function or after the form has closed.
 * Boxes raised by the form are read from m_dialogs, which has to be cleared before a step whose
 * boxes are judged alone.
 */
#include "frmConBultos.h"
#include "BultosFixture.h"

#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FEligeIdso.h"
#include "Globals.h"
#include "ModalDe.h"
#include "Recorrido.h"
#include "SimFixture.h"
#include "TecleaCampo.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// The package query against velna-sim's own manifests, transfers and lines.
class frmConBultosTest : public BultosFixture
{
protected:
    void SetUp() override
    {
        BultosFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim = std::make_unique<SimFixture>();
        m_sim->routeServices(db(), Constantes::gMainHost);
        ptr(QStringLiteral("ETADSO"), 2, QStringLiteral("DEP"));
        ptr(QStringLiteral("ETADSO"), 6, QStringLiteral("CER"));
        db().Execute(QStringLiteral("UPDATE NEB SET LNEBNATEMB = 'CAJAS' WHERE TNEBNATEMB = 'CJ'"));
        for (int n : {15, 210, 213, 222, 402, 5031, 9106})
            mensaje(n, QStringLiteral("Mensaje %1").arg(n));
    }

    void TearDown() override
    {
        if (FEligeIdso *p = FEligeIdso::Cargado())
            delete p;
        // Objects released with deleteLater wait for an event loop that no longer runs here, so
        // their deletion is forced while the simulator still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Undone in the reverse order of SetUp, as the simulator was routed with the base class's
        // db().
        m_sim.reset();
        BultosFixture::TearDown();
    }

    // Opens the query; `act` runs once it is modal; Escape closes it afterwards.
    void abre(const std::function<void(frmConBultos &)> &act)
    {
        frmConBultos form;
        // InitForm blocks until the form closes, so the watcher must exist before it is called. A
        // fatal assertion inside act only leaves act, so the form still gets its Escape.
        ModalDe<frmConBultos> cuando([&](frmConBultos &f) {
            act(f);
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        form.InitForm();
    }

    // The results are expected as soon as the number is entered, so the prefix has to be typed
    // first.
    static void consulta(frmConBultos &f, const QString &prefijo, const QString &numero)
    {
        tecleaCampo(f.findChild<Entrel *>(QStringLiteral("adcPref")), prefijo);
        tecleaCampo(f.findChild<Entrel *>(QStringLiteral("adcNro")), numero);
    }

    // ASSERT cannot be used in a function that returns a value, so a wrong name is reported here
    // and null still goes back to the caller.
    template <typename T> static T *control(frmConBultos &f, const char *nombre)
    {
        T *c = f.findChild<T *>(QLatin1String(nombre));
        EXPECT_TRUE(c) << nombre;
        return c;
    }

    static QString etiqueta(frmConBultos &f, const char *nombre)
    {
        return control<QLabel>(f, nombre)->text();
    }

    // Takes the text of every column, hidden ones too, so column 4 of lstTras can be compared
    // although the user does not see it. Row i must exist: check the count first.
    static QStringList fila(const QTreeWidget *lista, int i)
    {
        QStringList textos;
        for (int c = 0; c < lista->columnCount(); ++c)
            textos << lista->topLevelItem(i)->text(c);
        return textos;
    }

    std::unique_ptr<SimFixture> m_sim;
};

TEST_P(frmConBultosTest, OneManifestShowsTheTitleAndStepsThroughItsLines)
{
    abre([&](frmConBultos &f) {
        auto *tabs = control<QTabWidget>(f, "tabManif");
        // Before any query the field holds the default start alone, and the second and third pages
        // are closed.
        EXPECT_EQ(control<Entrel>(f, "adcManif")->text(), QStringLiteral("24001MANI"));
        EXPECT_FALSE(tabs->isTabEnabled(1));
        EXPECT_FALSE(tabs->isTabEnabled(2));

        consulta(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Bultos - 24001MANI000044X"));
        EXPECT_EQ(control<Entrel>(f, "adcManif")->text(), QStringLiteral("24001MANI000044X"));
        EXPECT_EQ(etiqueta(f, "lblMarca"), QStringLiteral("HBL5501 CAJAS 1/20"));
        EXPECT_EQ(etiqueta(f, "lblCierre"), QStringLiteral("TABON1"));
        EXPECT_EQ(etiqueta(f, "lblFrac"), QStringLiteral("TABON2"));
        EXPECT_EQ(etiqueta(f, "lblEstado"), QStringLiteral("ETADSO2"));
        EXPECT_EQ(etiqueta(f, "lblNomTr"), QStringLiteral("RIO FICTICIO"));
        EXPECT_EQ(etiqueta(f, "lblFec"), QStringLiteral("22/04/2024"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(tabs->isTabEnabled(1));
        EXPECT_FALSE(tabs->isTabEnabled(2)) << "no transfers";
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_constld")), 0);

        // Two lines: both buttons on the first; a step past either end keeps the line shown.
        auto *ant = control<QPushButton>(f, "cmdAnt");
        auto *sig = control<QPushButton>(f, "cmdSig");
        EXPECT_EQ(etiqueta(f, "lblCTot"), QStringLiteral("20,00"));
        EXPECT_EQ(etiqueta(f, "lblCEmb"), QStringLiteral("CAJAS"));
        EXPECT_EQ(etiqueta(f, "lblNroBul"), QStringLiteral("1/20"));
        EXPECT_TRUE(ant->isEnabled());
        EXPECT_TRUE(sig->isEnabled());
        // Stepping back from the first line keeps 20,00 on screen and only then turns cmdAnt off.
        // One step forward reaches the second and last line, 35,50, where cmdSig goes off and
        // cmdAnt comes back.
        ant->click();
        EXPECT_EQ(etiqueta(f, "lblCTot"), QStringLiteral("20,00"));
        EXPECT_FALSE(ant->isEnabled());
        sig->click();
        EXPECT_EQ(etiqueta(f, "lblPeso"), QStringLiteral("35,50"));
        EXPECT_EQ(etiqueta(f, "lblCodCEmb"), QStringLiteral("PL"));
        EXPECT_TRUE(etiqueta(f, "lblCEmb").isEmpty()) << "a nature without description";
        EXPECT_TRUE(ant->isEnabled());
        EXPECT_FALSE(sig->isEnabled());
    });
}

// Ctrl with Tab or the page keys turns the pages a query opened back and forth.
TEST_P(frmConBultosTest, ThePagesTurnFromTheKeyboard)
{
    abre([&](frmConBultos &f) {
        consulta(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
        auto *manifiesto = control<Entrel>(f, "adcManif");
        // The function passed in puts the focus back on the manifest field; the result is compared
        // with an empty list, so a failure prints the entries that came back.
        EXPECT_EQ(Recorrido::pasosDeSolapas(control<QTabWidget>(f, "tabManif"),
                                            [manifiesto] { manifiesto->SetFocus(); }),
                  QStringList());
    });
}

// A line's unit of measure is named by its code in table UMM, as velna-sim ships that table.
TEST_P(frmConBultosTest, TheUnitOfMeasureIsNamedFromTableUmm)
{
    // The rows are copied from the simulator's own file before the form opens, with the dd/MM/yyyy
    // texts turned into dates for DUMMEFF and DUMMFIN.
    const SimTable &umm = m_sim->server().data().table(QStringLiteral("telecarga/UMM.txt"));
    for (int i = 0; i < umm.size(); ++i) {
        const SimTable::Row r = umm.row(i);
        db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMUNTMSR, "
                                    "LUMMABR) VALUES (?, ?, ?, ?, ?)"),
                     {r[QStringLiteral("CUMMUNTMSR")],
                      QDate::fromString(r[QStringLiteral("DUMMEFF")], QStringLiteral("dd/MM/yyyy")),
                      QDate::fromString(r[QStringLiteral("DUMMFIN")], QStringLiteral("dd/MM/yyyy")),
                      r[QStringLiteral("LUMMUNTMSR")], r[QStringLiteral("LUMMABR")]});
    }
    abre([&](frmConBultos &f) {
        consulta(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        // cmdAnt stays on the first line and cmdSig moves to the second, so the unit is checked on
        // both lines of the manifest.
        for (auto *boton : {control<QPushButton>(f, "cmdAnt"), control<QPushButton>(f, "cmdSig")}) {
            boton->click();
            EXPECT_EQ(etiqueta(f, "lblUMed"), QStringLiteral("Kilogramo neto"))
                << etiqueta(f, "lblCodCEmb").toStdString();
        }
    });
}

TEST_P(frmConBultosTest, TransfersListThenDetail)
{
    abre([&](frmConBultos &f) {
        consulta(f, QStringLiteral("BLTRS"), QStringLiteral("44001"));
        auto *tabs = control<QTabWidget>(f, "tabManif");
        ASSERT_TRUE(tabs->isTabEnabled(2));
        tabs->setCurrentIndex(2);
        auto *lista = control<QTreeWidget>(f, "lstTras");
        auto *detalle = control<QTreeWidget>(f, "lstTras2");
        ASSERT_EQ(lista->topLevelItemCount(), 2);
        // Two lines of the first transfer make one row, marked once with "+".
        EXPECT_EQ(fila(lista, 0),
                  (QStringList{QStringLiteral("+24001TRAS000001W"), QStringLiteral("ETADSO2"),
                               QStringLiteral("Depósito Fiscal Ficticio Uno"),
                               QStringLiteral("23/04/2024"),
                               QStringLiteral("Transportes del Litoral Ficticio S.A.")}));
        EXPECT_EQ(fila(lista, 1).value(0), QStringLiteral("24001TRAS000002A"));
        EXPECT_TRUE(lista->isColumnHidden(4));

        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_TRUE(lista->isVisible()) << "Enter without a selected row does nothing";

        // Each detail opens with a row for the transfer and its carrier, without the + of the
        // list, followed by one row per line: transfer 0 gives 1 + 2 rows, transfer 1 gives 1 + 1.
        const struct
        {
            int fila;
            QList<QStringList> detalle;
        } casos[] = {
            {0,
             {{QStringLiteral("24001TRAS000001W"),
               QStringLiteral("Transportes del Litoral Ficticio S.A."), QString(), QString()},
              {QStringLiteral(" "), QString(), QStringLiteral("1.234,50"), QStringLiteral("CAJAS")},
              {QStringLiteral(" "), QString(), QStringLiteral("2,00"), QString()}}},
            // A nature without a valid row leaves the packaging empty.
            {1,
             {{QStringLiteral("24001TRAS000002A"), QStringLiteral("Aerocarga Ficticia S.R.L."),
               QString(), QString()},
              {QStringLiteral(" "), QString(), QStringLiteral("1,00"), QString()}}},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.fila);
            // The row is made current and selected explicitly, as Enter answers to a selected row
            // and does nothing without one.
            lista->setCurrentItem(lista->topLevelItem(c.fila));
            lista->topLevelItem(c.fila)->setSelected(true);
            QTest::keyClick(lista, Qt::Key_Return);
            EXPECT_FALSE(lista->isVisible());
            ASSERT_TRUE(detalle->isVisible());
            QList<QStringList> vistas;
            for (int i = 0; i < detalle->topLevelItemCount(); ++i)
                vistas << fila(detalle, i);
            EXPECT_EQ(vistas, c.detalle);
            // cmdOk goes back to the list, which the next case needs visible to pick its row.
            control<QPushButton>(f, "cmdOk")->click();
            EXPECT_TRUE(lista->isVisible());
            EXPECT_FALSE(detalle->isVisible());
        }
    });
    // Read after the form has closed. The title takes a fixed width: BLTRS44001 is 10 characters,
    // 13 blanks bring it to 23, and the 16 of the manifest follow.
    const auto pedido = m_sim->server().lastRequest(QStringLiteral("sd_constld"));
    EXPECT_EQ(pedido.value(0).value(0), QStringLiteral("BLTRS44001") + QString(13, u' ') +
                                            QStringLiteral("24001MANI000044X"));
    EXPECT_EQ(pedido.value(0).value(1), QStringLiteral("001"));
}

TEST_P(frmConBultosTest, RefusedQueriesLeaveTheScreenAsItWas)
{
    const struct
    {
        const char *caso;
        const char *prefijo;
        const char *numero;
        QStringList elecciones; // answers of the picker; empty text cancels
        QString mensaje;        // the start of the box shown
        int consultas;          // manifest queries sent
    } casos[] = {
        {"no prefix", "", "HBL5501", {}, QStringLiteral("Debe informar el prefijo"), 0},
        {"no such title", "ARBUE", "NOEXISTE", {}, QStringLiteral("210 - "), 1},
        // Three pages of title rows.
        {"the picker cancelled", "BLCNT", "77001", {QString()}, QStringLiteral("213 - "), 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        // The counter runs on across cases, so each case measures the difference: the picker case
        // sends 1 for the good query and 3 for its own, 4 in all.
        const int antes = m_sim->server().requestCount(QStringLiteral("sd_mani"));
        abre([&](frmConBultos &f) {
            // A first good query, whose screen a refused one must leave alone; the manifest it
            // found is emptied so that the next query asks every manifest.
            consulta(f, QStringLiteral("ARBUE"), QStringLiteral("HBL5501"));
            tecleaCampo(control<Entrel>(f, "adcManif"), QString());
            m_dialogs->clear();
            // Declared outside the if so that the watcher is still alive when consulta brings the
            // picker up. Only whether elecciones is empty matters; the handler presses Escape
            // whatever its text.
            std::unique_ptr<ModalDe<FEligeIdso>> picker;
            if (!c.elecciones.isEmpty())
                picker = std::make_unique<ModalDe<FEligeIdso>>(
                    [](FEligeIdso &p) { QTest::keyClick(&p, Qt::Key_Escape); });
            consulta(f, QString::fromLatin1(c.prefijo), QString::fromLatin1(c.numero));
            ASSERT_FALSE(m_dialogs->messages().isEmpty());
            EXPECT_TRUE(m_dialogs->messages().last().text.startsWith(c.mensaje))
                << m_dialogs->messages().last().text.toStdString();
            EXPECT_EQ(etiqueta(f, "lblMarca"), QStringLiteral("HBL5501 CAJAS 1/20"));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Bultos - 24001MANI000044X"));
            EXPECT_FALSE(control<Entrel>(f, "adcNro")->isTextOk());
        });
        EXPECT_EQ(m_sim->server().requestCount(QStringLiteral("sd_mani")) - antes, 1 + c.consultas);
    }
}

TEST_P(frmConBultosTest, AManifestFieldIsCheckedOrReplacedByTheDefaultStart)
{
    // The right letter is calculated and the wrong one chosen to differ from it: A normally, B
    // when A happens to be right.
    const QString otraAduana = QStringLiteral("24033MANI000044");
    const QString letraOtra = Catalogo::CalculaLetraControl(otraAduana);
    const QString malaOtra = letraOtra == u"A" ? QStringLiteral("B") : QStringLiteral("A");
    const struct
    {
        const char *why;
        QString texto;
        QStringList numeros; // of the boxes shown, in order
    } casos[] = {
        {"a wrong check letter", QStringLiteral("24001MANI000044A"), {"402"}},
        {"a wrong letter from another office: the letter alone", otraAduana + malaOtra, {"402"}},
        {"another office with its right letter", otraAduana + letraOtra, {"9106"}},
    };
    for (const auto &c : casos) {
        m_dialogs->clear();
        abre([&](frmConBultos &f) {
            auto *manifiesto = control<Entrel>(f, "adcManif");
            // Incomplete text falls back to the default start without a box: 24001MANI0 becomes
            // 24001MANI.
            tecleaCampo(manifiesto, QStringLiteral("24001MANI0"));
            EXPECT_EQ(manifiesto->text(), QStringLiteral("24001MANI")) << c.why;
            EXPECT_TRUE(m_dialogs->messages().isEmpty()) << c.why;
            tecleaCampo(manifiesto, c.texto);
            EXPECT_FALSE(manifiesto->isTextOk()) << c.why;
            QStringList numeros;
            // Takes the text up to the first blank, so a box starting "402 - " counts as 402. The
            // whole list is compared: a second box after the expected one fails the case too.
            for (const auto &m : m_dialogs->messages())
                numeros << m.text.section(u' ', 0, 0);
            EXPECT_EQ(numeros, c.numeros) << c.why;
        });
    }
}

ZEL_DB_TEST_SUITE(frmConBultosTest);
