/*
 * Drives the quota query form and the reservation query form through their keyboard, pickers and
 * lists, and checks what they send and show. A test opens a form with abre, types into fields and
 * presses the query button with consulta. It then compares the last request that reached the
 * simulated central system, the rows of the lists and the boxes recorded by the scripted dialogs.
 * SetUp has to run first, because it fixes the session globals, fills the message and Yes/No
 * tables and routes the services to the simulator. Tests that need a particular answer replace the
 * service's handler with responde, or hand a prepared message straight to the form.
 */
#include "frmConCupos.h"
#include "frmConsResCupos.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "TecleaCampo.h"
#include "TextoLegible.h"
#include "WhenModal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Grid = SimServer::Grid;

// Turns each top-level row into one string, its cells joined with "|", so a single comparison
// covers contents, column order and row order. Cells are not escaped: a row of "a|b" and "30"
// reads "a|b|30".
QStringList filasDeLista(const QTreeWidget *lista)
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

// The quota and reservation queries against a velna-sim of the test's own, signed in with the
// test card's CUIT; the texts of the messages they show as velna-sim's download ships them.
class ConsultaCuposTest : public DbTest
{
protected:
    // The base fixture goes first because db() is used from here on. The host name is set before
    // routeServices, which takes it as the host whose services are routed.
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fixed operation date keeps validity checks independent of the day the test runs.
        db().setOperDate(QStringLiteral("20/03/2024"));
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        Inicio::gCuit = QStringLiteral("20314567898");
        Constantes::gMainHost = QStringLiteral("NODOT");
        const SimTable err = SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
        // Copies the texts of just these message numbers into ERR. A form that shows another
        // number would find no text loaded here, so a test for a new message needs its number
        // added to this list.
        for (const char *n : {"16", "34", "74", "401", "422", "2100"})
            for (const SimTable::Row &r : err.where(QStringLiteral("NUMERO"), QLatin1String(n)))
                db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                             {QString::fromLatin1(n).toInt(), r[QStringLiteral("MENSAJE")]});
        // Existing TABON rows go first, so the two inserted below are the whole set and none is
        // there twice.
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'TABON'"));
        db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                    "('TABON', 1, 'S', 'Sí'), ('TABON', 2, 'N', 'No')"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_dialogs = ScriptedDialogs::install();
    }

    // The caller keeps the form in its own unique_ptr, so the form is destroyed when the test body
    // ends, before the fixture's members. The wait matters because the access keys and focus
    // checks need an active window. It is an EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    template <typename Form>
    Form &abre(std::unique_ptr<Form> &form)
    {
        form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    // The access key makes the button show itself pressed before it clicks, so the query has not
    // run when keyClick returns. The loop lets events through until the button is up again, for at
    // most 200 waits of 5 ms, about one second.
    void consulta(QDialog *form, QPushButton *boton)
    {
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        for (int i = 0; i < 200 && boton->isDown(); ++i)
            QTest::qWait(5);
    }

    // Answers each later request for the service with the same grid, whatever was asked. The grid
    // is captured by copy, so the caller's may go out of scope. The handler stays until another
    // one is set.
    void responde(const QString &servicio, const Grid &respuesta)
    {
        m_sim.server().setHandler(servicio,
                                  [respuesta](const QString &, const Grid &) { return respuesta; });
    }

    // Joins title and text as "title|text", in the order the boxes were shown since the last
    // clear().
    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.title + u'|' + m.text;
        return textos;
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(ConsultaCuposTest);

// The agreements come from the central system; quota "0" goes as "-1"; the quotas show in
// the reverse order of the reply, and a quota picked with the keyboard shows its balances,
// reversed too.
TEST_P(ConsultaCuposTest, QuotasOfAnAgreementWithTheirBalances)
{
    std::unique_ptr<frmConCupos> form;
    frmConCupos &f = abre(form);
    EXPECT_EQ(f.windowTitle(), u"Consulta de Cupos");
    tecleaCampo(f.adcCodAcuerdo, QStringLiteral("AC02"));
    // One request at this point means the check already ran as the agreement was typed, before the
    // query button was touched.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_consacuerdos")), 1)
        << "the agreement is checked against the central system's list";
    tecleaCampo(f.adcCodCupo, QStringLiteral("0"));
    tecleaCampo(f.adcVigente, QStringLiteral("N"));
    consulta(&f, f.cmdCons);
    EXPECT_EQ(mensajes(), QStringList());
    // The request is one row: agreement, quota, and the S or N of the validity field.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_conscupos")),
              (Grid{{"AC02", "-1", "N"}}));
    EXPECT_EQ(filasDeLista(f.lstCupos),
              (QStringList{"CU03|Cupo semillas bis|01/01/2020|00:00|31/12/2021|ACE18|Preferencia|"
                           "50|CANTIDAD|07|500.00|0.00",
                           "CU02|Cupo semillas|01/03/2024|00:00|31/12/2030|ACE18|Preferencia|80|"
                           "CANTIDAD|07|1000.00|640.00"}));
    EXPECT_TRUE(filasDeLista(f.lstSaldos).isEmpty());

    f.lstCupos->setFocus();
    // With no current row, the first Down lands on CU03 and the second on CU02. Without this the
    // starting row would depend on what the form had left current.
    f.lstCupos->setCurrentItem(nullptr);
    QTest::keyClick(f.lstCupos, Qt::Key_Down);
    QTest::keyClick(f.lstCupos, Qt::Key_Down);
    ASSERT_EQ(f.lstCupos->currentItem()->text(0), u"CU02");
    EXPECT_EQ(filasDeLista(f.lstSaldos),
              (QStringList{"1209.21.00.000P|240.00", "1209.10.00.000K|400.00"}));

    // An emptied quota travels as an empty cell, unlike "0", which became "-1" above.
    tecleaCampo(f.adcCodCupo, QString());
    tecleaCampo(f.adcVigente, QStringLiteral("S"));
    consulta(&f, f.cmdCons);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_conscupos")), (Grid{{"AC02", "", "S"}}));
    // Of the two quotas seen before, CU03 ended on 31/12/2021, ahead of the operation date. Asking
    // with S brings back a single row.
    EXPECT_EQ(f.lstCupos->topLevelItemCount(), 1);
    EXPECT_TRUE(filasDeLista(f.lstSaldos).isEmpty()) << "a new query empties the balances";
}

// What the reply's row kinds make of the two lists.
TEST_P(ConsultaCuposTest, QuotaAndBalanceRowsAsTheReplyOrdersThem)
{
    std::unique_ptr<frmConCupos> form;
    frmConCupos &f = abre(form);
    // Builds a quota row of 13 cells: the kind "1", the code, then the code followed by the cell
    // number. For "B" that is 1, B, B2, B3 and so on to B12, so a misplaced cell can be told by
    // its text.
    const auto cupo = [](const QString &codigo) {
        QStringList fila{QStringLiteral("1"), codigo};
        for (int c = 2; c <= 12; ++c)
            fila << codigo + QString::number(c);
        return fila;
    };
    MensajeSrv msg;
    // A balance belongs to the quota row above it: p1 and p2 go to A, p3 to B, p4 to A again. The
    // first balance has no quota before it and the kind "9" is unknown, and neither shows up in
    // the results below.
    const Grid filas{{"OK"},
                     {"2", "0000.00.00.000A", "1.00"},
                     cupo("A"),
                     {"2", "p1", "10"},
                     {"2", "p2", "20"},
                     {"9", "ignored", "0"},
                     cupo("B"),
                     {"2", "p3|con barra", "30"},
                     cupo("A"),
                     {"2", "p4", "40"}};
    // Row 0 of the message is the status row, as in a real reply, so CargarCupos is exercised
    // without a request being sent.
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas[r].size(); ++c)
            msg.PoneCelda(r, c, filas[r][c]);
    f.CargarCupos(msg);
    QStringList codigos;
    for (int i = 0; i < f.lstCupos->topLevelItemCount(); ++i)
        codigos << f.lstCupos->topLevelItem(i)->text(0);
    EXPECT_EQ(codigos, (QStringList{"A", "B", "A"}));
    // Cell 0 is the kind and is not shown, so cell 1 lands in column 0 and cell 12 in column 11.
    EXPECT_EQ(f.lstCupos->topLevelItem(1)->text(11), u"B12") << "cells 1 to 12 in column order";

    // Pairs a row of the quota list with the balances expected after a click on it. For code A the
    // balances arrive as p1, p2, p4 and are shown backwards.
    const struct
    {
        int fila;
        QStringList saldos;
    } casos[] = {
        {0, {"p4|40", "p2|20", "p1|10"}}, // either row of a repeated quota shows both
        {2, {"p4|40", "p2|20", "p1|10"}},
        {1, {"p3|con barra|30"}},         // the key splits at its first "|"
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fila);
        f.lstCupos_ItemClick(f.lstCupos->topLevelItem(c.fila));
        EXPECT_EQ(filasDeLista(f.lstSaldos), c.saldos);
    }
    // A click without an item must be harmless and leave the balances empty, not those of the last
    // quota.
    f.lstCupos_ItemClick(nullptr);
    EXPECT_TRUE(filasDeLista(f.lstSaldos).isEmpty());
}

// A refused query keeps what was shown; a query that finds nothing says so and empties both.
TEST_P(ConsultaCuposTest, NothingFoundAndRefusedQueries)
{
    // The simulator's own handler is kept, because responde overwrites it and the loop below needs
    // the real answer again.
    const SimServer::Handler propio = m_sim.server().handler(QStringLiteral("sd_conscupos"));
    std::unique_ptr<frmConCupos> form;
    frmConCupos &f = abre(form);
    tecleaCampo(f.adcCodAcuerdo, QStringLiteral("AC02"));
    tecleaCampo(f.adcVigente, QStringLiteral("N"));
    consulta(&f, f.cmdCons);
    // Row 1 is CU02, whose two balances are loaded here so that the refused query has something in
    // both lists to preserve.
    f.lstCupos_ItemClick(f.lstCupos->topLevelItem(1));
    ASSERT_EQ(f.lstCupos->topLevelItemCount(), 2);
    ASSERT_EQ(f.lstSaldos->topLevelItemCount(), 2);

    responde(QStringLiteral("sd_conscupos"), Grid{{"ERR", "Servicio fuera de horario"}});
    m_dialogs->clear();
    consulta(&f, f.cmdCons);
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(f.lstCupos->topLevelItemCount(), 2);
    EXPECT_EQ(f.lstSaldos->topLevelItemCount(), 2);

    // Nothing found: no row, or rows of which none is a quota (a balance without its quota,
    // a kind the form does not know) say so alike.
    for (const Grid &respuesta :
         {Grid{{"OK"}}, Grid{{"OK"}, {"2", "0201.10.00", "100"}, {"9", "X"}}}) {
        // The real answer fills the quota list again before each empty reply; otherwise the second
        // round would start with an empty list and prove nothing about it.
        m_sim.server().setHandler(QStringLiteral("sd_conscupos"), propio);
        consulta(&f, f.cmdCons);
        ASSERT_EQ(f.lstCupos->topLevelItemCount(), 2);
        responde(QStringLiteral("sd_conscupos"), respuesta);
        m_dialogs->clear();
        consulta(&f, f.cmdCons);
        EXPECT_EQ(mensajes(),
                  QStringList{QStringLiteral(
                      "Servicio Manifiesto|74 - No se encontraron datos para la consulta.")})
            << respuesta.size();
        EXPECT_EQ(f.lstCupos->topLevelItemCount(), 0);
        EXPECT_EQ(f.lstSaldos->topLevelItemCount(), 0);
    }
}

// The reservations: the request as the fields stand, the list reversed, the holder's name
// from the register, and nothing found said so.
TEST_P(ConsultaCuposTest, QuotaReservations)
{
    std::unique_ptr<frmConsResCupos> form;
    frmConsResCupos &f = abre(form);
    EXPECT_EQ(f.windowTitle(), u"Consulta Reserva de Cupos");
    // With both fields untouched the request still carries the signed-in CUIT as its third cell;
    // the first is the position and the second the holder's CUIT.
    consulta(&f, f.cmdCons);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_conscupres")),
              (Grid{{"", "", "20314567898"}}));
    EXPECT_EQ(filasDeLista(f.lstRes),
              (QStringList{"AC02|Cupo semillas|30712345094|1209.10.00.000K|100.00|05/03/2024|"
                           "11:00|30",
                           "AC03|Cupo de café|30701234568|0901.11.10.000N|250.00|12/03/2024|16:40|15",
                           "AC03|Cupo de café|30701234568|0901.11.10.000N|1500.00|04/03/2024|10:15|"
                           "30"}))
        << "the declarant's own, last first";

    tecleaCampo(f.AcNddtimmioe, QStringLiteral("30701234568"));
    EXPECT_EQ(f.LaLddtnomioeDesc->text(), u"Importadora Ficticia del Sur S.A.");
    tecleaCampo(f.AcIespnce, QStringLiteral("0901.11.10.000N"));
    consulta(&f, f.cmdCons);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_conscupres")),
              (Grid{{"0901.11.10.000N", "30701234568", "20314567898"}}));
    // Two of the three reservations listed above belong to this holder and position, which leaves
    // out the AC02 one.
    EXPECT_EQ(f.lstRes->topLevelItemCount(), 2);
    EXPECT_EQ(mensajes(), QStringList());

    tecleaCampo(f.AcNddtimmioe, QString());
    EXPECT_EQ(f.LaLddtnomioeDesc->text(), QString()) << "an emptied CUIT empties the name";

    // This holder does have a reservation, but for 1209.10.00.000K, so joined with this position
    // the filters match nothing.
    tecleaCampo(f.AcNddtimmioe, QStringLiteral("30712345094"));
    tecleaCampo(f.AcIespnce, QStringLiteral("0901.11.10.000N"));
    consulta(&f, f.cmdCons);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Servicio Manifiesto|74 - No se encontraron datos para la consulta.")});
    EXPECT_EQ(f.lstRes->topLevelItemCount(), 0);

    // Drops the "nothing found" box, so that the one counted below can only come from typing the
    // unknown CUIT.
    m_dialogs->clear();
    tecleaCampo(f.AcNddtimmioe, QStringLiteral("30799999990")); // not in the register
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(u"422")) << m_dialogs->messages()[0].text.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), f.AcNddtimmioe->lineEdit()) << "the value is refused";
}

// The position's picker closed without a choice leaves the position as it was.
TEST_P(ConsultaCuposTest, PositionPickerWithoutAChoice)
{
    std::unique_ptr<frmConsResCupos> form;
    frmConsResCupos &f = abre(form);
    f.AcIespnce->setValue(Value(QStringLiteral("0901.11.10.000N")));
    {
        // Set up before the click because the picker is modal: AcIespnce_ButtonClick would
        // otherwise wait with nobody there to press Escape.
        WhenModal cierra([](QWidget *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
        f.AcIespnce_ButtonClick();
    }
    EXPECT_EQ(f.AcIespnce->value().toText(), u"0901.11.10.000N");
}

} // namespace
