/*
 * Checks the client side of three certificate services (verification, cancellation and transfer
 * data), the query that says whether a declaration needs certificates, and the marking of a list
 * from a verification reply. A typical service test builds request lines, calls CtcFnc, compares
 * the grid the simulator received and then reads the reply rows. The message argument steers how
 * failures are reported: "0" on entry returns the text, an empty one shows it in a box. The list
 * test needs neither database nor simulator.
 */
#include "CancelacionRespuesta.h"
#include "CtcFnc.h"
#include "CtcFncListas.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "Recordset.h"
#include "SimFixture.h"
#include "ValidaFixture.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace {

using Failure = SimServer::Failure;

const QString Cuit = QStringLiteral("20123456786");
// Fifteen characters; the verification and cancellation requests send just the first ten,
// 8471.30.12.
const QString Posicion = QStringLiteral("8471.30.12.000B");
const QString Cancelada = QStringLiteral("24001IC04000101S");

// The certificate check, cancellation and transfer-data services against a velna-sim of the
// test's own.
class CtcFncServiciosTest : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or fatal failure in the base leaves just the base's own SetUp, so it is tested
        // again here.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({16});
        Constantes::gMainHost = QStringLiteral("NODOT");
        // Not passed to any call: the transfer-data request takes its second cell from this
        // global.
        Inicio::gCuit = QStringLiteral("20111111112");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    bool verifica(const QList<CtcFnc::LineaCtc> &lineas, QList<CtcFnc::VerificacionCtc> &rsOut,
                  QString &msg, const QString &posicion = Posicion)
    {
        return CtcFnc::SrvSdVerCtc(Cuit, posicion, QStringLiteral("07"), lineas, rsOut, msg);
    }

    // The header of the request is the same for each test; only the cancelled lines vary.
    bool cancela(const QList<CtcFnc::LineaCancCtc> &lineas, QList<RespuestaCancelacion> &rsOut,
                 QString &msg)
    {
        return CtcFnc::SrvSdCanCtc(Cuit, Posicion, QStringLiteral("07"),
                                   QStringLiteral("CTC00000000001"), QStringLiteral("1"), lineas,
                                   rsOut, msg);
    }

    // Asks once silently and once interactively; both fail with the text, the box carries the
    // title.
    void fallaEnDosModos(const std::function<bool(QString &)> &llamada, const QString &texto,
                         const QString &titulo)
    {
        // The "0" asks for silence and is replaced by the error text; no box may appear.
        QString msg = QStringLiteral("0");
        EXPECT_FALSE(llamada(msg));
        EXPECT_EQ(msg, texto);
        EXPECT_TRUE(m_dialogs->messages().isEmpty());

        // After an interactive failure the text stays empty, as the box has already told the user.
        msg.clear();
        EXPECT_FALSE(llamada(msg));
        EXPECT_EQ(msg, u"");
        const auto boxes = m_dialogs->messages();
        // Guards boxes.back() below. The ASSERT leaves just this helper; the calling test runs on.
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.back().text, texto);
        EXPECT_EQ(boxes.back().title, titulo);
        EXPECT_EQ(boxes.back().icon, Dialogs::Icon::Critical);
        // The recorder must be empty again for the silent half of the next call.
        m_dialogs->clear();
    }

    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(CtcFncServiciosTest);

// Every line of one request is answered, the refused ones with their reason; the reply rows
// are appended to what the reply already held.
TEST_P(CtcFncServiciosTest, VerificationOfSeveralLines)
{
    QList<CtcFnc::LineaCtc> rsIn;
    QList<CtcFnc::VerificacionCtc> rsOut;
    CtcFnc::CreaRsVerCtc(rsIn, rsOut);
    CtcFnc::AgregaRegVerCtc(QStringLiteral("CTC00000000001"), 2, rsIn);
    CtcFnc::AgregaRegVerCtc(QStringLiteral("CTC00000000001"), 7, rsIn);
    // A row from an earlier reply; it has to stay at index 0 with the new rows behind it.
    rsOut.append({QStringLiteral("OK"), QStringLiteral("EARLIER"), 1, 1, Decimal()});
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(verifica(rsIn, rsOut, msg));
    EXPECT_EQ(msg, u"0");
    // The header row comes first, then one row per line asked, in the order they were added.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc")),
              (SimServer::Grid{{Cuit, "8471.30.12", "07"},
                               {"CTC00000000001", "2"},
                               {"CTC00000000001", "7"}}));
    ASSERT_EQ(rsOut.size(), 3);
    EXPECT_EQ(rsOut[0].C1, u"EARLIER");
    EXPECT_EQ(rsOut[1].OK, u"OK");
    EXPECT_EQ(rsOut[1].C1, u"CTC00000000001");
    EXPECT_EQ(rsOut[1].C2, 2);
    EXPECT_EQ(rsOut[1].C3, 3);
    EXPECT_EQ(rsOut[1].C4, Decimal(2));
    // A refused line carries the reason in the OK field itself, so acceptance has to be tested as
    // equality with "OK".
    EXPECT_EQ(rsOut[2].OK, u"La línea 7 no existe en el certificado CTC00000000001");
    // The line number is filled even for a refusal, which lets a caller find the line it belongs
    // to.
    EXPECT_EQ(rsOut[2].C2, 7);

    // A short position goes whole; VerificaCtc starts a reply of its own.
    msg = QStringLiteral("0");
    ASSERT_TRUE(CtcFnc::VerificaCtc(QStringLiteral("CTC00000000001"), 1, rsOut, Cuit,
                                    QStringLiteral("8471.30"), QStringLiteral("07"), msg));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_verctc"))[0][1], u"8471.30");
    // One row, not four: the three rows already in rsOut are gone.
    ASSERT_EQ(rsOut.size(), 1);
    EXPECT_NE(rsOut[0].OK, u"OK");
}

// A status "ERR" is an answer; an accepted row reads its cells, a refused one its reason one
// cell later.
TEST_P(CtcFncServiciosTest, VerificationReadsErrStatusAsAnAnswer)
{
    // The first row is the status of the whole reply, the others answer one line each. In "OK",
    // "A1", "3" the certificate is the second cell; in "ERR", "Vencido", "A1", "4" the reason
    // takes that cell and the certificate moves to the third.
    m_sim.server().setHandler(QStringLiteral("sd_verctc"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{"ERR"},
                                                         {"OK", "A1", "3", "2", "12.5"},
                                                         {"ERR", "Vencido", "A1", "4"}};
                              });
    QList<CtcFnc::VerificacionCtc> rsOut;
    QString msg;
    ASSERT_TRUE(verifica({{QStringLiteral("A1"), 3}, {QStringLiteral("A1"), 4}}, rsOut, msg));
    ASSERT_EQ(rsOut.size(), 2);
    EXPECT_EQ(rsOut[0].OK, u"OK");
    EXPECT_EQ(rsOut[0].C1, u"A1");
    EXPECT_EQ(rsOut[0].C2, 3);
    EXPECT_EQ(rsOut[0].C3, 2);
    EXPECT_EQ(rsOut[0].C4, *Decimal::parseDot(QStringLiteral("12.5")));
    EXPECT_EQ(rsOut[1].OK, u"Vencido");
    EXPECT_EQ(rsOut[1].C1, u"A1");
    EXPECT_EQ(rsOut[1].C2, 4);
    // A refused line is data, not a failure, so no box appears even with an empty message.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_P(CtcFncServiciosTest, VerificationFailuresInBothModes)
{
    const QList<CtcFnc::LineaCtc> rsIn{{QStringLiteral("CTC00000000001"), 1}};
    const auto llamada = [&](QString &msg) {
        QList<CtcFnc::VerificacionCtc> rsOut;
        return verifica(rsIn, rsOut, msg);
    };
    SCOPED_TRACE("refused request");
    // The injected failure lasts for both calls of the helper, until clearFailures removes it.
    m_sim.server().injectFailure(QStringLiteral("sd_verctc"), Failure::NotOk,
                                 QStringLiteral("Servicio detenido"));
    fallaEnDosModos(llamada, QStringLiteral("Servicio detenido"), mensaje(16));

    m_sim.server().clearFailures();
    // "uno" sits where the line number is read, so the row cannot be converted.
    m_sim.server().setHandler(QStringLiteral("sd_verctc"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{"OK"}, {"OK", "A1", "uno", "2", "1"}};
                              });
    const QString tipos = QStringLiteral("No coinciden los tipos");
    fallaEnDosModos(llamada, tipos, QStringLiteral("Ziruvodavure RAR"));

    // Any other error text is not sent at all.
    QString otro = QStringLiteral("x");
    // The handler above is still in place and would lead to the type mismatch; getting message 16
    // instead shows that no request reached it.
    EXPECT_FALSE(llamada(otro));
    EXPECT_EQ(otro, mensaje(16));

    // From here on nothing answers, which has to end in message 16 in both modes.
    m_sim.stop();
    QString silencio = QStringLiteral("0");
    EXPECT_FALSE(llamada(silencio));
    EXPECT_EQ(silencio, mensaje(16));
    QString vacio;
    EXPECT_FALSE(llamada(vacio));
    const auto boxes = m_dialogs->messages();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.back().text, mensaje(16));
    // A request without any answer is titled with the service's own name, a refused one with
    // message 16.
    EXPECT_EQ(boxes.back().title, u"Servicio de Certificado de tipificacion y clasificacion");
}

// Several cancelled lines against one certificate in one request: items without leading
// zeros, quantities with two places and their sign; each line answered in order.
TEST_P(CtcFncServiciosTest, CancellationOfSeveralLines)
{
    QList<CtcFnc::LineaCancCtc> rsIn;
    QList<RespuestaCancelacion> rsOut;
    CtcFnc::CreaRsCancCtc(rsIn, rsOut);
    CtcFnc::AgregaRegCancCtc(Cancelada, QStringLiteral("0001"), QStringLiteral("0001"),
                             *Decimal::parseDot(QStringLiteral("1234.5")), Decimal(12), rsIn);
    CtcFnc::AgregaRegCancCtc(QStringLiteral("23001IT14000077B"), QStringLiteral("0012"),
                             QStringLiteral("0003"), Decimal(-2), Decimal(-2), rsIn);
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(cancela(rsIn, rsOut, msg));
    // Item "0001" becomes "1" and "0012" becomes "12"; 1234.5 goes out as "1234.50" and -2 as
    // "-2.00".
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_canctc")),
              (SimServer::Grid{{Cuit, "8471.30.12", "07", "CTC00000000001", "1"},
                               {Cancelada, "1", "1", "1234.50", "12.00"},
                               {"23001IT14000077B", "12", "3", "-2.00", "-2.00"}}));
    ASSERT_EQ(rsOut.size(), 2);
    // 1234.5 is more than the 100.00 still available; the request as a whole succeeds and just
    // this line is refused.
    EXPECT_EQ(rsOut[0].campo(QStringLiteral("OK")), u"La cantidad a cancelar supera el saldo "
                                                      u"disponible (100.00)");
    EXPECT_NE(rsOut[1].campo(QStringLiteral("OK")), u"OK");
    EXPECT_EQ(rsOut[1].campo(QStringLiteral("C1")), u"23001IT14000077B");

    // Empties the request: left in place, the first two lines would be sent and answered again.
    CtcFnc::CreaRsCancCtc(rsIn, rsOut);
    CtcFnc::AgregaRegCancCtc(Cancelada, QStringLiteral("0001"), QStringLiteral("0001"),
                             Decimal(5), Decimal(5), rsIn);
    ASSERT_TRUE(cancela(rsIn, rsOut, msg));
    ASSERT_EQ(rsOut.size(), 1);
    EXPECT_EQ(rsOut[0].campo(QStringLiteral("OK")), u"OK");
    // Unlike the request, the reply carries the position in full.
    EXPECT_EQ(rsOut[0].campo(QStringLiteral("C4")), u"8471.30.12.000B");
    EXPECT_EQ(rsOut[0].campo(QStringLiteral("C5")), u"1");
}

TEST_P(CtcFncServiciosTest, CancellationFailures)
{
    // Takes the item and returns the call to try. The pointer kept in the inner lambda refers to a
    // string literal, so it stays valid after the outer one returns.
    const auto llamada = [&](const char *item) {
        return [this, item](QString &msg) {
            QList<CtcFnc::LineaCancCtc> rsIn;
            QList<RespuestaCancelacion> rsOut;
            CtcFnc::CreaRsCancCtc(rsIn, rsOut);
            CtcFnc::AgregaRegCancCtc(Cancelada, QLatin1String(item), QStringLiteral("0001"),
                                     Decimal(1), Decimal(1), rsIn);
            return cancela(rsIn, rsOut, msg);
        };
    };
    {
        SCOPED_TRACE("an item number with a letter");
        // Without its zeros "00A1" is still "A1", which is no number; text and title are those of
        // an unreadable reply.
        fallaEnDosModos(llamada("00A1"), QStringLiteral("No coinciden los tipos"),
                        QStringLiteral("Ziruvodavure RAR"));
    }
    {
        SCOPED_TRACE("refused request");
        m_sim.server().injectFailure(QStringLiteral("sd_canctc"), Failure::NotOk,
                                     QStringLiteral("Servicio detenido"));
        fallaEnDosModos(llamada("0001"), QStringLiteral("Servicio detenido"), mensaje(16));
    }
}

// The declaration's items to transfer: one record per item row, the exporter's row left out.
TEST_P(CtcFncServiciosTest, TransferDataOfADeclaration)
{
    Recordset rs;
    // Gives the recordset its six fields, C1 to C6, so it has to run before SrvSdGtrfDdt fills
    // them.
    CtcFnc::CreaRsTrfDdt(rs);
    ASSERT_EQ(rs.fieldCount(), 6);
    EXPECT_EQ(rs.fieldInfo(1).type, int(AdType::Integer));
    QString msg = QStringLiteral("0");
    ASSERT_TRUE(CtcFnc::SrvSdGtrfDdt(QStringLiteral("24001EC01000201K"), rs, msg));
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_gtrfddt")),
              (SimServer::Grid{{"24001EC01000201K", "20111111112"}}));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("C1")).toText(), u"1");
    EXPECT_EQ(rs.value(QStringLiteral("C2")).toInt(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("C3")).toText(), u"8471.30.12.000B");
    EXPECT_EQ(rs.value(QStringLiteral("C4")).toText(), u"07");
    EXPECT_EQ(rs.value(QStringLiteral("C5")).toText(), u"100");
    EXPECT_EQ(rs.value(QStringLiteral("C6")).toText(), u"60.5");

    // A declaration without items answers its exporter alone.
    CtcFnc::CreaRsTrfDdt(rs);
    ASSERT_TRUE(CtcFnc::SrvSdGtrfDdt(QStringLiteral("24001EC01000202L"), rs, msg));
    // Zero records also shows that the second CreaRsTrfDdt dropped the two of the first
    // declaration.
    EXPECT_EQ(rs.recordCount(), 0);

    const auto otro = [&](QString &m) {
        return CtcFnc::SrvSdGtrfDdt(QStringLiteral("24001EC01000209T"), rs, m);
    };
    fallaEnDosModos(otro,
                    QStringLiteral("La destinación 24001EC01000209T no fue registrada por el "
                                   "declarante"),
                    mensaje(16));
    m_sim.stop();
    fallaEnDosModos(
        otro, mensaje(16),
        QStringLiteral("Servicio de validacion del Certificado de tipificacion y clasificacion"));
}

// Whether the declaration must carry certificates: its motive's row valid at the operation date
// (15/03/2026) says so with the yes code; no declaration here, a motive valid only later, another
// code or none say no. A failing read gains the module's name.
TEST_P(CtcFncServiciosTest, TheMotiveSaysWhetherCertificatesAreAsked)
{
    // The end date is exclusive: an end of 15/03/2026 no longer covers an operation on that day. A
    // start of 16/03/2026 comes one day too late.
    const struct
    {
        const char *caso;
        const char *ddt; // nullptr: no declaration here
        QDate desde, hasta;
        const char *cmotctc; // nullptr: NULL
        bool piden;
    } casos[] = {
        {"the yes code", "24001IC04000101S", {2026, 1, 1}, {3999, 1, 1}, "S", true},
        {"valid up to the day before", "24001IC04000101S", {2026, 1, 1}, {2026, 3, 15}, "S",
         false},
        {"valid from the next day", "24001IC04000101S", {2026, 3, 16}, {3999, 1, 1}, "S", false},
        {"the no code", "24001IC04000101S", {2026, 1, 1}, {3999, 1, 1}, "N", false},
        {"no code", "24001IC04000101S", {2026, 1, 1}, {3999, 1, 1}, nullptr, false},
        {"no declaration here", nullptr, {2026, 1, 1}, {3999, 1, 1}, "S", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from at most one declaration and one motive row, or a row of the case
        // before could answer.
        exec(QStringLiteral("DELETE FROM DDT"));
        exec(QStringLiteral("DELETE FROM MOT"));
        if (c.ddt)
            exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTMOT) VALUES (?, ?, 'M1')"),
                 {QString::fromLatin1(c.ddt), QString::fromLatin1(c.ddt)});
        exec(QStringLiteral("INSERT INTO MOT (CMOTMOT, DMOTEFF, DMOTFIN, CMOTCTC) "
                            "VALUES ('M1', ?, ?, ?)"),
             {Value(c.desde), Value(c.hasta),
              c.cmotctc ? Value(QString::fromLatin1(c.cmotctc)) : Value()});
        QString mensaje = QStringLiteral("0");
        EXPECT_EQ(CtcFnc::VerifIngCtc(QStringLiteral("24001IC04000101S"), mensaje), c.piden);
        EXPECT_EQ(mensaje, u"0");
    }

    // Taking the table away makes the read itself fail. The last case left DDT empty, so MOT is
    // read even when there is no declaration.
    exec(QStringLiteral("ALTER TABLE MOT RENAME TO MOT_FUERA"));
    QString mensaje;
    try {
        CtcFnc::VerifIngCtc(QStringLiteral("24001IC04000101S"), mensaje);
        ADD_FAILURE() << "a read that fails is no answer";
    } catch (const ZelError &e) {
        EXPECT_TRUE(e.source().endsWith(u" - CtcFnc.VerifIngCtc")) << e.source().toStdString();
    }
    // Renamed back so that the table exists for whatever uses this database next.
    exec(QStringLiteral("ALTER TABLE MOT_FUERA RENAME TO MOT"));
}

// The certificate list of a form: rows found by certificate and line, marked and updated
// from a verification reply.
TEST(CtcFncListasTest, FindsMarksAndUpdatesRows)
{
    // An accepted row is tagged with this code, which the check on etiqueta below reads back.
    Constantes::gSi = QStringLiteral("S");
    QWidget form;
    // The functions get just the form, so the list must be its child and carry this name to be
    // found.
    auto *lista = new QTreeWidget(&form);
    lista->setObjectName(QStringLiteral("lVCtc"));
    lista->setColumnCount(5);
    for (const char *linea : {"1", "03", "2"})
        lista->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QStringLiteral("CTC1"), QLatin1String(linea), QString(), QString(),
                        QStringLiteral("Vencido")}));
    // The old reason is in the cell and the tooltip, so that clearing both can be seen.
    lista->topLevelItem(1)->setToolTip(0, QStringLiteral("Vencido"));

    EXPECT_EQ(CtcFnc::BuscaItemCtc(QStringLiteral("CTC1"), 3, form), 2);
    // Case matters in the certificate. Not found is one past the last row: 3 rows give 4.
    EXPECT_EQ(CtcFnc::BuscaItemCtc(QStringLiteral("ctc1"), 3, form), 4);
    EXPECT_EQ(CtcFnc::BuscaItemCtc(QStringLiteral("CTC1"), 9, form), 4);

    const QList<CtcFnc::VerificacionCtc> respuesta{
        {QStringLiteral("OK"), QStringLiteral("CTC1"), 3, 4, *Decimal::parseDot(QStringLiteral("1234.5"))},
        {QStringLiteral("Línea anulada"), QStringLiteral("CTC1"), 2, 0, Decimal()}};
    // True reports that a line was refused; the later call with just the accepted one gives false.
    EXPECT_TRUE(CtcFnc::ActualizaListaCtc(respuesta, form));
    const QTreeWidgetItem *aceptada = lista->topLevelItem(1);
    EXPECT_EQ(aceptada->text(2), u"4");
    EXPECT_EQ(aceptada->text(3), Decimal(*Decimal::parseDot(QStringLiteral("1234.5"))).format(2));
    EXPECT_EQ(aceptada->text(4), u"");
    EXPECT_EQ(aceptada->toolTip(0), u"");
    EXPECT_EQ(FItemFilas::etiqueta(aceptada), u"S");
    const QTreeWidgetItem *rechazada = lista->topLevelItem(2);
    EXPECT_EQ(rechazada->text(4), u"Línea anulada");
    EXPECT_EQ(rechazada->toolTip(3), u"Línea anulada");
    EXPECT_TRUE(rechazada->font(0).bold());
    EXPECT_FALSE(CtcFnc::ActualizaListaCtc({respuesta[0]}, form));

    // The locally bought inputs keep the reason one column further.
    QTreeWidgetItem insumo(QStringList{"a", "b", "c", "d", "e", "f"});
    // The item belongs to no list; of its six cells the last gets the reason, where the five-cell
    // rows above use index 4.
    CtcFnc::MarcaErrorLista(&insumo, QStringLiteral("Sin línea"));
    EXPECT_EQ(insumo.text(5), u"Sin línea");
    EXPECT_EQ(insumo.text(4), u"e");

    // A reply line the list does not hold is the list's index error.
    try {
        CtcFnc::ActualizaListaCtc({{QStringLiteral("OK"), QStringLiteral("CTC9"), 1, 1, Decimal()}},
                                  form);
        FAIL() << "an unknown line was applied";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 35600);
    }
}

} // namespace
