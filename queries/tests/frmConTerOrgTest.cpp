/*
 * Exercises the query for prior interventions on a declaration, from the typed number to the
 * labels and the two lists. Each test opens the form with abre, which must come before consulta,
 * datos or dobleClic because they go through m_form. A query sends one sd_consip request, answered
 * by the simulator itself or by a grid set with responde, and the test reads the result back from
 * the widgets and the recorded dialogs. The last test opens the form through CallTerOrgFrm
 * instead, so m_form stays empty there.
 */
#include "frmConTerOrg.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// The declaration velna-sim holds two interventions and two item balances of
// (sim/data/intervenciones.txt).
const QString ConIntervenciones = QStringLiteral("24001IC04000101S");

// Owns the simulator, the dialog recorder and the form that a test works on. The form is a member
// so that the helpers can reach it, which is why TearDown has to release it by hand.
class frmConTerOrgTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops here if the base was skipped or failed fatally, since the statements below need
        // its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dialogs = ScriptedDialogs::install();
        // The text for error 16 is what the form shows when the request cannot be sent; the case
        // with the simulator stopped expects these very words.
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (16, ?)"),
                     {QStringLiteral("No se pudo enviar el pedido")});
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // The form goes before the base is torn down; as a member it would otherwise outlive whatever
    // the base releases there.
    void TearDown() override
    {
        m_form.reset();
        DbTest::TearDown();
    }

    // A second call replaces the earlier form with a new one. The window must be active before
    // keys are sent, or the access key and the focus would not reach it.
    frmConTerOrg &abre()
    {
        m_form = std::make_unique<frmConTerOrg>();
        m_form->show();
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    // From this call on sd_consip answers with the grid, whatever declaration is asked for.
    // Nothing here puts the simulator's own answer back, so tests that need it must query first.
    void responde(const Grid &respuesta)
    {
        m_sim.server().setHandler(QStringLiteral("sd_consip"),
                                  [respuesta](const QString &, const Grid &) { return respuesta; });
    }

    // "&Consultar" pressed with its access key, which clicks it once the button has shown
    // itself pressed.
    void pulsaConsultar(QWidget *form, QPushButton *boton)
    {
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        // Waits until the button has come up again, at most 200 times 5 ms; the click, and with it
        // the query, happens on that release.
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
    }

    // The number typed and "&Consultar" pressed.
    void consulta(const QString &declaracion)
    {
        tecleaCampo(m_form->AcIddtext, declaracion);
        pulsaConsultar(m_form.get(), m_form->BOk);
    }

    // One string per row with the cells joined by "|", so that a comparison also checks the order
    // of rows and columns.
    static QStringList filas(const QTreeWidget *lista)
    {
        QStringList t;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->columnCount(); ++c)
                celdas << lista->topLevelItem(i)->text(c);
            t << celdas.join(u'|');
        }
        return t;
    }

    // The agency's code, description, state, level and date, in that order. An empty form gives
    // five empty strings, which the tests compare with QStringList(5, QString()).
    QStringList datos() const
    {
        return {m_form->lblCodOrg->text(), m_form->lblOrgDesc->text(), m_form->lblEstado->text(),
                m_form->lblNivel->text(), m_form->lblFecOfic->text()};
    }

    // A plain click comes before the double click, as with a real mouse, so the row under the
    // point is selected first. Both go to the viewport, whose coordinates are the ones
    // visualItemRect returns.
    void dobleClic(const QPoint &punto)
    {
        QTest::mouseClick(m_form->LVCor->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(m_form->LVCor->viewport(), Qt::LeftButton, {}, punto);
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
    std::unique_ptr<frmConTerOrg> m_form;
};
ZEL_DB_TEST_SUITE(frmConTerOrgTest);

// The declaration as typed goes to sd_consip; the first request row gives the agency's data,
// every request row a comment and every other row an item balance, in reply order. Each query
// starts from an empty form.
TEST_P(frmConTerOrgTest, QueryShowsTheAgencyItsCommentsAndTheItemBalances)
{
    abre();
    EXPECT_EQ(m_form->windowTitle(), u"Consulta solicitudes de intervención previa");
    // Typed in lower case on purpose: the request below carries the number in capitals.
    consulta(QStringLiteral("24001ic04000101s"));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consip")), (Grid{{ConIntervenciones}}));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(datos(), (QStringList{"SEN1", "Servicio de Sanidad Agroalimentaria", "APROBADA", "2",
                                    "15/03/2024"}));
    EXPECT_EQ(filas(m_form->LVCor),
              (QStringList{"16/03/2024|Inspección documental sin observaciones",
                           "18/03/2024|Falta el certificado de libre venta"}));
    EXPECT_EQ(filas(m_form->LVItem), (QStringList{"0001|8471.30.12.000B|07|150.00|100.00",
                                                  "0002|3901.10.00.000C|01|80.00|20.50"}));

    // Kinds are compared with their case. The row "sip" therefore does not count as a request and
    // ends up among the item balances as 0008. The extra seventh cell of the first balance is
    // ignored, as the list has five columns.
    responde(
        {{"OK"},
         {"SIP", "ORG1", "Primer organismo", "EN CURSO", "3", "01/02/2025", "02/02/2025", "uno"},
         {"SAL", "0007", "1111.11.11.111A", "01", "5.00", "1.00", "no se muestra"},
         {"SIP", "ORG2", "Segundo", "OTRO", "9", "09/09/2025", "03/02/2025", "dos"},
         {"sip", "0008", "2222.22.22.222B", "02", "6.00", "2.00"},
         {"SIP", "ORG3", "Tercero", "OTRO", "9", "09/09/2025", "04/02/2025", "tres"}});
    pulsaConsultar(m_form.get(), m_form->BOk);
    EXPECT_EQ(datos(), (QStringList{"ORG1", "Primer organismo", "EN CURSO", "3", "01/02/2025"}));
    // Date and comment come from cells 6 and 7 of a request row. Cell 5 is the agency's own date
    // and is taken from the first request alone, here 01/02/2025.
    EXPECT_EQ(filas(m_form->LVCor),
              (QStringList{"02/02/2025|uno", "03/02/2025|dos", "04/02/2025|tres"}));
    EXPECT_EQ(filas(m_form->LVItem), (QStringList{"0007|1111.11.11.111A|01|5.00|1.00",
                                                  "0008|2222.22.22.222B|02|6.00|2.00"}));

    // Balances without any request row: the agency's data stay blank, no error.
    responde({{"OK"}, {"SAL", "0001", "8471.30.12.000B", "07", "1", "1"}});
    pulsaConsultar(m_form.get(), m_form->BOk);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    EXPECT_EQ(datos(), QStringList(5, QString()));
    EXPECT_TRUE(filas(m_form->LVCor).isEmpty());
    EXPECT_EQ(filas(m_form->LVItem).size(), 1);
}

// Every failure is one critical box under the application title alone,
// "Error: <n> (<description>)"; the form stays open and shows nothing of an earlier query.
TEST_P(frmConTerOrgTest, FailuresAreShownAndTheFormStaysOpen)
{
    abre();
    // Each case names the declaration asked for, the reply to give and the exact box expected. In
    // the refusals the second cell of the status row becomes the description between the brackets.
    const struct
    {
        const char *caso;
        const char *declaracion;
        std::optional<Grid> respuesta; // none: velna-sim's own answer
        // True when the simulator is to be stopped before the query. Nothing in the loop starts it
        // again, so such a case has to stay last.
        bool sinServidor;
        const char *caja;
    } casos[] = {
        {"a declaration without interventions", "25001IC04000999X", std::nullopt, false,
         "Error: -9999 (La destinación 25001IC04000999X no registra intervenciones)"},
        {"a refusal", "24001IC04000101S", Grid{{"!OK", "Fuera de servicio"}}, false,
         "Error: -9999 (Fuera de servicio)"},
        {"an empty status", "24001IC04000101S", Grid{{"", "Sin estado"}}, false,
         "Error: -9999 (Sin estado)"},
        {"velna-sim not there", "24001IC04000101S", std::nullopt, true,
         "Error: 16 (No se pudo enviar el pedido)"},
    };
    // The sim's own answers first: a test's handler stays for the rest of the run.
    const Grid lleno{{"OK"},
                     {"SIP", "ORG1", "Organismo", "EN CURSO", "1", "01/01/2025", "02/01/2025", "c"},
                     {"SAL", "0001", "8471.30.12.000B", "07", "1", "1"},
                     {"SAL", "0002", "3901.10.00.000C", "01", "2", "2"}};
    for (const auto &c : casos) {
        // The first query of a round must succeed. The first case leaves the simulator's handler
        // alone for that; the others get the full reply, because an earlier canned one may still
        // be in place.
        if (c.respuesta || c.sinServidor)
            responde(lleno);
        // Fills the labels and both lists, so that their being empty after the failure means they
        // were cleared. Both possible answers hold two item balances, which the next check relies
        // on.
        consulta(ConIntervenciones);
        ASSERT_EQ(filas(m_form->LVItem).size(), 2) << c.caso;
        ASSERT_FALSE(m_form->lblCodOrg->text().isEmpty()) << c.caso;
        ASSERT_FALSE(filas(m_form->LVCor).isEmpty()) << c.caso;
        // Only boxes shown by the failing query may be counted.
        m_dialogs->clear();
        if (c.respuesta)
            responde(*c.respuesta);
        if (c.sinServidor)
            m_sim.stop();
        consulta(QLatin1String(c.declaracion));
        const auto cajas = m_dialogs->messages();
        ASSERT_EQ(cajas.size(), 1) << c.caso;
        EXPECT_EQ(cajas[0].text, QString::fromUtf8(c.caja)) << c.caso;
        EXPECT_EQ(cajas[0].title, u"ZUR") << c.caso;
        EXPECT_EQ(cajas[0].icon, Dialogs::Icon::Critical) << c.caso;
        EXPECT_TRUE(m_form->isVisible()) << c.caso;
        EXPECT_EQ(datos(), QStringList(5, QString())) << c.caso;
        EXPECT_TRUE(filas(m_form->LVCor).isEmpty()) << c.caso;
        EXPECT_TRUE(filas(m_form->LVItem).isEmpty()) << c.caso;
        m_dialogs->clear();
    }
}

// A double click on a comment shows its date and text; with no row selected, nothing.
TEST_P(frmConTerOrgTest, DoubleClickOnACommentShowsIt)
{
    abre();
    // The list is still empty, so this double click hits no row.
    dobleClic(QPoint(10, 10));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    consulta(ConIntervenciones);
    ASSERT_EQ(m_form->LVCor->topLevelItemCount(), 2);
    // The query may leave a row current or selected. Both are removed so that the click below the
    // rows starts with nothing chosen.
    m_form->LVCor->clearSelection();
    m_form->LVCor->setCurrentItem(nullptr);
    const QRect ultima = m_form->LVCor->visualItemRect(m_form->LVCor->topLevelItem(1));
    // A point 20 pixels under the last row is inside the list but on no item.
    dobleClic(QPoint(ultima.center().x(), ultima.bottom() + 20));
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    dobleClic(ultima.center());
    const auto cajas = m_dialogs->messages();
    ASSERT_EQ(cajas.size(), 1);
    // The box text breaks its lines with CR LF, and the comparison is exact.
    EXPECT_EQ(cajas[0].text, u"Fecha de Registro: 18/03/2024\r\nComentario :\r\n"
                             u"Falta el certificado de libre venta");
    EXPECT_EQ(cajas[0].title, u"ZUR");
    EXPECT_EQ(cajas[0].icon, Dialogs::Icon::None);
    EXPECT_EQ(cajas[0].buttons, Dialogs::Buttons::Ok);
}

// Opened for one declaration: the query has run when the form comes up, the number cannot be
// typed over and "&Consultar" stays off; "&Salir" leaves.
TEST_P(frmConTerOrgTest, OpenedForOneDeclaration)
{
    QWidget dueno;
    dueno.show();
    QString iddt = ConIntervenciones;
    // Set inside the callback and checked at the end. Without it the test would pass even if the
    // form never appeared, as the checks in the callback would simply not run.
    bool visto = false;
    {
        // Prepared before CallTerOrgFrm, which shows the form modally; the callback does its
        // checks while that call is still waiting and ends by pressing "&Salir".
        const WhenModal ventana([&](QWidget *w) {
            auto *f = qobject_cast<frmConTerOrg *>(w);
            ASSERT_TRUE(f);
            visto = true;
            EXPECT_EQ(f->parentWidget(), &dueno);
            EXPECT_EQ(f->AcIddtext->typeUse(), Entrel::UseShown);
            EXPECT_FALSE(f->BOk->isEnabled());
            EXPECT_EQ(f->lblCodOrg->text(), u"SEN1");
            EXPECT_EQ(f->LVItem->topLevelItemCount(), 2);
            // Tries both ways of changing the query: typing into the number and pressing the
            // access key of the disabled button. The text must stay and the request count must
            // remain at the one made on opening.
            f->AcIddtext->lineEdit()->setFocus();
            QTest::keyClicks(f->AcIddtext->lineEdit(), QStringLiteral("99"));
            pulsaConsultar(f, f->BOk);
            EXPECT_EQ(f->AcIddtext->text(), ConIntervenciones);
            EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_consip")), 1);
            QTest::mouseClick(f->BCancel, Qt::LeftButton);
        });
        frmConTerOrg::CallTerOrgFrm(iddt, &dueno);
    }
    EXPECT_TRUE(visto);
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

} // namespace
