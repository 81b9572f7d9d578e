// The services of intervening agencies against velna-sim: the check of cancelled lines of
// entries with an agency (sd_canito, in requests of at most 239 lines) and the prior
// interventions of a declaration (sd_consip).
#include "TercerorsOrgSrv.h"

#include "Globals.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "StringTable.h"
#include "ValidaFixture.h"
#include "ZelError.h"

namespace {

using GridIto = SimServer::Grid;

// SetUp stores this declaration in DDT. The request header is built from that row, so a check for
// an id without one fails before anything is sent.
const QString DeclaracionIto = QStringLiteral("25001EC01000123@");
// A line velna-sim knows, with a balance of 100.
const QString LineaConocida = QStringLiteral("24001IC04000101S");

// Runs the TercerorsOrg services against a simulated server. SetUp stores a declaration header,
// points the service routes at m_sim and fills m_item. The tests then send lines through chequea,
// or call the services directly, and compare the raw request grids and the resulting rows. A test
// that needs a reply the simulator would not give replaces the handler with responde. Changes to
// m_item must come before the call, since the header is taken from it.
class TercerorsOrgSrvTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below need its database. A skipped or
        // failed base ends here, before that database is touched.
        ValidaFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The two failures raised without a server reply take their texts from here: 14 when no
        // server row is found, 16 when the server does not answer.
        mensajes({14, 16});
        exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, NDDTIMMIOE, CDDTINCOTE, CDDTPAIDST, "
                            "CDDTIMPEXP, CDDTDEVFOB) VALUES (?, ?, '20123456786', 'FOB', '203', "
                            "'E', 'DOL')"),
             {DeclaracionIto, DeclaracionIto});
        Constantes::gIddtActual = DeclaracionIto;
        Constantes::gMainHost = QStringLiteral("NODOT");
        // The routes must be stored under the same host name as gMainHost. Deleting the SRV rows
        // later produces the failure with message 14.
        m_sim.routeServices(db(), Constantes::gMainHost);
        m_item.iddt = DeclaracionIto;
        m_item.origen = QStringLiteral("200");
        m_item.procedencia = QStringLiteral("203");
        m_item.posicion = QStringLiteral("8471.30.12.000B");
        // Three decimals on purpose: the header must carry two, so 12.345 goes out as 12.35. The
        // quantities below show the padding, 40 as 40.00 and 3.5 as 3.50.
        m_item.precioUnitario = *Decimal::parseDot(QStringLiteral("12.345"));
        m_item.unidad = QStringLiteral("07");
        m_item.procDdt = QStringLiteral("1");
        m_item.cantDcl = Decimal(40);
        m_item.unidadEst = QStringLiteral("01");
        m_item.cantEst = *Decimal::parseDot(QStringLiteral("3.5"));
        m_item.estado = QStringLiteral("N");
        m_item.sufijos = QStringLiteral("AA(1)");
    }

    // Checks n lines of the known declaration, silently.
    bool chequea(int n, Recordset &resultado, QString &mensaje)
    {
        // CreaRsCanIto prepares both recordsets, so callers pass an empty resultado. The value of
        // mensaje on entry picks the mode: "0" is silent and hands the error text back in it,
        // while an empty string shows the server's refusal in a box.
        Recordset lineas;
        TercerorsOrg::CreaRsCanIto(lineas, resultado);
        for (int i = 0; i < n; ++i)
            TercerorsOrg::AgregaLineaApu(LineaConocida, QStringLiteral("0001"), QStringLiteral("0001"),
                                         Decimal(1), Decimal(1), lineas);
        return TercerorsOrg::CallSrvCanIto(m_item, lineas, resultado, mensaje);
    }

    void responde(const char *servicio, const GridIto &respuesta)
    {
        // The grid is captured by copy because the handler runs after this method has returned. It
        // gives the same reply whatever the request holds, and stays in place for the calls that
        // follow.
        m_sim.server().setHandler(QString::fromLatin1(servicio),
                                  [respuesta](const QString &, const GridIto &) { return respuesta; });
    }

    // The fields of the current row, "|" between them; "-" for one never set.
    static std::string fila(const Recordset &rs, const QStringList &campos)
    {
        QStringList valores;
        for (const QString &c : campos) {
            // Null and empty text both become "-", so an expectation written with "-" does not
            // tell them apart.
            const Value v = rs.value(c);
            valores.append(v.isNull() || v.isEmpty() ? QStringLiteral("-") : v.toText());
        }
        return valores.join(u'|').toStdString();
    }

    SimFixture m_sim;
    TercerorsOrg::DatosItemIto m_item;
};
ZEL_DB_TEST_SUITE(TercerorsOrgSrvTest);

TEST_P(TercerorsOrgSrvTest, LinesGoInRequestsOf239WithTheSameHeader)
{
    if (IsSkipped())
        return;
    // The position fills two cells, first cut to its leading ten characters (8471.30.12) and then
    // whole. Each request must repeat this row, including the one that carries the remainder.
    const GridIto cabecera = {{"20123456786", "E", "FOB", "203", "200", "203", "8471.30.12",
                            "8471.30.12.000B", "12.35", "07", "1", "DOL", "40.00", "01", "3.50",
                            "N", "AA(1)"}};
    const struct
    {
        int lineas;
        int pedidos;
        // Lines in the final request, without its header row. For 240 lines the first request
        // takes 239 and the second takes 1; 478 is exactly two full requests, so no empty third
        // one may follow.
        int enElUltimo;
    } casos[] = {{1, 1, 1}, {239, 1, 239}, {240, 2, 1}, {478, 2, 239}};
    for (const auto &c : casos) {
        // The server's counter runs on through the cases, so each case measures the difference
        // from here.
        const int antes = m_sim.server().requestCount(QStringLiteral("sd_canito"));
        Recordset resultado;
        QString mensaje = QStringLiteral("0");
        ASSERT_TRUE(chequea(c.lineas, resultado, mensaje)) << mensaje.toStdString();
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_canito")) - antes, c.pedidos)
            << c.lineas;
        const GridIto ultimo = m_sim.server().lastRequest(QStringLiteral("sd_canito"));
        // Row 0 is the header, hence one row more than the lines: the second request for 240 lines
        // has 2 rows.
        EXPECT_EQ(ultimo.size(), c.enElUltimo + 1) << c.lineas;
        EXPECT_EQ(ultimo.value(0), cabecera.value(0)) << c.lineas;
        // Every reply line of every request, in order, from the first row.
        EXPECT_EQ(resultado.recordCount(), c.lineas);
        EXPECT_EQ(resultado.absolutePosition(), 1);
        // The item and subitem went in as "0001" and come back as "1", because the leading zeros
        // are dropped on the wire.
        EXPECT_EQ(fila(resultado, {"OK", "C1", "C2", "C3", "C4"}),
                  "OK|" + LineaConocida.toStdString() + "|1|1|8471.30.12.000B");
    }
}

TEST_P(TercerorsOrgSrvTest, LinesOnTheWireAndTheReplyRows)
{
    if (IsSkipped())
        return;
    Recordset lineas;
    Recordset resultado;
    TercerorsOrg::CreaRsCanIto(lineas, resultado);
    TercerorsOrg::AgregaLineaApu(LineaConocida, QStringLiteral("0001"), QStringLiteral("0001"),
                                 *Decimal::parseDot(QStringLiteral("7.5")), Decimal(9), lineas);
    TercerorsOrg::AgregaLineaApu(LineaConocida, QStringLiteral("0012"), QStringLiteral("0003"),
                                 Decimal(1), Decimal(1), lineas);
    // A short position goes whole into both header cells.
    m_item.posicion = QStringLiteral("8471.30");
    QString mensaje = QStringLiteral("0");
    ASSERT_TRUE(TercerorsOrg::CallSrvCanIto(m_item, lineas, resultado, mensaje));
    const GridIto pedido = m_sim.server().lastRequest(QStringLiteral("sd_canito"));
    // Cells 6 and 7 are the two position cells. "8471.30" has seven characters, fewer than the ten
    // the first one can hold, so nothing is cut.
    EXPECT_EQ(pedido.value(0).mid(6, 2).join(u'|'), u"8471.30|8471.30");
    EXPECT_EQ(pedido.value(1).join(u'|'), LineaConocida + QStringLiteral("|1|1|7.50|9.00"));
    EXPECT_EQ(pedido.value(2).join(u'|'), LineaConocida + QStringLiteral("|12|3|1.00|1.00"));
    // A refused line carries its reason and no position.
    ASSERT_EQ(resultado.recordCount(), 2);
    // The call leaves the recordset on its first row, so one move reaches the answer to the second
    // line.
    resultado.moveNext();
    EXPECT_EQ(fila(resultado, {"C1", "C2", "C3", "C4"}),
              LineaConocida.toStdString() + "|12|3|-");
    EXPECT_NE(resultado.value(QStringLiteral("OK")).toText(), u"OK");

    // Only an exact "OK" brings the position.
    responde("sd_canito", {{"OK"}, {"ok", "D", "1", "1", "POS"}, {"OK", "D", "2", "1", "POS2"}});
    // The reply's first row is its overall status and yields no result row. The two rows after it
    // are both kept although a single line was sent, so the result follows the reply and not the
    // request.
    Recordset otro;
    ASSERT_TRUE(chequea(1, otro, mensaje));
    EXPECT_EQ(fila(otro, {"OK", "C4"}), std::string("ok|-"));
    otro.moveNext();
    EXPECT_EQ(fila(otro, {"OK", "C4"}), std::string("OK|POS2"));
}

TEST_P(TercerorsOrgSrvTest, FailuresSilentAndInBoxes)
{
    if (IsSkipped())
        return;
    const auto dialogs = ScriptedDialogs::install();
    const struct
    {
        const char *caso;
        GridIto respuesta; // empty: velna-sim's own answer
        // The two flags break the connection at different points: sinServidor removes the route
        // from SRV, apagado keeps the route but stops the server behind it.
        bool sinServidor;
        bool apagado;
        const char *silencio;  // the message left in silent mode
        const char *caja;      // the box of interactive mode ("" none)
    } casos[] = {
        {"ERR is the server's error text", {{"ERR", "Servicio suspendido"}}, false, false,
         "Servicio suspendido", "Servicio suspendido"},
        {"!OK", {{"!OK", "Rechazado"}}, false, false, "Rechazado", "Rechazado"},
        {"empty status", {{"", "Sin estado"}}, false, false, "Sin estado", "Sin estado"},
        {"no server row", {}, true, false, "14 - Mensaje 14", ""},
        {"no answer", {}, false, true, "16 - Mensaje 16", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.respuesta.isEmpty())
            responde("sd_canito", c.respuesta);
        if (c.sinServidor)
            exec(QStringLiteral("DELETE FROM SRV"));
        if (c.apagado)
            m_sim.stop();
        Recordset resultado;
        // Named texto and not mensaje, as a local of that name would hide the function called
        // below as mensaje(16).
        QString texto = QStringLiteral("0");
        EXPECT_FALSE(chequea(1, resultado, texto));
        EXPECT_EQ(texto, QString::fromUtf8(c.silencio));
        EXPECT_TRUE(dialogs->messages().isEmpty());

        if (!c.sinServidor && !c.apagado) {
            // The same refusal again in interactive mode: the text moves to the box and the
            // variable stays empty, so a caller cannot read the reason from it.
            texto.clear();
            EXPECT_FALSE(chequea(1, resultado, texto));
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(dialogs->messages()[0].text, QString::fromUtf8(c.caja));
            EXPECT_EQ(dialogs->messages()[0].title, mensaje(16));
            EXPECT_EQ(dialogs->messages()[0].icon, Dialogs::Icon::Critical);
            EXPECT_TRUE(texto.isEmpty());
        }
        dialogs->clear();
        if (c.sinServidor || c.apagado) {
            // Both kinds of broken connection are undone together, the stopped server and the
            // deleted routes, so that the next case starts with a working service.
            m_sim.restart();
            m_sim.routeServices(db(), Constantes::gMainHost);
        }
    }
}

TEST_P(TercerorsOrgSrvTest, WithoutTheHeaderNothingIsSent)
{
    if (IsSkipped())
        return;
    m_item.iddt = QStringLiteral("25001EC01999999@");
    // A missing header hands its text back in both modes, unlike a refusal by the server, which
    // leaves the variable empty in interactive mode.
    for (const char *modo : {"0", ""}) {
        Recordset resultado;
        QString mensaje = QString::fromLatin1(modo);
        EXPECT_FALSE(chequea(1, resultado, mensaje));
        EXPECT_EQ(mensaje, u"No existen datos de la declaracion");
    }
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_canito")), 0);
}

TEST_P(TercerorsOrgSrvTest, ALaterRequestThatFailsKeepsTheRowsBeforeIt)
{
    if (IsSkipped())
        return;
    int llamadas = 0;
    m_sim.server().setHandler(QStringLiteral("sd_canito"),
                              [&llamadas](const QString &, const GridIto &pedido) {
                                  // The first request is answered in full and the second refused.
                                  // With 240 lines, the refusal falls on the request that carries
                                  // the last line.
                                  if (++llamadas > 1)
                                      return GridIto{{"!OK", "Demasiadas"}};
                                  GridIto r{{"OK"}};
                                  // Starts at 1 to pass over the header row, then echoes each
                                  // line's declaration, item and subitem with an "OK" and a
                                  // position.
                                  for (int i = 1; i < pedido.size(); ++i)
                                      r.append({"OK", pedido[i][0], pedido[i][1], pedido[i][2], "P"});
                                  return r;
                              });
    Recordset resultado;
    QString mensaje = QStringLiteral("0");
    EXPECT_FALSE(chequea(240, resultado, mensaje));
    EXPECT_EQ(mensaje, u"Demasiadas");
    // The 239 rows of the first request remain although the call returned false, so a caller has
    // to test the return value and not the row count.
    EXPECT_EQ(resultado.recordCount(), 239);
}

TEST_P(TercerorsOrgSrvTest, OneLineCheck)
{
    if (IsSkipped())
        return;
    Recordset resultado;
    QString mensaje = QStringLiteral("0");
    // The true result says that the server answered, not that the line was accepted; acceptance
    // has to be read from the OK field of the row.
    ASSERT_TRUE(TercerorsOrg::ValidaCancelacionIto(LineaConocida, QStringLiteral("0002"),
                                                   QStringLiteral("0001"), Decimal(5), Decimal(5),
                                                   m_item, resultado, mensaje));
    EXPECT_EQ(fila(resultado, {"OK", "C1", "C2", "C3", "C4"}),
              "OK|" + LineaConocida.toStdString() + "|2|1|3901.10.00.000C");
    // Over the line's balance of 80: refused by the central system, still an answer.
    ASSERT_TRUE(TercerorsOrg::ValidaCancelacionIto(LineaConocida, QStringLiteral("2"),
                                                   QStringLiteral("1"), Decimal(81), Decimal(81),
                                                   m_item, resultado, mensaje));
    // The recordset still held the row of the first call. A count of 1 shows that the second call
    // replaced it and did not add to it.
    EXPECT_EQ(resultado.recordCount(), 1);
    EXPECT_EQ(fila(resultado, {"OK", "C4"}),
              "La cantidad a cancelar supera el saldo disponible (80.00)|-");
}

TEST_P(TercerorsOrgSrvTest, PriorInterventions)
{
    if (IsSkipped())
        return;
    Recordset sip;
    Recordset saldos;
    TercerorsOrg::CreaRsConSip(sip, saldos);
    ASSERT_TRUE(TercerorsOrg::CallSrvConSip(LineaConocida, sip, saldos));
    // The request is a single cell with the declaration's id, with no header row as in sd_canito.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consip")), (GridIto{{LineaConocida}}));
    ASSERT_EQ(sip.recordCount(), 2);
    EXPECT_EQ(sip.absolutePosition(), 1);
    EXPECT_EQ(fila(sip, {"C1", "C3", "C4", "C5", "C6"}),
              std::string("SEN1|APROBADA|2|15/03/2024|16/03/2024"));
    ASSERT_EQ(saldos.recordCount(), 2);
    // One reply is split over the two recordsets: intervention rows go to sip, the others to
    // saldos. Here the item keeps its leading zeros.
    EXPECT_EQ(fila(saldos, {"C1", "C2", "C3", "C4", "C5", "C6"}),
              std::string("0001|8471.30.12.000B|07|150.00|100.00|-"));

    // Only "SIP" exactly marks an intervention.
    responde("sd_consip", {{"OK"}, {"sip", "1", "P", "U", "4", "5"}, {"SIP", "A", "B"}});
    TercerorsOrg::CreaRsConSip(sip, saldos);
    ASSERT_TRUE(TercerorsOrg::CallSrvConSip(QStringLiteral("X"), sip, saldos));
    // The "SIP" row has just two cells after its mark and is still accepted. The count of 1 also
    // shows that CreaRsConSip dropped the two rows of the earlier call.
    EXPECT_EQ(sip.recordCount(), 1);
    // The lower-case "sip" row lands among the balances. Its mark is left out, so C1 is the cell
    // after it, "1", and C5 the last one, "5".
    EXPECT_EQ(fila(saldos, {"C1", "C5"}), std::string("1|5"));
}

TEST_P(TercerorsOrgSrvTest, PriorInterventionFailuresAreRaised)
{
    if (IsSkipped())
        return;
    // Returns the raised error so that several failures can be compared in turn. If nothing is
    // raised, the test is marked failed and an error numbered 0 comes back.
    const auto falla = [&](const QString &destinacion) -> ZelError {
        Recordset sip;
        Recordset saldos;
        TercerorsOrg::CreaRsConSip(sip, saldos);
        try {
            TercerorsOrg::CallSrvConSip(destinacion, sip, saldos);
        } catch (const ZelError &e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return ZelError(0, QString());
    };
    const QString fuente =
        QStringLiteral("TercerosOrg.EsdCallSrv - TercerorsOrg.CallSrvConSip");
    // A declaration velna-sim has nothing of: "ERR" with its text, not an empty answer.
    ZelError e = falla(QStringLiteral("25001IC04000999X"));
    // An error reported by the server has the domain number and the server's own text, while a
    // server that does not answer gives the message number, 16.
    EXPECT_EQ(e.number(), ZelError::DomainNumber);
    EXPECT_TRUE(e.description().contains(u"no registra intervenciones"));
    EXPECT_EQ(e.source(), fuente);
    responde("sd_consip", {{"!OK", "Fuera de servicio"}});
    e = falla(LineaConocida);
    EXPECT_EQ(e.description(), u"Fuera de servicio");
    m_sim.stop();
    e = falla(LineaConocida);
    EXPECT_EQ(e.number(), 16);
    // The number travels apart from the text here, where the silent mode of sd_canito joins them
    // as "16 - Mensaje 16".
    EXPECT_EQ(e.description(), u"Mensaje 16");
    EXPECT_EQ(e.source(), fuente);
}

} // namespace
