/*
 * Runs the ZelSrv look-ups against the simulated server, checking the request each one sends, the
 * values it hands back and how it reports failure. In the look-ups that take err without a flag,
 * an err of "0" on entry asks for silence and comes back with a number or text, while an empty err
 * makes the look-up show a box. Others always show a box or return a number. The tests share the
 * recorded dialogs, so each expected box is checked and cleared before the next call. Fixed
 * replies and injected failures stay in force for later requests, which makes the order of the
 * steps matter.
 */
#include "ZelSrvConsultas.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Screen.h"
#include "ServiceTest.h"
#include "ZelError.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using Failure = SimServer::Failure;

// The look-ups against velna-sim and its own data (sim/data).
class ConsultasTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure inside the base SetUp returns only from that function, so the
        // check after it is needed to stop this one from going on without its environment.
        ServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Some look-ups read these globals instead of taking arguments: the sd_ipr request is
        // expected to carry "001" as its second cell, and the sg_desmsg request "20314567898" as
        // its only one.
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = QStringLiteral("20314567898");
    }

    // Exactly one box must have been shown since the last clearing. A wrong count leaves the
    // helper before shown[0] is read and before the clearing, so the old messages also reach the
    // next check. The test itself goes on, because ASSERT_EQ returns only from this function.
    void expectBox(const QString &text, const QString &title)
    {
        const auto shown = m_dialogs->messages();
        ASSERT_EQ(shown.size(), 1) << text.toStdString();
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].title, title);
        EXPECT_EQ(shown[0].icon, Dialogs::Icon::Critical);
        m_dialogs->clear();
    }
    void expectNoBox()
    {
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        m_dialogs->clear();
    }
    // Makes the service give the same reply to whatever it is asked, until another handler
    // replaces this one. Row 0 of the grid is the status and the data begin at row 1. The lambda
    // keeps its own copy of the reply, so a temporary grid can be passed.
    void answer(const QString &service, SimServer::Grid reply)
    {
        m_sim.server().setHandler(
            service, [reply](const QString &, const SimServer::Grid &) { return reply; });
    }
    // Returns the cells of the service's latest request, which lets a test pin their order as well
    // as their values. m_sim is const inside a const method, and the cast removes that to reach
    // server().
    SimServer::Grid sent(const char *service) const
    {
        return const_cast<SimFixture &>(m_sim).server().lastRequest(QString::fromUtf8(service));
    }
};
SERVICE_TEST_SQLITE_ONLY(ConsultasTest);

// Covers both ways of reporting with one err variable: ask captures it by reference, so what the
// test puts there before a call selects the box or the silent mode.
TEST_P(ConsultasTest, Agente)
{
    QString f1, f2, f3, name, err;
    auto ask = [&](const char *code, const char *date) {
        return ZelSrv::ConsultaAgente(QStringLiteral("001"), QString::fromUtf8(code),
                                      QStringLiteral("2"), QString::fromUtf8(date), f1, f2, f3,
                                      name, err);
    };
    ASSERT_TRUE(ask("AT0001", "15/05/2024"));
    EXPECT_EQ(sent("sd_age"), (SimServer::Grid{{"001", "AT0001", "2", "15/05/2024"}}));
    EXPECT_EQ(f1, u"30701234568");
    EXPECT_EQ(f2, u"001");
    EXPECT_EQ(f3, u"A");
    EXPECT_EQ(name, u"Transportes del Litoral Ficticio S.A.");

    // No longer valid at the date: not found.
    EXPECT_FALSE(ask("AT0002", "15/05/2024"));
    // Nothing has put "0" in err yet, so this first failure goes to a box. The next one, with "0",
    // returns the same message number as text and shows nothing.
    expectBox(mensaje(102), mensaje(47));
    err = QStringLiteral("0");
    EXPECT_FALSE(ask("ZZ9999", "15/05/2024"));
    EXPECT_EQ(err, u"102");
    expectNoBox();

    // The injected failure serves both calls below. The box shows the server's own text, whereas
    // the silent call gives the number 230 and not that text.
    m_sim.server().injectFailure(QStringLiteral("sd_age"), Failure::Err, QStringLiteral("Rechazo"));
    err.clear();
    EXPECT_FALSE(ask("AT0001", "15/05/2024"));
    expectBox(QStringLiteral("Rechazo"), mensaje(2070));
    err = QStringLiteral("0");
    EXPECT_FALSE(ask("AT0001", "15/05/2024"));
    EXPECT_EQ(err, u"230");
}

TEST_P(ConsultasTest, DDT)
{
    ZelSrv::DatosDDT datos;
    QString err;
    ASSERT_TRUE(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04000101S"), datos, err));
    EXPECT_EQ(sent("sd_ddt"), (SimServer::Grid{{"24001IC04000101S"}}));
    EXPECT_EQ(datos.campo[0], u"IC04");
    EXPECT_EQ(datos.campo[1], u"OFIC");
    // An empty cell must keep its place: if it were dropped, the date expected in campo[4] would
    // move down to campo[3].
    EXPECT_EQ(datos.campo[3], u"");
    EXPECT_EQ(datos.campo[4], u"18/03/2024");
    EXPECT_EQ(datos.campo[8], u"15230.75");

    EXPECT_FALSE(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04999999X"), datos, err));
    expectBox(mensaje(482), mensaje(35));
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04999999X"), datos, err));
    EXPECT_EQ(err, u"482");

    // The text "x" sent with this refusal is not passed on: the silent call gives 15 and the box
    // shows message 15.
    m_sim.server().injectFailure(QStringLiteral("sd_ddt"), Failure::NotOk, QStringLiteral("x"));
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04000101S"), datos, err));
    EXPECT_EQ(err, u"15");
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaDDT(QStringLiteral("24001IC04000101S"), datos, err));
    expectBox(mensaje(15), mensaje(35));
}

// The number passed after datos picks the way of reporting here. With 1 a box appears and an err
// of "0" stays as it was; with 0 the code 422 is written to err even though it came in empty, and
// no box is shown.
TEST_P(ConsultasTest, IPR)
{
    ZelSrv::DatosIPR datos;
    QString err;
    ASSERT_TRUE(ZelSrv::ConsultaIPR(QStringLiteral("30701234568"), datos, 1, err));
    EXPECT_EQ(sent("sd_ipr"), (SimServer::Grid{{"30701234568", "001"}}));
    EXPECT_EQ(datos.campo[0], u"IE");
    EXPECT_EQ(datos.campo[1], u"S");
    EXPECT_EQ(datos.campo[5], u"Importadora Ficticia del Sur S.A.");
    EXPECT_EQ(datos.campo[7], u"A");
    EXPECT_EQ(datos.campo[8], u"12/05/1998");
    EXPECT_EQ(datos.campo[9], u"N");

    // Not found: the flag decides, not the error text.
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaIPR(QStringLiteral("20314567898"), datos, 1, err));
    EXPECT_EQ(err, u"0");
    expectBox(mensaje(422), mensaje(34));
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaIPR(QStringLiteral("20314567898"), datos, 0, err));
    EXPECT_EQ(err, u"422");
    expectNoBox();

    // The central system refuses a CUIT that is not one.
    err.clear();
    // Only the last digit differs from the valid 20314567898. The weights 5,4,3,2,7,6,5,4,3,2 over
    // the first ten digits add up to 179, which leaves 3 when divided by 11, so the check digit is
    // 11 - 3 = 8 and a 0 is refused.
    EXPECT_FALSE(ZelSrv::ConsultaIPR(QStringLiteral("20314567890"), datos, 1, err));
    expectBox(QStringLiteral("CUIT inválido: 20314567890"), mensaje(34));
}

TEST_P(ConsultasTest, EDT)
{
    Value valor;
    QString indicador, err;
    auto ask = [&](const char *position, const char *origin, const char *suffixes = "") {
        // Set to busy before each call, so that finding the default pointer afterwards proves the
        // look-up reset it and not that it was never changed.
        Screen::setMousePointer(Screen::MousePointer::Busy);
        const bool ok = ZelSrv::ConsultaEDT(
            QString::fromUtf8(position), QString::fromUtf8(suffixes), QString::fromUtf8(origin),
            QStringLiteral("203"), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N"),
            QStringLiteral("I"), valor, indicador, err);
        // Whatever the outcome, the pointer is back to the default.
        EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default) << position;
        return ok;
    };

    // Of the suffixes "AA-ZB- AC -QQ" only "ZB-" is sent: AA and AC begin with A once the blanks
    // are trimmed, and QQ has no closing "-". The FiltraSufijos test below pins the same rule.
    ASSERT_TRUE(ask("1234.56.78.9001", "212", "AA-ZB- AC -QQ"));
    EXPECT_EQ(sent("sd_edt"),
              (SimServer::Grid{{"1234.56.78.9001", "ZB-", "212", "203", "N", "S", "N", "I"}}));
    // Read with "." as decimal separator, exactly.
    EXPECT_EQ(valor.type(), Value::Type::Decimal);
    EXPECT_EQ(valor.toDecimal(), *Decimal::parseDot(QStringLiteral("12.5")));
    EXPECT_EQ(indicador, u"N");
    ASSERT_TRUE(ask("1234.56.78.9002", "999"));
    EXPECT_EQ(valor.toDecimal(), *Decimal::parseDot(QStringLiteral("3.25")));
    EXPECT_EQ(indicador, u"S");

    // "!OK": the central system has no value; that is an answer, 0 and "N".
    ASSERT_TRUE(ask("4567.21.00.0011", "212"));
    EXPECT_EQ(valor.toInt(), 0);
    EXPECT_EQ(indicador, u"N");
    expectNoBox();

    // "ERR" (a position it does not know) and an empty status.
    EXPECT_FALSE(ask("9999.99.99.9999", "212"));
    expectBox(mensaje(15), mensaje(39));
    // The two modes report different numbers for the same refusal: the box shows message 15, the
    // silent call returns 16.
    err = QStringLiteral("0");
    EXPECT_FALSE(ask("9999.99.99.9999", "212"));
    EXPECT_EQ(err, u"16");
    m_sim.server().injectFailure(QStringLiteral("sd_edt"), Failure::EmptyStatus);
    err.clear();
    EXPECT_FALSE(ask("1234.56.78.9001", "212"));
    expectBox(mensaje(15), mensaje(39));

    // Not sent at all.
    m_sim.stop();
    // err is still empty from the clearing above, so boxes appear: two this time, of which the
    // second is the look-up's own message. The call with "0" further down must silence both.
    EXPECT_FALSE(ask("1234.56.78.9001", "212"));
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_EQ(m_dialogs->messages()[1].text, mensaje(16));
    EXPECT_EQ(m_dialogs->messages()[1].title, mensaje(39));
    m_dialogs->clear();
    err = QStringLiteral("0");
    EXPECT_FALSE(ask("1234.56.78.9001", "212"));
    EXPECT_EQ(err, u"16");
    expectNoBox();
}

TEST_P(ConsultasTest, EDTWithAValueThatIsNoNumberRaisesWithTheDefaultPointer)
{
    // The value is read with "." as decimal separator, so "12,50" is no number although the status
    // is OK. The error leaves the look-up as an exception, and the pointer must be reset on that
    // way out too.
    answer(QStringLiteral("sd_edt"), {{"OK"}, {"12,50", "N"}});
    Value valor;
    QString indicador, err;
    Screen::setMousePointer(Screen::MousePointer::Busy);
    EXPECT_THROW(ZelSrv::ConsultaEDT(QStringLiteral("1234.56.78.9001"), {}, {}, {}, {}, {}, {}, {},
                                     valor, indicador, err),
                 ZelError);
    EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default);
}

// Unlike the EDT look-up, this one leaves the pointer busy after a success and after the answer
// without data, and sets it back to the default when the server refuses the position. The caller
// has to reset it in the first two cases.
TEST_P(ConsultasTest, KTax)
{
    QList<ZelSrv::ParClaveValor> list;
    QString err, title;
    ASSERT_TRUE(ZelSrv::ConsultaKTax(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                     list, err, title));
    EXPECT_EQ(sent("sa_ktax"), (SimServer::Grid{{"1234.56.78.9001", "15052024"}}));
    // The comparison covers the order as well: the pairs must come in the sequence the server sent
    // them.
    const QList<ZelSrv::ParClaveValor> expected = {
        {"UMM", "07"}, {"SUFV", "S"}, {"UDE", "01"}, {"MyM", "N"}};
    EXPECT_EQ(list, expected);
    // Left busy for the caller.
    EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Busy);

    // A known position without data: 2042; the pointer stays busy.
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("2345.10.00.0100"), QStringLiteral("15052024"),
                                      list, err, title));
    EXPECT_EQ(err, u"2042");
    EXPECT_EQ(title, mensaje(57));
    // After a failure the list is not empty: it holds one default pair, and the four pairs of the
    // earlier success are gone. A caller cannot take a non-empty list as a sign of data.
    EXPECT_EQ(list, QList<ZelSrv::ParClaveValor>{ZelSrv::ParClaveValor()});
    EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Busy);
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("2345.10.00.0100"), QStringLiteral("15052024"),
                                      list, err, title));
    expectBox(mensaje(2042), mensaje(57));

    // "!OK": the server's own text, not a number, even in silent mode.
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("3456.90.11.0000"), QStringLiteral("15052024"),
                                      list, err, title));
    EXPECT_EQ(err, u"La posición 3456.90.11.0000 no existe a la fecha");
    EXPECT_EQ(title, mensaje(57));
    EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default);
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("3456.90.11.0000"), QStringLiteral("15052024"),
                                      list, err, title));
    expectBox(QStringLiteral("La posición 3456.90.11.0000 no existe a la fecha"), mensaje(57));

    // A refusal without the server's text: the failed request's message.
    m_sim.server().injectFailure(QStringLiteral("sa_ktax"), SimServer::Failure::EmptyStatus,
                                 QString());
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                      list, err, title));
    EXPECT_EQ(err, u"16");
    EXPECT_EQ(title, mensaje(57));
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                      list, err, title));
    expectBox(mensaje(16), mensaje(57));
    m_sim.server().clearFailures();

    // Not sent.
    m_sim.stop();
    err = QStringLiteral("0");
    // Emptied because earlier calls left message 57 here; what is found afterwards must come from
    // this call.
    title.clear();
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                      list, err, title));
    EXPECT_EQ(err, u"16");
    // The name of the service goes to a different place in each mode: silent, it is added to title
    // and err holds only "16"; with a box, it is added to the text and the box's title stays
    // plain.
    EXPECT_EQ(title, mensaje(57) + QStringLiteral(" - sa_ktax"));
    err.clear();
    EXPECT_FALSE(ZelSrv::ConsultaKTax(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                      list, err, title));
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_EQ(m_dialogs->messages()[1].text, mensaje(16) + QStringLiteral(" - sa_ktax"));
    EXPECT_EQ(m_dialogs->messages()[1].title, mensaje(57));
}

// There is no err here, only numero. It is 0 after a success and also when the look-up has shown
// the box itself, so the return value tells the two apart; a number other than 0 is left for the
// caller to show.
TEST_P(ConsultasTest, Constantes)
{
    ZelSrv::ConstantesCST cst;
    // Starts at a value the look-up is not expected to give, so that the 0 checked below must have
    // been written by the call.
    qint32 numero = -1;
    ASSERT_TRUE(ZelSrv::ConsultaConstantes(cst, numero));
    EXPECT_EQ(sent("sd_cst"), (SimServer::Grid{{" "}}));
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(cst.Campo1, 30);
    EXPECT_EQ(cst.Campo2, u"D");
    EXPECT_EQ(cst.Campo3, 15);
    EXPECT_EQ(cst.Campo5, 45);
    EXPECT_EQ(cst.Campo13, 15);
    EXPECT_EQ(cst.Campo15, u"Prórroga simulada");
    EXPECT_EQ(cst.Campo16, 20);
    EXPECT_EQ(cst.Campo17, u"Multa simulada");

    // Whole numbers round half to even.
    answer(QStringLiteral("sd_cst"), {{"OK"},
                                      {"30,5", "", "31,5", "", "0", "", "0", "", "0", "0", "0", "0",
                                       "0", "0", "", "-2", ""}});
    ASSERT_TRUE(ZelSrv::ConsultaConstantes(cst, numero));
    EXPECT_EQ(cst.Campo1, 30);
    EXPECT_EQ(cst.Campo3, 32);
    EXPECT_EQ(cst.Campo16, -2);

    // Not found: the number for the caller to show, and nothing shown here.
    answer(QStringLiteral("sd_cst"), {{"OK"}});
    EXPECT_FALSE(ZelSrv::ConsultaConstantes(cst, numero));
    EXPECT_EQ(numero, 4033);
    expectNoBox();

    // A text that is no whole number of 16 bits is an error of the call.
    for (const char *bad : {"treinta", "40000", ""}) {
        answer(QStringLiteral("sd_cst"), {{"OK"}, {QString::fromUtf8(bad)}});
        EXPECT_THROW(ZelSrv::ConsultaConstantes(cst, numero), ZelError) << bad;
    }

    // The injected failure takes precedence over the fixed reply that the loop above left in
    // place.
    m_sim.server().injectFailure(QStringLiteral("sd_cst"), Failure::Err, QStringLiteral("No"));
    EXPECT_FALSE(ZelSrv::ConsultaConstantes(cst, numero));
    EXPECT_EQ(numero, 0);
    expectBox(QStringLiteral("No"), mensaje(55));
}

TEST_P(ConsultasTest, Nalad)
{
    QString err;
    ASSERT_TRUE(ZelSrv::ValidaNalad(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                    QStringLiteral("N"), err));
    // The order in the request is not that of the arguments: the date goes first, then the
    // position and the kind.
    EXPECT_EQ(sent("sd_nalad"), (SimServer::Grid{{"15052024", "1234.56.78.9001", "N"}}));

    const struct
    {
        const char *position;
        const char *kind;
        const char *code;
    } cases[] = {
        {"2345.10.00.0100", "N", "2045"}, // listed as not valid
        {"1234.56.78.9002", "G", "2046"},
        {"9999.99.99.9999", "N", "2045"}, // not listed: no data row
        {"9999.99.99.9999", "G", "2046"},
    };
    // Each case runs silently and then with a box, and both must give the same number. The kind
    // alone decides it, 2045 for "N" and 2046 for "G", whether the position is listed as not valid
    // or is absent.
    for (const auto &c : cases) {
        err = QStringLiteral("0");
        EXPECT_FALSE(ZelSrv::ValidaNalad(QString::fromUtf8(c.position), QStringLiteral("15052024"),
                                         QString::fromUtf8(c.kind), err));
        EXPECT_EQ(err, QString::fromUtf8(c.code)) << c.position << c.kind;
        err.clear();
        EXPECT_FALSE(ZelSrv::ValidaNalad(QString::fromUtf8(c.position), QStringLiteral("15052024"),
                                         QString::fromUtf8(c.kind), err));
        expectBox(mensaje(QString::fromUtf8(c.code).toInt()), mensaje(38));
    }

    m_sim.server().injectFailure(QStringLiteral("sd_nalad"), Failure::NotOk);
    err = QStringLiteral("0");
    EXPECT_FALSE(ZelSrv::ValidaNalad(QStringLiteral("1234.56.78.9001"), QStringLiteral("15052024"),
                                     QStringLiteral("N"), err));
    EXPECT_EQ(err, u"38");
}

TEST_P(ConsultasTest, Sufijos)
{
    auto msg = std::make_unique<MensajeSrv>();
    // A leftover cell far outside the expected reply: if the look-up added to the old message
    // instead of replacing it, Filas() would be greater than 4.
    msg->PoneCelda(5, 5, QStringLiteral("de antes"));
    ASSERT_TRUE(ZelSrv::ConsultaSufijos(QStringLiteral("1234.56.78.9001"),
                                        QStringLiteral("15052024"), msg));
    EXPECT_EQ(sent("sg_sufval"), (SimServer::Grid{{"1234.56.78.9001", "15052024"}}));
    ASSERT_EQ(msg->Filas(), 4);
    EXPECT_EQ(msg->Celda(1, 0), u"AA");
    EXPECT_EQ(msg->Celda(3, 1), u"Material predominante");

    // No suffixes: a success with only the status row.
    ASSERT_TRUE(ZelSrv::ConsultaSufijos(QStringLiteral("1234.56.78.9002"),
                                        QStringLiteral("15052024"), msg));
    EXPECT_EQ(msg->Filas(), 1);

    EXPECT_FALSE(ZelSrv::ConsultaSufijos(QStringLiteral("9999.99.99.9999"),
                                         QStringLiteral("15052024"), msg));
    // A failure also takes the caller's message away, so the pointer must be tested before use.
    // With no err argument, the report always goes to a box.
    EXPECT_EQ(msg, nullptr);
    expectBox(mensaje(15), mensaje(2100));
}

TEST_P(ConsultasTest, CMA)
{
    QString ie, desp, moneda, cuarto, saldo;
    auto ask = [&](const char *deposit) {
        Screen::setMousePointer(Screen::MousePointer::Busy);
        const bool ok =
            ZelSrv::ConsultaCMA(QString::fromUtf8(deposit), QStringLiteral("30701234568"),
                                Inicio::gCuit, ie, desp, moneda, cuarto, saldo);
        EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default) << deposit;
        return ok;
    };
    // The deposit's identifier: year, central office, sub-account type, means and number.
    ASSERT_TRUE(ask("24000DOL01000012345"));
    EXPECT_EQ(sent("sd_cma"),
              (SimServer::Grid{{"24000DOL01000012345", "30701234568", "20314567898"}}));
    EXPECT_EQ(ie, u"30701234568");
    EXPECT_EQ(desp, u"20314567898");
    EXPECT_EQ(moneda, u"DOL");
    EXPECT_EQ(cuarto, u"14/02/2024");
    // The balance comes back as text with a decimal comma, not as a number.
    EXPECT_EQ(saldo, u"15230,75");

    // The number alone, or under another means, names no deposit.
    EXPECT_FALSE(ask("000012345"));
    expectBox(mensaje(7014), QStringLiteral("Sistema Informático VELNA - Error"));
    // Only the means changes, from 01 to 02; the year, office, type and number are those of the
    // deposit found above.
    EXPECT_FALSE(ask("24000DOL02000012345"));
    expectBox(mensaje(7014), QStringLiteral("Sistema Informático VELNA - Error"));

    m_sim.server().injectFailure(QStringLiteral("sd_cma"), Failure::NotOk);
    EXPECT_FALSE(ask("24000DOL01000012345"));
    expectBox(mensaje(401), mensaje(2100));
}

// The look-up does two things: it stores the server's date as the operation date of the database
// and, when its first argument is 1, it replaces the text with the welcome messages. With 0 the
// text stays as the caller left it.
TEST_P(ConsultasTest, DatosIngreso)
{
    // The simulator's own date, on a copy of its data with a fixed one.
    const auto routeTo = [&](const QString &from, const QString &to) {
        // Moves every service row from one simulator's host to the other's. The rows must be moved
        // back before the dated simulator is destroyed at the end of its block, or the later calls
        // would go to a server that is gone.
        db().Execute(QStringLiteral("UPDATE SRV SET srvhost = ? WHERE srvhost = ?"), {to, from});
    };
    QString mensajes = QStringLiteral("de antes");
    {
        SimFixture dated(SimFixture::copyData(tempPath(QStringLiteral("sim")), QDate(2025, 3, 14)));
        routeTo(m_sim.host(), dated.host());
        ASSERT_TRUE(ZelSrv::ObtieneDatosIngreso(0, mensajes));
        routeTo(dated.host(), m_sim.host());
        EXPECT_EQ(dated.server().lastRequest(QStringLiteral("sg_desmsg")),
                  (SimServer::Grid{{"20314567898"}}));
    }
    EXPECT_EQ(db().OperDate(), u"14/03/2025");
    EXPECT_EQ(mensajes, u"de antes");

    ASSERT_TRUE(ZelSrv::ObtieneDatosIngreso(1, mensajes));
    EXPECT_EQ(mensajes, QStringLiteral("Bienvenido al sistema VELNA de prueba.\n"
                                       "Este servidor es un simulador: los datos son ficticios.\n"
                                       "Tiene 2 garantías próximas a vencer.\n"));

    // Empty lines are skipped; a reply of two rows has no messages.
    answer(QStringLiteral("sg_desmsg"), {{"OK"}, {"01/02/2025"}, {""}, {"uno"}, {}, {"dos"}});
    ASSERT_TRUE(ZelSrv::ObtieneDatosIngreso(1, mensajes));
    EXPECT_EQ(mensajes, u"uno\ndos\n");
    EXPECT_EQ(db().OperDate(), u"01/02/2025");
    answer(QStringLiteral("sg_desmsg"), {{"OK"}, {"02/02/2025"}});
    ASSERT_TRUE(ZelSrv::ObtieneDatosIngreso(1, mensajes));
    // The text is emptied, not kept: "uno" and "dos" from the call before must not be shown again.
    EXPECT_EQ(mensajes, u"");

    // Without a date there is no sign-in: the operation date stays.
    for (const SimServer::Grid &reply :
         {SimServer::Grid{{"OK"}}, SimServer::Grid{{"OK"}, {"mañana"}}}) {
        answer(QStringLiteral("sg_desmsg"), reply);
        EXPECT_FALSE(ZelSrv::ObtieneDatosIngreso(1, mensajes));
        EXPECT_EQ(db().OperDate(), u"02/02/2025");
        expectBox(mensaje(15), mensaje(33));
    }

    m_sim.server().injectFailure(QStringLiteral("sg_desmsg"), Failure::Err,
                                 QStringLiteral("Bloqueado"));
    EXPECT_FALSE(ZelSrv::ObtieneDatosIngreso(1, mensajes));
    expectBox(QStringLiteral("Bloqueado"), mensaje(33));
}

TEST(FiltraSufijos, DropsTheSuffixesThatBeginWithA)
{
    // Each suffix ends at its "-", and what follows the last "-" is dropped: "BB-CC-tail" gives
    // "BB-CC-". Blanks are trimmed before the first letter is tested, and only a capital A counts,
    // so "aa-" stays. Empty suffixes also stay, as "--" shows.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"AA-ZB-", "ZB-"}, {"ZB", ""}, // without its "-" it is not part of the list
        {"", ""},          {"aa-", "aa-"}, {" AA - BB -", "BB-"}, {"BB-CC-tail", "BB-CC-"},
        {"AA-AB-", ""},    {"--", "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZelSrv::FiltraSufijos(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MensajeNalad, NumbersByKind)
{
    EXPECT_EQ(ZelSrv::MensajeNalad(QStringLiteral("N")), 2045);
    EXPECT_EQ(ZelSrv::MensajeNalad(QStringLiteral("G")), 2046);
    // The letter case matters, and a kind that is neither "N" nor "G" gives 0, meaning no message
    // number.
    EXPECT_EQ(ZelSrv::MensajeNalad(QStringLiteral("n")), 0);
    EXPECT_EQ(ZelSrv::MensajeNalad(QString()), 0);
}

} // namespace
