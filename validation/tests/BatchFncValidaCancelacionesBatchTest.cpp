// The cancellation rules over an item's stored lines in the total validation run: one table of
// cases with the message each refusal leaves, the lines' stamps, the drawback request and the
// run's log, against a velna-sim of the test's own.
#include "BatchFncValidaCancelaciones.h"
#include "LineasBatchLog.h"
#include "Recordset.h"
#include "ValidaCancelacionesFixture.h"

#include <QFile>

#include <functional>

namespace {
namespace lote {

// A stored line (DCN) of item 0001.
struct Linea
{
    // The defaults make a line that passes: 10 units of item 0001/0001 with a factor, so a case
    // changes just what it tests.
    QString declaracion = LineaIc04;
    QString item = QStringLiteral("0001");
    QString subitem = QStringLiteral("0001");
    // Written with a decimal point, since guarda() parses it; the factor below has a decimal comma
    // and is stored as text.
    QString cantidad = QStringLiteral("10");
    QString factor = QStringLiteral("50,00");
    // Empty text in this field and the ones below is stored as NULL, which is how a line without
    // drawback data looks.
    QString expte;
    QString orden;
    // Divisor of the drawback allowance, with qiim as its multiplier: 10 declared, qeti 4 and qiim
    // 2 allow 10 x 2 / 4 = 5.
    QString qeti;
    QString qiim;
};

// Short form for the tables; the factor and the drawback fields keep their defaults.
Linea linea(const QString &declaracion, const char *cantidad, const char *item = "0001",
            const char *subitem = "0001")
{
    Linea l;
    l.declaracion = declaracion;
    l.cantidad = QString::fromLatin1(cantidad);
    l.item = QString::fromLatin1(item);
    l.subitem = QString::fromLatin1(subitem);
    return l;
}

// File and order are the same by default, so that two such lines fall into one group; another
// expte or orden starts another group.
Linea drawback(const char *item, const char *cantidad, const char *expte = "E1",
               const char *orden = "7")
{
    Linea l = linea(LineaIc04, cantidad, item);
    l.expte = QString::fromLatin1(expte);
    l.orden = QString::fromLatin1(orden);
    l.qeti = QStringLiteral("4");
    l.qiim = QStringLiteral("2");
    return l;
}

// Puts lines into DCN and runs the rules on them. The helpers are public, certificado() included,
// because the cases' set-up lambdas are not members and reach the fixture from outside.
class ValidaCancelacionesBatchTest : public ValidaCancelacionesTest
{
public:
    using ValidaCancelacionesTest::certificado;

    void SetUp() override
    {
        ValidaCancelacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
        // VERIF is the state the tests later read back from stamped lines through sellos().
        ptr("TIPECA", 1, "VERIF");
    }

    // Leaves out the stamp columns CDCNETA and DDCNETA, so a stamp seen later was set by the run.
    // The bound values follow the column list and not the order of the struct: the factor goes
    // into CDCNRESOL, after file and order.
    void guarda(const Linea &l)
    {
        // Empty text becomes NULL and not 0; other text must be a valid number with a decimal
        // point, as the result is dereferenced at once.
        const auto numeroONulo = [](const QString &t) {
            return t.isEmpty() ? Value::null() : Value(*Decimal::parseDot(t));
        };
        // The case of the missing factor rests on this: the cleared text reaches the row as NULL.
        const auto textoONulo = [](const QString &t) {
            return t.isEmpty() ? Value::null() : Value(t);
        };
        db().Execute(QStringLiteral("INSERT INTO DCN (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, "
                                    "NDCNSBTAPU, IDCNESPNCE, QDCNAPU, CDCNEXPAPU, NDCNORDEN, "
                                    "CDCNRESOL, QETI, QIIM) "
                                    "VALUES (?, '0001', ?, ?, ?, '8471.30.12.000B', ?, ?, ?, ?, ?, ?)"),
                     {Id, l.declaracion, l.item, l.subitem, numeroONulo(l.cantidad),
                      textoONulo(l.expte), textoONulo(l.orden), textoONulo(l.factor),
                      numeroONulo(l.qeti), numeroONulo(l.qiim)});
    }

    // Clears what a run before may have left in dialogs, log and message. The certificate object
    // is not reset, so a unit that a case sets in it reaches the call. The declared quantity is
    // fixed at 10, and the cases' amounts are chosen against it.
    bool valida(const QString &cstaDbk = QStringLiteral("N"),
                const QString &tipo = QStringLiteral("G"))
    {
        m_dialogs->clear();
        QFile::remove(Constantes::gArchivoBatchLog);
        m_msg = QStringLiteral("0");
        return BatchFnc::ValidaCancelacionesBatch(QStringLiteral("0001"), QStringLiteral("IC04"),
                                                  Decimal(10), QStringLiteral("8471.30.12.000B"),
                                                  QStringLiteral("07"), cstaDbk, tipo, m_ctc,
                                                  m_msg);
    }

    static QStringList log() { return lineasBatchLog(); }

    // "declaration/item/sub-item=state" of every stamped line, in key order.
    QStringList sellos()
    {
        QStringList s;
        Recordset rs;
        // Lines without a state are left out, so a missing entry means that the run did not stamp
        // that line. The fixed order lets the tests compare whole lists.
        db().GetRs(QStringLiteral("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, CDCNETA, DDCNETA FROM "
                                  "DCN WHERE CDCNETA IS NOT NULL "
                                  "ORDER BY IDCNAPU, NDCNARTAPU, NDCNSBTAPU"),
                   {}, rs);
        for (; !rs.eof(); rs.moveNext())
            s << QStringLiteral("%1/%2/%3=%4 %5")
                     .arg(rs.value(QStringLiteral("IDCNAPU")).toText(),
                          rs.value(QStringLiteral("NDCNARTAPU")).toText(),
                          rs.value(QStringLiteral("NDCNSBTAPU")).toText(),
                          rs.value(QStringLiteral("CDCNETA")).toText(),
                          rs.value(QStringLiteral("DDCNETA")).toDateTime().toString(
                              QStringLiteral("dd/MM/yyyy")));
        return s;
    }

    // Gives the rows of a query as text, with a bar between columns. Numbers come out with a
    // decimal comma, so an amount of 1.5 is compared as 1,5. A query of several rows needs its own
    // ORDER BY.
    QStringList filas(const QString &sql)
    {
        QStringList s;
        Recordset rs;
        db().GetRs(sql, {}, rs);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i)
                c << rs.value(i).toText();
            s << c.join(u'|');
        }
        return s;
    }

    QString m_msg;
};
ZEL_DB_TEST_SUITE(ValidaCancelacionesBatchTest);

// One row of a table, filled by position inside braces: moving a field would shift the values of
// the tables below. The last two have defaults, so most rows can leave them out.
struct Caso
{
    const char *nombre;
    // May be empty; corre() then goes straight to storing the lines.
    std::function<void(ValidaCancelacionesBatchTest &)> prepara;
    QList<Linea> lineas;
    bool pasa;
    // The whole text of the message after the run, with "0" for nothing to report.
    QString mensaje;
    QString dbk = QStringLiteral("N");
    QString tipo = QStringLiteral("G");
};

class ValidaCancelacionesBatchReglasTest : public ValidaCancelacionesBatchTest
{
public:
    // Runs the cases one after another in the same fixture. The checks are EXPECT and not ASSERT,
    // because an ASSERT that fails would return before the rollback and leave out the remaining
    // cases.
    void corre(const QList<Caso> &casos)
    {
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nombre);
            // Set-up and lines both happen inside this transaction, so a flag changed in STA or a
            // row added to DCN is gone before the next case.
            db().BeginTrans();
            // The rollback does not reach objects in memory; without this line the certificate of
            // one case would still be there in the next.
            m_ctc = CCtc();
            if (caso.prepara)
                caso.prepara(*this);
            for (const Linea &l : caso.lineas)
                guarda(l);
            EXPECT_EQ(valida(caso.dbk, caso.tipo), caso.pasa);
            EXPECT_EQ(m_msg, caso.mensaje);
            // Nothing is shown: the run is unattended.
            EXPECT_TRUE(m_dialogs->messages().isEmpty());
            db().RollBackTrans();
        }
    }
};
ZEL_DB_TEST_SUITE(ValidaCancelacionesBatchReglasTest);

// With this flag on IC04, lines of other subregimes are put to the permission question: in the
// cases below IT14 is refused and ITR1 let through.
const auto salida = [](ValidaCancelacionesBatchTest &t) {
    t.db().Execute(QStringLiteral("UPDATE STA SET CSTASAL = 'S' WHERE ISTA = 'IC04'"));
};

// The ITR1 line 0001/0001 fell due on 01/01/2024; IC04 gives 600 days more.
const auto plazoItr1 = [](ValidaCancelacionesBatchTest &t) { t.ptr("STAVEN", 1, "IC04", "600"); };

// IC04's lines are drawback lines of a drawback subregime ("DB").
const auto lineasDrawback = [](ValidaCancelacionesBatchTest &t) {
    // Half of the drawback set-up: it marks the subregime of the lines, while the item's own kind
    // goes to valida() as "DB".
    t.db().Execute(QStringLiteral("UPDATE STA SET CSTADBK = 'DI' WHERE ISTA = 'IC04'"));
};

TEST_P(ValidaCancelacionesBatchReglasTest, GatesAndTheItemWithoutLines)
{
    if (IsSkipped())
        return;
    // Without its factor this line would be refused if it were read, so a pass shows that the run
    // ended before looking at the lines.
    Linea sinNumero = linea(LineaItr1, "10");
    sinNumero.factor.clear();
    // The suspensive item without lines gets 6005 unless one of three exemptions holds. The third
    // needs two things together, STAEXC for the subregime and NOCANCDIT for this very item.
    corre({
        {"neither suspensive nor cancellable: even a bad line passes unread",
         [](ValidaCancelacionesBatchTest &t) {
             t.db().Execute(QStringLiteral("UPDATE STA SET CSTASUSPEN = NULL, CSTASUSTRS = NULL "
                                           "WHERE ISTA = 'IC04'"));
         },
         {sinNumero}, true, "0"},
        {"item type D takes no part", {}, {sinNumero}, true, "0", "N", "D"},
        {"a suspensive item without lines must cancel", {}, {}, false, "6005 - Mensaje 6005"},
        {"unless its subregime is free of the control", [](auto &t) { t.ptr("SINCTRL", 1, "IC04"); },
         {}, true, "0"},
        {"or it is a drawback subregime", {}, {}, true, "0", "S"},
        {"or it is exempt and the item's advantages hold NOCANCDIT",
         [](ValidaCancelacionesBatchTest &t) {
             t.ptr("STAEXC", 1, "IC04");
             t.db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) "
                                           "VALUES (?, '0001', 'NOCANCDIT')"),
                            {ValidaCancelacionesBatchTest::Id});
         },
         {}, true, "0"},
        {"NOCANCDIT of another item does not count",
         [](ValidaCancelacionesBatchTest &t) {
             // The same set-up as the case before except for the item number in SRG, so the
             // refusal comes from that number alone.
             t.ptr("STAEXC", 1, "IC04");
             t.db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) "
                                           "VALUES (?, '0002', 'NOCANCDIT')"),
                            {ValidaCancelacionesBatchTest::Id});
         },
         {}, false, "6005 - Mensaje 6005"},
        {"a certificate required and missing",
         [](ValidaCancelacionesBatchTest &t) {
             // The certificate object comes fresh from corre(), so the certificate asked for is
             // not there.
             t.db().Execute(QStringLiteral("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' "
                                           "WHERE ISTA = 'IC04'"));
         },
         {linea(LineaIc04, "10")}, false, "157 - Mensaje 157"},
        {"a certificate of another unit",
         [](ValidaCancelacionesBatchTest &t) {
             // certificado() alone does not lead to 158, as the cases that use it further down
             // show; the unit set after it does.
             t.certificado();
             t.m_ctc.UniMed = QStringLiteral("01");
         },
         {linea(LineaIc04, "10")}, false, "158 - Mensaje 158"},
    });
}

TEST_P(ValidaCancelacionesBatchReglasTest, Lines)
{
    if (IsSkipped())
        return;
    Linea sinFactor = linea(LineaIc04, "10");
    sinFactor.factor.clear();
    // Expected sentences are compared to the last character, as with the blank that ends the text
    // on the missing factor. The last two cases use ITR1 without plazoItr1: that line fell due on
    // 01/01/2024 and gets no extension here, so its pass shows that it was not sent to the line
    // check.
    corre({
        {"a line within its balance passes", {}, {linea(LineaIc04, "10")}, true, "0"},
        {"a line over its balance: the central check's message, silently", {},
         {linea(LineaIc04, "500")}, false, "2112 - Mensaje 2112"},
        {"a line the central system does not know: its own text", {},
         {linea(LineaIc04, "5", "0009")}, false,
         "No existe el item 0009 subitem 0001 de la destinación " + LineaIc04},
        {"a line of an annulled declaration", plazoItr1,
         {linea(LineaItr1, "10", "0001", "0002")}, false, "2051 - Mensaje 2051"},
        {"a line without weighting factor", {}, {sinFactor}, false,
         "Verificación de datos de las cancelaciones.Falta el campo 'Factor de ponderación'. "},
        {"an agency line the own subregime may not cancel", salida, {linea(LineaIt14, "10")},
         false, "IC04 No está habilitado a cancelar IT14"},
        {"an agency line is not sent to the line check", salida, {linea(LineaItr1, "10")}, true,
         "0"},
        {"a line of an item with a certificate is not sent either",
         [](ValidaCancelacionesBatchTest &t) { t.certificado(); },
         {linea(LineaItr1, "10")}, true, "0"},
    });
}

TEST_P(ValidaCancelacionesBatchReglasTest, BalanceAndAgencyTotals)
{
    if (IsSkipped())
        return;
    // The tolerance includes its limit: against 10 declared, 9.99 is 0.01 short and passes, while
    // 9.989 is 0.011 short and fails. With plazoItr1, 600 days from 01/01/2024 end on 23/08/2025,
    // later than the 15/05/2025 the run stamps. The agency lines add up to 4 + 6 = 10, which
    // passes, and to 4 + 5 = 9, which does not.
    corre({
        {"suspensive lines equal to the declared quantity", plazoItr1, {linea(LineaItr1, "10")},
         true, "0"},
        {"0.01 short passes", plazoItr1, {linea(LineaItr1, "9.99")}, true, "0"},
        {"0.011 short fails", plazoItr1, {linea(LineaItr1, "9.989")}, false,
         "6006 - Mensaje 6006"},
        {"a cancellable destination without suspensive lines",
         [](ValidaCancelacionesBatchTest &t) {
             // The 10 units cancelled would match the 10 declared, yet they are not on a
             // suspensive line, so they do not count for the balance and 6006 follows.
             t.db().Execute(QStringLiteral("UPDATE DDT SET IDAL = ?"), {LineaIc04});
             t.ptr("CANBI", 1, "IC04");
             t.ptr("ECANBI", 1, "IC04");
             t.certificado(); // the line itself is not sent
         },
         {linea(LineaIc04, "10")}, false, "6006 - Mensaje 6006"},
        {"agency lines adding up to the declared quantity", salida,
         {linea(LineaItr1, "4"), linea(LineaItr1, "6", "0001", "0002")}, true, "0"},
        {"agency lines short of it", salida,
         {linea(LineaItr1, "4"), linea(LineaItr1, "5", "0001", "0002")}, false,
         "Las cantidades declaradas no coinciden con las declaraciones de terceros organismos"},
    });
}

TEST_P(ValidaCancelacionesBatchTest, WeightingFactorMessageComesBackOnOneLine)
{
    if (IsSkipped())
        return;
    Linea l = linea(LineaIc04, "10");
    // Present but not a number, unlike the cleared factor in the table of lines.
    l.factor = QStringLiteral("x");
    guarda(l);
    EXPECT_FALSE(valida());
    EXPECT_FALSE(m_msg.isEmpty());
    // Both characters are looked for, since dropping one of a CR LF pair would leave the other in
    // the text.
    EXPECT_FALSE(m_msg.contains(u'\n'));
    EXPECT_FALSE(m_msg.contains(u'\r'));
}

TEST_P(ValidaCancelacionesBatchTest, SubregimePermissionWithoutAnswerIsMessage16)
{
    if (IsSkipped())
        return;
    // Called directly, with this fixture as its argument, to bring in the permission question. The
    // service that gave no answer, sd_cansal, is then expected right behind the text of message
    // 16, with nothing in between.
    salida(*this);
    guarda(linea(LineaItr1, "10"));
    m_sim.stop();
    EXPECT_FALSE(valida());
    EXPECT_EQ(m_msg, u"16 - Mensaje 16sd_cansal");
}

TEST_P(ValidaCancelacionesBatchTest, LinesBeforeAFailingOneStayStamped)
{
    if (IsSkipped())
        return;
    // Lines are stamped as they pass: the 5 units of item 0001 are accepted, then the 90 of item
    // 0002 exceed the balance and fail the run. The first stamp is not taken back although the
    // result is false.
    guarda(linea(LineaIc04, "5"));
    guarda(linea(LineaIc04, "90", "0002"));
    EXPECT_FALSE(valida());
    EXPECT_EQ(m_msg, u"2112 - Mensaje 2112");
    EXPECT_EQ(sellos(), (QStringList{LineaIc04 + "/0001/0001=VERIF 15/05/2025"}));

    // With 20 units the second line fits its balance. The two lines now add up to 25 against 10
    // declared and still pass, so the declared quantity is not held against them.
    db().Execute(QStringLiteral("UPDATE DCN SET QDCNAPU = 20 WHERE NDCNARTAPU = '0002'"));
    EXPECT_TRUE(valida());
    EXPECT_EQ(sellos(), (QStringList{LineaIc04 + "/0001/0001=VERIF 15/05/2025",
                                     LineaIc04 + "/0002/0001=VERIF 15/05/2025"}));
}

// Drawback lines: one request for the item; a refused reply line is a log line, an accepted one
// gets its DBK and TDB rows anew.
TEST_P(ValidaCancelacionesBatchTest, DrawbackReplyRewritesAndLogs)
{
    if (IsSkipped())
        return;
    lineasDrawback(*this);
    // The 3 units are accepted, while the 90 of the next line are more than the 80.00 the reply
    // gives as available for it.
    guarda(drawback("0001", "3"));
    guarda(drawback("0002", "90", "E2", "1"));
    // A row of an earlier run, to be replaced.
    db().Execute(QStringLiteral("INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, "
                                "CDBKTAX, MDBKTAX) VALUES (?, '0001', ?, 1, 1, 'VIEJO', 1)"),
                 {Id, LineaIc04});

    EXPECT_FALSE(valida(QStringLiteral("DB")));
    // The message stays general when reply lines are refused; the reason goes to the log, where
    // item 0002 appears as 2.
    EXPECT_EQ(m_msg, u"Errores en Cancelaciones");
    EXPECT_EQ(log(), (QStringList{"0001|Draw Back - IddtApu: " + LineaIc04 +
                                  " - NartApu: 2 - IsbtApu: 1||La cantidad a cancelar supera el "
                                  "saldo disponible (80.00)"}));
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sd_dbk"));
    // An ASSERT, because the rows are taken by index next: the header and one row for each of the
    // two lines.
    ASSERT_EQ(pedido.size(), 3);
    EXPECT_EQ(pedido[0], (QStringList{"20123456786", "8471.30.12.000B", "07", "10", "P1", "0"}));
    // The fields differ in form: item 0001 goes as 1, the quantity as 3.00 with a point, and the
    // factor as the stored text with its comma.
    EXPECT_EQ(pedido[1], (QStringList{LineaIc04, "1", "1", "3.00", "E1", "7", "50,00", "3.00"}));
    // The VIEJO row is gone and the refused item 2 has no row; the accepted line has one row per
    // tax.
    EXPECT_EQ(filas(QStringLiteral("SELECT IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX, MDBKTAX FROM DBK "
                                   "ORDER BY CDBKTAX")),
              (QStringList{LineaIc04 + "|1|1|630|1,5", LineaIc04 + "|1|1|632|0,6"}));
    // The refused line leaves no row here either, though the run as a whole failed and the
    // accepted line's row stays.
    EXPECT_EQ(filas(QStringLiteral("SELECT ITDBEXTI, ITDBIDDTI, NTDBARTI, NTDBSBTI, CTDBNCM FROM "
                                   "TDB")),
              (QStringList{LineaIc04 + "|" + LineaIc04 + "|1|1|8471.30.12"}));
    // Both lines went through the rules: both stamped.
    EXPECT_EQ(sellos().size(), 2);
}

// With every reply line accepted, the drawback groups are held against the declared quantity:
// 10 x QIIM 2 / QETI 4 = 5 for file E1, order 7.
TEST_P(ValidaCancelacionesBatchReglasTest, DrawbackGroups)
{
    if (IsSkipped())
        return;
    // A group is file plus order. 3 + 2 = 5 meets the allowance exactly and passes, 3 + 3 = 6
    // exceeds it, and with orders 7 and 8 each 3 is held against a 5 of its own.
    corre({
        {"a group within its allowance", lineasDrawback,
         {drawback("0001", "3"), drawback("0002", "2")}, true, "0", "DB"},
        {"a group over it", lineasDrawback, {drawback("0001", "3"), drawback("0002", "3")}, false,
         "1067 - Mensaje 1067 - Orden: 7 - Expediente: E1", "DB"},
        {"two orders of one file are two groups", lineasDrawback,
         {drawback("0001", "3"), drawback("0002", "3", "E1", "8")}, true, "0", "DB"},
    });
}

TEST_P(ValidaCancelacionesBatchTest, DrawbackRequestThatFailsIsTheMessage)
{
    if (IsSkipped())
        return;
    lineasDrawback(*this);
    guarda(drawback("0001", "3"));
    // The reply is a header alone, marked !OK. Its second field must become the message word for
    // word, in place of the general text used when single lines are refused.
    m_sim.server().setHandler(QStringLiteral("sd_dbk"), [](const QString &, const SimServer::Grid &) {
        return SimServer::Grid{{QStringLiteral("!OK"), QStringLiteral("Servicio suspendido")}};
    });
    EXPECT_FALSE(valida(QStringLiteral("DB")));
    EXPECT_EQ(m_msg, u"Servicio suspendido");
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Reply rows in another order than the request's lines still reach their own lines.
TEST_P(ValidaCancelacionesBatchTest, DrawbackReplyRowsPairedByLine)
{
    if (IsSkipped())
        return;
    lineasDrawback(*this);
    // The two lines share declaration, sub-item, quantity and file, so item number and order alone
    // tell them apart.
    guarda(drawback("0001", "90", "E2", "1"));
    guarda(drawback("0002", "90", "E2", "2"));
    // In the request r, r[0] is the header and r[1] and r[2] are the lines. The refusal repeats
    // declaration, item and sub-item, but the acceptance names just the declaration, which both
    // lines share, so the declaration alone cannot decide where it belongs.
    m_sim.server().setHandler(QStringLiteral("sd_dbk"), [](const QString &, const SimServer::Grid &r) {
        // The refusal of the second line first, then the acceptance of the first.
        return SimServer::Grid{{QStringLiteral("OK")},
                               {QStringLiteral("Saldo insuficiente"), r[2][0], r[2][1], r[2][2]},
                               {QStringLiteral("OK"), r[1][0], QStringLiteral("8471.30.12.000B"),
                                QStringLiteral("630"), QStringLiteral("4.50"),
                                QStringLiteral("632"), QStringLiteral("1.80"),
                                QStringLiteral("100.00"), QStringLiteral("150.00")}};
    });
    EXPECT_FALSE(valida(QStringLiteral("DB")));
    // Paired by place, the refusal would fall on item 1; the log has to name item 2.
    EXPECT_EQ(log(), (QStringList{"0001|Draw Back - IddtApu: " + LineaIc04 +
                                  " - NartApu: 2 - IsbtApu: 1||Saldo insuficiente"}));
    // The taxes have to be on item 1, the line the refusal does not name, and item 2 must have
    // none.
    EXPECT_EQ(filas(QStringLiteral("SELECT NDBKARTI, CDBKTAX, MDBKTAX FROM DBK ORDER BY CDBKTAX")),
              (QStringList{"1|630|4,5", "1|632|1,8"}));
}

} // namespace lote
} // namespace
